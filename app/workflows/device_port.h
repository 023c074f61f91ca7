#pragma once

#include <QString>

namespace palvex {

// The port the device is looked for on: the demo port when one is set, else the
// setting ComPort.Port. Windows keeps a number there ("7" names com7); Linux a
// port name ("ttyACM0", which the library looks up under /dev) or a full path.
QString ConfiguredPort();
// The name the library opens for a port setting.
QString LibraryPortName(const QString& port);
// Stores a found port in ComPort.Port; the demo port is never stored, so that a
// normal start does not look for a pseudo-terminal that is gone.
void StoreFoundPort(const QString& port);

// Pins the port to the simulated device of the demo mode, for this run only. Set
// once at start-up, before any worker runs.
void SetDemoPort(const QString& port);
bool InDemoMode();

// The channel status panel: the channel kind and the port, e.g. "USB: COM7".
QString ChannelText();

}  // namespace palvex

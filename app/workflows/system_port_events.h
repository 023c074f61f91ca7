#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace palvex {

// Calls onChange on the user-interface thread soon after the system adds or
// removes a serial port (on Linux a libudev monitor of the tty subsystem).
// nullptr where the system gives no such notices; the owner then relies on
// polling alone.
std::unique_ptr<QObject> WatchSystemPortEvents(std::function<void()> onChange);

}  // namespace palvex

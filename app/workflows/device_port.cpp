/*
 * Keeps the process-wide demo port and answers, from it or from the stored setting, which port to
 * open, the name the library opens it under, and what the channel panel shows.
 */
#include "device_port.h"

#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

QString& demoPort() {
    // A function-local static; an empty string means demo mode is off, so passing an empty port to
    // SetDemoPort turns demo mode off again.
    static QString port;
    return port;
}

}  // namespace

QString ConfiguredPort() {
    return InDemoMode() ? demoPort() : ReadSetting(keys::ComPort::Port).trimmed();
}

QString LibraryPortName(const QString& port) {
#ifdef Q_OS_WIN
    return QStringLiteral("com") + port;
#else
    return port;
#endif
}

void StoreFoundPort(const QString& port) {
    if (!InDemoMode() && !port.isEmpty()) {
        WriteSetting(keys::ComPort::Port, port);
    }
}

void SetDemoPort(const QString& port) {
    demoPort() = port;
}

bool InDemoMode() {
    return !demoPort().isEmpty();
}

QString ChannelText() {
#ifdef Q_OS_WIN
    const QString prefix = QStringLiteral(": COM");
#else
    const QString prefix = QStringLiteral(": ");
#endif
    // In demo mode the demo port is shown, but the channel kind still comes from the setting.
    return ReadSetting(keys::meter::BluetoothOrUSB) + prefix + ConfiguredPort();
}

}  // namespace palvex

/*
 * Connects to a device on one port, and searches a list of ports for the first device that reports
 * its serial number.
 */
#include "PortSearch.h"

#include "device_port.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {

DeviceHandle ConnectDevice(DeviceLibrary& library, const QString& port, const QString& databasePath,
                           QString* serial) {
    const DeviceHandle handle = library.NewDevice(LibraryPortName(port), databasePath);
    if (handle == 0) {
        return 0;
    }
    *serial = library.GetDeviceSerial(handle);
    // An empty serial means the device did not answer. The handle is still returned so the caller
    // can release it.
    if (serial->isEmpty()) {
        return handle;
    }
    library.SetTime(handle);
    library.SetProtocolAddUser(handle, ReadSetting(keys::protocol::EnableAddPerson).toInt() != 0);
    return handle;
}

void PortSearch::Run(const QStringList& ports, const QString& databasePath) {
    for (const QString& port : ports) {
        // The stop flag is checked only between ports, so an attempt already in progress runs to
        // its end.
        if (stop_) {
            break;
        }
        QString serial;
        const DeviceHandle handle = ConnectDevice(library_, port, databasePath, &serial);
        if (handle != 0 && !serial.isEmpty()) {
            emit finished(handle, serial, port);
            return;
        }
        if (handle != 0) {
            library_.DeleteDevice(handle);
        }
    }
    // Reached when no port answered or a stop was requested, and the receiver cannot tell these
    // two cases apart.
    emit finished(0, {}, {});
}

}  // namespace palvex

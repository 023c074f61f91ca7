#include "DeviceConnection.h"

#include "device_port.h"
#include "log_message.h"
#include "settings.h"

namespace palvex {

DeviceHandle ConnectDevice(DeviceLibrary& library, const QString& port, const QString& databasePath,
                           QString* serial) {
    const DeviceHandle handle = library.NewDevice(LibraryPortName(port), databasePath);
    if (handle == 0) {
        return 0;
    }
    *serial = library.GetDeviceSerial(handle);
    library.SetTime(handle);
    library.SetProtocolAddUser(
        handle, ReadSetting(QStringLiteral("protocol.EnableAddPerson")).toInt() != 0);
    return handle;
}

DeviceConnection::DeviceConnection(DeviceLibrary& library, QObject* parent)
    : QObject(parent), library_(library) {}

DeviceConnection::~DeviceConnection() {
    if (handle_ != 0) {
        library_.DeleteDevice(handle_);
    }
}

void DeviceConnection::ForgetSerial() {
    if (!serial_.isEmpty()) {
        serial_.clear();
        emit stateChanged();
    }
}

bool DeviceConnection::Connect() {
    if (handle_ != 0) {
        return true;
    }
    QString serial;
    const DeviceHandle handle = ConnectDevice(
        library_, ConfiguredPort(), ReadSetting(QStringLiteral("storage.SQLCompactFile")), &serial);
    if (handle == 0) {
        return false;
    }
    Adopt(handle, serial);
    return true;
}

void DeviceConnection::Adopt(DeviceHandle handle, const QString& serial) {
    Release();
    handle_ = handle;
    if (!serial.isEmpty()) {
        serial_ = serial;
    }
    emit stateChanged();
}

DeviceHandle DeviceConnection::ObtainSilently() {
    LogMessage(QStringLiteral("MainFormgetPlvDLL_silent"), mlApp);
    if (handle_ == 0) {
        handle_ = library_.NewDevice(LibraryPortName(ConfiguredPort()),
                                     ReadSetting(QStringLiteral("storage.SQLCompactFile")));
        if (handle_ != 0) {
            emit stateChanged();
        }
    }
    return handle_;
}

void DeviceConnection::Release() {
    if (handle_ == 0) {
        return;
    }
    library_.DeleteDevice(handle_);
    handle_ = 0;
    emit stateChanged();
}

QString DeviceConnection::Search(const QStringList& ports) {
    Release();
    const QString databasePath = ReadSetting(QStringLiteral("storage.SQLCompactFile"));
    for (const QString& port : ports) {
        QString serial;
        const DeviceHandle handle = ConnectDevice(library_, port, databasePath, &serial);
        if (handle != 0 && !serial.isEmpty()) {
            Adopt(handle, serial);
            return port;
        }
        if (handle != 0) {
            library_.DeleteDevice(handle);
        }
    }
    return {};
}

}  // namespace palvex

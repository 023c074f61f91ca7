#pragma once

#include <QObject>
#include <QStringList>

#include "DeviceLibrary.h"

namespace palvex {

// The connect steps on one port: a new device object, then its serial number,
// the clock and the add-persons flag (failures of these three are ignored).
// Returns the handle, 0 when the port gave none; *serial gets the serial number.
DeviceHandle ConnectDevice(DeviceLibrary& library, const QString& port, const QString& databasePath,
                           QString* serial);

// The one device object of the program and the serial number last read. Only
// this class creates and releases the object; workflows borrow Handle().
class DeviceConnection : public QObject {
    Q_OBJECT

public:
    explicit DeviceConnection(DeviceLibrary& library, QObject* parent = nullptr);
    ~DeviceConnection() override;

    DeviceLibrary& Library() { return library_; }
    DeviceHandle Handle() const { return handle_; }
    // Kept after a release, until a connection procedure finds no device.
    QString Serial() const { return serial_; }
    void ForgetSerial();

    // Connects on the configured port with the connect steps; true at once when
    // a device object exists.
    bool Connect();
    // Takes over a device object that a worker connected.
    void Adopt(DeviceHandle handle, const QString& serial);
    // A device object without the connect steps and without a window; 0 when
    // the configured port gives none.
    DeviceHandle ObtainSilently();
    void Release();

    // Releases the device object, then tries each port in turn and keeps the first whose device
    // tells its serial number: that port, or empty text when none answered (a port without an
    // answering device is never reported).
    QString Search(const QStringList& ports);

signals:
    // The device object or the serial number changed.
    void stateChanged();

private:
    DeviceLibrary& library_;
    DeviceHandle handle_ = 0;
    QString serial_;
};

}  // namespace palvex

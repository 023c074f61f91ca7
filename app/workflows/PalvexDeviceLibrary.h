#pragma once

#include "DeviceLibrary.h"

namespace palvex {

// DeviceLibrary over the exports of the PalvexDevice shared library.
class PalvexDeviceLibrary : public DeviceLibrary {
public:
    DeviceHandle NewDevice(const QString& port, const QString& databasePath) override;
    void DeleteDevice(DeviceHandle device) override;
    QString GetDeviceSerial(DeviceHandle device) override;
    bool SetTime(DeviceHandle device) override;
    bool SetProtocolAddUser(DeviceHandle device, bool enabled) override;
    bool HasDeviceBluetooth(DeviceHandle device) override;
};

}  // namespace palvex

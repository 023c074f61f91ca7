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
    qint64 DetectAndSaveDevice(DeviceHandle device) override;
    qint64 GetDownloadInfo(DeviceHandle device) override;
    qint64 DetectAndSavePersons(DeviceHandle device, qint64 previous) override;
    qint64 PrepareProtocolDownload(DeviceHandle device, const QString& operatorName) override;
    qint64 DownloadMeasurement(DeviceHandle device, qint64 measurement, qint64 protocol) override;
};

}  // namespace palvex

/*
 * Declares the DeviceLibrary that is backed by the real device library. The workflows take a
 * DeviceLibrary reference, so they can use this class or any other implementation. Each override
 * only converts its arguments and calls one export.
 */
#pragma once

#include "DeviceLibrary.h"

namespace palvex {

// DeviceLibrary over the exports of the PalvexDevice shared library.
class PalvexDeviceLibrary : public DeviceLibrary {
public:
    // Returns the new device object's handle. ConnectDevice treats 0 as no device. PortSearch
    // releases handles it does not keep through DeleteDevice.
    DeviceHandle NewDevice(const QString& port, const QString& databasePath) override;
    void DeleteDevice(DeviceHandle device) override;
    QString GetDeviceSerial(DeviceHandle device) override;
    QString GetDeviceFWVersion(DeviceHandle device) override;
    // True only when the library reports 1.
    bool SetTime(DeviceHandle device) override;
    bool SetProtocolAddUser(DeviceHandle device, bool enabled) override;
    bool HasDeviceBluetooth(DeviceHandle device) override;
    int GetDeviceWindow(DeviceHandle device) override;
    // The device's database key. MeasurementDownload treats 0 or less as a failure to register.
    qint64 DetectAndSaveDevice(DeviceHandle device) override;
    QString GetProtocolOperator(DeviceHandle device) override;
    // A negative result means the list was not delivered, which is not the same as an empty
    // device.
    qint64 GetDownloadInfo(DeviceHandle device) override;
    qint64 GetFullDataDownloadInfo(DeviceHandle device) override;
    // Call this repeatedly with the previous result, starting at 0. A positive result is the next
    // subject's key, 0 is the end, and a negative value is an error.
    qint64 DetectAndSavePersons(DeviceHandle device, qint64 previous) override;
    qint64 DetectAndSaveAllPersons(DeviceHandle device, qint64 previous) override;
    qint64 PrepareProtocolDownload(DeviceHandle device, const QString& operatorName) override;
    qint64 PrepareFullDownload(DeviceHandle device, const QString& operatorName) override;
    // MeasurementDownload passes the key returned by PrepareProtocolDownload and treats a result
    // of 0 or less as a failed measurement.
    qint64 DownloadMeasurement(DeviceHandle device, qint64 measurementUid,
                               qint64 downloadKey) override;
    int CopyEmptyProtocol(DeviceHandle device, qint64 newKey) override;
    int GetCalibration(DeviceHandle device) override;
    int SetCalibration(DeviceHandle device, const CalibrationValues& values) override;
    qint64 StartCalibrate(DeviceHandle device) override;
    int LookForCalibrationEnd(DeviceHandle device) override;
    int CancelCalibration(DeviceHandle device, qint64 runKey) override;
    int SetPowerSettings(DeviceHandle device, int dim, int off, int suspend,
                         int powerDown) override;
    int SetTempSettings(DeviceHandle device, int enabled, int maxOff, int maxWarn, int minOff,
                        int minWarn) override;
    int SetWarnings(DeviceHandle device, int excessiveNoise, int tapTimeTooLong,
                    int probeJump) override;
    int CheckActiveMeasurements(DeviceHandle device) override;
    int UploadProtocol(DeviceHandle device, qint64 protocolKey, bool enableAddPerson) override;
    int GetFullEraseInfo(DeviceHandle device) override;
    int DeletePerson(DeviceHandle device, qint64 personUid) override;
    int ErasePatterns(DeviceHandle device) override;
    int SaveLog(DeviceHandle device, const QString& path) override;
    int Main_fwupd(DeviceHandle device, const QString& imagePath) override;
    qint64 StartTestMeasuring(DeviceHandle device, const TestMeasuringValues& values) override;
    int LookForTestMeasuringEnd(DeviceHandle device, int delayMs, int highestFrequency) override;
    int CancelTestMeasuring(DeviceHandle device, qint64 testKey) override;
};

}  // namespace palvex

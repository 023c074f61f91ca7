#pragma once

#include <QString>

#include <cstdint>

namespace palvex {

// A device object of the library; 0 means none.
using DeviceHandle = std::uintptr_t;

// The screen number of the device's home screen.
inline constexpr int kHomeScreen = 3;

// The calibration constants the device keeps, in the order the library takes them.
struct CalibrationValues {
    int preloadForce = 0;
    int gravityCompensation = 0;
    int tapForce = 0;
    int probeMass = 0;  // tenths of a gram
    int g0 = 0, g1 = 0, gx0 = 0, gx1 = 0, gz0 = 0, gz1 = 0;
    int preloadForceCompensation = 0;
};

// The start of test taps: tap time in tenths of a millisecond, delay in ms.
struct TestMeasuringValues {
    int tapTime = 0;
    int delayMs = 0;
    int excessiveNoise = 0;
    int tapTimeTooLong = 0;
    int probeJump = 0;
    bool midpointLed = false;
};

// The library's exports as the program calls them. Texts are copied when the
// call returns, so none depends on the library's buffers; 64-bit keys travel as
// int64_t. The program calls through this class only, and tests give it a
// scripted fake. One handle is used by one thread at a time; different handles
// may be used from different threads.
class DeviceLibrary {
public:
    virtual ~DeviceLibrary() = default;

    // Opens the port and remembers the database the device data go to; 0 on failure.
    virtual DeviceHandle NewDevice(const QString& port, const QString& databasePath) = 0;
    // Closes the port and frees the object; 0 is ignored.
    virtual void DeleteDevice(DeviceHandle device) = 0;
    // The serial number; empty when the device gives no valid answer.
    virtual QString GetDeviceSerial(DeviceHandle device) = 0;
    // The firmware version; empty when the device gives no valid answer.
    virtual QString GetDeviceFWVersion(DeviceHandle device) = 0;
    // Sets the device clock to this computer's time; false when refused or unanswered.
    virtual bool SetTime(DeviceHandle device) = 0;
    // Whether subjects may be added on the device itself; false when not stored.
    virtual bool SetProtocolAddUser(DeviceHandle device, bool enabled) = 0;
    // True only when the device reports a Bluetooth address.
    virtual bool HasDeviceBluetooth(DeviceHandle device) = 0;
    // The screen the device shows (kHomeScreen on its home screen); -1 without an answer.
    virtual int GetDeviceWindow(DeviceHandle device) = 0;

    // Download. Keys: > 0 found or stored; 0 none; < 0 the device or the database failed.
    virtual qint64 DetectAndSaveDevice(DeviceHandle device) = 0;
    virtual QString GetProtocolOperator(DeviceHandle device) = 0;
    // Fill download_queue and device_message; -1 when the device did not answer.
    virtual qint64 GetDownloadInfo(DeviceHandle device) = 0;
    virtual qint64 GetFullDataDownloadInfo(DeviceHandle device) = 0;
    // The next subject created on the device that needs its details (> 0), after `previous`.
    virtual qint64 DetectAndSavePersons(DeviceHandle device, qint64 previous) = 0;
    virtual qint64 DetectAndSaveAllPersons(DeviceHandle device, qint64 previous) = 0;
    // > 0: the download may go on (in full mode the value is the download key).
    virtual qint64 PrepareProtocolDownload(DeviceHandle device, const QString& operatorName) = 0;
    virtual qint64 PrepareFullDownload(DeviceHandle device, const QString& operatorName) = 0;
    // The key of the measured subject (> 0) once the measurement is stored.
    virtual qint64 DownloadMeasurement(DeviceHandle device, qint64 measurementUid,
                                       qint64 downloadKey) = 0;
    // 1 when the device's downloaded results are deactivated.
    virtual int CopyEmptyProtocol(DeviceHandle device, qint64 newKey) = 0;

    // Upload. Whether the device holds results not yet downloaded: > 0 yes, 0 no,
    // -1 cannot tell (no answer); an upload must not go on after -1.
    virtual int CheckActiveMeasurements(DeviceHandle device) = 0;
    // Sends the protocol with its subjects and patterns from the database; >= 1 when
    // the device accepted it.
    virtual int UploadProtocol(DeviceHandle device, qint64 protocolKey, bool enableAddPerson) = 0;

    // Settings, calibration and maintenance; results as the library documents them.
    virtual int GetCalibration(DeviceHandle device) = 0;
    virtual int SetCalibration(DeviceHandle device, const CalibrationValues& values) = 0;
    virtual qint64 StartCalibrate(DeviceHandle device) = 0;
    virtual int LookForCalibrationEnd(DeviceHandle device) = 0;
    virtual int CancelCalibration(DeviceHandle device, qint64 runKey) = 0;
    virtual int SetPowerSettings(DeviceHandle device, int dim, int off, int suspend,
                                 int powerDown) = 0;
    virtual int SetTempSettings(DeviceHandle device, int enabled, int maxOff, int maxWarn,
                                int minOff, int minWarn) = 0;
    virtual int SetWarnings(DeviceHandle device, int excessiveNoise, int tapTimeTooLong,
                            int probeJump) = 0;
    // The number of subjects with data (queued in download_queue); -1 without an answer.
    virtual int GetFullEraseInfo(DeviceHandle device) = 0;
    virtual int DeletePerson(DeviceHandle device, qint64 personUid) = 0;
    virtual int ErasePatterns(DeviceHandle device) = 0;
    virtual int SaveLog(DeviceHandle device, const QString& path) = 0;
    virtual int Main_fwupd(DeviceHandle device, const QString& imagePath) = 0;
    // The test's key (> 0) when started; minus the device's code when refused; 0 no answer.
    virtual qint64 StartTestMeasuring(DeviceHandle device, const TestMeasuringValues& values) = 0;
    virtual int LookForTestMeasuringEnd(DeviceHandle device, int delayMs, int highestFrequency) = 0;
    virtual int CancelTestMeasuring(DeviceHandle device, qint64 testKey) = 0;
};

}  // namespace palvex

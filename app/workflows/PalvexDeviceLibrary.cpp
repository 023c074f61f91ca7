/*
 * Implements DeviceLibrary by passing each call to the matching exported C function of the device
 * library. The opaque DeviceHandle is reinterpreted as the library's own device type in both
 * directions. Qt strings go out as UTF-8 buffers that live only for the call, and returned C
 * strings are copied into QString. Every 64-bit key crosses the boundary as two 32-bit halves, low
 * half first. The three bool methods count only a return of 1 as true; every other method returns
 * the library's result unchanged.
 */
#include "PalvexDeviceLibrary.h"

#include "palvex/device.h"

namespace palvex {
namespace {

// This is the reverse of the cast in NewDevice, so it only makes sense for handles that came from
// there.
PalvexDeviceHandle native(DeviceHandle device) {
    return reinterpret_cast<PalvexDeviceHandle>(device);
}

// A null pointer from the library becomes a null QString, which callers see as empty. The text is
// copied here, so the library's buffer is not used after this call.
QString copyText(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// Keeps the lower 32 bits of the key's bit pattern. For example, 0x100000005 gives 5.
uint32_t low(qint64 key) {
    return static_cast<uint32_t>(static_cast<quint64>(key));
}

// Shifting the unsigned value keeps the sign bit from spreading. For example, 0x100000005 gives 1
// and -1 gives 0xFFFFFFFF.
uint32_t high(qint64 key) {
    return static_cast<uint32_t>(static_cast<quint64>(key) >> 32);
}

}  // namespace

// Both toUtf8() temporaries last until the end of the full expression, so both pointers stay valid
// for the whole library call.
DeviceHandle PalvexDeviceLibrary::NewDevice(const QString& port, const QString& databasePath) {
    return reinterpret_cast<DeviceHandle>(
        NewPalvexDevice(port.toUtf8().constData(), databasePath.toUtf8().constData()));
}

void PalvexDeviceLibrary::DeleteDevice(DeviceHandle device) {
    DeletePalvexDevice(native(device));
}

QString PalvexDeviceLibrary::GetDeviceSerial(DeviceHandle device) {
    return copyText(PalvexDeviceGetDeviceSerial(native(device)));
}

QString PalvexDeviceLibrary::GetDeviceFWVersion(DeviceHandle device) {
    return copyText(PalvexDeviceGetDeviceFWVersion(native(device)));
}

// Any result other than 1, including an error code, reads as false.
bool PalvexDeviceLibrary::SetTime(DeviceHandle device) {
    return PalvexDeviceSetTime(native(device)) == 1;
}

bool PalvexDeviceLibrary::SetProtocolAddUser(DeviceHandle device, bool enabled) {
    return PalvexDeviceSetProtocolAddUser(native(device), enabled ? 1 : 0) == 1;
}

bool PalvexDeviceLibrary::HasDeviceBluetooth(DeviceHandle device) {
    return PalvexDeviceHasDeviceBluetooth(native(device)) == 1;
}

int PalvexDeviceLibrary::GetDeviceWindow(DeviceHandle device) {
    return PalvexDeviceGetDeviceWindow(native(device));
}

qint64 PalvexDeviceLibrary::DetectAndSaveDevice(DeviceHandle device) {
    return PalvexDeviceDetectAndSaveDevice(native(device));
}

QString PalvexDeviceLibrary::GetProtocolOperator(DeviceHandle device) {
    return copyText(PalvexDeviceGetProtocolOperator(native(device)));
}

qint64 PalvexDeviceLibrary::GetDownloadInfo(DeviceHandle device) {
    return PalvexDeviceGetDownloadInfo(native(device));
}

qint64 PalvexDeviceLibrary::GetFullDataDownloadInfo(DeviceHandle device) {
    return PalvexDeviceGetFullDataDownloadInfo(native(device));
}

// The export takes the previous subject key as two 32-bit words. Its 64-bit result, which is the
// next key, 0 or an error, comes back as is.
qint64 PalvexDeviceLibrary::DetectAndSavePersons(DeviceHandle device, qint64 previous) {
    return PalvexDeviceDetectAndSavePersons(native(device), low(previous), high(previous));
}

qint64 PalvexDeviceLibrary::DetectAndSaveAllPersons(DeviceHandle device, qint64 previous) {
    return PalvexDeviceDetectAndSaveAllPersons(native(device), low(previous), high(previous));
}

qint64 PalvexDeviceLibrary::PrepareProtocolDownload(DeviceHandle device,
                                                    const QString& operatorName) {
    return PalvexDevicePrepareProtocolDownload(native(device), operatorName.toUtf8().constData());
}

qint64 PalvexDeviceLibrary::PrepareFullDownload(DeviceHandle device, const QString& operatorName) {
    return PalvexDevicePrepareFullDownload(native(device), operatorName.toUtf8().constData());
}

// Both keys are split, so the export gets four words after the device, in this order: uid low, uid
// high, key low, key high.
qint64 PalvexDeviceLibrary::DownloadMeasurement(DeviceHandle device, qint64 measurementUid,
                                                qint64 downloadKey) {
    return PalvexDeviceDownloadMeasurement(native(device), low(measurementUid),
                                           high(measurementUid), low(downloadKey),
                                           high(downloadKey));
}

int PalvexDeviceLibrary::CopyEmptyProtocol(DeviceHandle device, qint64 newKey) {
    return PalvexDeviceCopyEmptyProtocol(native(device), low(newKey), high(newKey));
}

int PalvexDeviceLibrary::GetCalibration(DeviceHandle device) {
    return PalvexDeviceGetCalibration(native(device));
}

// The fields are passed by position, so their order has to match the export's parameter list. The
// compiler only checks that the types convert.
int PalvexDeviceLibrary::SetCalibration(DeviceHandle device, const CalibrationValues& v) {
    return PalvexDeviceSetCalibration(native(device), v.preloadForce, v.gravityCompensation,
                                      v.tapForce, v.probeMass, v.g0, v.g1, v.gx0, v.gx1, v.gz0,
                                      v.gz1, v.preloadForceCompensation);
}

qint64 PalvexDeviceLibrary::StartCalibrate(DeviceHandle device) {
    return PalvexDeviceStartCalibrate(native(device));
}

int PalvexDeviceLibrary::LookForCalibrationEnd(DeviceHandle device) {
    return PalvexDeviceLookForCalibrationEnd(native(device));
}

int PalvexDeviceLibrary::CancelCalibration(DeviceHandle device, qint64 runKey) {
    return PalvexDeviceCancelCalibration(native(device), low(runKey), high(runKey));
}

int PalvexDeviceLibrary::SetPowerSettings(DeviceHandle device, int dim, int off, int suspend,
                                          int powerDown) {
    return PalvexDeviceSetPowerSettings(native(device), dim, off, suspend, powerDown);
}

int PalvexDeviceLibrary::SetTempSettings(DeviceHandle device, int enabled, int maxOff, int maxWarn,
                                         int minOff, int minWarn) {
    return PalvexDeviceSetTempSettings(native(device), enabled, maxOff, maxWarn, minOff, minWarn);
}

int PalvexDeviceLibrary::SetWarnings(DeviceHandle device, int excessiveNoise, int tapTimeTooLong,
                                     int probeJump) {
    return PalvexDeviceSetWarnings(native(device), excessiveNoise, tapTimeTooLong, probeJump);
}

int PalvexDeviceLibrary::CheckActiveMeasurements(DeviceHandle device) {
    return PalvexDeviceCheckActiveMeasurements(native(device));
}

int PalvexDeviceLibrary::UploadProtocol(DeviceHandle device, qint64 protocolKey,
                                        bool enableAddPerson) {
    return PalvexDeviceUploadProtocol(native(device), low(protocolKey), high(protocolKey),
                                      enableAddPerson ? 1 : 0);
}

int PalvexDeviceLibrary::GetFullEraseInfo(DeviceHandle device) {
    return PalvexDeviceGetFullEraseInfo(native(device));
}

int PalvexDeviceLibrary::DeletePerson(DeviceHandle device, qint64 personUid) {
    return PalvexDeviceDeletePerson(native(device), low(personUid), high(personUid));
}

int PalvexDeviceLibrary::ErasePatterns(DeviceHandle device) {
    return PalvexDeviceErasePatterns(native(device));
}

int PalvexDeviceLibrary::SaveLog(DeviceHandle device, const QString& path) {
    return PalvexDeviceSaveLog(native(device), path.toUtf8().constData());
}

int PalvexDeviceLibrary::Main_fwupd(DeviceHandle device, const QString& imagePath) {
    return PalvexDeviceMain_fwupd(native(device), imagePath.toUtf8().constData());
}

// The C interface takes midpointLed as the integer 1 or 0 rather than a bool.
qint64 PalvexDeviceLibrary::StartTestMeasuring(DeviceHandle device, const TestMeasuringValues& v) {
    return PalvexDeviceStartTestMeasuring(native(device), v.tapTime, v.delayMs, v.excessiveNoise,
                                          v.tapTimeTooLong, v.probeJump, v.midpointLed ? 1 : 0);
}

int PalvexDeviceLibrary::LookForTestMeasuringEnd(DeviceHandle device, int delayMs,
                                                 int highestFrequency) {
    return PalvexDeviceLookForTestMeasuringEnd(native(device), delayMs, highestFrequency);
}

int PalvexDeviceLibrary::CancelTestMeasuring(DeviceHandle device, qint64 testKey) {
    return PalvexDeviceCancelTestMeasuring(native(device), low(testKey), high(testKey));
}

}  // namespace palvex

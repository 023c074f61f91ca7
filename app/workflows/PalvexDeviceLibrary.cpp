#include "PalvexDeviceLibrary.h"

#include <cstdint>

#include "palvex/device.h"

namespace palvex {
namespace {

std::uint32_t low(qint64 key) {
    return static_cast<std::uint32_t>(static_cast<quint64>(key));
}

std::uint32_t high(qint64 key) {
    return static_cast<std::uint32_t>(static_cast<quint64>(key) >> 32);
}

PalvexDeviceHandle native(DeviceHandle device) {
    return reinterpret_cast<PalvexDeviceHandle>(device);
}

QString copyText(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

}  // namespace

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

bool PalvexDeviceLibrary::SetTime(DeviceHandle device) {
    return PalvexDeviceSetTime(native(device)) == 1;
}

bool PalvexDeviceLibrary::SetProtocolAddUser(DeviceHandle device, bool enabled) {
    return PalvexDeviceSetProtocolAddUser(native(device), enabled ? 1 : 0) == 1;
}

bool PalvexDeviceLibrary::HasDeviceBluetooth(DeviceHandle device) {
    return PalvexDeviceHasDeviceBluetooth(native(device)) == 1;
}

qint64 PalvexDeviceLibrary::DetectAndSaveDevice(DeviceHandle device) {
    return PalvexDeviceDetectAndSaveDevice(native(device));
}

qint64 PalvexDeviceLibrary::GetDownloadInfo(DeviceHandle device) {
    return PalvexDeviceGetDownloadInfo(native(device));
}

qint64 PalvexDeviceLibrary::DetectAndSavePersons(DeviceHandle device, qint64 previous) {
    return PalvexDeviceDetectAndSavePersons(native(device), low(previous), high(previous));
}

qint64 PalvexDeviceLibrary::PrepareProtocolDownload(DeviceHandle device,
                                                    const QString& operatorName) {
    return PalvexDevicePrepareProtocolDownload(native(device), operatorName.toUtf8().constData());
}

qint64 PalvexDeviceLibrary::DownloadMeasurement(DeviceHandle device, qint64 measurement,
                                                qint64 protocol) {
    return PalvexDeviceDownloadMeasurement(native(device), low(measurement), high(measurement),
                                           low(protocol), high(protocol));
}

}  // namespace palvex

#include "PalvexDeviceLibrary.h"

#include "palvex/device.h"

namespace palvex {
namespace {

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

}  // namespace palvex

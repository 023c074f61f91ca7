// Identity, screen, RW mode, reboot, and the three stored settings messages.
#include <google/protobuf/unknown_field_set.h>

#include <ctime>

#include "handlers.h"

namespace palvex::emulator {
namespace {

// A get/set pair over one message of the store. A set merges the fields it carries into the
// stored message, so fields the PC did not send keep their values, as on the device.
template <class M>
void addStoredMessage(HandlerTable& table, FrameType get, FrameType set, M Store::*member) {
    table[get] = [member](DeviceContext& device, std::span<const uint8_t>) {
        return acceptMessage(device.store.*member, device.codec);
    };
    table[set] = [member](DeviceContext& device, std::span<const uint8_t> request) {
        auto received = parseRequest<M>(request, device.codec);
        if (!received) {
            return refuse();
        }
        M& stored = device.store.*member;
        // Unknown fields would be appended, not replaced: a PC that reads, changes and stores
        // back the whole message would double them on every store.
        const auto& sentUnknown = received->GetReflection()->GetUnknownFields(*received);
        auto* storedUnknown = stored.GetReflection()->MutableUnknownFields(&stored);
        for (int i = 0; i < sentUnknown.field_count(); ++i) {
            storedUnknown->DeleteByNumber(sentUnknown.field(i).number());
        }
        stored.MergeFrom(*received);
        return accept();
    };
}

}  // namespace

void addSystemHandlers(HandlerTable& table) {
    // The device's clock runs: unless the fixture fixes a time, it reports the current one.
    table[FrameType::CmdGetSystemInfo] = [](DeviceContext& device, std::span<const uint8_t>) {
        SystemInfo info = device.store.systemInfo;
        if (!info.has_time()) {
            info.set_time(static_cast<int32_t>(std::time(nullptr)));
        }
        return acceptMessage(info, device.codec);
    };
    table[FrameType::CmdGetDeviceWindow] = [](DeviceContext& device, std::span<const uint8_t>) {
        return Answer{kAccepted, std::string(1, static_cast<char>(device.store.window))};
    };
    table[FrameType::CmdRwBegin] = [](DeviceContext& device, std::span<const uint8_t>) {
        device.rwMode = true;
        return accept();
    };
    table[FrameType::CmdRwEnd] = [](DeviceContext& device, std::span<const uint8_t>) {
        device.rwMode = false;
        return accept();
    };
    // The emulator does not go away on a reboot: the PC sees the device answer at once.
    table[FrameType::CmdReboot] = [](DeviceContext& device, std::span<const uint8_t>) {
        device.rwMode = false;
        return accept();
    };
    addStoredMessage(table, FrameType::CmdGetCalibration, FrameType::CmdSetCalibration,
                     &Store::calibration);
    addStoredMessage(table, FrameType::CmdGetSystemControl, FrameType::CmdSetSystemControl,
                     &Store::systemControl);
    addStoredMessage(table, FrameType::CmdGetSettings, FrameType::CmdSetSettings, &Store::settings);
}

}  // namespace palvex::emulator

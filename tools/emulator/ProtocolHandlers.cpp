// The one protocol the device holds.
#include "handlers.h"

namespace palvex::emulator {

void addProtocolHandlers(HandlerTable& table) {
    table[FrameType::CmdGetProtocol] = [](DeviceContext& device, std::span<const uint8_t>) {
        if (!device.store.protocol) {
            return refuse();
        }
        return acceptMessage(*device.store.protocol, device.codec);
    };
    // A set replaces the whole protocol, extensions and unknown fields included.
    table[FrameType::CmdSetProtocol] = [](DeviceContext& device, std::span<const uint8_t> request) {
        auto protocol = parseRequest<Protocol>(request, device.codec);
        if (!protocol) {
            return refuse();
        }
        device.store.protocol = std::move(*protocol);
        return accept();
    };
}

}  // namespace palvex::emulator

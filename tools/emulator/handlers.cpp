/*
 * Assembles the dispatch table from each group's registration function and supplies the reply
 * helpers the handlers share. Each group assigns through the map's operator[], so if two groups
 * set the same frame type, the one registered later wins.
 */
#include "handlers.h"

#include <memory>

#include "DeviceLink.h"

namespace palvex::emulator {

HandlerTable makeHandlerTable() {
    HandlerTable table;
    addSystemHandlers(table);
    addProtocolHandlers(table);
    addPersonHandlers(table);
    addPatternHandlers(table);
    addMeasurementHandlers(table);
    addRunHandlers(table);
    addFileHandlers(table);
    return table;
}

Answer accept() {
    return {};
}

Answer refuse(uint8_t code) {
    return {code, {}};
}

Answer acceptMessage(const google::protobuf::Message& message, const TextCodec& codec) {
    // The message is copied before conversion, so the stored UTF-8 message is left as it was.
    std::unique_ptr<google::protobuf::Message> onWire(message.New());
    onWire->CopyFrom(message);
    codec.messageToDevice(*onWire);
    return {kAccepted, onWire->SerializeAsString()};
}

std::string payloadWithCode(uint8_t code, const google::protobuf::Message& message,
                            const TextCodec& codec) {
    return static_cast<char>(code) + acceptMessage(message, codec).body;
}

// Byte i is shifted 8 × i bits, lowest first; the bytes 02 00 00 00 00 00 00 00 give 2.
std::optional<uint64_t> parseValue(std::span<const uint8_t> request) {
    if (request.size() != kValueSize) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (std::size_t i = 0; i < kValueSize; ++i) {
        value |= uint64_t{request[i]} << (8 * i);
    }
    return value;
}

}  // namespace palvex::emulator

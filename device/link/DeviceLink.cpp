/*
 * Carries the request/reply conversation over the owned byte stream. send writes a frame, and
 * receive reads until the awaited type arrives, queueing any completion frames met on the way;
 * receiveAny empties that queue first. Each reply becomes a Reply whose first payload byte is the
 * code, and zero means accepted. Outgoing messages are checked for required fields and converted
 * to the device code page before serializing. Parsed replies are converted back to UTF-8 only
 * after the code is checked and the body has parsed.
 */
#include "DeviceLink.h"

#include "diagnostics.h"

namespace palvex {

// Lays the value out least significant byte first: 0x0102 becomes 02 01 followed by six zero
// bytes.
std::array<uint8_t, kValueSize> encodeValue(uint64_t value) {
    std::array<uint8_t, kValueSize> bytes{};
    for (std::size_t i = 0; i < kValueSize; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return bytes;
}

DeviceLink::DeviceLink(std::unique_ptr<ByteStream> stream, const std::string& codePage)
    : m_stream(std::move(stream)), m_codec(std::make_unique<TextCodec>(codePage)) {}

void DeviceLink::send(FrameType type, std::span<const uint8_t> payload) {
    sendFrame(*m_stream, type, payload);
}

std::vector<uint8_t> DeviceLink::receive(FrameType expected) {
    // Frames of other types are read and discarded unless they are completion frames, which are
    // queued in arrival order; the loop returns only on the expected type.
    for (;;) {
        Frame frame = readFrame(*m_stream);
        if (frame.type == expected) {
            return std::move(frame.payload);
        }
        if (isCompletionFrame(frame.type)) {
            m_pendingCompletions.push_back(std::move(frame));
        }
    }
}

Frame DeviceLink::receiveAny() {
    // Queued completion frames are handed out oldest first, before the stream is read again.
    if (!m_pendingCompletions.empty()) {
        Frame frame = std::move(m_pendingCompletions.front());
        m_pendingCompletions.pop_front();
        return frame;
    }
    return readFrame(*m_stream);
}

Reply DeviceLink::toReply(FrameType type, std::vector<uint8_t> payload) {
    // An empty payload has no code byte, and rejecting it here keeps Reply::body's subspan(1) in
    // range.
    if (payload.empty()) {
        throw FrameError(std::string(frameTypeName(type)) + " reply without reply code");
    }
    uint8_t code = payload.front();
    return Reply{type, code, std::move(payload)};
}

Reply DeviceLink::exchange(FrameType type, std::span<const uint8_t> payload) {
    send(type, payload);
    return toReply(type, receive(type));
}

Reply DeviceLink::exchangeValue(FrameType type, uint64_t value) {
    auto bytes = encodeValue(value);
    return exchange(type, bytes);
}

Reply DeviceLink::exchangeMessage(FrameType type, const google::protobuf::Message& message) {
    if (!message.IsInitialized()) {
        throw ParseError(std::string(frameTypeName(type)) + ": " +
                         message.InitializationErrorString() + " not set");
    }
    // The conversion works on a copy, so the caller's message keeps its UTF-8 texts.
    std::unique_ptr<google::protobuf::Message> onWire(message.New());
    onWire->CopyFrom(message);
    m_codec->messageToDevice(*onWire);
    std::string bytes;
    {
        QuietCodePageTextComplaints quiet;
        bytes = onWire->SerializeAsString();
    }
    return exchange(type, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void DeviceLink::sendMessage(FrameType type, const google::protobuf::Message& message) {
    Reply reply = exchangeMessage(type, message);
    if (!reply.accepted()) {
        throw RefusedError(type, reply.code);
    }
}

void DeviceLink::sendValue(FrameType type, uint64_t value) {
    Reply reply = exchangeValue(type, value);
    if (!reply.accepted()) {
        throw RefusedError(type, reply.code);
    }
}

bool DeviceLink::parseRaw(const Reply& reply, google::protobuf::Message& message) {
    QuietCodePageTextComplaints quiet;
    auto body = reply.body();
    return message.ParseFromArray(body.data(), static_cast<int>(body.size()));
}

// The refusal check comes before parsing, so a nonzero code throws RefusedError even when the body
// would parse.
void DeviceLink::parseBody(const Reply& reply, google::protobuf::Message& message) const {
    if (!reply.accepted()) {
        throw RefusedError(reply.type, reply.code);
    }
    if (!parseRaw(reply, message)) {
        throw ParseError("reply is not a valid " + message.GetTypeName());
    }
    m_codec->messageFromDevice(message);
}

}  // namespace palvex

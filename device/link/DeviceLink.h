#pragma once

#include <google/protobuf/message.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ByteStream.h"
#include "TextCodec.h"
#include "errors.h"
#include "frame.h"

namespace palvex {

// A reply frame split into its reply code and its body.
struct Reply {
    FrameType type{};
    uint8_t code = 0;
    std::vector<uint8_t> payload;  // code byte first

    bool accepted() const { return code == 0; }
    std::span<const uint8_t> body() const { return std::span(payload).subspan(1); }
};

inline constexpr std::size_t kValueSize = 8;
std::array<uint8_t, kValueSize> encodeValue(uint64_t value);

// The request/reply conversation with one device over one byte stream. Messages cross this
// class in UTF-8; it converts their texts to and from the device's code page. Completion
// frames that arrive while a reply is awaited are kept for the next completion wait.
// Every failure is thrown as one of the LinkError kinds.
class DeviceLink {
public:
    explicit DeviceLink(std::unique_ptr<ByteStream> stream,
                        const std::string& codePage = TextCodec::kDefaultCodePage);

    void send(FrameType type, std::span<const uint8_t> payload = {});

    // The payload of the next frame of `expected` type; frames of other types are dropped.
    std::vector<uint8_t> receive(FrameType expected);

    // The next frame of any type, completion frames kept by earlier exchanges first.
    Frame receiveAny();

    // Forgets the kept completion frames for which `stale` is true.
    template <class Predicate>
    void dropKeptCompletions(Predicate stale) {
        std::erase_if(m_pendingCompletions, stale);
    }

    Reply exchange(FrameType type, std::span<const uint8_t> payload = {});
    Reply exchangeValue(FrameType type, uint64_t value);

    // Sends an empty request and parses the accepted reply's body as M.
    template <class M>
    M requestMessage(FrameType type) {
        M message;
        parseBody(exchange(type), message);
        return message;
    }

    // Sends the uid and parses the reply as M. A reply describing another uid is a late
    // answer to an earlier request: it is dropped and reading goes on.
    template <class M>
    M requestMessage(FrameType type, uint64_t uid) {
        M message;
        auto value = encodeValue(uid);
        send(type, value);
        Reply reply;
        do {
            reply = toReply(type, receive(type));
        } while (reply.accepted() && parseRaw(reply, message) && message.uid() != uid);
        parseBody(reply, message);
        return message;
    }

    // Sends a message as payload and returns the reply whatever its code. Throws ParseError
    // without sending when a required field is missing.
    Reply exchangeMessage(FrameType type, const google::protobuf::Message& message);

    // exchangeMessage that throws RefusedError when the device does not accept the message.
    void sendMessage(FrameType type, const google::protobuf::Message& message);

    // Sends an 8-byte value; throws RefusedError when the device does not accept it.
    void sendValue(FrameType type, uint64_t value);

    // Parses an accepted reply's body into `message` and converts its texts to UTF-8.
    void parseBody(const Reply& reply, google::protobuf::Message& message) const;

    const TextCodec& codec() const { return *m_codec; }
    // Throws std::invalid_argument for an unknown code page; the previous one then stays.
    void setCodePage(const std::string& codePage) {
        m_codec = std::make_unique<TextCodec>(codePage);
    }

private:
    static Reply toReply(FrameType type, std::vector<uint8_t> payload);
    // The body as it came, texts still in the code page; false when it does not parse.
    static bool parseRaw(const Reply& reply, google::protobuf::Message& message);

    std::unique_ptr<ByteStream> m_stream;
    std::unique_ptr<TextCodec> m_codec;
    std::deque<Frame> m_pendingCompletions;
};

}  // namespace palvex

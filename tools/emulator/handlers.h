#pragma once

#include <google/protobuf/message.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "CompletionSchedule.h"
#include "FrameType.h"
#include "Random.h"
#include "Store.h"
#include "TextCodec.h"
#include "palvex.pb.h"

namespace palvex::emulator {

inline constexpr uint8_t kAccepted = 0;
inline constexpr uint8_t kRefused = 1;

// A firmware or skin upload between its begin and end frames.
struct UploadSession {
    std::optional<UploadReq> announced;
    std::string data;
};

// What the handlers of one device work on.
struct DeviceContext {
    Store& store;
    const TextCodec& codec;
    CompletionSchedule& schedule;
    Random& random;
    bool rwMode = false;
    UploadSession upload;
};

// The reply to one request: its code and the body after it.
struct Answer {
    uint8_t code = kAccepted;
    std::string body;
};

using Handler = std::function<Answer(DeviceContext&, std::span<const uint8_t> request)>;
using HandlerTable = std::map<FrameType, Handler>;

// Every request type the device answers; types missing from it get no reply at all.
HandlerTable makeHandlerTable();

void addSystemHandlers(HandlerTable& table);
void addProtocolHandlers(HandlerTable& table);
void addPersonHandlers(HandlerTable& table);
void addPatternHandlers(HandlerTable& table);
void addMeasurementHandlers(HandlerTable& table);
void addRunHandlers(HandlerTable& table);
void addFileHandlers(HandlerTable& table);

Answer accept();
Answer refuse(uint8_t code = kRefused);
// Accepts with the message as body, its texts converted to the device's code page.
Answer acceptMessage(const google::protobuf::Message& message, const TextCodec& codec);

// The code byte followed by the message in the device's code page: the payload of a reply or
// a completion frame.
std::string payloadWithCode(uint8_t code, const google::protobuf::Message& message,
                            const TextCodec& codec);

// The request's message with its texts in UTF-8; none when it does not parse or lacks a
// required field.
template <class M>
std::optional<M> parseRequest(std::span<const uint8_t> request, const TextCodec& codec) {
    M message;
    if (!message.ParseFromArray(request.data(), static_cast<int>(request.size()))) {
        return std::nullopt;
    }
    codec.messageFromDevice(message);
    return message;
}

// The 8-byte little-endian value of a request; none for any other length.
std::optional<uint64_t> parseValue(std::span<const uint8_t> request);

// Payloads of the test run's completion frames (code byte 0 first): one tap measured on the
// profile at `tapTime`, with a fresh graph; the run's state (0 = ended).
std::string testResultPayload(DeviceContext& device, uint64_t profileUid, std::time_t tapTime);
std::string testStatePayload(uint8_t state);

}  // namespace palvex::emulator

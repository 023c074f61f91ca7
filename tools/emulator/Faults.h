#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "FrameType.h"

namespace palvex::emulator {

using Milliseconds = std::chrono::milliseconds;

// Ways the emulator spoils the reply to a request, each named by what the PC meets.
enum class Fault {
    None,
    // Bytes 55 AA 03 before the reply: the PC drops them up to the ETX and takes the reply.
    NoiseBeforeReply,
    // One 03 before the reply: the PC skips the lone end byte and takes the reply.
    LoneEtx,
    // An accepted frame of another request type before the reply: the PC drops it and
    // takes the reply.
    ForeignFrameBeforeReply,
    // The reply with a wrong checksum byte: the PC's receive fails; it does not retry.
    BadChecksum,
    // 02 TT 00 00 00 00 cs 03 instead of the reply: the PC's receive fails.
    ZeroLength,
    // Only the reply's 6 header bytes: the PC runs out of its read budget on the payload.
    HeaderThenSilence,
    // The request is read and never answered: the PC runs out of its read budget.
    Silence,
    // A test state frame (state 1) and a test tap before the reply: the PC keeps both for
    // its next test wait and still takes the reply.
    CompletionBeforeReply,
    // The reply is held back until the next request has arrived and goes out just before that
    // request's reply: the PC runs out of its read budget on the first request, then drops
    // the late reply and takes its own, whatever the time-outs.
    ReplyAfterNextRequest,
};

struct FaultOptions {
    Fault fault = Fault::None;
    std::map<FrameType, uint8_t> refusals;  // request type -> reply code, sent without body
    Milliseconds delay{0};                  // before each affected reply
    std::optional<FrameType> faultOn;       // fault and delay hit only requests of this type
    std::optional<int> faultCount;          // only the first N affected replies, refusals too
};

// What happens to the reply of one request.
struct ReplyFaults {
    Fault fault = Fault::None;
    std::optional<uint8_t> refusal;
    Milliseconds delay{0};
};

// Applies the fault options request by request, counting the replies it spoils.
class FaultInjector {
public:
    explicit FaultInjector(FaultOptions options) : m_options(std::move(options)) {}

    ReplyFaults forReply(FrameType type);

private:
    FaultOptions m_options;
    int m_affected = 0;
};

// A frame type written as hex ("0x1d") or by its command name ("CMD_SET_SETTINGS"); none when
// the text is neither.
std::optional<FrameType> parseFrameType(std::string_view text);

}  // namespace palvex::emulator

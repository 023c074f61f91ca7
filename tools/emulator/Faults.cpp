/*
 * Decides, request by request, which configured fault, delay and refusal the reply gets, and
 * parses the frame types used to target them.
 */
#include "Faults.h"

#include <charconv>

namespace palvex::emulator {

ReplyFaults FaultInjector::forReply(FrameType type) {
    // Once faultCount replies have been spoiled, every later reply is clean, refusals included;
    // with faultCount 2 the third affected request gets a normal answer.
    if (m_options.faultCount && m_affected >= *m_options.faultCount) {
        return {};
    }
    ReplyFaults faults;
    if (!m_options.faultOn || *m_options.faultOn == type) {
        faults.fault = m_options.fault;
        faults.delay = m_options.delay;
    }
    // Refusals ignore faultOn and follow their own per-type map.
    if (auto it = m_options.refusals.find(type); it != m_options.refusals.end()) {
        faults.refusal = it->second;
    }
    // Only replies that actually change count toward faultCount.
    if (faults.fault == Fault::None && !faults.refusal && faults.delay == Milliseconds::zero()) {
        return {};
    }
    ++m_affected;
    return faults;
}

std::optional<FrameType> parseFrameType(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        unsigned value = 0;
        auto digits = text.substr(2);
        auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        // "0x" with no digits, trailing text and values above one byte are rejected: "0x100" gives
        // none, while "0x1d" gives 29.
        if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() ||
            value > 0xFF) {
            return std::nullopt;
        }
        return static_cast<FrameType>(value);
    }
    // Names are found by trying all 256 values; the text "UNKNOWN" is never accepted.
    for (unsigned value = 0; value <= 0xFF; ++value) {
        auto type = static_cast<FrameType>(value);
        if (frameTypeName(type) == text && text != "UNKNOWN") {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace palvex::emulator

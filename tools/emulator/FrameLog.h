#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "TextCodec.h"
#include "frame.h"

namespace palvex::emulator {

// One JSON line per frame that crossed the line, written and flushed at once, so that a test
// can read what the PC sent even while the emulator runs:
// {"dir":"rx"|"tx", "type":"0x23", "name":"CMD_GET_PERSON", "hex":"0223…03", then "value"
// (8-byte requests, one-byte bodies), "code" (replies and completion frames) and "message"
// (the decoded message, texts in UTF-8), and "rw":true on a request received in RW mode}. Bytes
// that are no frame are logged with name NOISE (sent on purpose) or BROKEN (received, with
// "error").
class FrameLog {
public:
    FrameLog() = default;  // logs nothing
    // Throws std::runtime_error when the file cannot be created.
    FrameLog(const std::string& path, const TextCodec& codec);

    // rwMode: whether the request arrived between CMD_RW_BEGIN and CMD_RW_END.
    void received(std::span<const uint8_t> wire, const Frame& frame, bool rwMode);
    // A reply or a completion frame; `wire` as sent, faults included.
    void sent(std::span<const uint8_t> wire, FrameType type, std::span<const uint8_t> payload);
    void noise(std::span<const uint8_t> wire);
    void broken(std::span<const uint8_t> wire, const std::string& error);

private:
    void write(const nlohmann::json& line);

    std::ofstream m_out;
    const TextCodec* m_codec = nullptr;
};

}  // namespace palvex::emulator

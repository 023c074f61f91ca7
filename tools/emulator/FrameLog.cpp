/*
 * Writes a JSON line to a log file for each frame received or sent, and for noise and broken
 * input. Each call builds its line with frameLine and adds a decoded body through describeBody,
 * using the message type chosen for that frame type. write() flushes every line at once. A
 * default-constructed log has no codec, and every method then returns without writing.
 */
#include "FrameLog.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "DeviceLink.h"
#include "hex.h"
#include "message_json.h"
#include "palvex.pb.h"

namespace palvex::emulator {
namespace {

using google::protobuf::Message;

// The message a request of this type carries, if any.
std::unique_ptr<Message> requestMessage(FrameType type) {
    // Lists the request types whose payload is a protobuf message; any other payload falls to
    // describeBody's value rules.
    switch (type) {
        case FrameType::CmdStartTest:
            return std::make_unique<Pattern::Profile>();
        case FrameType::CmdSetProtocol:
            return std::make_unique<Protocol>();
        case FrameType::CmdSetCalibration:
            return std::make_unique<Calibration>();
        case FrameType::CmdSetSystemControl:
            return std::make_unique<SystemControl>();
        case FrameType::CmdSetSettings:
            return std::make_unique<Settings>();
        case FrameType::CmdPutPerson:
            return std::make_unique<Person>();
        case FrameType::CmdPutPattern:
            return std::make_unique<Pattern>();
        case FrameType::CmdUploadBegin:
            return std::make_unique<UploadReq>();
        case FrameType::CmdDownloadFile:
            return std::make_unique<DownloadReq>();
        default:
            return nullptr;
    }
}

// The message the body of a reply or completion frame of this type carries, if any.
std::unique_ptr<Message> replyMessage(FrameType type) {
    // The body is the payload after the code byte; the two event types are decoded here as well.
    switch (type) {
        case FrameType::CmdGetSystemInfo:
            return std::make_unique<SystemInfo>();
        case FrameType::CmdGetProtocol:
            return std::make_unique<Protocol>();
        case FrameType::CmdGetCalibration:
            return std::make_unique<Calibration>();
        case FrameType::CmdGetSystemControl:
            return std::make_unique<SystemControl>();
        case FrameType::CmdGetSettings:
            return std::make_unique<Settings>();
        case FrameType::CmdGetPersonList:
            return std::make_unique<PersonList>();
        case FrameType::CmdGetPerson:
            return std::make_unique<Person>();
        case FrameType::CmdGetPatternList:
            return std::make_unique<PatternList>();
        case FrameType::CmdGetPattern:
            return std::make_unique<Pattern>();
        case FrameType::CmdGetMeasurementList:
            return std::make_unique<MeasurementList>();
        case FrameType::CmdGetMeasurement:
            return std::make_unique<Measurement>();
        case FrameType::CmdDownloadFile:
            return std::make_unique<DownloadResp>();
        case FrameType::EvtTestResult:
            return std::make_unique<Result>();
        case FrameType::EvtCalibrationResult:
            return std::make_unique<CalibrationResult>();
        default:
            return nullptr;
    }
}

// Adds "message" when `bytes` parse as `message`, or "value" for a single byte or an 8-byte
// value where no message is expected.
void describeBody(nlohmann::json& line, std::unique_ptr<Message> message,
                  std::span<const uint8_t> bytes, const TextCodec& codec) {
    // A body that fails to parse adds nothing, leaving only the hex.
    if (message) {
        if (message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
            // Texts are converted from the device's code page before the message becomes JSON.
            codec.messageFromDevice(*message);
            line["message"] = messageToJson(*message);
        }
        return;
    }
    if (bytes.size() == 1) {
        line["value"] = bytes[0];
    } else if (bytes.size() == kValueSize) {
        uint64_t value = 0;
        for (std::size_t i = 0; i < kValueSize; ++i) {
            value |= uint64_t{bytes[i]} << (8 * i);
        }
        line["value"] = value;
    }
}

nlohmann::json frameLine(const char* dir, FrameType type, std::span<const uint8_t> wire) {
    char typeText[8];
    // For a one-byte type this prints, for example, "0x23"; five characters and the terminator fit
    // in the buffer.
    std::snprintf(typeText, sizeof typeText, "0x%02x", static_cast<unsigned>(type));
    return {{"dir", dir}, {"type", typeText}, {"name", frameTypeName(type)}, {"hex", toHex(wire)}};
}

}  // namespace

FrameLog::FrameLog(const std::string& path, const TextCodec& codec)
    : m_out(path, std::ios::trunc), m_codec(&codec) {
    if (!m_out) {
        throw std::runtime_error("cannot create frame log " + path);
    }
}

void FrameLog::received(std::span<const uint8_t> wire, const Frame& frame, bool rwMode) {
    if (!m_codec) {
        return;
    }
    auto line = frameLine("rx", frame.type, wire);
    if (rwMode) {
        line["rw"] = true;
    }
    if (frame.type != FrameType::CmdUploadData) {  // file bytes: the hex says it all
        describeBody(line, requestMessage(frame.type), frame.payload, *m_codec);
    }
    write(line);
}

void FrameLog::sent(std::span<const uint8_t> wire, FrameType type,
                    std::span<const uint8_t> payload) {
    if (!m_codec) {
        return;
    }
    auto line = frameLine("tx", type, wire);
    // An empty payload gets no code; otherwise byte 0 is the code and the rest is the body.
    if (!payload.empty()) {
        line["code"] = payload[0];
        describeBody(line, replyMessage(type), payload.subspan(1), *m_codec);
    }
    write(line);
}

void FrameLog::noise(std::span<const uint8_t> wire) {
    if (m_codec) {
        write({{"dir", "tx"}, {"name", "NOISE"}, {"hex", toHex(wire)}});
    }
}

void FrameLog::broken(std::span<const uint8_t> wire, const std::string& error) {
    if (m_codec) {
        write({{"dir", "rx"}, {"name", "BROKEN"}, {"hex", toHex(wire)}, {"error", error}});
    }
}

void FrameLog::write(const nlohmann::json& line) {
    // Invalid UTF-8 is replaced instead of throwing, and endl flushes each line so a reader sees
    // it at once.
    m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
}

}  // namespace palvex::emulator

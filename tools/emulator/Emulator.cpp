/*
 * Emulates the device on one port. run waits on the port and reads each request. answer dispatches
 * it through the handler table and spoils the reply as the FaultInjector says. sendDueCompletions
 * drains the CompletionSchedule that handlers fill through the DeviceContext. The request counter
 * and the held reply carry state between requests. Once the counter reaches stopAfter, lineCut
 * suppresses replies and completions, while incoming frames are still read and logged.
 */
#include "Emulator.h"

#include <ctime>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include "errors.h"
#include "frame.h"

namespace palvex::emulator {
namespace {

// How long the loop sleeps in poll when nothing is due, so that it notices a stop request.
constexpr Milliseconds kIdleWait{100};
// Written before the reply by the NoiseBeforeReply fault.
constexpr uint8_t kNoise[] = {0x55, 0xAA, kEtx};
// Written before the reply by the LoneEtx fault.
constexpr uint8_t kLoneEtx[] = {kEtx};
// The profile uid of the PC's test measurement, used for the tap sent before a reply.
constexpr uint64_t kTestProfileUid = 1;

// Keeps every byte read through it, so that a frame is logged exactly as it came, together
// with any noise skipped before it.
class RecordingStream final : public ByteStream {
public:
    explicit RecordingStream(ByteStream& inner) : m_inner(inner) {}

    std::size_t read(uint8_t* data, std::size_t size) override {
        // Records exactly the bytes each read returned. If a later read throws, bytes() still
        // holds everything that came before it. Writes pass through unrecorded.
        std::size_t n = m_inner.read(data, size);
        m_bytes.insert(m_bytes.end(), data, data + n);
        return n;
    }
    void write(const uint8_t* data, std::size_t size) override { m_inner.write(data, size); }

    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    ByteStream& m_inner;
    std::vector<uint8_t> m_bytes;
};

std::span<const uint8_t> asBytes(const std::string& text) {
    // A view of the string's own bytes, valid only while the string lives unchanged.
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

Emulator::Emulator(EmulatorPort& port, Store& store, const TextCodec& codec, FaultOptions faults,
                   std::optional<int> stopAfter, FrameLog& log)
    : m_port(port),
      m_random(std::random_device{}()),
      m_device{store, codec, m_schedule, m_random, false, {}},
      m_handlers(makeHandlerTable()),
      m_faults(std::move(faults)),
      m_stopAfter(stopAfter),
      m_log(log) {}

void Emulator::run(const volatile std::sig_atomic_t& stopRequested) {
    while (!stopRequested) {
        Milliseconds wait = kIdleWait;
        // With a completion pending and the line not cut, the wait ends at its due time, rounded
        // up and clamped to 0..100 ms. Due in 37.2 ms gives 38 ms, and an overdue frame gives 0.
        // Otherwise the 100 ms idle wait lets the loop check `stopRequested`.
        if (auto due = m_schedule.nextDue(); due && !lineCut()) {
            auto untilDue = std::chrono::ceil<Milliseconds>(*due - Clock::now());
            wait = std::clamp(untilDue, Milliseconds::zero(), kIdleWait);
        }
        // A waiting request is handled before completions in the same pass.
        if (m_port.waitReadable(wait)) {
            receiveRequest();
        }
        if (!lineCut()) {
            sendDueCompletions();
        }
    }
}

void Emulator::receiveRequest() {
    RecordingStream recorder(m_port);
    Frame request;
    try {
        // A timeout with no bytes is an idle line and is not logged. A timeout after some bytes is
        // logged as a cut-short frame, and a framing error is logged with its reason.
        request = readFrame(recorder, EmptyPayload::Accept);
    } catch (const TimeoutError&) {
        if (!recorder.bytes().empty()) {
            m_log.broken(recorder.bytes(), "frame cut short");
        }
        return;
    } catch (const FrameError& e) {
        m_log.broken(recorder.bytes(), e.what());
        return;
    }
    m_log.received(recorder.bytes(), request, m_device.rwMode);
    // The frame is logged before this check, so after the cut requests are still logged but
    // neither counted nor answered. With stopAfter 3, the third request is still answered and the
    // fourth is not.
    if (lineCut()) {
        return;
    }
    ++m_requestsRead;
    answer(request);
}

void Emulator::answer(const Frame& request) {
    // A frame type without a handler gets no reply, and a held reply is not flushed for it.
    auto handler = m_handlers.find(request.type);
    if (handler == m_handlers.end()) {
        return;  // the device ignores what it does not know
    }
    // A held reply goes out before anything for this request, even if this request is then
    // silenced.
    if (m_heldReply) {
        writeToLine(m_heldReply->wire);
        m_log.sent(m_heldReply->wire, m_heldReply->type, asBytes(m_heldReply->payload));
        m_heldReply.reset();
    }
    ReplyFaults faults = m_faults.forReply(request.type);
    if (faults.fault == Fault::Silence) {
        return;
    }
    std::this_thread::sleep_for(faults.delay);
    // A refusal from the fault options replaces the handler's answer. The reply payload is the
    // code byte followed by the body.
    Answer answer =
        faults.refusal ? refuse(*faults.refusal) : handler->second(m_device, request.payload);
    std::string payload = static_cast<char>(answer.code) + answer.body;
    // Extra frames are written after the handler has run, but always before the reply itself.
    sendBeforeReply(faults.fault, request.type);

    std::vector<uint8_t> wire = encodeFrame(request.type, asBytes(payload));
    std::span<const uint8_t> logged = asBytes(payload);
    switch (faults.fault) {
        case Fault::BadChecksum:
            // Inverts the first byte of the trailer so that the frame is spoiled.
            wire[wire.size() - kTrailerSize] ^= 0xFF;
            break;
        case Fault::ZeroLength:
            // Re-encodes the reply with an empty payload, and the log shows it empty.
            wire = encodeFrame(request.type, {});
            logged = {};
            break;
        case Fault::HeaderThenSilence:
            // Keeps only the header bytes, so the reply never finishes.
            wire.resize(kHeaderSize);
            logged = {};
            break;
        case Fault::ReplyAfterNextRequest:
            // The reply is stored fully encoded and not written now. An earlier held reply was
            // already flushed above, so nothing is overwritten.
            m_heldReply = HeldReply{request.type, std::move(wire), std::move(payload)};
            return;
        default:
            break;
    }
    writeToLine(wire);
    m_log.sent(wire, request.type, logged);
}

void Emulator::sendBeforeReply(Fault fault, FrameType requestType) {
    switch (fault) {
        case Fault::NoiseBeforeReply:
            writeToLine(kNoise);
            m_log.noise(kNoise);
            break;
        case Fault::LoneEtx:
            writeToLine(kLoneEtx);
            m_log.noise(kLoneEtx);
            break;
        case Fault::ForeignFrameBeforeReply: {
            // Picks a type other than the request's: CmdRwEnd when the request is CmdReboot,
            // otherwise CmdReboot.
            FrameType foreign =
                requestType == FrameType::CmdReboot ? FrameType::CmdRwEnd : FrameType::CmdReboot;
            const uint8_t accepted[] = {kAccepted};
            sendFrame(foreign, accepted);
            break;
        }
        case Fault::CompletionBeforeReply:
            // Sends a test state frame followed by a test result built for kTestProfileUid at the
            // current time.
            sendFrame(FrameType::EvtTestState, asBytes(testStatePayload(1)));
            sendFrame(FrameType::EvtTestResult,
                      asBytes(testResultPayload(m_device, kTestProfileUid, std::time(nullptr))));
            break;
        default:
            break;
    }
}

void Emulator::sendFrame(FrameType type, std::span<const uint8_t> payload) {
    std::vector<uint8_t> wire = encodeFrame(type, payload);
    writeToLine(wire);
    m_log.sent(wire, type, payload);
}

void Emulator::sendDueCompletions() {
    // takeDue removes the frames before they are written, so a frame dropped by writeToLine is not
    // retried.
    for (const Completion& completion : m_schedule.takeDue(Clock::now())) {
        sendFrame(completion.type, asBytes(completion.payload));
    }
}

void Emulator::writeToLine(std::span<const uint8_t> bytes) {
    // A write timeout drops only this frame with a message on stderr; any other exception
    // propagates.
    try {
        m_port.write(bytes.data(), bytes.size());
    } catch (const TimeoutError& e) {
        std::cerr << "palvex-emulator: " << e.what() << ", frame dropped\n";
    }
}

}  // namespace palvex::emulator

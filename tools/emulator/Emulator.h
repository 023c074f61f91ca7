#pragma once

#include <csignal>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "CompletionSchedule.h"
#include "EmulatorPort.h"
#include "Faults.h"
#include "FrameLog.h"
#include "Random.h"
#include "Store.h"
#include "handlers.h"

namespace palvex::emulator {

// The device's loop: reads one request at a time, answers it through the handlers (spoiled
// as the fault options say) and, between requests, sends the completion frames of a running
// test or calibration when they are due.
class Emulator {
public:
    // stopAfter: after reading that many requests the emulator goes silent for good, as if
    // the cable were cut; it still logs what arrives.
    Emulator(EmulatorPort& port, Store& store, const TextCodec& codec, FaultOptions faults,
             std::optional<int> stopAfter, FrameLog& log);

    // Serves until `stopRequested` turns non-zero (set by a signal handler).
    void run(const volatile std::sig_atomic_t& stopRequested);

private:
    void receiveRequest();
    void answer(const Frame& request);
    void sendBeforeReply(Fault fault, FrameType requestType);
    void sendFrame(FrameType type, std::span<const uint8_t> payload);
    void sendDueCompletions();
    void writeToLine(std::span<const uint8_t> bytes);
    bool lineCut() const { return m_stopAfter && m_requestsRead >= *m_stopAfter; }

    // A reply held back by ReplyAfterNextRequest, sent before the next request's reply.
    struct HeldReply {
        FrameType type;
        std::vector<uint8_t> wire;
        std::string payload;
    };

    EmulatorPort& m_port;
    CompletionSchedule m_schedule;
    Random m_random;
    DeviceContext m_device;
    HandlerTable m_handlers;
    FaultInjector m_faults;
    std::optional<int> m_stopAfter;
    int m_requestsRead = 0;
    FrameLog& m_log;
    std::optional<HeldReply> m_heldReply;
};

}  // namespace palvex::emulator

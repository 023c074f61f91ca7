#pragma once

#include <google/protobuf/message.h>

#include <span>
#include <string>

#include "CompletionSchedule.h"
#include "Random.h"
#include "Store.h"
#include "TextCodec.h"
#include "handlers.h"

namespace palvex::emulator {

// The emulator's handlers over a store, without a line: requests go in as payload bytes and
// answers come back as the handlers return them.
class HandlerHarness {
public:
    explicit HandlerHarness(Store store = defaultStore())
        : m_store(std::move(store)), m_device{m_store, m_codec, m_schedule, m_random, false, {}} {}

    Answer send(FrameType type, std::span<const uint8_t> payload = {}) {
        return m_handlers.at(type)(m_device, payload);
    }
    Answer send(FrameType type, const std::string& payload) {
        return send(type,
                    std::span(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()));
    }
    Answer send(FrameType type, const google::protobuf::Message& message) {
        return send(type, message.SerializeAsString());
    }
    Answer sendValue(FrameType type, uint64_t value) {
        std::string bytes;
        for (int i = 0; i < 8; ++i) {
            bytes.push_back(static_cast<char>(value >> (8 * i)));
        }
        return send(type, bytes);
    }

    Store& store() { return m_store; }
    // Every completion frame scheduled so far, in sending order.
    std::vector<Completion> takeScheduled() { return m_schedule.takeDue(Clock::time_point::max()); }

private:
    Store m_store;
    TextCodec m_codec;
    CompletionSchedule m_schedule;
    Random m_random{1};
    DeviceContext m_device;
    HandlerTable m_handlers = makeHandlerTable();
};

}  // namespace palvex::emulator

#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "FrameType.h"

namespace palvex::emulator {

using Clock = std::chrono::steady_clock;

// The device's own runs that send completion frames.
enum class Run { Test, Calibration };

struct Completion {
    Clock::time_point due;
    Run run;
    FrameType type;
    std::string payload;  // code byte first
};

// Completion frames waiting for their time, sent by the emulator's loop between requests.
class CompletionSchedule {
public:
    // Frames due at the same time go out in the order they were added.
    void add(Completion completion);
    void cancel(Run run);

    std::optional<Clock::time_point> nextDue() const;
    // Removes and returns the frames due at `now`, in sending order.
    std::vector<Completion> takeDue(Clock::time_point now);

private:
    std::vector<Completion> m_pending;  // ordered by due time
};

}  // namespace palvex::emulator

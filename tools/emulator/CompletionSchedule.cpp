/*
 * Keeps pending completion frames in one vector sorted by due time. add inserts in place, takeDue
 * removes and returns the due prefix, and cancel drops a whole run.
 */
#include "CompletionSchedule.h"

#include <algorithm>

namespace palvex::emulator {

void CompletionSchedule::add(Completion completion) {
    // upper_bound puts a new entry after every entry with the same due time. This keeps equal
    // times in insertion order.
    auto at = std::upper_bound(
        m_pending.begin(), m_pending.end(), completion.due,
        [](Clock::time_point due, const Completion& pending) { return due < pending.due; });
    m_pending.insert(at, std::move(completion));
}

void CompletionSchedule::cancel(Run run) {
    // Removes every pending frame of that run, whatever its due time.
    std::erase_if(m_pending, [run](const Completion& pending) { return pending.run == run; });
}

std::optional<Clock::time_point> CompletionSchedule::nextDue() const {
    if (m_pending.empty()) {
        return std::nullopt;
    }
    return m_pending.front().due;
}

std::vector<Completion> CompletionSchedule::takeDue(Clock::time_point now) {
    // Because the vector is sorted, the first entry due after `now` ends the due prefix. Entries
    // due exactly at `now` are included.
    auto end = std::find_if(m_pending.begin(), m_pending.end(),
                            [now](const Completion& pending) { return pending.due > now; });
    std::vector<Completion> due(std::make_move_iterator(m_pending.begin()),
                                std::make_move_iterator(end));
    m_pending.erase(m_pending.begin(), end);
    return due;
}

}  // namespace palvex::emulator

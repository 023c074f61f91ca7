/*
 * Marks the median tap of each triple-scan position valid and its other taps invalid; every other
 * tap stays at 1. For example, with frequencies 1500, 1400, 1300 and 1200 at one position, n is 4,
 * so place (4 + 1) / 2 = 2 is valid, which is 1400.
 */
#include "validity.h"

#include <algorithm>
#include <map>

namespace palvex {

std::vector<int> validityMarks(std::span<const TapForValidity> taps) {
    std::vector<int> marks(taps.size(), 1);
    std::map<int64_t, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < taps.size(); ++i) {
        if (taps[i].tripleScan) {
            groups[taps[i].position].push_back(i);
        }
    }
    for (auto& [position, members] : groups) {
        std::sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
            if (taps[a].frequency != taps[b].frequency) {
                return taps[a].frequency > taps[b].frequency;
            }
            return taps[a].uid < taps[b].uid;
        });
        for (std::size_t place = 0; place < members.size(); ++place) {
            marks[members[place]] = place + 1 == (members.size() + 1) / 2 ? 1 : 0;
        }
    }
    return marks;
}

}  // namespace palvex

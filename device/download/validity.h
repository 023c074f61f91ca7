#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace palvex {

// One tap of a measurement as the validity rule sees it.
struct TapForValidity {
    int64_t position;   // profiil_patternis
    bool tripleScan;    // the pattern's kordsus is 0
    int32_t frequency;  // as the device sends it (hundredths of Hz)
    int64_t uid;        // tulemus_id
};

// The validity mark (kehtiv) of each tap, in input order. Multi-scan taps are all valid. Of
// the taps of one triple-scan position, ordered by frequency from high to low and equal
// frequencies by key from low to high, the one at place (n + 1) / 2 (integer division, places
// from 1) is valid and the others are not: the median, the higher one of an even count.
std::vector<int> validityMarks(std::span<const TapForValidity> taps);

}  // namespace palvex

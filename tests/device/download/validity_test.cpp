// The validity rule of triple-scan taps: one table of tap sets, each named after the case.
#include "download/validity.h"

#include <gtest/gtest.h>

namespace palvex {
namespace {

struct Case {
    const char* name;
    std::vector<int32_t> frequencies;  // taps of one triple-scan position, key order = index
    std::vector<int> expected;
};

// Together the rows fix the rule. Taps are ordered by rising frequency, with equal frequencies by
// falling key, and the tap at index n/2 of that order is marked. For example, {1400, 1500, 1500}
// orders as keys 100, 102, 101, so key 102 is marked.
const Case kCases[] = {
    {"one tap is valid", {1500}, {1}},
    {"two taps: the higher frequency", {1520, 1560}, {0, 1}},
    {"three taps: the median", {1520, 1560, 1540}, {0, 0, 1}},
    {"four taps: the higher of the middle two", {1000, 1400, 1200, 1300}, {0, 0, 0, 1}},
    {"five taps: the median", {1100, 1500, 1300, 1200, 1400}, {0, 0, 1, 0, 0}},
    {"two equal: the smaller key", {1500, 1500}, {1, 0}},
    {"three equal: the middle key", {1500, 1500, 1500}, {0, 1, 0}},
    {"equal pair above a lower tap: the larger key is second", {1400, 1500, 1500}, {0, 0, 1}},
};

TEST(Validity, TripleScanMedianTable) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<TapForValidity> taps;
        for (std::size_t i = 0; i < c.frequencies.size(); ++i) {
            // Every tap gets position 7 and a true flag, with key 100 + i so that key order is
            // index order.
            taps.push_back({7, true, c.frequencies[i], static_cast<int64_t>(100 + i)});
        }
        EXPECT_EQ(validityMarks(taps), c.expected);
    }
}

TEST(Validity, PositionsAreJudgedApartAndMultiScanIsAlwaysValid) {
    const std::vector<TapForValidity> taps = {
        {1, true, 1500, 10},  {2, false, 1000, 11}, {1, true, 1600, 12},
        {2, false, 1100, 13}, {1, true, 1400, 14},  {3, true, 900, 15},
    };
    // Position 1 has 1500, 1600 and 1400, so only its median, 1500 at index 0, is marked. Both
    // position 2 taps are flagged false and marked, and so is the lone position 3 tap.
    EXPECT_EQ(validityMarks(taps), (std::vector<int>{1, 1, 0, 1, 0, 1}));
}

}  // namespace
}  // namespace palvex

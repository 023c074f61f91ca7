/*
 * Checks how unpackGraph turns each three packed bytes into two 12-bit samples, read signed or
 * unsigned, what it does with leftover bytes, and how packDob fits a date into one integer.
 */
#include "graph_unpack.h"

#include <gtest/gtest.h>

#include "dob.h"

namespace palvex {
namespace {

using Samples = std::vector<double>;

// The bytes split into 0x7FF = 2047 and 0x801 = 2049, and 2049 read as a signed 12-bit value is
// 2049 - 4096 = -2047.
TEST(GraphUnpacking, TwelveBitSamplesBySign) {
    const uint8_t packed[] = {0x7F, 0xF8, 0x01};
    EXPECT_EQ(unpackGraph(packed, SampleSign::Signed), (Samples{2047, -2047}));
    EXPECT_EQ(unpackGraph(packed, SampleSign::Unsigned), (Samples{2047, 2049}));
}

// A leftover pair still gives one sample from its first 12 bits (0x12, 0x34 gives 0x123), while a
// lone leftover byte gives none.
TEST(GraphUnpacking, TrailingBytes) {
    struct Row {
        std::vector<uint8_t> packed;
        Samples expected;
    };
    const Row rows[] = {
        {{}, {}},
        {{0x12}, {}},
        {{0x12, 0x34}, {0x123}},
        {{0x00, 0x10, 0x02, 0xFF}, {1, 2}},
        {{0x00, 0x10, 0x02, 0x80, 0x0F}, {1, 2, -2048}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.packed.size());
        EXPECT_EQ(unpackGraph(row.packed, SampleSign::Signed), row.expected);
    }
}

// Day takes the low 5 bits, month the next 4 and year the rest: 1984 << 9 + 3 << 5 + 7 = 1015808 +
// 96 + 7 = 1015911.
TEST(Dob, PacksYearMonthDay) {
    EXPECT_EQ(packDob(1984, 3, 7), 1015911u);
    EXPECT_EQ(packDob(2000, 12, 31) & 0x1F, 31u);
    EXPECT_EQ(packDob(2000, 12, 31) >> 5 & 0x0F, 12u);
    EXPECT_EQ(packDob(2000, 12, 31) >> 9, 2000u);
}

}  // namespace
}  // namespace palvex

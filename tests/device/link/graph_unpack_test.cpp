#include "graph_unpack.h"

#include <gtest/gtest.h>

#include "dob.h"

namespace palvex {
namespace {

using Samples = std::vector<double>;

TEST(GraphUnpacking, TwelveBitSamplesBySign) {
    const uint8_t packed[] = {0x7F, 0xF8, 0x01};
    EXPECT_EQ(unpackGraph(packed, SampleSign::Signed), (Samples{2047, -2047}));
    EXPECT_EQ(unpackGraph(packed, SampleSign::Unsigned), (Samples{2047, 2049}));
}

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

TEST(ZeroLine, MeanOfTheMediansOfTheFirstEightSamples) {
    Samples graph{10, 12, 11, 13, 12, 14, 13, 15, 112, -88};
    EXPECT_EQ(zeroLine(graph), 12);
    subtractZeroLine(graph);
    EXPECT_EQ(graph, (Samples{-2, 0, -1, 1, 0, 2, 1, 3, 100, -100}));
}

TEST(ZeroLine, TruncatesTowardZero) {
    // Medians -11, -12, -12, -13, -13, -14: sum -75, so -12 rather than -13.
    EXPECT_EQ(zeroLine(Samples{-10, -12, -11, -13, -12, -14, -13, -15}), -12);
}

TEST(ZeroLine, NoneForAShortGraph) {
    Samples graph{5, 5, 5, 5, 5, 5, 5};
    EXPECT_FALSE(zeroLine(graph));
    subtractZeroLine(graph);
    EXPECT_EQ(graph, Samples(7, 5));
}

TEST(Dob, PacksYearMonthDay) {
    EXPECT_EQ(packDob(1984, 3, 7), 1015911u);
    EXPECT_EQ(packDob(2000, 12, 31) & 0x1F, 31u);
    EXPECT_EQ(packDob(2000, 12, 31) >> 5 & 0x0F, 12u);
    EXPECT_EQ(packDob(2000, 12, 31) >> 9, 2000u);
}

}  // namespace
}  // namespace palvex

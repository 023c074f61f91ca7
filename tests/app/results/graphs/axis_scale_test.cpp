// Axis ranges and time formats of the graphs.
#include <gtest/gtest.h>

#include "axis_scale.h"
#include "settings.h"

namespace palvex {
namespace {

QDateTime at(const char* text) {
    return QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Each row traces the widening: 300 × 0.93 = 279 and 400 × 1.07 = 428, with the step passed
// through unchanged; for 0.1..0.15 the widened maximum 0.1605 stays below the step 0.2, so the
// step itself becomes the maximum.
TEST(AxisScale, AutomaticRangeWidensBySevenPerCentAndKeepsTheStep) {
    const struct {
        const char* name;
        double smallest, largest, step, min, max;
    } cases[] = {
        {"stiffness 300..400", 300, 400, 1, 279, 428},
        {"maximum 0 becomes the step", 0, 0, 0.02, 0, 0.02},
        {"maximum below the step", 0.1, 0.15, 0.2, 0.093, 0.2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const AxisRange range = AutomaticValueRange(row.smallest, row.largest, row.step);
        EXPECT_DOUBLE_EQ(range.min, row.min);
        EXPECT_DOUBLE_EQ(range.max, row.max);
    }
}

// Settings persist between reads, so each row writes both keys before ManualValueRange reads them
// back; a comma and a point must parse to the same number.
TEST(AxisScale, ManualRangeReadsEitherDecimalSeparator) {
    const QString minKey = QStringLiteral("uitweaks.CreepabilityGraphAxisMin");
    const QString maxKey = QStringLiteral("uitweaks.CreepabilityGraphAxisMax");
    const struct {
        const char* name;
        const char* min;
        const char* max;
        double step;
        double expectedMin, expectedMax;
    } cases[] = {
        {"the comma defaults", "0,8", "1,6", 0.05, 0.8, 1.6},
        {"points", "0.7", "1.5", 0.05, 0.7, 1.5},
        {"no number falls back to the default", "abc", "", 0.05, 0.8, 1.6},
        {"maximum below the step", "0", "0", 0.05, 0, 0.05},
    };
    // "abc" and the empty string give no number, so both ends fall back to 0.8 and 1.6; a stored
    // maximum of 0 is raised to the step 0.05.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        WriteSetting(minKey, QLatin1String(row.min));
        WriteSetting(maxKey, QLatin1String(row.max));
        const AxisRange range = ManualValueRange(minKey, maxKey, row.step);
        EXPECT_DOUBLE_EQ(range.min, row.expectedMin);
        EXPECT_DOUBLE_EQ(range.max, row.expectedMax);
    }
    // Writes the comma defaults back, so tests that run later see them and not the zeros of the
    // last row.
    WriteSetting(minKey, QStringLiteral("0,8"));
    WriteSetting(maxKey, QStringLiteral("1,6"));
}

// The cut is at exactly 24 hours: 08:00 to 07:59:59 the next day keeps the seconds, while 08:00 to
// 08:00 drops them. TimeAxisFormat and TimeAxisForZoom must agree on every row.
TEST(AxisScale, TimeAxisShowsSecondsOnlyWithinADay) {
    const struct {
        const char* name;
        const char* first;
        const char* last;
        const char* format;
    } cases[] = {
        {"one day", "2026-01-05 08:00:00", "2026-01-05 18:30:00", "dd.MM.yy hh:mm:ss"},
        {"a second short of a day", "2026-01-05 08:00:00", "2026-01-06 07:59:59",
         "dd.MM.yy hh:mm:ss"},
        {"exactly a day", "2026-01-05 08:00:00", "2026-01-06 08:00:00", "dd.MM.yy"},
        {"a week apart", "2026-01-05 08:00:00", "2026-01-12 08:00:00", "dd.MM.yy"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TimeAxisFormat(at(row.first), at(row.last)), QLatin1String(row.format));
        EXPECT_EQ(TimeAxisForZoom(at(row.first), at(row.last)).format, QLatin1String(row.format));
    }
    // A week-long span asks for daily ticks; a one-hour span does not.
    EXPECT_TRUE(TimeAxisForZoom(at("2026-01-05 08:00:00"), at("2026-01-12 08:00:00")).dailyTicks);
    EXPECT_FALSE(TimeAxisForZoom(at("2026-01-05 08:00:00"), at("2026-01-05 09:00:00")).dailyTicks);
}

// The time span gains one minute on each side, so 10:00..10:50 becomes 09:59..10:51; an index span
// for 20 points runs from -1 to 20.
TEST(AxisScale, SpansAddTheirMargins) {
    const TimeAxisRange time = TimeAxisSpan(at("2026-01-05 10:00:00"), at("2026-01-05 10:50:00"));
    EXPECT_EQ(time.min, at("2026-01-05 09:59:00"));
    EXPECT_EQ(time.max, at("2026-01-05 10:51:00"));
    const AxisRange index = IndexAxisSpan(20);
    EXPECT_DOUBLE_EQ(index.min, -1);
    EXPECT_DOUBLE_EQ(index.max, 20);
}

TEST(AxisScale, TickIntervalIsAMultipleOfTheStepWithAtMostTenTicks) {
    EXPECT_DOUBLE_EQ(TickInterval({279, 428}, 1), 20);
    EXPECT_DOUBLE_EQ(TickInterval({0.8, 2}, 0.02), 0.2);
    EXPECT_DOUBLE_EQ(TickInterval({11, 15}, 1), 1);
    EXPECT_DOUBLE_EQ(TickInterval({5, 5}, 0.2), 0.2);
}

}  // namespace
}  // namespace palvex

/*
 * Checks that UTC seconds and milliseconds become local "YYYY-MM-DD HH:MM:SS" text using the
 * offset in force at each moment, under a time zone set for the test's scope.
 */
#include "download/local_time.h"

#include <gtest/gtest.h>

#include "ScopedTimeZone.h"

namespace palvex {
namespace {

using InZone = test::ScopedTimeZone;

TEST(LocalTime, EachMomentKeepsItsOwnOffset) {
    // Tallinn: UTC+2 in winter, UTC+3 from the last Sunday of March 2024 (31 March, 01:00 UTC).
    InZone zone("EET-2EEST,M3.5.0/3,M10.5.0/4");
    struct Row {
        const char* name;
        int64_t utc;
        const char* local;
    };
    // 1711846799 is 02:59:59 at UTC+2 and one second later is 04:00:00 at UTC+3, so no local 03:xx
    // hour exists that day.
    const Row rows[] = {
        {"winter", 1704067200, "2024-01-01 02:00:00"},
        {"a second before the change", 1711846799, "2024-03-31 02:59:59"},
        {"the change", 1711846800, "2024-03-31 04:00:00"},
        {"summer", 1719792000, "2024-07-01 03:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(localTimeText(row.utc), row.local);
    }
}

TEST(LocalTime, MillisecondsArePaddedAndNeverNegative) {
    InZone zone("UTC0");
    EXPECT_EQ(localTimeTextMs(1704067200007), "2024-01-01 00:00:00.007");
    // -1 ms lies one millisecond before the epoch; it must read as .999 of the previous second,
    // not as a negative fraction.
    EXPECT_EQ(localTimeTextMs(-1), "1969-12-31 23:59:59.999");
}

}  // namespace
}  // namespace palvex

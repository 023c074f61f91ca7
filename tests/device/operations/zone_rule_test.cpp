#include "operations/zone_rule.h"

#include <gtest/gtest.h>

#include "ScopedTimeZone.h"

namespace palvex {
namespace {

TEST(ZoneRule, DeviceRuleOfPosixRules) {
    struct Row {
        const char* posix;
        const char* device;
    };
    const Row rows[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", "XXX-1YYY-2,M3.5.0/2:0:0,M10.5.0/3:0:0"},
        {"EST5EDT,M3.2.0,M11.1.0", "XXX5YYY4,M3.2.0/2:0:0,M11.1.0/2:0:0"},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", "XXX-10YYY-11,M10.1.0/2:0:0,M4.1.0/3:0:0"},
        {"JST-9", "XXX-9YYY-9,M0.0.0/0:0:0,M0.0.0/0:0:0"},
        {"UTC0", "XXX0YYY0,M0.0.0/0:0:0,M0.0.0/0:0:0"},
        {"EET-2", "XXX-2YYY-2,M0.0.0/0:0:0,M0.0.0/0:0:0"},
        // Whole hours only, truncated toward zero: the device's parser reads no minutes.
        {"IST-5:30", "XXX-5YYY-5,M0.0.0/0:0:0,M0.0.0/0:0:0"},
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "XXX-10YYY-11,M10.1.0/2:0:0,M4.1.0/2:0:0"},
        {"NST3:30NDT,M3.2.0/0:01,M11.1.0/0:01", "XXX3YYY2,M3.2.0/0:1:0,M11.1.0/0:1:0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.posix);
        auto zone = parsePosixZoneRule(row.posix);
        ASSERT_TRUE(zone);
        EXPECT_EQ(deviceZoneRule(*zone), row.device);
    }
}

TEST(ZoneRule, TextsThatAreNoRule) {
    for (const char* text :
         {"", "Europe/Berlin", "UTC", "CET-1CEST", "CET-1CEST,J60,J300", "CET-1CEST,M3.5.0",
          // names shorter than three characters
          "<>0", "<+1>-1", "<+01", "CE-1",
          // numbers out of range, overflowing ones too
          "XXX25", "XXX2147483647", "XXX99999999999", "CET-1:60", "CET-1CEST,M13.5.0,M10.5.0",
          "CET-1CEST,M3.6.0,M10.5.0", "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,M0.5.0,M10.5.0",
          "CET-1CEST,M3.5.0/168,M10.5.0/3"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parsePosixZoneRule(text));
    }
}

// The system's rule as the clock setting finds it: from TZ, or the zone file TZ names.
TEST(ZoneRule, SystemZones) {
    struct Row {
        const char* tz;
        const char* device;
    };
    const Row rows[] = {
        {"Europe/Berlin", "XXX-1YYY-2,M3.5.0/2:0:0,M10.5.0/3:0:0"},
        {":America/New_York", "XXX5YYY4,M3.2.0/2:0:0,M11.1.0/2:0:0"},
        {"Australia/Sydney", "XXX-10YYY-11,M10.1.0/2:0:0,M4.1.0/3:0:0"},
        {"Asia/Tokyo", "XXX-9YYY-9,M0.0.0/0:0:0,M0.0.0/0:0:0"},
        {"UTC", "XXX0YYY0,M0.0.0/0:0:0,M0.0.0/0:0:0"},
        {"EET-2EEST,M3.5.0/3,M10.5.0/4", "XXX-2YYY-3,M3.5.0/3:0:0,M10.5.0/4:0:0"},
        {"No/Such_Zone", "XXX0YYY0,M0.0.0/0:0:0,M0.0.0/0:0:0"},
    };
    test::ScopedTimeZone timeZone;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tz);
        timeZone.Set(row.tz);
        auto zone = parsePosixZoneRule(systemPosixZoneRule());
        ASSERT_TRUE(zone);
        EXPECT_EQ(deviceZoneRule(*zone), row.device);
    }
}

// TZ set to an empty rule names no zone: the system's zone file applies, as without TZ.
TEST(ZoneRule, EmptyRulesMeanTheSystemZone) {
    const char* saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    ::unsetenv("TZ");
    const std::string systemZone = systemPosixZoneRule();
    for (const char* tz : {"", ":"}) {
        SCOPED_TRACE(std::string("TZ=") + tz);
        ::setenv("TZ", tz, 1);
        EXPECT_EQ(systemPosixZoneRule(), systemZone);
    }
    saved ? ::setenv("TZ", previous.c_str(), 1) : ::unsetenv("TZ");
}

}  // namespace
}  // namespace palvex

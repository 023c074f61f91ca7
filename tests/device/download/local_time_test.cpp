#include "download/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace palvex {
namespace {

// Runs the test body in a fixed time zone and restores the previous one.
class InZone {
public:
    explicit InZone(const char* zone) {
        if (const char* tz = std::getenv("TZ")) {
            m_previous = tz;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~InZone() {
        if (m_previous.empty()) {
            ::unsetenv("TZ");
        } else {
            ::setenv("TZ", m_previous.c_str(), 1);
        }
        ::tzset();
    }

private:
    std::string m_previous;
};

TEST(LocalTime, EachMomentKeepsItsOwnOffset) {
    // Tallinn: UTC+2 in winter, UTC+3 from the last Sunday of March 2024 (31 March, 01:00 UTC).
    InZone zone("EET-2EEST,M3.5.0/3,M10.5.0/4");
    struct Row {
        const char* name;
        int64_t utc;
        const char* local;
    };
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
    EXPECT_EQ(localTimeTextMs(-1), "1969-12-31 23:59:59.999");
}

}  // namespace
}  // namespace palvex

// The stored form of one device result: every scaled value and the tap time across a
// daylight-saving change, read back from a database made by the program's scripts.
#include "download/result_row.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ScopedTimeZone.h"
#include "TestDatabase.h"

namespace palvex::test {
namespace {

// One device result with a distinct raw value in each field, so every stored column traces back to
// exactly one input through its scale.
Result deviceResult(uint64_t uid) {
    Result r;
    r.set_uid(uid);
    r.set_profile(1);
    r.set_f(1540);
    r.set_d(123);
    r.set_c(98);
    r.set_r(215);
    r.set_s(321);
    r.set_s_1(322);
    r.set_s_2(323);
    r.set_taptime(155);
    r.set_probemass(141);
    r.set_temperature(235);
    r.set_coil_temperature(301);
    r.set_d_1(124);
    r.set_d_2(125);
    r.set_x(-5);
    r.set_soc(87);
    r.set_swvers("2.4.1");
    r.set_taptimetoolong(4);
    return r;
}

class ResultRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The row is read alone: the series and position it names are not needed here.
        db.execute("PRAGMA foreign_keys = OFF");
    }
    // Declared first, so the zone is in force before the database opens and for the whole test.
    test::ScopedTimeZone zone{"Europe/Tallinn"};
    TestDatabase database;
    Database db{database.path()};
};

TEST_F(ResultRowTest, EveryValueIsStoredInItsUnit) {
    // The upper 32 bits of the uid are Unix seconds and the lower bits a counter. The second
    // argument supplies m66detud_pattern, profiil_patternis, kordsus and kehtiv, in that order.
    ResultWriter(db).insert(deviceResult(uint64_t{1736150400} << 32 | 5), {77, 88, 2, 3});
    struct Column {
        const char* name;
        double expected;
    };
    // Scales by column: f 1540, d 123 and c 98 divide by 100 (15.4, 1.23, 0.98). r 215,
    // temperature 235 and coil 301 divide by 10. taptime 155 becomes 15 for both kestvus and
    // taptime, and probemass 141 becomes 14, each with the fraction dropped. s, x, soc and
    // taptimetoolong are stored unchanged.
    const Column columns[] = {
        {"sagedus", 15.4},
        {"dekrement", 1.23},
        {"roomavus", 0.98},
        {"loogastus", 21.5},
        {"jaikus", 321},
        {"s_1", 322},
        {"jaikus_2", 323},
        {"kestvus", 15},
        {"taptime", 15},
        {"probemass", 14},
        {"temperature", 23.5},
        {"coil_temperature", 30.1},
        {"d_1", 1.24},
        {"d_2", 1.25},
        {"x", -5},
        {"battery_soc", 87},
        {"plasticdef", 4},
        {"kordsus", 2},
        {"kehtiv", 3},
        {"m66detud_pattern", 77},
        {"profiil_patternis", 88},
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(c.name);
        Statement s = db.prepare(std::string("select ") + c.name + " from tulemus");
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.doubleAt(0), c.expected);
    }
    Statement s = db.prepare("select fwvers, typeof(kestvus) from tulemus");
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.textAt(0), "2.4.1");
    // kestvus must be stored as an SQLite integer, even though it is compared as a double above.
    EXPECT_EQ(s.textAt(1), "integer");
}

// Tallinn leaves summer time on 2024-10-27 at 04:00 local (01:00 UTC).
TEST_F(ResultRowTest, TapTimesKeepTheOffsetOfTheirOwnMoment) {
    struct Row {
        const char* name;
        uint32_t unixSeconds;
        const char* expected;
    };
    // The first two moments are two hours apart (00:00 and 02:00 UTC), yet they read one hour
    // apart locally, because the offset drops from +3 to +2 between them.
    const Row rows[] = {
        {"summer, an hour before the change", 1729987200, "2024-10-27 03:00:00"},
        {"winter, an hour after the change", 1729994400, "2024-10-27 04:00:00"},
        {"winter", 1736150400, "2025-01-06 10:00:00"},
        {"summer", 1751356800, "2025-07-01 11:00:00"},
    };
    ResultWriter writer(db);
    uint32_t low = 1;
    for (const Row& row : rows) {
        // Seconds go in the upper 32 bits and a rising counter in the lower ones, so the uids
        // differ and tulemus_id order matches table order.
        writer.insert(deviceResult(uint64_t{row.unixSeconds} << 32 | low++), {1, 1, 1, 1});
    }
    Statement s = db.prepare("select aeg from tulemus order by tulemus_id");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.textAt(0), row.expected);
    }
}

}  // namespace
}  // namespace palvex::test

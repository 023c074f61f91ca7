// The protocol upload end to end: a protocol built in one database goes to the emulator, and
// the person and protocol download bring it into a second database row for row.
#include <gtest/gtest.h>

#include "ConnectedDevice.h"
#include "TestDatabase.h"
#include "download/Database.h"

namespace palvex::test {
namespace {

using nlohmann::json;
using Names = std::vector<std::string>;

// The id of the protocol that buildProtocol inserts; the upload calls name it by this id.
constexpr uint64_t kProtocol = 960001;

// sqlite3_exec runs each statement of the multi-statement script in turn. The error text is copied
// before it is freed, and FAIL returns only from this helper, so the caller keeps running.
void runScript(Database& db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db.handle(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "";
        sqlite3_free(error);
        FAIL() << message;
    }
}

// Two subjects (the second with an older and a newer property set), one triple-scan pattern
// with a position on an object without body region whose side has no choice text.
void buildProtocol(Database& db) {
    // The texts carry doubled quotes, semicolons and non-ASCII letters, which must survive upload
    // and download unchanged. Patient 940002 has two property rows, but only the newer one,
    // 950003, is in the protocol.
    runScript(db, R"sql(
        insert into lihas (lihas_id, lihasgrupp, nimetus, lyhend, materjaligrupp)
            values (900001, 1, 'M. tõmbaja''s; Äš', 'T''Š', 1), (900002, null, 'Kõõlus', null, 2);
        insert into profiil (profiil_id, lihas, kehapool, seisund, asend, asukoht)
            values (910001, 900001, 1, 0, 1, 2), (910002, 900002, 9, 1, 0, 0);
        insert into pattern (pattern_id, nimetus, kordsus, viide, wrnexcessivenoise)
            values (920001, 'Selg; O''Neil õ', 0, 900, 5);
        insert into profiil_patternis (profiil_patternis_id, profiil, pattern, indeks, graafikuga,
                taptime, delay, interval, showstiffness)
            values (930001, 910001, 920001, 0, 1, 150, 900, 1000, 0),
                   (930002, 910002, 920001, 1, 0, 180, 900, 1200, null);
        insert into patsient (patsient_id, eesnimi, perenimi, sugu, isikukood, synniaeg)
            values (940001, 'Tõnu', 'O''Brien; Jääš', 2, '', '1984-03-07 00:00:00'),
                   (940002, 'Mari', 'Tamm', 1, '', '1990-12-31 00:00:00');
        insert into patsiendiomadused (patsiendiomadused_id, patsient, sisestatud, kaal, pikkus,
                kirjeldus, BMI, profesioon)
            values (950001, 940001, '2025-01-01 10:00:00.000', 80, 180, 'a''b;c õ', 25, 'Šofeer'),
                   (950002, 940002, '2024-01-01 10:00:00.000', 60, 170, '', 21, ''),
                   (950003, 940002, '2025-02-01 10:00:00.000', 62, 171, 'uus', 21, 'Õde');
        insert into protokoll (protokoll_id, nimetus, operaator, koht)
            values (960001, 'Kevad', 'Dr. O''Neil', 'Tartu; Ülikooli');
        insert into patsient_protokollis (patsient_protokollis_id, protokoll, patsiendiomadused,
                indeks) values (970001, 960001, 950001, 1), (970002, 960001, 950003, 2);
        insert into pattern_protokollis (pattern_protokollis_id, protokoll, pattern, indeks)
            values (980001, 960001, 920001, 1);
    )sql");
}

// One text per row ("a|b|c|"), in the query's order.
std::vector<std::string> rowsOf(Database& db, const std::string& sql) {
    // textAt(0) reads only the first column, which is why each compared query folds its columns
    // into one printf string.
    Statement s = db.prepare(sql);
    std::vector<std::string> rows;
    while (s.step()) {
        rows.push_back(s.textAt(0));
    }
    return rows;
}

// The records of the protocol that the upload and download carry, compared row for row.
const char* const kComparedRows[] = {
    "select printf('%s|%s|%s|%s|%s|', patsient_id, eesnimi, perenimi, sugu, synniaeg) "
    "from patsient where patsient_id in (940001, 940002) order by 1",
    "select printf('%s|%s|%s|%s|%s|%s|%s|', patsiendiomadused_id, patsient, kaal, pikkus, "
    "kirjeldus, BMI, profesioon) from patsiendiomadused where patsiendiomadused_id in "
    "(950001, 950003) order by 1",
    "select printf('%s|%s|%s|%s|', pattern_id, nimetus, kordsus, viide) from pattern "
    "where pattern_id = 920001",
    "select printf('%s|%s|%s|%s|%s|%s|%s|%s|', profiil_patternis_id, profiil, pattern, indeks, "
    "graafikuga, taptime, delay, interval) from profiil_patternis where pattern = 920001 "
    "order by 1",
    "select printf('%s|%s|%s|%s|%s|%s|', profiil_id, lihas, kehapool, seisund, asend, asukoht) "
    "from profiil where profiil_id in (910001, 910002) order by 1",
    "select printf('%s|%s|%s|%s|%s|', lihas_id, lihasgrupp, nimetus, lyhend, materjaligrupp) "
    "from lihas where lihas_id in (900001, 900002) order by 1",
    "select printf('%s|%s|%s|', pattern_protokollis_id, pattern, indeks) "
    "from pattern_protokollis where protokoll = 960001",
};

// The protocol is stored empty first, then stored again after each person and after the pattern
// with one more entry. Each store gets its own RW begin, and CMD_RW_END comes only once, at the
// very end.
TEST(ProtocolUpload, FramesGrowTheProtocolOneEntryAtATime) {
    TestDatabase source;
    Database db(source.path());
    buildProtocol(db);
    EmulatorProcess emulator(json{{"protocol", nullptr}});
    ConnectedDevice device(emulator, source.path());
    EXPECT_EQ(PalvexDeviceUploadProtocol(*device, kProtocol, 0, 0), 1);
    const Names person = {"CMD_GET_PERSON", "CMD_RW_BEGIN", "CMD_PUT_PERSON", "CMD_RW_BEGIN",
                          "CMD_SET_PROTOCOL"};
    Names expected = {"CMD_GET_PROTOCOL", "CMD_RW_BEGIN", "CMD_SET_PROTOCOL"};
    expected.insert(expected.end(), person.begin(), person.end());
    expected.insert(expected.end(), person.begin(), person.end());
    expected.insert(expected.end(),
                    {"CMD_RW_BEGIN", "CMD_SET_PROTOCOL", "CMD_GET_PATTERN", "CMD_RW_BEGIN",
                     "CMD_PUT_PATTERN", "CMD_RW_BEGIN", "CMD_SET_PROTOCOL", "CMD_RW_END"});
    EXPECT_EQ(requestNames(emulator), expected);

    const json store = emulator.stopAndDump();
    const json& protocol = store["protocol"];
    EXPECT_EQ(protocol["uid"], "960001");
    EXPECT_EQ(protocol["operator"], "Dr. O'Neil");
    EXPECT_EQ(protocol["[address]"], "Tartu; Ülikooli");
    // A fourth argument of 0 gives protocol flags 1; an argument of 1 gives flags 0, as the next
    // test shows.
    EXPECT_EQ(protocol["flags"], 1) << "adding persons forbidden";
    EXPECT_EQ(protocol["persons"], json({"940001", "940002"}));
    ASSERT_EQ(store["patterns"].size(), 1u);
    const json& profiles = store["patterns"][0]["profile"];
    ASSERT_EQ(profiles.size(), 2u) << "a position without its side's text is still sent";
    // F, D, C, R without S and the G bit; a new database asks for rotate detection.
    EXPECT_EQ(profiles[0]["flags"], 128 + 1 + 2 + 4 + 8);
    EXPECT_EQ(profiles[0]["info"], "Sitting, Left, Inferior, Relaxed");
    EXPECT_EQ(profiles[0]["[region_group_uid]"], "1");
    // The second position's muscle has a null lihasgrupp, so its profile has no region group
    // field.
    EXPECT_FALSE(profiles[1].contains("[region_group_uid]"));
    EXPECT_EQ(profiles[1]["info"], "Lying, Central, Contracted");
    EXPECT_EQ(profiles[1]["mode"], 0);
    // The pattern's wrnexcessivenoise of 5 is carried into the profile.
    EXPECT_EQ(profiles[1]["wrnexcessivenoise"], 5);
}

TEST(ProtocolUpload, WithoutTheRotateChoiceEveryPositionDisablesRotateDetection) {
    TestDatabase source;
    Database db(source.path());
    buildProtocol(db);
    // Removing that choice row adds 256 to both positions. The second position, whose
    // showstiffness is null, also has 16 set: 128 + 31 + 256 = 415, against 128 + 15 + 256 = 399.
    db.execute("delete from valik where liik = 'device_rotate_control'");
    EmulatorProcess emulator;
    ConnectedDevice device(emulator, source.path());
    EXPECT_EQ(PalvexDeviceUploadProtocol(*device, kProtocol, 0, 1), 1);
    const json store = emulator.stopAndDump();
    EXPECT_EQ(store["protocol"].value("flags", 0), 0) << "adding persons allowed";
    EXPECT_EQ(store["patterns"][0]["profile"][0]["flags"], 128 + 15 + 256);
    EXPECT_EQ(store["patterns"][0]["profile"][1]["flags"], 128 + 31 + 256);
}

TEST(ProtocolUpload, RoundTripThroughTheDeviceKeepsEveryRow) {
    TestDatabase source;
    TestDatabase target;
    Database from(source.path());
    buildProtocol(from);
    // The emulator outlives both connections, so the download into target reads the protocol
    // uploaded from source.
    EmulatorProcess emulator(json{{"protocol", nullptr}});
    {
        ConnectedDevice device(emulator, source.path());
        ASSERT_EQ(PalvexDeviceUploadProtocol(*device, kProtocol, 0, 1), 1);
    }
    ConnectedDevice device(emulator, target.path());
    // Persons are saved first, then the protocol download runs and returns the protocol's id,
    // 960001.
    EXPECT_EQ(PalvexDeviceDetectAndSavePersons(*device, 0, 0), 0);
    EXPECT_EQ(PalvexDevicePrepareProtocolDownload(*device, "Dr. O'Neil"), 960001);
    Database to(target.path());
    for (const char* sql : kComparedRows) {
        SCOPED_TRACE(sql);
        const auto expected = rowsOf(from, sql);
        // Each query must find rows in the source, so an empty result on both sides cannot pass.
        // printf renders null as empty text, so null and empty strings compare equal.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(rowsOf(to, sql), expected);
    }
}

TEST(ProtocolUpload, RefusalsAndMissingProtocol) {
    TestDatabase source;
    Database db(source.path());
    buildProtocol(db);
    struct Row {
        const char* name;
        std::vector<std::string> faults;
        uint32_t protocol;
        int32_t expected;
    };
    // A refused store gives -1 for the protocol and -2 for persons or patterns. An id that is not
    // in the database gives 0.
    const Row rows[] = {
        {"protocol store refused", {"--refuse", "CMD_SET_PROTOCOL=1"}, kProtocol, -1},
        {"person store refused", {"--refuse", "CMD_PUT_PERSON=1"}, kProtocol, -2},
        {"pattern store refused", {"--refuse", "CMD_PUT_PATTERN=1"}, kProtocol, -2},
        {"protocol not in the database", {}, 12345, 0},
        // A copy that was not read must not be replaced by one built from the database alone.
        {"device's protocol unreadable",
         {"--bad-checksum", "--fault-on", "CMD_GET_PROTOCOL"},
         kProtocol,
         -1},
        {"device's person unreadable",
         {"--bad-checksum", "--fault-on", "CMD_GET_PERSON"},
         kProtocol,
         -2},
        {"device's pattern unreadable",
         {"--bad-checksum", "--fault-on", "CMD_GET_PATTERN"},
         kProtocol,
         -2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EmulatorProcess emulator(nullptr, row.faults);
        ConnectedDevice device(emulator, source.path());
        EXPECT_EQ(PalvexDeviceUploadProtocol(*device, row.protocol, 0, 1), row.expected);
    }
}

// Clearing the add-user flag and copying under a new uid each change only their own field: name
// and persons survive both calls.
TEST(ProtocolFlags, CopyAndAddUserChangeOnlyTheirField) {
    const json fixture = {
        {"protocol", {{"uid", "5"}, {"name", "P"}, {"flags", 1}, {"persons", {"7"}}}}};
    EmulatorProcess emulator(fixture);
    ConnectedDevice device(emulator);
    EXPECT_EQ(PalvexDeviceSetProtocolAddUser(*device, 1), 1);
    EXPECT_EQ(PalvexDeviceCopyEmptyProtocol(*device, 6, 0), 1);
    const json protocol = emulator.stopAndDump()["protocol"];
    EXPECT_EQ(protocol["uid"], "6");
    EXPECT_EQ(protocol["name"], "P");
    EXPECT_EQ(protocol.value("flags", 0), 0);
    EXPECT_EQ(protocol["persons"], json({"7"}));

    // With no protocol on the device, setting the flag gives -2. A refused store gives -3 from
    // SetProtocolAddUser but -1 from CopyEmptyProtocol.
    EmulatorProcess empty(json{{"protocol", nullptr}});
    ConnectedDevice none(empty);
    EXPECT_EQ(PalvexDeviceSetProtocolAddUser(*none, 0), -2);
    EmulatorProcess refusing(fixture, {"--refuse", "CMD_SET_PROTOCOL=1"});
    ConnectedDevice refused(refusing);
    EXPECT_EQ(PalvexDeviceSetProtocolAddUser(*refused, 0), -3);
    EXPECT_EQ(PalvexDeviceCopyEmptyProtocol(*refused, 1, 0), -1);

    // An unreadable protocol is not sent back empty: the device keeps its persons.
    EmulatorProcess damaging(fixture, {"--bad-checksum", "--fault-on", "CMD_GET_PROTOCOL"});
    ConnectedDevice damaged(damaging);
    EXPECT_EQ(PalvexDeviceCopyEmptyProtocol(*damaged, 8, 0), -1);
    EXPECT_EQ(damaging.stopAndDump()["protocol"]["persons"], json({"7"}));
}

}  // namespace
}  // namespace palvex::test

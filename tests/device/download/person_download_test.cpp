// The person download end to end: which subjects it stores, how it stops at subjects made on
// the device with a name only, and how the program's loop goes on after each.
#include <gtest/gtest.h>

#include "ConnectedDevice.h"
#include "TestDatabase.h"
#include "download/Database.h"
#include "download_run.h"

namespace palvex::test {
namespace {

using nlohmann::json;

// 1984-03-07 packed as the device stores birth dates, and a month 13.
constexpr int kDob = 1984 * 512 + 3 * 32 + 7;
constexpr int kMonth13 = 1984 * 512 + 13 * 32 + 7;

const json kDevice = {
    {"persons",
     {{{"uid", "101"},
       {"fname", "Tõnu"},
       {"lname", "O'Brien; Jääš"},
       {"gender", false},
       {"dob", kDob},
       {"[personal_id]", "38403070000"},
       {"properties",
        {{{"uid", "201"},
          {"weight", 80},
          {"length", 180},
          {"bmi", 25},
          {"[kirjeldus]", "a'b;c"},
          {"[profesioon]", "Šofeer"}},
         {{"uid", "202"}, {"weight", 82}}}}},
      {{"uid", "102"}, {"fname", "Uus"}, {"lname", "Isik"}},
      {{"uid", "103"},
       {"fname", "Kuu"},
       {"lname", "Kolmteist"},
       {"gender", true},
       {"dob", kMonth13}},
      {{"uid", "104"}, {"fname", "Teine"}, {"lname", "Tühi"}}}},
    {"protocol", {{"uid", "500"}, {"persons", {"101", "102", "103", "104"}}}},
};

TEST(PersonDownload, StoresCompleteSubjectsAndStopsAtEachEmptyOne) {
    TestDatabase database;
    EmulatorProcess emulator(kDevice);
    ConnectedDevice device(emulator, database.path());
    EXPECT_EQ(PalvexDeviceDetectAndSavePersons(*device, 0, 0), 102);
    EXPECT_STREQ(PalvexDeviceGetLastEmptyPersonName(*device), "Uus Isik");
    EXPECT_EQ(PalvexDeviceDetectAndSavePersons(*device, 102, 0), 104);
    EXPECT_STREQ(PalvexDeviceGetLastEmptyPersonName(*device), "Teine Tühi");
    EXPECT_EQ(PalvexDeviceDetectAndSavePersons(*device, 104, 0), 0);

    Database db(database.path());
    Statement person = db.prepare(
        "select eesnimi, perenimi, sugu, isikukood, synniaeg from patsient where patsient_id = ?");
    person.bind(101);
    ASSERT_TRUE(person.step());
    EXPECT_EQ(person.textAt(0), "Tõnu");
    EXPECT_EQ(person.textAt(1), "O'Brien; Jääš");
    EXPECT_EQ(person.int64At(2), 2);
    EXPECT_EQ(person.textAt(3), "38403070000");
    EXPECT_EQ(person.textAt(4), "1984-03-07 00:00:00");
    person.run();
    EXPECT_EQ(db.queryInt64("select count(*) from patsiendiomadused where patsient = 101 and "
                            "kirjeldus = 'a''b;c' and profesioon = 'Šofeer' and kaal = 80"),
              1);
    EXPECT_EQ(db.queryInt64("select patsiendiomadused_id from patsiendiomadused "
                            "where patsient = 101 order by sisestatud desc limit 1"),
              202)
        << "the device's last property set is the newest";

    // Made on the device with a name only: the program completes it.
    EXPECT_EQ(db.queryInt64("select count(*) from patsient where patsient_id = 102 and sugu = 0 "
                            "and isikukood = '' and synniaeg is not null"),
              1);

    // An impossible birth date is stored as not given, and a subject without property sets
    // gets an empty one, so that the subject lists show it.
    EXPECT_EQ(db.queryInt64("select count(*) from patsient where patsient_id = 103 and "
                            "synniaeg is null and sugu = 1"),
              1);
    EXPECT_EQ(db.queryInt64("select count(*) from patsiendiomadused where patsient = 103"), 1);
}

TEST(PersonDownload, CompletedSubjectIsWrittenBackToTheDevice) {
    TestDatabase database;
    EmulatorProcess emulator(kDevice);
    ConnectedDevice device(emulator, database.path());
    ASSERT_EQ(PalvexDeviceDetectAndSavePersons(*device, 0, 0), 102);
    Database db(database.path());
    db.execute(
        "update patsient set perenimi = 'Õun', synniaeg = '2001-02-03 00:00:00' "
        "where patsient_id = 102");
    db.execute(
        "insert into patsiendiomadused (patsiendiomadused_id, patsient, kaal, pikkus) "
        "values (301, 102, 70, 175)");
    EXPECT_EQ(PalvexDeviceDetectAndSavePersons(*device, 102, 0), 104);
    const json store = emulator.stopAndDump();
    for (const json& p : store["persons"]) {
        if (p["uid"] == "102") {
            EXPECT_EQ(p["lname"], "Õun");
            EXPECT_EQ(p["dob"], 2001 * 512 + 2 * 32 + 3);
            EXPECT_EQ(p["properties"][0]["uid"], "301");
            EXPECT_EQ(p["properties"][0]["weight"], 70);
        }
    }
}

// A loop that starts with 0 starts at the list's beginning again, so a subject discarded in an
// earlier loop is offered once more instead of being skipped for the device object's life.
TEST(PersonDownload, NewLoopStartsFromTheBeginning) {
    TestDatabase database;
    EmulatorProcess emulator(kDevice);
    ConnectedDevice device(emulator, database.path());
    ASSERT_EQ(PalvexDeviceDetectAndSavePersons(*device, 0, 0), 102);
    ASSERT_EQ(PalvexDeviceDetectAndSavePersons(*device, 102, 0), 104);
    Database db(database.path());
    db.execute("delete from patsient where patsient_id in (102, 104)");
    EXPECT_EQ(PalvexDeviceDetectAndSavePersons(*device, 0, 0), 102);
}

TEST(PersonDownload, ExistingSubjectIsNeverChangedAndAllPersonsWalkTheList) {
    TestDatabase database;
    Database db(database.path());
    db.execute(
        "insert into patsient (patsient_id, eesnimi, perenimi) values (101, 'Vana', 'Nimi')");
    EmulatorProcess emulator(with(kDevice, {{"protocol", {{"persons", json::array()}}}}));
    ConnectedDevice device(emulator, database.path());
    EXPECT_EQ(PalvexDeviceDetectAndSavePersons(*device, 0, 0), 0) << "the protocol lists none";
    EXPECT_EQ(PalvexDeviceDetectAndSaveAllPersons(*device, 0, 0), 102);
    EXPECT_EQ(db.queryInt64("select count(*) from patsient where patsient_id = 101 and "
                            "eesnimi = 'Vana'"),
              1);
    EXPECT_EQ(db.queryInt64("select count(*) from patsiendiomadused where patsient = 101"), 0);

    EmulatorProcess refusing(kDevice, {"--refuse", "CMD_GET_PROTOCOL=1"});
    ConnectedDevice refused(refusing, database.path());
    EXPECT_EQ(PalvexDeviceDetectAndSavePersons(*refused, 0, 0), -2);
}

// A subject is stored whole or not at all, and one the device does not answer for is a
// failure, not an absent subject; only a refused one is skipped.
TEST(PersonDownload, SubjectNotReadOrStoredWholeLeavesNoRows) {
    struct Row {
        const char* name;
        std::vector<std::string> emulatorOptions;
        std::vector<const char*> setup;  // SQL run on the database first
        int64_t firstResult;
    };
    const Row rows[] = {
        {"a property set already owned by another subject rolls the subject back",
         {},
         {"insert into patsient (patsient_id) values (999)",
          "insert into patsiendiomadused (patsiendiomadused_id, patsient) values (202, 999)"},
         -2},
        {"no answer for the person fails the call",
         {"--silent", "--fault-on", "CMD_GET_PERSON", "--fault-count", "1"},
         {},
         -2},
        {"a damaged reply fails the call",
         {"--bad-checksum", "--fault-on", "CMD_GET_PERSON", "--fault-count", "1"},
         {},
         -2},
        {"a refused person is skipped",
         {"--refuse", "CMD_GET_PERSON=1", "--fault-count", "1"},
         {},
         102},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestDatabase database;
        Database db(database.path());
        for (const char* sql : row.setup) {
            db.execute(sql);
        }
        EmulatorProcess emulator(kDevice, row.emulatorOptions);
        ConnectedDevice device(emulator, database.path());
        EXPECT_EQ(PalvexDeviceDetectAndSavePersons(*device, 0, 0), row.firstResult);
        EXPECT_EQ(db.queryInt64("select count(*) from patsient where patsient_id = 101"), 0);
        EXPECT_EQ(db.queryInt64("select count(*) from patsiendiomadused where patsient = 101"), 0);
    }
}

}  // namespace
}  // namespace palvex::test

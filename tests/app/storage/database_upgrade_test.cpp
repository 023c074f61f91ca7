/*
 * Upgrades a template-version database filled with user rows in every user table and checks
 * through CheckDatabase that the version, integrity, foreign keys, row counts and chosen values
 * come out as expected, with a backup beside the file. A database already at the current version
 * is left byte-identical with no backup, and a newer one is refused unchanged with a fixed
 * message. A script failure partway through must restore the file byte for byte, leaving only the
 * backup beside it. SetUp rebuilds the filled file for every test, and sink_ collects the messages
 * each test compares.
 */
#include "database_upgrade.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "database_check.h"
#include "database_creation.h"
#include "database_version.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

using test::execSql;
using test::queryRows;

// User rows in every table a user or the device fills, at the template version.
// Graphs reference results, so the results table cannot simply be dropped and made again.
const char* const userRows = R"sql(
insert into patsient (patsient_id, eesnimi, perenimi, sugu, isikukood, synniaeg, indeks) values
    (7001, 'Ülle', 'Õunapuu, jr.; test', 2, '48001010000', '1980-01-01 00:00:00', 1);
insert into patsiendiomadused (patsiendiomadused_id, patsient, sisestatud, kaal, pikkus, BMI, profesioon, dominantside) values
    (7002, 7001, '2020-05-06 07:08:09.123', 60, 170, 20.8, 'Nurse', 2);
insert into patsientidegrupp (patsientidegrupp_id, nimetus, avalik) values (7003, 'Team', 1);
insert into patsient_grupis (patsient_grupis_id, patsient, patsientidegrupp, indeks) values (7004, 7001, 7003, 0);
insert into lihas (lihas_id, lihasgrupp, nimetus, materjaligrupp) values (7005, 2, 'Own object', 1);
insert into profiil (profiil_id, lihas, kehapool, seisund, asend, asukoht) values (7006, 7005, 1, 0, 0, 0);
insert into pattern (pattern_id, nimetus, kordsus, wrnexcessivenoise, wrnplasticdef, wrnprobejump) values
    (7007, 'Forearm', 0, 60000, 60000, 0);
insert into profiil_patternis (profiil_patternis_id, profiil, pattern, indeks, graafikuga, taptime, delay, interval) values
    (7008, 7006, 7007, 0, 1, 150, 700, 800);
insert into patternidegrupp (patternidegrupp_id, nimetus) values (7009, 'Arms');
insert into pattern_grupis (pattern_grupis_id, pattern, patternidegrupp, indeks) values (7010, 7007, 7009, 0);
insert into myomeeter (myomeeter_id, regnr, registreeritud) values (7011, 'SN-0042', '2020-01-01 00:00:00');
insert into protokoll (protokoll_id, nimetus, myomeeter, koht, operaator) values (7012, 'Visit', 7011, 'Tartu', 'Op');
insert into pattern_protokollis (pattern_protokollis_id, protokoll, pattern, indeks) values (7013, 7012, 7007, 1);
insert into patsient_protokollis (patsient_protokollis_id, protokoll, patsiendiomadused, indeks) values (7014, 7012, 7002, 1);
insert into m66detud_pattern (m66detud_pattern_id, pattern_protokollis, patsient_protokollis, esimenetulemus, kirje_loodud) values
    (7015, 7013, 7014, '2020-05-06 08:00:00', '2020-05-06 09:00:00.000');
insert into tulemus (tulemus_id, m66detud_pattern, profiil_patternis, aeg, sagedus, dekrement, jaikus, kehtiv, g1, kirje_loodud) values
    (7016, 7015, 7008, '2020-05-06 08:00:01', 15.25, 1.1, 300, 1, 261, '2020-05-06 09:00:00.000'),
    (7017, 7015, 7008, '2020-05-06 08:00:02', 15.5, 1.2, 310, 0, 261, '2020-05-06 09:00:00.000');
insert into graafik (graafik_id, tulemus, nulltelg) values (7018, 7016, 2048);
insert into gpunkt (gpunkt_id, graafik, indeks, vaartus) values (7019, 7018, 0, 2050), (7020, 7018, 1, 2047);
insert into test_measurement (f, d, sernum, time) values (15, 1, 'SN-0042', '2020-05-06 08:00:00');
insert into device_info (static_prld, g1) values (5, 261);
insert into calibration_info (uid, successful) values (7021, 1);
insert into raw_graph (position, value, smooth_value) values (0, 100, 99);
insert into expordigrupp (id, nimi, systeemne) values (7022, 'Mine', 0);
insert into expordivaljad (id, vali, jarjekord, expordigrupp_id) values
    (7023, 'tulemus.tulemus_id', 1, 7022), (7024, 'round(tulemus.sagedus,1)', 2, 7022);
)sql";

class DatabaseUpgradeTest : public testing::Test {
protected:
    void SetUp() override {
        // The template is at the old version that the mid-upgrade failure test expects to read
        // back as 1.0.28.
        test::makeTemplateDatabase(path_);
        execSql(path_, QString::fromUtf8(userRows));
    }
    // Reads the version from the file on disk at each call, so it shows what actually persisted.
    QString version() const { return CheckDatabase(path_).version; }

    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("filled.sdf"));
    test::RecordingSink sink_;
};

TEST_F(DatabaseUpgradeTest, FilledTemplateDatabaseKeepsEveryUserRow) {
    // Counts are taken before the upgrade and compared table by table afterwards.
    const auto before = CheckDatabase(path_).rowCounts;
    ASSERT_EQ(UpgradeDatabase(path_), UpgradeOutcome::Upgraded);
    EXPECT_TRUE(sink_.shown.isEmpty()) << sink_.shown.join(QLatin1Char('\n')).toStdString();

    const DatabaseReport after = CheckDatabase(path_);
    EXPECT_EQ(after.version, ProgramDatabaseVersion());
    EXPECT_EQ(after.integrity, QStringLiteral("ok"));
    EXPECT_TRUE(queryRows(path_, QStringLiteral("pragma foreign_key_check")).empty());
    // Only tables that existed before are checked: each must still exist and hold the same number
    // of rows; tables the upgrade adds are not looked at.
    for (const auto& [table, count] : before) {
        if (table == QLatin1String("valik") || table == QLatin1String("expordivaljad")) {
            continue;  // the catalogue and the system sets change by design
        }
        const auto found = std::find_if(after.rowCounts.begin(), after.rowCounts.end(),
                                        [&](const auto& row) { return row.first == table; });
        ASSERT_NE(found, after.rowCounts.end()) << table.toStdString();
        EXPECT_EQ(found->second, count) << table.toStdString();
    }
    // Values chosen to catch loss in transit: a name with a comma, semicolon and non-ASCII
    // letters, milliseconds in a time, reals, a graph's reference to its result, and a user export
    // set.
    const std::vector<std::pair<const char*, const char*>> kept = {
        {"select perenimi from patsient where patsient_id = 7001", "Õunapuu, jr.; test"},
        {"select sisestatud from patsiendiomadused", "2020-05-06 07:08:09.123"},
        {"select group_concat(tulemus_id || ':' || sagedus || ':' || kehtiv, ' ') from tulemus",
         "7016:15.25:1 7017:15.5:0"},
        {"select tulemus from graafik", "7016"},
        {"select count(*) from gpunkt where graafik = 7018", "2"},
        {"select sernum from test_measurement", "SN-0042"},
        // A user's set follows the catalogue, so each of its fields keeps its label.
        {"select group_concat(vali, ' | ') from expordivaljad where expordigrupp_id = 7022",
         "tulemus.tulemus_id | round(tulemus.sagedus,2)"},
        {"select typeof(d_1) || ',' || (select type from pragma_table_info('tulemus') where name = "
         "'d_1') from tulemus where tulemus_id = 7016",
         "null,float"},
    };
    for (const auto& [sql, expected] : kept) {
        // [0][0] needs every query to return a row; each of these queries does, given the rows
        // inserted in SetUp.
        EXPECT_EQ(queryRows(path_, QString::fromUtf8(sql))[0][0].toStdString(), expected) << sql;
    }
    // A successful upgrade leaves its backup in place.
    EXPECT_TRUE(QFile::exists(BackupPath(path_)));
}

TEST_F(DatabaseUpgradeTest, CurrentDatabaseIsLeftUntouched) {
    const QString current = folder_.filePath(QStringLiteral("current.sdf"));
    QString error;
    ASSERT_TRUE(CreateNewDatabase(current, &error));
    const QByteArray bytes = test::fileBytes(current);

    EXPECT_EQ(UpgradeDatabase(current), UpgradeOutcome::UpToDate);
    // Byte equality rules out even a rewrite with the same content, and no backup is made when
    // nothing is upgraded.
    EXPECT_EQ(test::fileBytes(current), bytes);
    EXPECT_FALSE(QFile::exists(BackupPath(current)));
}

TEST_F(DatabaseUpgradeTest, NewerDatabaseIsRefusedUnchanged) {
    // Sets the stored version to one above what the program knows.
    execSql(path_, QStringLiteral("update valik set sisemine_vaartus = '1.0.47', "
                                  "valimine_vaartus = '1.0.47' where liik = 'versioon'"));
    const QByteArray bytes = test::fileBytes(path_);

    EXPECT_EQ(UpgradeDatabase(path_), UpgradeOutcome::Refused);
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral(
                               "Database upgrade failed (upgrade information for current database "
                               "version is missing from script file)!")});
    EXPECT_EQ(test::fileBytes(path_), bytes);
    // A refused upgrade leaves no backup behind.
    EXPECT_FALSE(QFile::exists(BackupPath(path_)));
}

// Section 1.0.34 adds a column this file already has: the sections before it
// ran, and still the file must be as it was.
TEST_F(DatabaseUpgradeTest, FailureMidwayLeavesTheFileAsItWas) {
    // SQLite rejects adding a column whose name already exists, so this makes section 1.0.34's add
    // fail.
    execSql(path_, QStringLiteral("alter table myomeeter add column FW_progress int NULL"));
    const QByteArray bytes = test::fileBytes(path_);

    EXPECT_EQ(UpgradeDatabase(path_), UpgradeOutcome::Failed);
    EXPECT_EQ(test::fileBytes(path_), bytes);
    // QDir sorts by name by default, so the database comes before its backup.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("filled.sdf"), QStringLiteral("filled.sdf.bak")}))
        << "only the database and its backup are left";
    // The template version means no section's version change persisted.
    EXPECT_EQ(version(), QStringLiteral("1.0.28"));
    // The file is byte-identical to before, so this column was absent beforehand and is still
    // absent.
    EXPECT_EQ(queryRows(path_, QStringLiteral("select count(*) from pragma_table_info('raw_graph') "
                                              "where name = 'decoder_signal'"))[0][0],
              QStringLiteral("0"));
    EXPECT_EQ(queryRows(path_, QStringLiteral("select count(*) from tulemus"))[0][0],
              QStringLiteral("2"));
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral(
                               "Database upgrade failed (error in upgrade script execution)!")});
}

}  // namespace
}  // namespace palvex

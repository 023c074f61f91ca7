/*
 * Checks what CreateNewDatabase writes against fixed expectations. It compares the schema line by
 * line with a golden text file, reads the version and integrity through CheckDatabase, and reads
 * the journal mode from the file. Seed rows in the catalogue and other tables are checked through
 * single-value queries, and SQLite evaluates the stored export expressions against rows inserted
 * for the test. The fixture makes a fresh file in a temporary folder for each test. Two standalone
 * tests show that an existing file with -wal and -shm companions is replaced, and that a new file
 * equals an upgraded template file in schema and content.
 */
#include "database_creation.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "database_check.h"
#include "database_upgrade.h"
#include "database_version.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

using test::queryRows;

class DatabaseCreationTest : public testing::Test {
protected:
    void SetUp() override {
        QString error;
        // The error text is printed if creation fails, and the test stops there.
        ASSERT_TRUE(CreateNewDatabase(path_, &error)) << error.toStdString();
    }
    // The single value of a query.
    QString value(const char* sql) const {
        const auto rows = queryRows(path_, QString::fromUtf8(sql));
        // A query with no row gives the marker <no row>, which fails against any expected value
        // instead of indexing an empty result.
        return rows.empty() ? QStringLiteral("<no row>") : rows[0][0];
    }

    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("new.sdf"));
};

TEST_F(DatabaseCreationTest, SchemaEqualsTheGoldenDescription) {
    // The path comes from the PALVEX_GOLDEN_SCHEMA macro, a string literal.
    QFile golden(QStringLiteral(PALVEX_GOLDEN_SCHEMA));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QStringList expected =
        QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList actual = test::describeSchema(path_);
    // Runs to the longer list, and value(i) gives an empty string past the end, so extra or
    // missing lines also fail. ASSERT stops at the first difference, reporting its 1-based line
    // number.
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        ASSERT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString())
            << "line " << i + 1;
    }
}

TEST_F(DatabaseCreationTest, IsAtTheProgramVersionInWalMode) {
    const DatabaseReport report = CheckDatabase(path_);
    EXPECT_EQ(report.version, ProgramDatabaseVersion());
    EXPECT_EQ(report.integrity, QStringLiteral("ok"));
    // journal_mode is read back from the file, so WAL is set in the database itself.
    EXPECT_EQ(value("pragma journal_mode"), QStringLiteral("wal"));
    // No .part file is left beside the result.
    EXPECT_FALSE(QFile::exists(path_ + QStringLiteral(".part")));
}

// Seed rows the content lists, as (query, expected single value).
TEST_F(DatabaseCreationTest, SeedContentMatches) {
    // Each pair is a query and its one expected value, compared as text. For the key case below,
    // ((2*2+1)*3+2)*5+4 is 89, so muscle 31's rows start at key 631. Muscle 66's keys 5964 to 6053
    // span 90 rows, the count every muscle must have, and 5130 rows make 57 muscles.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"select count(*) from valik where liik = 'export_vali'", "56"},
        {"select count(*) from valik where liik = 'versioon'", "1"},
        {"select group_concat(id || ':' || sisemine_vaartus || '>' || valimine_vaartus, ' ') from "
         "(select * from valik where liik = 'sugu' order by id)",
         "1:2>Female 2:1>Male 78:0>not specified"},
        {"select group_concat(valimine_vaartus, ',') from (select * from valik where liik = "
         "'profiil_kehapool' order by sisemine_vaartus)",
         "not specified,Left,Right,Center"},
        {"select kommentaar from valik where id = 64", "Seadme pööramise kontrolli lipuke"},
        {"select sisemine_vaartus || '/' || valimine_vaartus from valik where id = 19", "120/120"},
        {"select count(*) from expordivaljad where expordigrupp_id = 1", "56"},
        {"select count(*) from expordivaljad where expordigrupp_id = 2", "26"},
        {"select group_concat(nimi || ':' || systeemne, ',') from expordigrupp",
         "All fields:1,Standard export:1"},
        {"select group_concat(v.id, ',') from (select v.id from expordivaljad e join valik v on "
         "v.sisemine_vaartus = e.vali and v.liik = 'export_vali' where e.expordigrupp_id = 2 "
         "order by e.jarjekord) v",
         "37,39,38,22,20,21,23,26,25,27,77,29,30,35,33,34,36,40,42,41,53,52,45,93,51,49"},
        {"select group_concat(v.id, ',') from (select v.id from expordivaljad e join valik v on "
         "v.sisemine_vaartus = e.vali and v.liik = 'export_vali' where e.expordigrupp_id = 1 "
         "order by e.jarjekord) v",
         "37,39,31,38,22,50,20,21,24,23,26,25,27,77,29,48,30,35,33,34,36,40,42,82,81,84,79,83,80,"
         "41,"
         "91,92,53,52,44,45,93,32,94,65,66,67,51,46,49,88,58,95,85,60,74,75,76,54,55,56"},
        // Every set field has exactly one catalogue row, so every exported column has a label.
        {"select count(*) from expordivaljad e where (select count(*) from valik v where v.liik = "
         "'export_vali' and v.sisemine_vaartus = e.vali) <> 1",
         "0"},
        {"select group_concat(id, ',') from (select id from valik where kommentaar = 'ShowS2' "
         "order "
         "by id)",
         "54,55,56,58,60,74,75,76,79,80,81,82,83,84,85,88,91,92,95"},
        {"select valimine_vaartus from valik where id = 66", "Tap time too long"},
        {"select valimine_vaartus from valik where id = 22", "Subject ID"},
        {"select count(*) from materjaligrupp", "4"},
        {"select group_concat(lihasgrupp_id || ':' || materjaligrupp || ':' || indeks, ' ') from "
         "lihasgrupp where nimetus = 'Trunk'",
         "2:1:2 6:2:2 10:3:2 14:4:2"},
        {"select count(*) from lihas where esialgne = 1 and materjaligrupp = 1", "59"},
        {"select lyhend from lihas where lihas_id = 92", "ere"},
        {"select count(*) from profiil", "5130"},
        {"select count(*) from profiil where lihas in (93, 94)", "0"},
        // Key = first key + ((side * 2 + state) * 3 + posture) * 5 + location.
        {"select profiil_id from profiil where lihas = 31 and kehapool = 2 and seisund = 1 and "
         "asend = 2 and asukoht = 4",
         "720"},
        {"select min(profiil_id) || '-' || max(profiil_id) from profiil where lihas = 66",
         "5964-6053"},
        {"select count(*) from (select lihas, count(*) c from profiil group by lihas) where c <> "
         "90",
         "0"},
        {"select group_concat(nimetus || ':' || miinimum || '-' || maksimum, ' ') from vanusegrupp",
         "Young:0.0-35.0 Old:35.0-300.0"},
        {"select nimetus from profesioon where profesioon_id = 1", "Specialist"},
    };
    // The query text is printed with a failure to name the case.
    for (const auto& [sql, expected] : cases) {
        EXPECT_EQ(value(sql).toStdString(), expected) << sql;
    }
}

// The export expressions are data run by SQLite: they must compute, not merely parse.
TEST_F(DatabaseCreationTest, ExportExpressionsEvaluateInSqlite) {
    // Only the columns the expressions read are filled, so references are not checked here.
    test::execSql(
        path_,
        QStringLiteral(
            "PRAGMA foreign_keys = OFF;"
            "insert into patsient (patsient_id, eesnimi, perenimi, isikukood, synniaeg) values "
            "(1, 'Mari', 'Maasikas', '', '1899-12-31 00:00:00'), "
            "(2, 'Jüri', 'Ratas', '38001010000', '1980-01-01 00:00:00');"
            "insert into patsiendiomadused (patsiendiomadused_id, patsient, kaal, pikkus, BMI) "
            "values "
            "(1, 1, 0, 0, 0), (2, 2, 80.5, 180, 24.84);"
            "insert into tulemus (tulemus_id, profiil_patternis, aeg, fwvers) values "
            "(1, 1, '2024-06-01 10:00:00', '2.1');"));
    // Reads the expression text stored in valik row catalogueId and splices it in as the select
    // list of a query that joins one subject with its patsiendiomadused row and the single tulemus
    // row.
    auto evaluate = [&](int catalogueId, int subject) {
        const QString expression =
            queryRows(path_, QStringLiteral("select sisemine_vaartus from valik where id = %1")
                                 .arg(catalogueId))[0][0];
        return queryRows(path_, QStringLiteral("select %1 from patsient join patsiendiomadused on "
                                               "patsiendiomadused.patsient = patsient.patsient_id, "
                                               "tulemus where patsient.patsient_id = %2")
                                    .arg(expression)
                                    .arg(subject))[0][0];
    };
    // Subject 1 has an empty isikukood and zero measurements, shown as "not specified". Subject 2
    // gives formatted values: BMI 24.84 shows as 24.8, and fwvers 2.1 as FW2.1.
    const std::vector<std::tuple<int, int, const char*>> cases = {
        {20, 2, "Jüri Ratas"},  {21, 1, "not specified"},
        {21, 2, "01.01.1980"},  {22, 1, "not specified"},
        {22, 2, "38001010000"}, {24, 1, "not specified"},
        {24, 2, "44"},          {25, 1, "not specified"},
        {25, 2, "80.5"},        {26, 2, "180.0"},
        {27, 2, "24.8"},        {88, 2, "FW2.1"},
    };
    for (const auto& [id, subject, expected] : cases) {
        // The catalogue row id is printed with a failure.
        EXPECT_EQ(evaluate(id, subject).toStdString(), expected) << "catalogue row " << id;
    }
}

TEST(DatabaseCreation, ReplacesAnExistingFileWhole) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("old.sdf"));
    // Stale content at the path and at its -wal and -shm names must not survive creation.
    for (const QString& file :
         {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        // Each QFile closes when it leaves the loop body, before CreateNewDatabase runs.
        QFile stale(file);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("not a database");
    }
    QString error;
    ASSERT_TRUE(CreateNewDatabase(path, &error)) << error.toStdString();
    // The replaced file passes the integrity check.
    EXPECT_EQ(CheckDatabase(path).integrity, QStringLiteral("ok"));
}

// The new file must equal a file of the template version brought up by the upgrade.
TEST(DatabaseCreation, NewFileEqualsAnUpgradedTemplateFile) {
    QTemporaryDir folder;
    const QString created = folder.filePath(QStringLiteral("created.sdf"));
    const QString upgraded = folder.filePath(QStringLiteral("upgraded.sdf"));
    QString error;
    ASSERT_TRUE(CreateNewDatabase(created, &error)) << error.toStdString();
    test::makeTemplateDatabase(upgraded);
    // UpgradeDatabase must report Upgraded, so the template starts below the program version.
    ASSERT_EQ(UpgradeDatabase(upgraded), UpgradeOutcome::Upgraded);

    // Schema and content are both compared, so a difference in seed rows fails as well as one in
    // tables.
    EXPECT_EQ(test::describeSchema(upgraded), test::describeSchema(created));
    EXPECT_EQ(test::dumpContent(upgraded), test::dumpContent(created));
}

}  // namespace
}  // namespace palvex

// The database import on real files: both sides are made by the program's own
// creation code (as palvex db create makes them), the old-version source by the
// template alone, and the rows each case needs are written with plain SQL.
#include "database_import.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "database_creation.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

using test::execSql;
using test::queryRows;

// A measuring visit of subject 100 that only the source holds: a newer
// properties row, the subject in the protocol again, a series with two results
// and a graph of three points.
const char* const kNewVisit = R"sql(
insert into patsiendiomadused (patsiendiomadused_id, patsient, sisestatud, kaal, pikkus) values
    (111, 100, '2026-02-01 09:00:00.000', 62, 170);
insert into patsient_protokollis (patsient_protokollis_id, protokoll, patsiendiomadused, indeks)
    values (171, 150, 111, 2);
insert into m66detud_pattern (m66detud_pattern_id, pattern_protokollis, patsient_protokollis,
    esimenetulemus, kirje_loodud) values (182, 160, 171, '2026-02-01 10:00:00', '2026-02-01 11:00:00');
insert into tulemus (tulemus_id, m66detud_pattern, profiil_patternis, aeg, sagedus, kehtiv) values
    (193, 182, 140, '2026-02-01 10:00:01', 15.5, 1), (194, 182, 141, '2026-02-01 10:00:02', 16.5, 1);
insert into graafik (graafik_id, tulemus, nulltelg) values (201, 193, 0);
insert into gpunkt (gpunkt_id, graafik, indeks, vaartus) values
    (210, 201, 0, 5), (211, 201, 1, -3), (212, 201, 2, 1);
)sql";

// Hashes the whole file's bytes, so comparing the digest before and after an import proves the
// source file was not changed by even one byte.
QByteArray sha256(const QString& path) {
    return QCryptographicHash::hash(test::fileBytes(path), QCryptographicHash::Sha256);
}

// Returns the first cell of the first row as text; at(0) needs at least one row, so callers pass
// aggregate selects such as count(*) or group_concat, which always give one.
QString count(const QString& path, const QString& sql) {
    return queryRows(path, sql).at(0).at(0);
}

// gtest builds a new fixture for each test, so every test starts with its own empty temporary
// folder; target.sdf and source.sdf are only named here and exist once a test creates them.
class DatabaseImportTest : public testing::Test {
protected:
    // ASSERT_TRUE inside a void helper returns only from the helper, so the calling test goes on
    // after a failed creation and reports further failures.
    void makeFresh(const QString& path) {
        QString error;
        ASSERT_TRUE(CreateNewDatabase(path, &error)) << error.toStdString();
    }

    // Builds a new engine on target_ at each call, so no state carries from one run to the next,
    // and runs it only after Examine. batchRows and wholeTableRows default to the engine's own
    // constants, so tests pass them only to force small batches or the whole-table path.
    ImportSummary import(const QString& source, int batchRows = DatabaseImport::kBatchRows,
                         const std::function<void(const ImportProgress&)>& progress = {},
                         qint64 wholeTableRows = DatabaseImport::kWholeTableRows) {
        DatabaseImport engine(target_);
        QString message;
        EXPECT_EQ(engine.Examine(source, &message), DatabaseImport::Examined::Ready)
            << message.toStdString();
        return engine.Run(progress, cancel_, batchRows, wholeTableRows);
    }

    QTemporaryDir folder_;
    QString target_ = folder_.filePath(QStringLiteral("target.sdf"));
    QString source_ = folder_.filePath(QStringLiteral("source.sdf"));
    // Passed to every Run; the cancel test raises it from inside the progress callback and lowers
    // it again before its second run.
    std::atomic<bool> cancel_{false};
    test::RecordingSink sink_;
};

TEST_F(DatabaseImportTest, SubjectInBothKeepsTargetRowAndGainsNewMeasurements) {
    test::makeSmallFixtureDatabase(target_);
    test::makeSmallFixtureDatabase(source_);
    // The source renames the subject while the target changes the last name; the expected 'Mari'
    // and 'Tamm' show that a row the target already holds keeps the target's values and is not
    // overwritten.
    execSql(source_, QString::fromUtf8(kNewVisit) +
                         QStringLiteral("update patsient set eesnimi = 'Maria' where "
                                        "patsient_id = 100;"));
    execSql(target_,
            QStringLiteral("update patsient set perenimi = 'Tamm' where patsient_id = 100"));

    const ImportSummary summary = import(source_);

    EXPECT_EQ(summary.outcome, ImportOutcome::Completed) << summary.error.toStdString();
    // Properties, protocol entry, series, two results, graph and three points.
    EXPECT_EQ(summary.added, 9);
    EXPECT_EQ(summary.failed, 0);
    EXPECT_EQ(queryRows(target_, QStringLiteral("select eesnimi, perenimi from patsient "
                                                "where patsient_id = 100")),
              (std::vector<QStringList>{{QStringLiteral("Mari"), QStringLiteral("Tamm")}}));
    // 2 = the fixture's own properties row for subject 100 plus the imported row 111.
    EXPECT_EQ(count(target_, QStringLiteral("select count(*) from patsiendiomadused "
                                            "where patsient = 100")),
              QStringLiteral("2"));
    EXPECT_EQ(count(target_, QStringLiteral("select group_concat(tulemus_id) from (select "
                                            "tulemus_id from tulemus where m66detud_pattern = 182 "
                                            "order by 1)")),
              QStringLiteral("193,194"));
    // The points are stored as reals, so group_concat prints 5.0 and not 5; ordering by indeks
    // gives 5, -3, 1 in the order they were inserted.
    EXPECT_EQ(count(target_, QStringLiteral("select group_concat(vaartus) from (select vaartus "
                                            "from gpunkt where graafik = 201 order by indeks)")),
              QStringLiteral("5.0,-3.0,1.0"));
    EXPECT_TRUE(ImportSummaryLines(summary).contains(
        QStringLiteral("Import of data successfully completed.")));
}

TEST_F(DatabaseImportTest, FreshDatabaseAddsNothing) {
    test::makeSmallFixtureDatabase(target_);
    makeFresh(source_);
    // A full dump taken before the import; equality afterwards shows that no seed row was changed,
    // not merely that none was added.
    const QStringList before = test::dumpContent(target_);

    const ImportSummary summary = import(source_);

    EXPECT_EQ(summary.outcome, ImportOutcome::Completed);
    EXPECT_EQ(summary.added, 0);
    // Seed rows (tissue kinds, regions, built-in objects, export sets) are present in both.
    EXPECT_GT(summary.present, 1000);
    EXPECT_EQ(test::dumpContent(target_), before);
}

TEST_F(DatabaseImportTest, OldVersionSourceIsImportedFromAnUpgradedCopy) {
    makeFresh(target_);
    test::makeTemplateDatabase(source_);
    execSql(source_,
            QStringLiteral("insert into patsient (patsient_id, eesnimi) values (7001, 'Ülle');"
                           "insert into patsiendiomadused (patsiendiomadused_id, patsient, "
                           "kaal) values (7002, 7001, 60)"));
    const QByteArray hash = sha256(source_);
    // Listed before the import; the same list afterwards means no extra file is left in the
    // folder.
    const QStringList filesBefore = QDir(folder_.path()).entryList(QDir::Files);

    const ImportSummary summary = import(source_);

    EXPECT_EQ(summary.outcome, ImportOutcome::Completed) << summary.error.toStdString();
    // 2 = the subject 7001 and its one properties row 7002.
    EXPECT_EQ(summary.added, 2);
    EXPECT_EQ(sha256(source_), hash);
    // Neither a backup nor a journal appears beside the chosen file.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), filesBefore);
    EXPECT_EQ(
        count(target_, QStringLiteral("select eesnimi from patsient where patsient_id = 7001")),
        QStringLiteral("Ülle"));
}

TEST_F(DatabaseImportTest, CancelledMidTableKeepsWholeBatchesAndSecondRunCompletes) {
    makeFresh(target_);
    test::makeSmallFixtureDatabase(source_);
    execSql(source_, QString::fromUtf8(kNewVisit));
    int progressCalls = 0;
    // With batches of 2, the first report for tulemus with two rows done comes after one whole
    // batch, so raising the flag here stops the run inside that table.
    const auto cancelInResults = [&](const ImportProgress& state) {
        ++progressCalls;
        // Every report carries the same total of 24 tables.
        EXPECT_EQ(state.tableCount, 24);
        if (state.table == QLatin1String("tulemus") && state.rowsDone >= 2) {
            cancel_ = true;
        }
    };

    const ImportSummary stopped = import(source_, 2, cancelInResults);

    EXPECT_EQ(stopped.outcome, ImportOutcome::Cancelled);
    EXPECT_FALSE(ImportSummaryLines(stopped).contains(
        QStringLiteral("Import of data successfully completed.")));
    // 2 = the one batch written before the flag was seen; graafik, copied after tulemus, gets
    // nothing.
    EXPECT_EQ(count(target_, QStringLiteral("select count(*) from tulemus")), QStringLiteral("2"));
    EXPECT_EQ(count(target_, QStringLiteral("select count(*) from graafik")), QStringLiteral("0"));
    // More than 24 calls shows the callback runs more often than once per table, which lets the
    // cancel land between batches.
    EXPECT_GT(progressCalls, 24);

    // cancel_ is fixture state, and the engine reads it, so leaving it raised would stop the
    // second run as well.
    cancel_ = false;
    const ImportSummary second = import(source_, 2);

    EXPECT_EQ(second.outcome, ImportOutcome::Completed);
    // 5 = the fixture's three results plus 193 and 194; the two written by the first run are
    // already present and are not added again.
    EXPECT_EQ(count(target_, QStringLiteral("select count(*) from tulemus")), QStringLiteral("5"));
    EXPECT_EQ(count(target_, QStringLiteral("select count(*) from gpunkt")), QStringLiteral("3"));
    // Together the two runs add what one uninterrupted run adds to a fresh file.
    target_ = folder_.filePath(QStringLiteral("single.sdf"));
    makeFresh(target_);
    EXPECT_EQ(stopped.added + second.added, import(source_).added);
}

// Both ways of copying a table: in batches, and whole into a table the target
// does not fill yet (whose references are checked after the copy).
TEST_F(DatabaseImportTest, RowWithBrokenReferenceIsReportedAsFailed) {
    // Only the source is made here; each case below gets its own fresh target.
    test::makeSmallFixtureDatabase(source_);
    // A result of a series that exists in neither file, written past the reference check.
    execSql(source_,
            QStringLiteral("PRAGMA foreign_keys = OFF;"
                           "insert into tulemus (tulemus_id, m66detud_pattern, "
                           "profiil_patternis, aeg) values (195, 999, 140, '2026-01-05');"));
    // The first case keeps the default threshold; the second passes 1 as wholeTableRows to take
    // the whole-table path.
    const struct {
        const char* name;
        qint64 wholeTableRows;
    } rows[] = {{"in batches", DatabaseImport::kWholeTableRows}, {"whole tables", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A separate target file per case, named after it, so rows added by the first case cannot
        // make the second case's rows count as present.
        target_ = folder_.filePath(QString::fromUtf8(row.name) + QStringLiteral(".sdf"));
        makeFresh(target_);

        const ImportSummary summary =
            import(source_, DatabaseImport::kBatchRows, {}, row.wholeTableRows);

        EXPECT_EQ(summary.outcome, ImportOutcome::CompletedWithFailures);
        EXPECT_EQ(summary.failed, 1);
        ASSERT_EQ(summary.failures.size(), 1);
        // The failure text is the table, the source key and then the database's own error message.
        EXPECT_TRUE(summary.failures[0].startsWith(QStringLiteral("tulemus 195: FOREIGN KEY")))
            << summary.failures[0].toStdString();
        const QStringList lines = ImportSummaryLines(summary);
        EXPECT_FALSE(lines.contains(QStringLiteral("Import of data successfully completed.")));
        EXPECT_EQ(lines.first(), QStringLiteral("Import of data failed!"));
        // The good rows of the same table and of the later tables are added.
        EXPECT_EQ(count(target_, QStringLiteral("select group_concat(tulemus_id) from (select "
                                                "tulemus_id from tulemus order by 1)")),
                  QStringLiteral("190,191,192"));
        // 1 = the fixture's graph, still imported after the failed result row.
        EXPECT_EQ(count(target_, QStringLiteral("select count(*) from graafik")),
                  QStringLiteral("1"));
        // An empty foreign-key check on the target shows that neither path leaves the broken row
        // or any other dangling reference behind.
        EXPECT_EQ(count(target_, QStringLiteral("select count(*) from pragma_foreign_key_check")),
                  QStringLiteral("0"));
    }
}

// The source holds SN-7 under another key (301), so it must join the target's 300, while SN-8 is
// new and keeps 302; protocol 150 in the source points to 301 and must end up pointing to 300.
TEST_F(DatabaseImportTest, DeviceKnownInBothBySerialEndsAsOneRow) {
    makeFresh(target_);
    test::makeSmallFixtureDatabase(source_);
    execSql(target_, QStringLiteral("insert into myomeeter (myomeeter_id, regnr) values "
                                    "(300, 'SN-7');"));
    execSql(source_, QStringLiteral("insert into myomeeter (myomeeter_id, regnr) values "
                                    "(301, 'SN-7'), (302, 'SN-8');"
                                    "update protokoll set myomeeter = 301 where protokoll_id = 150;"
                                    "insert into protokoll (protokoll_id, nimetus, myomeeter) "
                                    "values (151, 'Other', 302);"));

    const ImportSummary summary = import(source_);

    EXPECT_EQ(summary.outcome, ImportOutcome::Completed) << summary.error.toStdString();
    EXPECT_EQ(summary.devicesJoined, 1);
    EXPECT_EQ(queryRows(target_, QStringLiteral("select regnr, myomeeter_id from myomeeter "
                                                "order by regnr")),
              (std::vector<QStringList>{{QStringLiteral("SN-7"), QStringLiteral("300")},
                                        {QStringLiteral("SN-8"), QStringLiteral("302")}}));
    EXPECT_EQ(queryRows(target_, QStringLiteral("select protokoll_id, myomeeter from protokoll "
                                                "order by 1")),
              (std::vector<QStringList>{{QStringLiteral("150"), QStringLiteral("300")},
                                        {QStringLiteral("151"), QStringLiteral("302")}}));
}

TEST_F(DatabaseImportTest, ExaminingTellsWhatCanBeImported) {
    test::makeSmallFixtureDatabase(target_);
    const QString notADatabase = folder_.filePath(QStringLiteral("notes.sdf"));
    QFile notes(notADatabase);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a database");
    notes.close();
    // "/./" names the target through a different string; expecting NothingToImport shows that
    // paths are compared as files, not as text.
    const QString sameThroughAnotherPath =
        folder_.path() + QStringLiteral("/./") + QStringLiteral("target.sdf");
    struct Row {
        const char* name;
        QString path;
        DatabaseImport::Examined expected;
        const char* messageStart;
    };
    const Row rows[] = {
        {"the database in use", target_, DatabaseImport::Examined::NothingToImport,
         "There is nothing to import"},
        {"the database in use by another path", sameThroughAnotherPath,
         DatabaseImport::Examined::NothingToImport, "There is nothing to import"},
        {"a missing file", folder_.filePath(QStringLiteral("missing.sdf")),
         DatabaseImport::Examined::Failed, "The file"},
        {"a file that is no database", notADatabase, DatabaseImport::Examined::Failed, "The file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DatabaseImport engine(target_);
        QString message;
        EXPECT_EQ(engine.Examine(row.path, &message), row.expected);
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(row.messageStart)))
            << message.toStdString();
        // After any outcome other than Ready, the engine reports that it is not ready.
        EXPECT_FALSE(engine.Ready());
    }
    test::makeSmallFixtureDatabase(source_);
    DatabaseImport engine(target_);
    QString message;
    ASSERT_EQ(engine.Examine(source_, &message), DatabaseImport::Examined::Ready);
    // The counts come from the small fixture: 2 subjects, 3 results, 2 patterns and 1 acceleration
    // graph.
    EXPECT_EQ(engine.OverviewLines(),
              (QStringList{QStringLiteral("Database subjects : 2"),
                           QStringLiteral("Database results : 3"),
                           QStringLiteral("Database patterns : 2"),
                           QStringLiteral("Database acceleration graphs : 1")}));
}

}  // namespace
}  // namespace palvex

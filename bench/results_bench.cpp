// The results browser on a database of 100 000 results: 100 subjects, each
// with 100 triple-scan series of 10 taps over 200 days. Times the query of
// `palvex results` for one subject and a 30-day date filter (models loaded and
// the text formatted, goal 100 ms) and the results window filling its grid for
// one subject in the detailed and averaged forms (offscreen, goal 200 ms).
#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "TFResults.h"
#include "TMyBase.h"
#include "database_creation.h"
#include "results_grids.h"
#include "settings.h"

namespace {

using namespace palvex;

// 100 subjects, each with 100 series of 10 taps, give 100 000 tulemus rows; each tap points at one
// of 10 profiil_patternis entries.
constexpr int kSubjects = 100;
constexpr int kSeriesPerSubject = 100;
constexpr int kTapsPerSeries = 10;
constexpr int kEntries = 10;
// Subject ids run from 10000 to 10099, and series ids are id * 1000 + m with m below 1000, so no
// two series share an id.
constexpr qint64 kSubjectBase = 10000;
constexpr qint64 kMeasuredSubject = kSubjectBase + 42;
const QDate kFirstDay(2026, 1, 1);

// Any failure ends the process with status 1, so no benchmark runs on a database that was only
// half built.
void fail(const QString& what) {
    std::fprintf(stderr, "results_bench: %s\n", qPrintable(what));
    std::exit(1);
}

void exec(QSqlQuery& query) {
    if (!query.exec()) {
        fail(query.lastError().text());
    }
}

// Values are bound in order to the positional ? placeholders; an empty list is used for statements
// whose values are written in the SQL text.
void insert(QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    exec(query);
}

// Fills the file through its own connection, in one transaction.
void buildDatabase(const QString& path) {
    QString error;
    if (!CreateNewDatabase(path, &error)) {
        fail(error);
    }
    {
        // A connection named fill keeps this work apart from the default connection; it is removed
        // only after the block, once no QSqlDatabase object for it is left alive.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        if (!db.open()) {
            fail(db.lastError().text());
        }
        // One transaction covers the more than 100 000 inserts, since SQLite otherwise commits
        // each statement on its own.
        db.transaction();
        insert(db, QStringLiteral("insert into myomeeter (myomeeter_id, regnr) values (1, 'SN1')"),
               {});
        insert(db,
               QStringLiteral(
                   "insert into protokoll (protokoll_id, nimetus, myomeeter) values (1, 'Lab', 1)"),
               {});
        insert(db,
               QStringLiteral(
                   "insert into pattern (pattern_id, nimetus, kordsus) values (1, 'Back', 0)"),
               {});
        insert(db,
               QStringLiteral("insert into pattern_protokollis (pattern_protokollis_id, protokoll, "
                              "pattern) values (1, 1, 1)"),
               {});
        for (int e = 0; e < kEntries; ++e) {
            // Entry e gets id 100 + e, profiil 541 + 9e and indeks e, so entry 3 has id 103 and
            // profiil 568.
            insert(db,
                   QStringLiteral("insert into profiil_patternis (profiil_patternis_id, profiil, "
                                  "pattern, indeks, taptime) values (?, ?, 1, ?, 15)"),
                   {100 + e, 541 + e * 9, e});
        }
        // Each statement is prepared once and run for every row, with fresh values bound before
        // each exec.
        QSqlQuery subject(db), properties(db), inProtocol(db), series(db), result(db);
        subject.prepare(QStringLiteral(
            "insert into patsient (patsient_id, eesnimi, perenimi) values (?, ?, 'Bench')"));
        properties.prepare(
            QStringLiteral("insert into patsiendiomadused (patsiendiomadused_id, patsient, kaal, "
                           "pikkus) values (?, ?, 70, 175)"));
        inProtocol.prepare(
            QStringLiteral("insert into patsient_protokollis (patsient_protokollis_id, protokoll, "
                           "patsiendiomadused) values (?, 1, ?)"));
        series.prepare(QStringLiteral(
            "insert into m66detud_pattern (m66detud_pattern_id, pattern_protokollis, "
            "patsient_protokollis, esimenetulemus) values (?, 1, ?, ?)"));
        result.prepare(QStringLiteral(
            "insert into tulemus (tulemus_id, m66detud_pattern, profiil_patternis, aeg, kordsus, "
            "dekrement, sagedus, jaikus, roomavus, loogastus, x, y, z, kehtiv) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        qint64 resultId = 1;
        for (int s = 0; s < kSubjects; ++s) {
            const qint64 id = kSubjectBase + s;
            subject.addBindValue(id);
            subject.addBindValue(QStringLiteral("Subject %1").arg(s));
            exec(subject);
            properties.addBindValue(id);
            // patsiendiomadused and patsient_protokollis reuse the subject id as their own id, so
            // all three rows of one subject share that id.
            properties.addBindValue(id);
            exec(properties);
            inProtocol.addBindValue(id);
            inProtocol.addBindValue(id);
            exec(inProtocol);
            for (int m = 0; m < kSeriesPerSubject; ++m) {
                // Example: subject 42 has id 10042; its series m = 5 gets id 10042005 and starts
                // 10 days after kFirstDay at 9:42, because each subject is shifted by one minute.
                const qint64 seriesId = id * 1000 + m;
                const QDateTime first(kFirstDay.addDays(m * 2), QTime(9, 0).addSecs(s * 60));
                series.addBindValue(seriesId);
                series.addBindValue(id);
                series.addBindValue(first.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                exec(series);
                for (int t = 0; t < kTapsPerSeries; ++t) {
                    // Tap t comes t seconds after the series start; kordsus cycles through 1, 2,
                    // 3, x runs from -3 to 6, and only the tenth tap (t == 9) is stored with
                    // kehtiv 0.
                    const QVariantList values{
                        resultId++,
                        seriesId,
                        100 + t % kEntries,
                        first.addSecs(t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                        t % 3 + 1,
                        1.0 + t * 0.01,
                        15.0 + t * 0.1,
                        300 + t,
                        1.1,
                        20.0,
                        -3 + t,
                        4,
                        0,
                        t == 9 ? 0 : 1};
                    for (const QVariant& value : values) {
                        result.addBindValue(value);
                    }
                    exec(result);
                }
            }
        }
        if (!db.commit()) {
            fail(db.lastError().text());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

// Set in main before the benchmarks run; both point at locals of main that live until the run
// ends.
QTemporaryDir* folder = nullptr;
TMyBase* connection = nullptr;

ResultsFilter monthOfSubject() {
    ResultsFilter filter;
    filter.subjectId = kMeasuredSubject;
    // Series start on even days, so days 60 to 88 hold 15 series (m = 30 to 44) of the measured
    // subject, 150 taps in all.
    filter.from = kFirstDay.addDays(60);
    filter.to = kFirstDay.addDays(89);
    return filter;
}

void BM_ToolQuerySubjectAndDates(benchmark::State& state) {
    // Arg 0 times the detailed form and Arg 1 the averaged form; ResultColumns receives true for
    // the detailed form.
    const bool averaged = state.range(0) != 0;
    int rows = 0;
    for (auto _ : state) {
        // The model is built anew in each iteration, so every load goes into an empty model.
        ResultsModel model(ResultColumns(!averaged));
        LoadResults(model, connection->database(), monthOfSubject(), averaged);
        // Turning the visible columns of all rows into CSV text is part of the timed work.
        const QString text = GridCsv(model, DefaultVisibleColumns(model), AllRows(model));
        benchmark::DoNotOptimize(text.size());
        // The row count of the last iteration is reported as a counter next to the time.
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ToolQuerySubjectAndDates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WindowFillsGrid(benchmark::State& state) {
    const bool averaged = state.range(0) != 0;
    // Written before TFResults is created; the date filter setting is off here, while the tool
    // benchmark filters to 30 days.
    WriteSetting(QStringLiteral("uitweaks.ResultsDateFilterOn"), QStringLiteral("0"));
    WriteSetting(QStringLiteral("uitweaks.PgMeasuringsActivePageIndex"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("uitweaks.LastUsedPerson"), QString::number(kMeasuredSubject));
    auto* window = new TFResults;
    window->show();
    window->SetAveraged(averaged);
    // One refresh runs before the loop and stays outside the timed part.
    window->RefreshNow();
    int rows = 0;
    for (auto _ : state) {
        window->SelectSubject(kMeasuredSubject);  // schedules the refresh of the grid
        // RefreshNow makes the refresh happen inside the timed iteration rather than later.
        window->RefreshNow();
        QCoreApplication::processEvents();  // the grid lays out and paints its rows
        rows = window->ResultsGrid()->model()->rowCount();
    }
    state.counters["rows"] = rows;
    window->close();
}
BENCHMARK(BM_WindowFillsGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Always offscreen, even when a platform is already set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // dir lives until main returns, so the database file and the settings file stay in place for
    // every benchmark.
    QTemporaryDir dir;
    folder = &dir;
    palvex::useSettingsFile(dir.filePath(QStringLiteral("bench.ini")));
    const QString path = dir.filePath(QStringLiteral("results.sdf"));
    // The database is built once for all benchmarks, through its own connection, before TMyBase
    // opens the same file.
    buildDatabase(path);
    TMyBase base;
    if (!base.OpenFile(path)) {
        fail(QStringLiteral("cannot open ") + path);
    }
    connection = &base;
    // The benchmarks reach the database both through connection and through the shared
    // PalvexDBConn; PalvexDBConn is cleared before base is destroyed.
    PalvexDBConn = &base;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PalvexDBConn = nullptr;
    return 0;
}

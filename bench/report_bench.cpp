// A symmetry report of a 30-position series (15 objects, left and right, three
// taps each) from the database to a PDF file: compile, lay out, write.
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "SqliteFile.h"
#include "TMyBase.h"
#include "database_creation.h"
#include "report_compile.h"
#include "report_layout.h"
#include "settings.h"

namespace {

// Id of the m66detud_pattern row inserted by thirtyPositionSeries; CompileSymmetryReport is asked
// for this series.
constexpr qint64 kSeries = 400;

// Objects 30 to 44 of the seed content, each measured relaxed, lying, central
// on the left and on the right side.
QString thirtyPositionSeries() {
    // Inserts one chain of rows, each pointing at ids inserted before it: patsient 300, its
    // patsiendiomadused 305, protokoll 320 and pattern 330 linked by 360, the subject in the
    // protocol as 370, and the series 400 joining 360 and 370.
    QStringList sql{
        "insert into patsient (patsient_id, eesnimi, perenimi, sugu, synniaeg) values "
        "(300, 'Jüri', 'Õunapuu', 1, '1975-05-04 00:00:00')",
        "insert into patsiendiomadused (patsiendiomadused_id, patsient, kaal, pikkus, BMI) values "
        "(305, 300, 82, 180, 25.3)",
        "insert into protokoll (protokoll_id, nimetus) values (320, 'Clinic')",
        "insert into pattern (pattern_id, nimetus, kordsus) values (330, 'Whole body', 0)",
        "insert into pattern_protokollis (pattern_protokollis_id, protokoll, pattern) values "
        "(360, 320, 330)",
        "insert into patsient_protokollis (patsient_protokollis_id, protokoll, "
        "patsiendiomadused) values (370, 320, 305)",
        "insert into m66detud_pattern (m66detud_pattern_id, pattern_protokollis, "
        "patsient_protokollis) values (400, 360, 370)"};
    // tulemus ids start at 1000 and rise by one per tap, giving 90 rows for 15 objects, two sides
    // and three taps.
    qint64 result = 1000;
    for (int object = 30; object < 45; ++object) {
        for (int side = 1; side <= 2; ++side) {
            // Example: object 31 on side 2 gives profile 541 + 90 + 60 = 691 and entry 340 + 2 + 2
            // = 344 with indeks 4; entries run from 341 to 370, so indeks runs from 1 to 30.
            const qint64 profile = 541 + 90 * (object - 30) + 30 * side;
            const qint64 entry = 340 + 2 * (object - 30) + side;
            sql << QString(
                       "insert into profiil_patternis (profiil_patternis_id, profiil, pattern, "
                       "indeks, taptime, delay, interval) values (%1, %2, 330, %3, 15, 700, 800)")
                       .arg(entry)
                       .arg(profile)
                       .arg(entry - 340);
            for (int tap = 0; tap < 3; ++tap) {
                // The minute is the object number and the second is side * 10 + tap, both zero
                // padded; sagedus rises with side and tap, so side 2, tap 1 gives 16.2.
                sql << QString(
                           "insert into tulemus (tulemus_id, m66detud_pattern, "
                           "profiil_patternis, aeg, kestvus, sagedus, dekrement, jaikus, "
                           "roomavus, loogastus, x, y, z, taptime) values (%1, 400, %2, "
                           "'2026-03-02 10:%3:%4', 15, %5, 0.9, 300, 1.1, 20, 0, 5, 0, 15)")
                           .arg(result++)
                           .arg(entry)
                           .arg(object, 2, 10, QChar('0'))
                           .arg(side * 10 + tap, 2, 10, QChar('0'))
                           .arg(14.0 + side + tap * 0.2);
            }
        }
    }
    // All statements go into one script for a single exec call, each ending in a semicolon.
    return sql.join(";\n") + ";";
}

void SymmetryReportToPdf(benchmark::State& state) {
    QTemporaryDir folder;
    // Points the settings at a file inside the temporary folder.
    palvex::useSettingsFile(folder.filePath("bench.ini"));
    const QString path = folder.filePath("bench.sdf");
    QString error;
    if (!palvex::CreateNewDatabase(path, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    {
        auto file = palvex::SqliteFile::openExisting(path, &error);
        if (!file || !file->exec(thirtyPositionSeries(), &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    palvex::TMyBase database;
    database.OpenFile(path);
    // PalvexDBConn is set to the local database and reset to null at the end, before database goes
    // out of scope.
    palvex::PalvexDBConn = &database;
    const QString pdf = folder.filePath("report.pdf");
    int pages = 0;
    for (auto _ : state) {
        // Each iteration compiles, lays out and writes the whole report, overwriting the same
        // report.pdf.
        const palvex::SymmetryReport report = palvex::CompileSymmetryReport(kSeries, {});
        const palvex::ReportDocument document = palvex::LayOutReport(report);
        pages = document.PageCount();
        if (!palvex::WriteReportPdf(document, pdf, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    // Holds the page count from the last iteration.
    state.counters["pages"] = pages;
    palvex::PalvexDBConn = nullptr;
}
BENCHMARK(SymmetryReportToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Chooses the offscreen platform only when none is set, before QGuiApplication is created, so
    // the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The CSV export of set 1 ("All fields", expert mode) and the analysis
// workbook on a generated database of 100 000 results: 200 subjects with 50
// series of a ten-entry pattern each. Prints the time per export and the
// process's peak resident memory after it (run one benchmark per process,
// with --benchmark_filter, to see each export's own peak).
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "SqliteFile.h"
#include "TMyBase.h"
#include "csv_export.h"
#include "database_creation.h"
#include "generated_results.h"
#include "settings.h"
#include "workbook_export.h"

namespace {

using namespace palvex;

// A temporary folder holding a new database filled by the generation script, plus a connection
// opened on it for the CSV export; any failing step stops the program.
struct BenchDatabase {
    QTemporaryDir folder;
    // Initialised after folder because of declaration order, so the path lies inside the temporary
    // folder.
    QString path = folder.filePath(QStringLiteral("bench.sdf"));
    TMyBase connection;

    BenchDatabase() {
        QString error;
        std::unique_ptr<SqliteFile> file;
        if (!CreateNewDatabase(path, &error) || !(file = SqliteFile::openExisting(path, &error)) ||
            !file->exec(QString::fromUtf8(bench::kGenerateResults), &error) ||
            !connection.OpenFile(path)) {
            qFatal("The benchmark database can not be made: %s", qPrintable(error));
        }
    }
};

// Shared by both benchmarks and built on the first call.
BenchDatabase& database() {
    static BenchDatabase instance;
    return instance;
}

// Reads the VmHWM line of the Linux process status, the peak resident size in kB: "VmHWM:   123456
// kB" gives 123456. Returns -1 when the file or the line is absent.
long peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

// Only the last iteration's outcome is reported, and the peak covers the whole process up to this
// point.
void reportOutcome(benchmark::State& state, const ExportOutcome& outcome) {
    if (!outcome.ok) {
        state.SkipWithError(qPrintable(outcome.error));
        return;
    }
    state.counters["rows"] = static_cast<double>(outcome.rows);
    state.counters["peak_rss_MB"] = static_cast<double>(peakResidentKb()) / 1024.0;
}

void BM_CsvExportSet1(benchmark::State& state) {
    BenchDatabase& db = database();
    CsvExportRequest request;
    request.databasePath = db.path;
    request.setId = 1;
    request.expert = true;
    request.outputPath = db.folder.filePath(QStringLiteral("set1.csv"));
    ExportOutcome outcome;
    for (auto _ : state) {
        outcome = ExportCsv(request, &db.connection);
    }
    reportOutcome(state, outcome);
}
BENCHMARK(BM_CsvExportSet1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Workbook(benchmark::State& state) {
    BenchDatabase& db = database();
    // The benchmark argument selects the averaged workbook: 0 writes it without averaging, 1 with
    // it.
    const WorkbookRequest request{db.path, state.range(0) != 0,
                                  db.folder.filePath(QStringLiteral("book.xlsx"))};
    ExportOutcome outcome;
    for (auto _ : state) {
        outcome = WriteWorkbook(request);
    }
    reportOutcome(state, outcome);
}
BENCHMARK(BM_Workbook)
    ->ArgName("averaged")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir settings;
    useSettingsFile(settings.filePath(QStringLiteral("bench.ini")));
    benchmark::Initialize(&argc, argv);
    database();  // made before the clock runs
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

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
#include "settings.h"
#include "workbook_export.h"

namespace {

using namespace palvex;

constexpr int kSubjects = 200;
constexpr int kSeriesPerSubject = 50;
constexpr int kEntries = 10;

// Subjects 1000.., their properties 2000.., one protocol 3000 with pattern 3100
// and its entries 3200.. on the first profiles of object 30, subjects in the
// protocol 4000.., series 100000.. and results 1000000...
const char* const kGenerate = R"sql(
with recursive n(i) as (select 0 union all select i + 1 from n where i < 199)
insert into patsient (patsient_id, eesnimi, perenimi, sugu, isikukood, synniaeg)
    select 1000 + i, 'First' || i, 'Surname' || (i % 37), 1 + i % 2, '3800101' || (1000 + i),
        case when i % 10 = 0 then NULL else date('1950-01-01', '+' || (i * 97) || ' days') end
    from n;
insert into patsiendiomadused (patsiendiomadused_id, patsient, kaal, pikkus, BMI, kirjeldus,
    dominantside)
    select 1000 + patsient_id, patsient_id, 60 + patsient_id % 30, 160 + patsient_id % 35, 22.5,
        case when patsient_id % 5 = 0 then 'Knee; left "sore"' else 'Calf' end, patsient_id % 3
    from patsient where patsient_id >= 1000;
insert into myomeeter (myomeeter_id, regnr) values (2900, 'SN0001');
insert into protokoll (protokoll_id, nimetus, myomeeter, koht, operaator)
    values (3000, 'Bench', 2900, 'Lab', 'Operator');
insert into pattern (pattern_id, nimetus, kordsus) values (3100, 'Bench pattern', 0);
insert into pattern_protokollis (pattern_protokollis_id, protokoll, pattern, indeks)
    values (3150, 3000, 3100, 1);
with recursive n(i) as (select 0 union all select i + 1 from n where i < 9)
insert into profiil_patternis (profiil_patternis_id, profiil, pattern, indeks, graafikuga,
    interval)
    select 3200 + i, 541 + i, 3100, i, i % 2, 800 from n;
insert into patsient_protokollis (patsient_protokollis_id, protokoll, patsiendiomadused, indeks)
    select 4000 + patsient, 3000, patsiendiomadused_id, 1 from patsiendiomadused
    where patsient >= 1000;
with recursive n(i) as (select 0 union all select i + 1 from n where i < 49)
insert into m66detud_pattern (m66detud_pattern_id, pattern_protokollis, patsient_protokollis,
    esimenetulemus)
    select 100000 + (p.patsient_protokollis_id - 5000) * 50 + n.i, 3150,
        p.patsient_protokollis_id, datetime('2024-01-01', '+' || n.i || ' days')
    from patsient_protokollis p, n where p.patsient_protokollis_id >= 5000;
with recursive n(i) as (select 0 union all select i + 1 from n where i < 9)
insert into tulemus (tulemus_id, m66detud_pattern, profiil_patternis, aeg, kestvus, kordsus,
    dekrement, sagedus, jaikus, roomavus, loogastus, x, y, z, taptime, kehtiv, fwvers)
    select 1000000 + (s.m66detud_pattern_id - 100000) * 10 + n.i, s.m66detud_pattern_id,
        3200 + n.i, datetime(s.esimenetulemus, '+' || (n.i * 37) || ' seconds'), 300, 1,
        0.8 + n.i * 0.01, 14.5 + n.i * 0.13, 280 + n.i * 1.7, 1.05, 20.4, 10, -250, 30, 15,
        1, '2.1'
    from m66detud_pattern s, n where s.m66detud_pattern_id >= 100000;
)sql";

struct BenchDatabase {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("bench.sdf"));
    TMyBase connection;

    BenchDatabase() {
        QString error;
        std::unique_ptr<SqliteFile> file;
        if (!CreateNewDatabase(path, &error) || !(file = SqliteFile::openExisting(path, &error)) ||
            !file->exec(QString::fromUtf8(kGenerate), &error) || !connection.OpenFile(path)) {
            qFatal("The benchmark database can not be made: %s", qPrintable(error));
        }
    }
};

BenchDatabase& database() {
    static BenchDatabase instance;
    return instance;
}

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

// The database import of a generated file of 100 000 results, each with a
// graph of kPointsPerGraph points, into a new database, side by side with the
// sqlite3 shell copying the same tables into another new database (ATTACH and
// INSERT OR IGNORE ... SELECT, one transaction). Then the query layer's plain
// inserts against the shell's, through `palvex bench`.
//
//   import_bench [FOLDER [BATCH_ROWS]]   (a temporary folder by default; the files are large)
//
// Each figure is given as elapsed time and as processor time (user + system):
// on a shared machine only the second is comparable between runs.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>

#include "SqliteFile.h"
#include "database_creation.h"
#include "database_import.h"
#include "generated_results.h"
#include "settings.h"

namespace {

using namespace palvex;

// The graph script takes 19 as its last index and 20 as its key stride, so each graph gets points
// 0 to 19 and no two graphs share keys.
constexpr int kPointsPerGraph = 20;
// The row count handed to the `palvex bench` subcommand at the end.
constexpr int kInsertRows = 20000;

// A graph for every result (keys 20000000..) and its points (keys 30000000..).
const char* const kGenerateGraphs = R"sql(
insert into graafik (graafik_id, tulemus, nulltelg)
    select 20000000 + tulemus_id - 1000000, tulemus_id, 2048 from tulemus where tulemus_id >= 1000000;
with recursive n(i) as (select 0 union all select i + 1 from n where i < %1)
insert into gpunkt (gpunkt_id, graafik, indeks, vaartus)
    select 30000000 + (g.graafik_id - 20000000) * %2 + n.i, g.graafik_id, n.i,
        2048 + ((n.i * 37 + g.graafik_id) % 400) - 200
    from graafik g, n where g.graafik_id >= 20000000;
)sql";

// From its construction, measures elapsed time and the processor time of either this process or
// its waited-for children, chosen by the getrusage selector it is given.
struct Clock {
    QElapsedTimer timer;
    qint64 cpuStart;
    int who;

    explicit Clock(int whose) : cpuStart(cpu(whose)), who(whose) { timer.start(); }
    static qint64 cpu(int whose) {
        rusage usage{};
        getrusage(whose, &usage);
        // User and system time are summed in milliseconds: 1 s 250000 µs of user time plus 0 s
        // 500000 µs of system time gives 1000 + 750 = 1750.
        return (static_cast<qint64>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
               (static_cast<qint64>(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) / 1000;
    }
    QString text() const {
        return QStringLiteral("%1 ms elapsed, %2 ms processor")
            .arg(timer.elapsed())
            .arg(cpu(who) - cpuStart);
    }
    qint64 processorMs() const { return cpu(who) - cpuStart; }
};

// Reports the problem on standard error and ends the process at once with status 1.
void fail(const QString& what) {
    std::fprintf(stderr, "import_bench: %s\n", qPrintable(what));
    std::exit(1);
}

void print(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    // Flushed after each line so the output appears promptly even when stdout is a pipe.
    std::fflush(stdout);
}

// Builds the source in this order: a new schema, the shared result script, a graph for each result
// with its points, then a checkpoint. The checkpoint truncates the write-ahead log, so the file
// size printed afterwards includes every row.
void makeSource(const QString& path) {
    QString error;
    std::unique_ptr<SqliteFile> file;
    if (!CreateNewDatabase(path, &error) || !(file = SqliteFile::openExisting(path, &error)) ||
        !file->exec(QString::fromUtf8(bench::kGenerateResults), &error) ||
        !file->exec(
            QString::fromUtf8(kGenerateGraphs).arg(kPointsPerGraph - 1).arg(kPointsPerGraph),
            &error) ||
        !file->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), &error)) {
        fail(QStringLiteral("the source can not be made: ") + error);
    }
}

// Counts results and graph points; when a step fails, the error text takes the place of the count.
QString countText(const QString& path) {
    QString error;
    auto file = SqliteFile::openExisting(path, &error);
    const auto results =
        file ? file->queryText(QStringLiteral("select count(*) from tulemus"), &error)
             : std::nullopt;
    const auto points = file
                            ? file->queryText(QStringLiteral("select count(*) from gpunkt"), &error)
                            : std::nullopt;
    return QStringLiteral("%1 results, %2 graph points")
        .arg(results.value_or(error), points.value_or(error));
}

// The shell's copy of the same tables in one transaction; processor ms, or -1.
qint64 shellCopy(const QString& source, const QString& target, const QString& scriptPath,
                 QString* timing) {
    QFile script(scriptPath);
    if (!script.open(QIODevice::WriteOnly)) {
        return -1;
    }
    // Single quotes in the source path are doubled so the path stays one SQL literal.
    QString sql = QStringLiteral("ATTACH DATABASE '%1' AS src;\nBEGIN;\n")
                      .arg(QString(source).replace(QLatin1Char('\''), QStringLiteral("''")));
    // The shell copies the tables in the same order the import uses.
    for (const ImportTable& table : ImportOrder()) {
        sql += QStringLiteral("INSERT OR IGNORE INTO main.%1 SELECT * FROM src.%1;\n")
                   .arg(QLatin1String(table.name));
    }
    sql += QStringLiteral("COMMIT;\n");
    script.write(sql.toUtf8());
    script.close();
    QProcess shell;
    shell.setStandardInputFile(scriptPath);
    // RUSAGE_CHILDREN covers only children already waited for, so the difference read after
    // waitForFinished is the shell's own processor time.
    const Clock clock(RUSAGE_CHILDREN);
    shell.start(QStringLiteral("sqlite3"), {target});
    // Any failure of the shell ends the program, so -1 is returned only when the script file
    // cannot be opened.
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
        fail(QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(shell.readAllStandardError()));
    }
    *timing = clock.text();
    return clock.processorMs();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    // An optional first argument names a folder to use instead of the temporary one.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path());
    useSettingsFile(folder.filePath(QStringLiteral("bench.ini")));
    const QString source = folder.filePath(QStringLiteral("source.sdf"));
    const QString engineTarget = folder.filePath(QStringLiteral("engine_target.sdf"));
    const QString shellTarget = folder.filePath(QStringLiteral("shell_target.sdf"));
    // Old files and their write-ahead-log and shared-memory companions are removed, so each run
    // starts from new files.
    for (const QString& path : {source, engineTarget, shellTarget}) {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
    }
    {
        const Clock clock(RUSAGE_SELF);
        makeSource(source);
        print(QStringLiteral("source: %1 (%2 MB), made in %3")
                  .arg(countText(source))
                  .arg(QFileInfo(source).size() / (1024 * 1024))
                  .arg(clock.text()));
    }
    QString error;
    if (!CreateNewDatabase(engineTarget, &error) || !CreateNewDatabase(shellTarget, &error)) {
        fail(QStringLiteral("the targets can not be made: ") + error);
    }

    DatabaseImport import(engineTarget);
    // total spans the examination and the row import; run, started after the examination, covers
    // the rows alone.
    const Clock total(RUSAGE_SELF);
    QString message;
    if (import.Examine(source, &message) != DatabaseImport::Examined::Ready) {
        fail(message);
    }
    const QString examined = total.text();
    const Clock run(RUSAGE_SELF);
    // Never set, so the import runs to completion.
    const std::atomic<bool> cancel{false};
    // An optional second argument overrides the batch size; text that is not a number becomes 0.
    const int batchRows =
        argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : DatabaseImport::kBatchRows;
    const ImportSummary summary = import.Run({}, cancel, batchRows);
    if (summary.outcome != ImportOutcome::Completed) {
        fail(ImportSummaryLines(summary).join(QLatin1Char(' ')));
    }
    print(QStringLiteral("import examine (copy of the file, version check, counts): ") + examined);
    print(QStringLiteral("import rows: ") + run.text() +
          QStringLiteral(" (%1 added, batches of %2 rows)").arg(summary.added).arg(batchRows));
    print(QStringLiteral("import total: ") + total.text());
    const qint64 engineMs = total.processorMs();

    QString shellTiming;
    const qint64 shellMs =
        shellCopy(source, shellTarget, folder.filePath(QStringLiteral("copy.sql")), &shellTiming);
    print(QStringLiteral("sqlite3 shell: ") + shellTiming);
    // The ratio of processor times, printed as 0.00 when the shell figure is not positive.
    print(QStringLiteral("import / shell (processor time): %1")
              .arg(shellMs > 0 ? static_cast<double>(engineMs) / static_cast<double>(shellMs) : 0.0,
                   0, 'f', 2));
    print(QStringLiteral("engine target: ") + countText(engineTarget));
    print(QStringLiteral("shell target: ") + countText(shellTarget));

    QProcess inserts;
    // The tool's output goes straight to this process's standard output, and its exit code becomes
    // this program's exit code.
    inserts.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    // PALVEX_TOOL is a compile-time macro naming the tool, which is given the same settings file
    // as this program.
    inserts.start(QStringLiteral(PALVEX_TOOL),
                  {QStringLiteral("--settings"), folder.filePath(QStringLiteral("bench.ini")),
                   QStringLiteral("bench"), folder.path(), QString::number(kInsertRows)});
    inserts.waitForFinished(-1);
    return inserts.exitCode();
}

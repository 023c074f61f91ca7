/*
 * Measures insert speed: it creates two new databases in one folder and inserts the same number of
 * rows into each. The first gets them through TMyBase and TMyUpdateQuery in one transaction, the
 * second through the sqlite3 shell reading a generated SQL script. Each side records elapsed and
 * processor time in a Timing, and runInsertBench prints both as rows per second. runBench is the
 * command-line entry point that supplies the folder and row count.
 */
#include "insert_bench.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <sys/resource.h>

#include "TMyBase.h"
#include "TMyUpdateQuery.h"
#include "cli_output.h"
#include "commands.h"
#include "database_creation.h"

namespace palvex {
namespace {

QString rowText(int row) {
    // The text holds a non-ASCII letter; the shell script writes it as UTF-8.
    return QStringLiteral("bench value %1, ä").arg(row);
}

double perSecond(int rows, qint64 nanoseconds) {
    // Example: 10000 rows in 500000000 ns gives 20000 rows/s. A zero or failed (-1) time gives 0.
    return nanoseconds > 0 ? rows * 1e9 / static_cast<double>(nanoseconds) : 0.0;
}

// Processor time (user + system) of this process, or of its finished children,
// in nanoseconds: unlike the elapsed time it does not grow when other work
// shares the machine.
qint64 cpuNanoseconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    // Seconds and microseconds are summed separately and scaled. Example: 1 s user plus 250000 µs
    // system gives 1250000000 ns.
    return (static_cast<qint64>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000000 +
           (static_cast<qint64>(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) * 1000;
}

// Both fields default to -1, so `return {}` marks a failed run.
struct Timing {
    qint64 elapsed = -1;
    qint64 cpu = -1;
};

QString rate(int rows, const Timing& timing) {
    // Precision 0 with 'f' prints whole numbers.
    return QStringLiteral("%1 rows/s (processor time: %2 rows/s)")
        .arg(perSecond(rows, timing.elapsed), 0, 'f', 0)
        .arg(perSecond(rows, timing.cpu), 0, 'f', 0);
}

// The time of the inserts through TMyUpdateQuery; elapsed -1 on failure.
Timing queryLayerInserts(const QString& path, int rows) {
    TMyBase connection;
    // All inserts go into one transaction, committed at the end. Failing to open the file or to
    // begin the transaction gives a failed Timing.
    if (!connection.OpenFile(path) || !connection.database().transaction()) {
        return {};
    }
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = cpuNanoseconds(RUSAGE_SELF);
    for (int row = 0; row < rows; ++row) {
        // A new query is built and composed for each row, so building the statement is timed along
        // with executing it.
        TMyUpdateQuery insert(QStringLiteral("valik"), &connection);
        insert.Params().Add(QStringLiteral("id"), -1, true);
        insert.Params().Add(QStringLiteral("liik"), QStringLiteral("bench"));
        insert.Params().Add(QStringLiteral("sisemine_vaartus"), rowText(row));
        insert.ComposeStatement();
        // Any result other than one affected row stops the run and gives a failed Timing.
        if (insert.Execute(true) != 1) {
            return {};
        }
    }
    if (!connection.database().commit()) {
        return {};
    }
    return {timer.nsecsElapsed(), cpuNanoseconds(RUSAGE_SELF) - cpuStart};
}

// The time of the sqlite3 shell running the same inserts; elapsed -1 on failure.
Timing shellInserts(const QString& path, const QString& scriptPath, int rows) {
    QFile script(scriptPath);
    if (!script.open(QIODevice::WriteOnly)) {
        return {};
    }
    // BEGIN and COMMIT wrap the script so the shell also runs a single transaction, as the query
    // layer does.
    script.write("BEGIN;\n");
    for (int row = 0; row < rows; ++row) {
        // Ids start at 1000000 and are given explicitly in each statement.
        script.write(QStringLiteral("insert into valik (id, liik, sisemine_vaartus) values "
                                    "(%1, 'bench', '%2');\n")
                         .arg(1000000 + row)
                         .arg(rowText(row))
                         .toUtf8());
    }
    script.write("COMMIT;\n");
    // Closed so the whole script is on disk before the shell reads it as its stdin.
    script.close();

    QProcess shell;
    shell.setStandardInputFile(scriptPath);
    QElapsedTimer timer;
    timer.start();
    // RUSAGE_CHILDREN covers only children that have been waited for, so the difference taken
    // after waitForFinished is the shell's processor time.
    const qint64 cpuStart = cpuNanoseconds(RUSAGE_CHILDREN);
    shell.start(QStringLiteral("sqlite3"), {path});
    // -1 waits with no time limit. A shell that cannot start or exits with a nonzero code gives a
    // failed Timing.
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
        return {};
    }
    return {timer.nsecsElapsed(), cpuNanoseconds(RUSAGE_CHILDREN) - cpuStart};
}

}  // namespace

bool runInsertBench(const QString& folder, int rows, QTextStream& out) {
    const QDir dir(folder);
    const QString layerPath = dir.filePath(QStringLiteral("bench_layer.sdf"));
    const QString shellPath = dir.filePath(QStringLiteral("bench_shell.sdf"));
    QString error;
    // If the first creation fails, the second is not tried, and error holds the message of the one
    // that failed.
    if (!CreateNewDatabase(layerPath, &error) || !CreateNewDatabase(shellPath, &error)) {
        out << "cannot create the databases: " << error << Qt::endl;
        return false;
    }
    const Timing layer = queryLayerInserts(layerPath, rows);
    const Timing shell = shellInserts(shellPath, dir.filePath(QStringLiteral("bench.sql")), rows);
    out << "rows " << rows << '\n'
        << "query layer  " << (layer.elapsed < 0 ? QStringLiteral("failed") : rate(rows, layer))
        << '\n'
        << "sqlite3 shell "
        << (shell.elapsed < 0 ? QStringLiteral("failed (is sqlite3 installed?)")
                              : rate(rows, shell))
        << Qt::endl;
    // Returns true only when both runs succeeded, even though both results are printed either way.
    return layer.elapsed >= 0 && shell.elapsed >= 0;
}

namespace cli {

int runBench(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        err() << "usage: palvex bench FOLDER [ROWS]" << Qt::endl;
        return 2;
    }
    // toInt gives 0 for text that is not a number. That, or any count of 0 or less, falls back to
    // 10000 rows.
    const int rows = arguments.size() > 1 ? arguments[1].toInt() : 10000;
    return runInsertBench(arguments[0], rows > 0 ? rows : 10000, out()) ? 0 : 1;
}

}  // namespace cli
}  // namespace palvex

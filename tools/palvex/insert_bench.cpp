#include "insert_bench.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include "TMyBase.h"
#include "TMyUpdateQuery.h"
#include "cli_output.h"
#include "commands.h"
#include "database_creation.h"

namespace palvex {
namespace {

QString rowText(int row) {
    return QStringLiteral("bench value %1, ä").arg(row);
}

double perSecond(int rows, qint64 nanoseconds) {
    return nanoseconds > 0 ? rows * 1e9 / static_cast<double>(nanoseconds) : 0.0;
}

// Elapsed nanoseconds of the inserts through TMyUpdateQuery, or -1.
qint64 queryLayerInserts(const QString& path, int rows) {
    TMyBase connection;
    if (!connection.OpenFile(path) || !connection.database().transaction()) {
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    for (int row = 0; row < rows; ++row) {
        TMyUpdateQuery insert(QStringLiteral("valik"), &connection);
        insert.Params().Add(QStringLiteral("id"), -1, true);
        insert.Params().Add(QStringLiteral("liik"), QStringLiteral("bench"));
        insert.Params().Add(QStringLiteral("sisemine_vaartus"), rowText(row));
        insert.ComposeStatement();
        if (insert.Execute(true) != 1) {
            return -1;
        }
    }
    const bool committed = connection.database().commit();
    return committed ? timer.nsecsElapsed() : -1;
}

// Elapsed nanoseconds of the sqlite3 shell running the same inserts, or -1.
qint64 shellInserts(const QString& path, const QString& scriptPath, int rows) {
    QFile script(scriptPath);
    if (!script.open(QIODevice::WriteOnly)) {
        return -1;
    }
    script.write("BEGIN;\n");
    for (int row = 0; row < rows; ++row) {
        script.write(QStringLiteral("insert into valik (id, liik, sisemine_vaartus) values "
                                    "(%1, 'bench', '%2');\n")
                         .arg(1000000 + row)
                         .arg(rowText(row))
                         .toUtf8());
    }
    script.write("COMMIT;\n");
    script.close();

    QProcess shell;
    shell.setStandardInputFile(scriptPath);
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"), {path});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
        return -1;
    }
    return timer.nsecsElapsed();
}

}  // namespace

bool runInsertBench(const QString& folder, int rows, QTextStream& out) {
    const QDir dir(folder);
    const QString layerPath = dir.filePath(QStringLiteral("bench_layer.sdf"));
    const QString shellPath = dir.filePath(QStringLiteral("bench_shell.sdf"));
    QString error;
    if (!CreateNewDatabase(layerPath, &error) || !CreateNewDatabase(shellPath, &error)) {
        out << "cannot create the databases: " << error << Qt::endl;
        return false;
    }
    const qint64 layer = queryLayerInserts(layerPath, rows);
    const qint64 shell = shellInserts(shellPath, dir.filePath(QStringLiteral("bench.sql")), rows);
    out << "rows " << rows << '\n'
        << "query layer  "
        << (layer < 0 ? QStringLiteral("failed")
                      : QString::number(perSecond(rows, layer), 'f', 0) + QStringLiteral(" rows/s"))
        << '\n'
        << "sqlite3 shell "
        << (shell < 0 ? QStringLiteral("failed (is sqlite3 installed?)")
                      : QString::number(perSecond(rows, shell), 'f', 0) + QStringLiteral(" rows/s"))
        << Qt::endl;
    return layer >= 0 && shell >= 0;
}

namespace cli {

int runBench(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        err() << "usage: palvex bench FOLDER [ROWS]" << Qt::endl;
        return 2;
    }
    const int rows = arguments.size() > 1 ? arguments[1].toInt() : 10000;
    return runInsertBench(arguments[0], rows > 0 ? rows : 10000, out()) ? 0 : 1;
}

}  // namespace cli
}  // namespace palvex

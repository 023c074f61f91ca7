/*
 * Implements `palvex accel`: it reads three option pairs, opens the database, and writes one
 * result's acceleration export as CSV.
 */
#include "TMyBase.h"
#include "acceleration_signal.h"
#include "cli_output.h"
#include "commands.h"

namespace palvex::cli {

// palvex accel --db FILE --result KEY --out FILE.csv: the acceleration signal
// of one result as the results window exports it.
int runAccel(const QStringList& arguments) {
    QString database;
    QString result;
    QString output;
    // Options are read in pairs; an unrecognized one clears the database path, so the usage check
    // below fails.
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        const QString& option = arguments[i];
        if (option == QLatin1String("--db")) {
            database = arguments[i + 1];
        } else if (option == QLatin1String("--result")) {
            result = arguments[i + 1];
        } else if (option == QLatin1String("--out")) {
            output = arguments[i + 1];
        } else {
            database.clear();
            break;
        }
    }
    bool isKey = false;
    const qint64 resultId = result.toLongLong(&isKey);
    // Exactly six arguments are allowed, three pairs. If an option repeats, for example --db
    // twice, another one is left empty and usage is printed.
    if (arguments.size() != 6 || database.isEmpty() || output.isEmpty() || !isKey) {
        err() << "usage: palvex accel --db FILE --result KEY --out FILE.csv" << Qt::endl;
        return 2;
    }
    TMyBase connection;
    if (!connection.OpenFile(database)) {
        return fail(QStringLiteral("cannot open database ") + database);
    }
    // WriteAccelerationExport reads through the global PalvexDBConn, which is set only for this
    // call and reset before the local connection is destroyed.
    PalvexDBConn = &connection;
    QString error;
    const bool written = WriteAccelerationExport(resultId, output, &error);
    PalvexDBConn = nullptr;
    return written ? 0 : fail(error);
}

}  // namespace palvex::cli

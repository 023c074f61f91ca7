/*
 * Implements `palvex export`, which writes either a CSV of one set or an xlsx workbook of a
 * database. It parses the shared options, checks that the database exists, then passes a request
 * to ExportCsv or WriteWorkbook. On a terminal it draws a running row count on standard error and
 * prints a one-line summary when done.
 */
#include <QFileInfo>

#include <cstdio>

#include <unistd.h>

#include "TMyBase.h"
#include "cli_output.h"
#include "commands.h"
#include "csv_export.h"
#include "settings.h"
#include "settings_keys.h"
#include "workbook_export.h"

namespace palvex::cli {
namespace {

const char* const kUsage =
    "usage: palvex export csv --db FILE --set N [--expert] [--separator C] [--subject KEY]... "
    "--out FILE.csv\n"
    "       palvex export workbook --db FILE [--averaged] --out FILE.xlsx";

int usage() {
    err() << kUsage << Qt::endl;
    return 2;
}

int report(const ExportOutcome& outcome, const QString& path) {
    // On a terminal, once the export reaches kProgressRows, a carriage return puts the cursor back
    // at the start of the progress line before the outcome is printed.
    if (isatty(fileno(stderr)) && outcome.rows >= kProgressRows) {
        err() << '\r' << Qt::flush;
    }
    if (!outcome.ok) {
        return fail(outcome.error);
    }
    out() << outcome.rows << " rows written to " << path << Qt::endl;
    return 0;
}

// The rows written so far on a terminal; nothing when standard error is redirected.
ExportProgress terminalProgress() {
    if (!isatty(fileno(stderr))) {
        // An empty ExportProgress means no progress callback at all.
        return {};
    }
    return [](qint64 rows) {
        err() << '\r' << rows << " rows" << Qt::flush;
        return true;
    };
}

bool readKey(const QString& text, qint64* key) {
    bool ok = false;
    *key = text.toLongLong(&ok);
    return ok;
}

}  // namespace

int runExport(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        return usage();
    }
    const QString kind = arguments[0];
    QString database;
    QString output;
    CsvExportRequest csv;
    // The default separator comes from the saved settings; --separator overrides it.
    csv.separator = SeparatorFrom(ReadSetting(palvex::keys::fntweaks::CSVFieldSeparator));
    bool setGiven = false;
    bool averaged = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        // An option that needs a value but is the last argument matches no branch and leads to
        // usage.
        const bool hasValue = i + 1 < arguments.size();
        if (option == QLatin1String("--db") && hasValue) {
            database = arguments[++i];
        } else if (option == QLatin1String("--out") && hasValue) {
            output = arguments[++i];
        } else if (option == QLatin1String("--set") && hasValue &&
                   readKey(arguments[i + 1], &csv.setId)) {
            setGiven = true;
            ++i;
        } else if (option == QLatin1String("--separator") && hasValue) {
            csv.separator = SeparatorFrom(arguments[++i]);
        } else if (option == QLatin1String("--subject") && hasValue) {
            qint64 subject = 0;
            if (!readKey(arguments[++i], &subject)) {
                return usage();
            }
            // Each --subject adds one key and narrows the scope to subjects, so "--subject 3
            // --subject 7" exports keys 3 and 7.
            csv.scope.kind = ExportScope::Kind::Subjects;
            csv.scope.keys.push_back(subject);
        } else if (option == QLatin1String("--expert")) {
            csv.expert = true;
        } else if (option == QLatin1String("--averaged")) {
            averaged = true;
        } else {
            return usage();
        }
    }
    if (database.isEmpty() || output.isEmpty()) {
        return usage();
    }
    // Checked before either kind, so a missing file is reported as such rather than as a failure
    // to open.
    if (!QFileInfo::exists(database)) {
        return fail(QStringLiteral("no database file ") + database);
    }
    if (kind == QLatin1String("workbook")) {
        // The workbook takes only the database, the --averaged flag and the output; --set,
        // --subject, --expert and --separator are parsed but not passed on.
        return report(WriteWorkbook({database, averaged, output, terminalProgress()}), output);
    }
    // Any kind other than workbook or csv leads to usage, and csv also requires --set.
    if (kind != QLatin1String("csv") || !setGiven) {
        return usage();
    }
    TMyBase connection;
    if (!connection.OpenFile(database)) {
        return fail(QStringLiteral("the database can not be opened: ") + database);
    }
    csv.databasePath = database;
    csv.outputPath = output;
    csv.progress = terminalProgress();
    return report(ExportCsv(csv, &connection), output);
}

}  // namespace palvex::cli

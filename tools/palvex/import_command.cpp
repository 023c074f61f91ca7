/*
 * Runs the `import` command, which takes rows from SOURCE into the existing database TARGET. It
 * reads the arguments and has DatabaseImport examine the source, then prints the overview lines.
 * It then runs the import under a SIGINT flag with a progress printer on stderr, and prints the
 * summary. It exits with 0 after a completed import or when there is nothing to import, 1 on
 * failure or an unfinished import, and 2 on bad usage.
 */
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstdio>

#include <unistd.h>

#include "cli_output.h"
#include "commands.h"
#include "database_import.h"

namespace palvex::cli {
namespace {

const char* const kUsage = "usage: palvex import --db TARGET SOURCE";
constexpr int kBarWidth = 30;

// Set only by the SIGINT handler and passed to Run. Nothing here sets it back to false.
std::atomic<bool> interrupted{false};

// Ctrl+C stops the import between two batches; the rows added so far stay.
void onInterrupt(int) {
    interrupted.store(true);
}

// A bar redrawn in place on a terminal; one line per table otherwise.
std::function<void(const ImportProgress&)> progressPrinter() {
    // Without a terminal, the lambda keeps the last table name in its mutable capture and writes a
    // line only when the table changes.
    if (!isatty(fileno(stderr))) {
        return [table = QString()](const ImportProgress& state) mutable {
            if (state.table != table) {
                table = state.table;
                err() << "table " << state.tablesDone << " of " << state.tableCount << ": "
                      << state.table << " (" << state.rowCount << " rows)" << Qt::endl;
            }
        };
    }
    return [](const ImportProgress& state) {
        // Example: 250 of 1000 rows gives 7 '#' and 23 '.'. A table with no rows shows a full bar,
        // so there is no division by zero.
        const int filled = state.rowCount > 0
                               ? static_cast<int>(state.rowsDone * kBarWidth / state.rowCount)
                               : kBarWidth;
        // "\r" moves back to the start of the line. leftJustified(20) pads the table name so a
        // shorter name covers the end of a longer one.
        err() << "\r" << state.tablesDone << " of " << state.tableCount << " ["
              << QString(filled, QLatin1Char('#')) << QString(kBarWidth - filled, QLatin1Char('.'))
              << "] " << state.rowsDone << " of " << state.rowCount << ' '
              << state.table.leftJustified(20) << Qt::flush;
    };
}

}  // namespace

int runImport(const QStringList& arguments) {
    QString target;
    QString source;
    for (int i = 0; i < arguments.size(); ++i) {
        // A "--db" with no value after it falls to the usage branch, because it starts with '-'. A
        // second positional argument also gives usage.
        if (arguments[i] == QLatin1String("--db") && i + 1 < arguments.size()) {
            target = arguments[++i];
        } else if (source.isEmpty() && !arguments[i].startsWith(QLatin1Char('-'))) {
            source = arguments[i];
        } else {
            err() << kUsage << Qt::endl;
            return 2;
        }
    }
    if (target.isEmpty() || source.isEmpty()) {
        err() << kUsage << Qt::endl;
        return 2;
    }
    // The target must already be a regular file; the import does not create it.
    if (!QFileInfo(target).isFile()) {
        return fail(QStringLiteral("database %1 does not exist").arg(target));
    }
    DatabaseImport import(target);
    QString message;
    // NothingToImport counts as success: its message goes to stdout and the exit code is 0.
    switch (import.Examine(source, &message)) {
        case DatabaseImport::Examined::NothingToImport:
            out() << message << Qt::endl;
            return 0;
        case DatabaseImport::Examined::Failed:
            return fail(message);
        case DatabaseImport::Examined::Ready:
            break;
    }
    for (const QString& line : import.OverviewLines()) {
        out() << line << '\n';
    }
    // Flushed so the overview comes out before the progress lines on stderr.
    out().flush();

    const bool terminal = isatty(fileno(stderr));
    // The handler is in place only while Run works. Before and after it, Ctrl+C has its default
    // effect.
    std::signal(SIGINT, onInterrupt);
    const ImportSummary summary = import.Run(progressPrinter(), interrupted);
    std::signal(SIGINT, SIG_DFL);
    if (terminal) {
        // Ends the line the bar was redrawn on.
        err() << '\n' << Qt::flush;
    }
    for (const QString& line : ImportSummaryLines(summary)) {
        out() << line << '\n';
    }
    out().flush();
    return summary.outcome == ImportOutcome::Completed ? 0 : 1;
}

}  // namespace palvex::cli

/*
 * Runs `results`, which prints a subject's results as CSV on stdout. Options fill a ResultsFilter
 * and a few flags. The database is opened, and either the series grid or the results grid is
 * loaded with the filter and turned into CSV with its default visible columns and all rows. The
 * exit code is 0 on success, 1 for a bad value or a database that won't open, and 2 for usage.
 */
#include <QDate>

#include "TMyBase.h"
#include "cli_output.h"
#include "commands.h"
#include "results_grids.h"

namespace palvex::cli {
namespace {

int usage() {
    err() << "usage: palvex results --db FILE --subject KEY [--view all|triple|multi] "
             "[--averaged] [--series] [--from YYYY-MM-DD --to YYYY-MM-DD]"
          << Qt::endl;
    return 2;
}

// Returns nullopt for a day that does not exist or for any other format.
std::optional<QDate> dateOption(const QString& text) {
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

}  // namespace

int runResults(const QStringList& arguments) {
    QString path;
    ResultsFilter filter;
    bool subjectGiven = false;
    bool averaged = false;
    bool series = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        // The two flags are checked before hasValue, so they may come last. Every other option
        // needs a following argument.
        const bool hasValue = i + 1 < arguments.size();
        if (option == QLatin1String("--averaged")) {
            averaged = true;
        } else if (option == QLatin1String("--series")) {
            series = true;
        } else if (!hasValue) {
            return usage();
        } else if (option == QLatin1String("--db")) {
            path = arguments[++i];
        } else if (option == QLatin1String("--subject")) {
            bool ok = false;
            // Any integer is accepted as the subject, including 0 or a negative one.
            filter.subjectId = arguments[++i].toLongLong(&ok);
            if (!ok) {
                return fail(QStringLiteral("the subject key is no number: ") + arguments[i]);
            }
            subjectGiven = true;
        } else if (option == QLatin1String("--view")) {
            // Lowercased, so "ALL" or "Triple" are accepted too.
            const QString view = arguments[++i].toLower();
            if (view == QLatin1String("all")) {
                filter.viewMode = ViewMode::All;
            } else if (view == QLatin1String("triple")) {
                filter.viewMode = ViewMode::Triplescan;
            } else if (view == QLatin1String("multi")) {
                filter.viewMode = ViewMode::Multiscan;
            } else {
                return usage();
            }
        } else if (option == QLatin1String("--from") || option == QLatin1String("--to")) {
            // The same code fills from or to, depending on which option was given.
            const std::optional<QDate> day = dateOption(arguments[++i]);
            if (!day) {
                return fail(QStringLiteral("not a date (YYYY-MM-DD): ") + arguments[i]);
            }
            (option == QLatin1String("--from") ? filter.from : filter.to) = day;
        } else {
            return usage();
        }
    }
    // --from and --to must be given together or not at all.
    if (path.isEmpty() || !subjectGiven || filter.from.has_value() != filter.to.has_value()) {
        return usage();
    }
    TMyBase database;
    if (!database.OpenFile(path)) {
        return fail(QStringLiteral("cannot open the database ") + path);
    }
    QString text;
    // --series takes precedence, and --averaged is then ignored.
    if (series) {
        SeriesModel model(SeriesColumns());
        LoadSeries(model, database.database(), filter);
        text = GridCsv(model, DefaultVisibleColumns(model), AllRows(model));
    } else {
        // The column set depends on whether averaged rows are shown, and the same flag is passed
        // on to the loader.
        ResultsModel model(ResultColumns(!averaged));
        LoadResults(model, database.database(), filter, averaged);
        text = GridCsv(model, DefaultVisibleColumns(model), AllRows(model));
    }
    out() << text;
    out().flush();
    return 0;
}

}  // namespace palvex::cli

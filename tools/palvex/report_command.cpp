/*
 * Runs `report`, which compiles a symmetry, multiscan or comparison report from a database and
 * writes it as text on stdout, as a PDF, or both. parse reads the kind and options, and runReport
 * opens the database and points PalvexDBConn at it while the report is compiled. Key parsing and
 * compilation report errors by throwing EMyRepError, which is caught once and becomes exit code 1.
 * Bad usage gives 2.
 */
#include <QFileInfo>
#include <QStringList>

#include <optional>

#include "TMyBase.h"
#include "cli_output.h"
#include "commands.h"
#include "report_compile.h"
#include "report_layout.h"

namespace palvex::cli {
namespace {

constexpr const char* kUsage =
    "usage: palvex report symmetry --db FILE --series KEY [--note TEXT] [--text] [--pdf OUT.pdf]\n"
    "       palvex report multiscan --db FILE --a SERIES:ENTRY --b SERIES:ENTRY [--note TEXT] "
    "[--text] [--pdf OUT.pdf]\n"
    "       palvex report comparison --db FILE --reference R --current R [--note TEXT] [--text] "
    "[--pdf OUT.pdf]\n"
    "       (R is a result key, or SERIES:ENTRY for an averaged row)";

// Every kind accepts every option here. Which options each kind actually needs is checked only in
// runReport.
struct Options {
    QString kind;
    QString db;
    QString series;
    QString a;
    QString b;
    QString reference;
    QString current;
    QString note;
    QString pdf;
    bool text = false;
};

std::optional<Options> parse(const QStringList& arguments) {
    if (arguments.isEmpty()) {
        return std::nullopt;
    }
    Options options;
    options.kind = arguments[0];
    // Each valued option maps to the field it fills, so a new option needs only one entry here and
    // a field.
    const std::pair<const char*, QString*> valued[] = {{"--db", &options.db},
                                                       {"--series", &options.series},
                                                       {"--a", &options.a},
                                                       {"--b", &options.b},
                                                       {"--reference", &options.reference},
                                                       {"--current", &options.current},
                                                       {"--note", &options.note},
                                                       {"--pdf", &options.pdf}};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--text")) {
            options.text = true;
            continue;
        }
        bool known = false;
        for (const auto& [name, target] : valued) {
            // A valued option in last place matches nothing and fails the parse. A repeated option
            // keeps its last value.
            if (arguments[i] == QLatin1String(name) && i + 1 < arguments.size()) {
                *target = arguments[++i];
                known = true;
                break;
            }
        }
        if (!known) {
            return std::nullopt;
        }
    }
    // The database is required, and so is at least one output, --pdf or --text.
    if (options.db.isEmpty() || (options.pdf.isEmpty() && !options.text)) {
        return std::nullopt;
    }
    return options;
}

// Any integer is accepted, including 0 or negative ones. Text that is not a number throws.
qint64 key(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) {
        throw EMyRepError(QStringLiteral("not a key: ") + text);
    }
    return value;
}

SeriesEntry seriesEntry(const QString& text) {
    // Example: "12:3" gives series 12, entry 3. "12" or "1:2:3" throws.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2) {
        throw EMyRepError(QStringLiteral("expected SERIES:ENTRY, not ") + text);
    }
    return {key(parts[0]), key(parts[1])};
}

ComparedValues compared(const QString& text) {
    // A colon picks an averaged row; otherwise the text is taken as a single result key.
    return text.contains(QLatin1Char(':')) ? AveragedRowAsShown(seriesEntry(text))
                                           : MeasurementAsShown(key(text));
}

template <class Report>
int writeReport(const Options& options, const Report& report) {
    // Text is written before the PDF, and both are written when both are asked for.
    if (options.text) {
        for (const QString& line : ReportTextLines(report)) {
            out() << line << '\n';
        }
        out().flush();
    }
    if (!options.pdf.isEmpty()) {
        const ReportDocument document = LayOutReport(report);
        QString error;
        if (!WriteReportPdf(document, options.pdf, &error)) {
            return fail(QStringLiteral("could not write ") + options.pdf + QStringLiteral(": ") +
                        error);
        }
    }
    return 0;
}

}  // namespace

int runReport(const QStringList& arguments) {
    const std::optional<Options> options = parse(arguments);
    if (!options) {
        err() << kUsage << Qt::endl;
        return 2;
    }
    if (!QFileInfo::exists(options->db)) {
        return fail(QStringLiteral("no database file ") + options->db);
    }
    TMyBase database;
    if (!database.OpenFile(options->db)) {
        return fail(QStringLiteral("cannot open ") + options->db);
    }
    PalvexDBConn = &database;
    // Release clears the global on every return path, including after an exception is caught.
    struct Release {
        ~Release() { PalvexDBConn = nullptr; }
    } release;
    // The key and SERIES:ENTRY conversions run inside the try as arguments, so their errors end up
    // in the same catch as compilation errors.
    try {
        // A kind without its own options, or a kind not listed here, falls through to the usage
        // message, after the database has already been opened.
        if (options->kind == QLatin1String("symmetry") && !options->series.isEmpty()) {
            return writeReport(*options,
                               CompileSymmetryReport(key(options->series), options->note));
        }
        if (options->kind == QLatin1String("multiscan") && !options->a.isEmpty() &&
            !options->b.isEmpty()) {
            return writeReport(
                *options, CompileMultiscanReport(seriesEntry(options->a), seriesEntry(options->b),
                                                 options->note));
        }
        if (options->kind == QLatin1String("comparison") && !options->reference.isEmpty() &&
            !options->current.isEmpty()) {
            return writeReport(*options,
                               CompileComparisonReport(compared(options->reference),
                                                       compared(options->current), options->note));
        }
    } catch (const EMyRepError& error) {
        return fail(error.Message());
    }
    err() << kUsage << Qt::endl;
    return 2;
}

}  // namespace palvex::cli

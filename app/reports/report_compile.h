#pragma once

#include <array>
#include <optional>
#include <utility>

#include "compared_values.h"
#include "report_data.h"
#include "series_entry.h"

// Compiles the reports from the program's database connection. Each throws
// EMyRepError with a message for the user when the report cannot be made.
namespace palvex {

SymmetryReport CompileSymmetryReport(qint64 seriesId, const QString& note);
// Set 1 is the set measured first, whatever the order of a and b.
MultiscanReport CompileMultiscanReport(SeriesEntry a, SeriesEntry b, const QString& note);
ComparisonReport CompileComparisonReport(const ComparedValues& reference,
                                         const ComparedValues& current, const QString& note);

// The values the detailed grid shows for one measurement, and those of the
// averaged grid for one entry of a series (the average of its valid measurements).
ComparedValues MeasurementAsShown(qint64 resultId);

// What each report can be shown on in this database, for demonstrations.
struct ReportSamples {
    std::optional<qint64> series;
    std::optional<std::pair<SeriesEntry, SeriesEntry>> multiscan;
    std::optional<std::pair<qint64, qint64>> comparison;
};
ReportSamples FindReportSamples();
ComparedValues AveragedRowAsShown(SeriesEntry entry);

}  // namespace palvex

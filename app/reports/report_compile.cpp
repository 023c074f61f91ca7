/*
 * Builds the three report data structures from database queries. Each Compile function opens a
 * query and reads its first row into a header holding the subject, the pattern, the completed note
 * and the print time. It then fills rows specific to that report, and throws EMyRepError when a
 * row is missing or a set fails to load. The symmetry report groups consecutive rows that share a
 * descriptive key and places each row by side code. The multiscan report loads two measurement
 * series and compares them with Student tests. The comparison report reads two results and
 * computes the change for each parameter.
 */
#include "report_compile.h"

#include <QStringList>

#include <cmath>

#include "TMeasureList.h"
#include "TMySelectQuery.h"
#include "caption_template.h"
#include "probe_direction.h"
#include "report_queries.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// Whitespace-only text also counts as empty, but any other text is returned untrimmed.
QString notSpecifiedIfEmpty(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("Not Specified") : text;
}

// Zero is judged after rounding to the shown decimals. With 0 decimals, a weight of 0.4 rounds to
// 0 and reads "Not Specified", while 0.5 rounds away from zero to 1 and is formatted with its
// unit.
QString numberOrNotSpecified(double value, int decimals, const QString& unit) {
    if (RoundHalfAway(value, decimals) == 0) {
        return QStringLiteral("Not Specified");
    }
    return FormatFixed(value, decimals) + unit;
}

// A null field gives an empty string, not "Not Specified".
QString dateTimeText(const TMyField& field) {
    return field.IsNull() ? QString() : FormatDateTime(field.AsDateTime(), DateStyle::Minutes);
}

// Runs its own query for each subject. A failed open yields an empty string; otherwise the names
// are joined in query order with "; ".
QString subjectGroups(qint64 subjectId) {
    TMySelectQuery query(QStringLiteral("patsient_grupis"));
    QStringList names;
    if (query.Open(SubjectGroupNamesQuery(), {subjectId})) {
        while (query.Next()) {
            names << query.Field(QStringLiteral("nimetus")).AsString();
        }
    }
    return names.join(QStringLiteral("; "));
}

ReportSubject readSubject(const TMySelectQuery& query) {
    ReportSubject subject;
    subject.Id = query.Field(QStringLiteral("pat_id")).AsInt64();
    const auto text = [&query](const char* name) {
        return query.Field(QLatin1String(name)).AsString();
    };
    subject.FirstName = text("pat_forename");
    subject.Surname = text("pat_surname");
    // Uses the same template substitution as the description dialog: 's' is the first name and 'f'
    // is the surname.
    subject.Name = ApplyCaptionTemplate(
                       ReadSetting(keys::uitweaks::PatientObjectCaption),
                       {{QLatin1Char('s'), subject.FirstName}, {QLatin1Char('f'), subject.Surname}})
                       .trimmed();
    // Only an ISO-formatted date parses; anything else, including an empty field, reads "Not
    // Specified".
    const QDate birth = QDate::fromString(text("pat_birth"), Qt::ISODate);
    subject.BirthDate = birth.isValid() ? FormatDate(birth) : QStringLiteral("Not Specified");
    subject.Mass = numberOrNotSpecified(query.Field(QStringLiteral("pat_weight")).AsFloat(), 0,
                                        QStringLiteral(" kg"));
    subject.Height = numberOrNotSpecified(query.Field(QStringLiteral("pat_height")).AsFloat(), 0,
                                          QStringLiteral(" cm"));
    // BMI keeps one decimal and has no unit, unlike mass and height, which are whole numbers with
    // units.
    subject.Bmi =
        numberOrNotSpecified(query.Field(QStringLiteral("pat_BMI")).AsFloat(), 1, QString());
    subject.Gender = text("pat_gender");
    subject.DominantSide = text("dominant_side");
    subject.Profession = text("pat_profession");
    subject.Groups = subjectGroups(subject.Id);
    return subject;
}

ReportPattern readPattern(const TMySelectQuery& query) {
    ReportPattern pattern;
    // kordsus drives both the multiplicity and mode texts; 0 gives "3 taps" and "Triplescan".
    const qint64 kordsus = query.Field(QStringLiteral("pattern_kordsus")).AsInt64();
    pattern.Name = query.Field(QStringLiteral("pattern_name")).AsString();
    pattern.Multiplicity = MultiplicityText(kordsus);
    pattern.Mode = ModeText(kordsus);
    pattern.Uploaded = dateTimeText(query.Field(QStringLiteral("uploaded")));
    pattern.Measured = dateTimeText(query.Field(QStringLiteral("first_result")));
    pattern.Downloaded = dateTimeText(query.Field(QStringLiteral("downloaded")));
    pattern.Operator = notSpecifiedIfEmpty(query.Field(QStringLiteral("operator")).AsString());
    pattern.Device = notSpecifiedIfEmpty(query.Field(QStringLiteral("myo_regnr")).AsString());
    pattern.Address = notSpecifiedIfEmpty(query.Field(QStringLiteral("address")).AsString());
    return pattern;
}

ReportHeader readHeader(TReportType type, const TMySelectQuery& query, const QString& note) {
    ReportHeader header;
    header.Type = type;
    header.ClientOrgName = ReadSetting(keys::ClientOrgName);
    header.Subject = readSubject(query);
    header.Pattern = readPattern(query);
    header.Note = CompleteNote(note);
    header.Printed = QDateTime::currentDateTime();
    LogReport(QStringLiteral("Created a ") + header.Title() + QStringLiteral(" Report"));
    return header;
}

// The profile texts of a row; the word columns are named by the query.
TMyStrQuad readTexts(const TMySelectQuery& query, const char* tissue, const char* object,
                     const char* posture, const char* place, const char* side, const char* state) {
    const auto text = [&query](const char* name) {
        return query.Field(QLatin1String(name)).AsString();
    };
    // Nine texts in the TMyStrQuad field order. The first six column names come from the caller
    // because the symmetry query and the others name them differently; tap time, interval and
    // delay use fixed column names.
    return {text(tissue),
            text(object),
            text(posture),
            text(place),
            text(side),
            text(state),
            TapTimeText(query.Field(QStringLiteral("taptime")).AsFloat()),
            SecondsText(query.Field(QStringLiteral("interval")).AsFloat()),
            SecondsText(query.Field(QStringLiteral("delay")).AsFloat())};
}

// Rounds half away from zero before the cast truncates, so -0.5 becomes -1 rather than 0.
int roundedInt(double value) {
    return static_cast<int>(RoundHalfAway(value, 0));
}

// The three acceleration components are rounded to whole numbers before the direction code is
// looked up.
int angleOf(double x, double y, double z) {
    return ProbeDirectionCode(roundedInt(x), roundedInt(y), roundedInt(z));
}

// Flushes one group into the report and empties the side slots. Slot indices are side codes: 1 is
// left, 2 is right, 3 is centre, and 0 holds any other code.
void addGroup(SymmetryReport& report, int number,
              std::array<std::optional<TMyRepRowSmr>, 4>& sides) {
    // Side codes: 1 left, 2 right, 3 centre, anything else not specified.
    SymmetryGroup group;
    group.Number = number;
    // Rows are added right, centre, left, then the unspecified side, to match the order
    // SymmetryGroup documents; absent slots are skipped.
    for (const int code : {2, 3, 1, 0}) {
        if (sides[static_cast<std::size_t>(code)]) {
            group.Rows.push_back(*sides[static_cast<std::size_t>(code)]);
        }
    }
    // The difference needs both a left and a right row. Otherwise Difference stays
    // default-constructed, with every value unavailable.
    if (sides[1] && sides[2]) {
        group.Difference = SymmetryDifference(sides[1]->Values, sides[2]->Values);
    }
    report.Groups.push_back(std::move(group));
    // Clearing is needed because the caller reuses the same array for the next group; without it,
    // a side from an earlier group would carry into the next one.
    sides = {};
}

// Applies one statistic, given as a member-function pointer, to all five parameters. The parameter
// list follows TMyValTriple::Order, so index i names the same parameter on both sides. Decimals
// default to each parameter's display precision unless overridden. A NaN or infinite result
// becomes an unavailable entry, shown as "--", that keeps its decimals.
TMyValTriple statisticTriple(const TMeasureList& list,
                             double (TRealStatsResult::*statistic)() const, int angle,
                             std::optional<int> decimals = std::nullopt) {
    static constexpr std::array<TMeasureList::Parameter, 5> parameters{
        TMeasureList::Frequency, TMeasureList::Decrement, TMeasureList::Stiffness,
        TMeasureList::Creep, TMeasureList::Relaxation};
    TMyValTriple triple;
    triple.Angle = angle;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const double value = (list.Stats(parameters[i]).*statistic)();
        const int places = decimals.value_or(DisplayDecimals(TMyValTriple::Order[i]));
        triple.Values[i] = std::isfinite(value) ? TMyDecNum::Of(value, places)
                                                : TMyDecNum{0, places, false, false};
    }
    return triple;
}

// One direction code, from the mean accelerations of the whole list, is shared by all six
// statistic rows. The coefficient of variation is forced to 1 decimal.
TMyRepRowMa multiscanRow(int rowId, const TMySelectQuery& query, const TMeasureList& list) {
    TMyRepRowMa row;
    row.RowId = rowId;
    row.Texts = readTexts(query, "materjal", "lihas", "asend", "asukoht", "kehapool", "seisund");
    row.Count = list.Count();
    const int angle =
        angleOf(list.Stats(TMeasureList::AccX).Mean(), list.Stats(TMeasureList::AccY).Mean(),
                list.Stats(TMeasureList::AccZ).Mean());
    row.Mean = statisticTriple(list, &TRealStatsResult::Mean, angle);
    row.StdDev = statisticTriple(list, &TRealStatsResult::StdDev, angle);
    row.VarCoef = statisticTriple(list, &TRealStatsResult::CoefOfVariation, angle, 1);
    row.Median = statisticTriple(list, &TRealStatsResult::Median, angle);
    row.Min = statisticTriple(list, &TRealStatsResult::Min, angle);
    row.Max = statisticTriple(list, &TRealStatsResult::Max, angle);
    return row;
}

}  // namespace

SymmetryReport CompileSymmetryReport(qint64 seriesId, const QString& note) {
    TMySelectQuery query(QStringLiteral("m66detud_pattern"));
    // A failed open or an empty result throws before anything is built. Otherwise the first row is
    // already current, and the do-while below consumes it after the header has read from it.
    if (!query.Open(SymmetryReportQuery(), {seriesId}) || !query.Next()) {
        throw EMyRepError(
            QStringLiteral("The measured series has no valid measurements to report."));
    }
    SymmetryReport report;
    report.Header = readHeader(TReportType::Symmetry, query, note);

    QString groupKey;
    int groupNumber = 0;
    std::array<std::optional<TMyRepRowSmr>, 4> sides;
    do {
        const auto text = [&query](const char* name) {
            return query.Field(QLatin1String(name)).AsString();
        };
        // The key leaves out the side, so the left and right rows of one profile share a group.
        // Joining with the 0x1f separator keeps field boundaries apart, so "ab"+"c" and "a"+"bc"
        // give different keys.
        const QString key = QStringList{text("tissue"), text("object"), text("position"),
                                        text("location"), text("state")}
                                .join(QChar(0x1f));
        // The first row opens group 1, and each key change flushes the previous group. Grouping
        // looks only at consecutive rows, so a key that reappears later in the query order starts
        // a new group.
        if (groupNumber == 0 || key != groupKey) {
            if (groupNumber > 0) {
                addGroup(report, groupNumber, sides);
            }
            ++groupNumber;
            groupKey = key;
        }
        TMyRepRowSmr row;
        row.Group = groupNumber;
        row.SideCode = static_cast<int>(query.Field(QStringLiteral("sidecode")).AsInt64());
        row.Texts = readTexts(query, "tissue", "object", "position", "location", "side", "state");
        const auto value = [&query](const char* name) {
            return query.Field(QLatin1String(name)).AsFloat();
        };
        row.Values = TMyValTriple::OfParameters(
            {value("freq"), value("decr"), value("stiff"), value("creap"), value("relax")},
            angleOf(value("x"), value("y"), value("z")));
        // Side codes 1 to 3 use their own slot and any other code uses slot 0. A later row with
        // the same slot in the same group overwrites the earlier one, so only the last row for
        // each side is kept.
        const std::size_t slot =
            row.SideCode >= 1 && row.SideCode <= 3 ? static_cast<std::size_t>(row.SideCode) : 0;
        sides[slot] = row;
    } while (query.Next());
    // Flushes the last group; at least one exists because the first row was required above.
    addGroup(report, groupNumber, sides);
    return report;
}

MultiscanReport CompileMultiscanReport(SeriesEntry a, SeriesEntry b, const QString& note) {
    TMySelectQuery query(QStringLiteral("m66detud_pattern"));
    const QString firstFailed =
        QStringLiteral("Failed to successfully load the first measurings set from the database!");
    const QString secondFailed =
        QStringLiteral("Failed to successfully load the second measurings set from the database!");
    // The query takes six parameters: the first pair, then the second pair given twice.
    if (!query.Open(MultiscanReportQuery(),
                    {a.seriesId, a.entryId, b.seriesId, b.entryId, b.seriesId, b.entryId}) ||
        query.RecordCount() < 2) {
        // Exactly one row means the second set is missing; any other failure is reported against
        // the first set.
        const QString message = query.RecordCount() == 1 ? secondFailed : firstFailed;
        LogReport(message);
        throw EMyRepError(message);
    }
    // The query orders its two rows by their first measurement; on a tie the
    // second pair given is set 1.
    MultiscanReport report;
    std::array<TMeasureList, 2> lists;
    // Set 0 supplies the report header and set 1 only its pattern as Pattern2. Each set then loads
    // its measurements, and loading none throws with that set's message.
    for (int set = 0; set < 2; ++set) {
        query.Next();
        if (set == 0) {
            report.Header = readHeader(TReportType::Multiscan, query, note);
        } else {
            report.Header.Pattern2 = readPattern(query);
        }
        const qint64 series = query.Field(QStringLiteral("m66detud_pattern_id")).AsInt64();
        const qint64 entry = query.Field(QStringLiteral("profiil_patternis_id")).AsInt64();
        auto& list = lists[static_cast<std::size_t>(set)];
        if (list.LoadSeries(true, entry, series) == 0) {
            const QString& message = set == 0 ? firstFailed : secondFailed;
            LogReport(message);
            throw EMyRepError(message);
        }
        report.Sets[static_cast<std::size_t>(set)] = multiscanRow(set + 1, query, list);
    }
    LogReport(QStringLiteral("Doing Student analysis..."));
    static constexpr std::array<TMeasureList::Parameter, 5> parameters{
        TMeasureList::Frequency, TMeasureList::Decrement, TMeasureList::Stiffness,
        TMeasureList::Creep, TMeasureList::Relaxation};
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const TRealStatsResult& first = lists[0].Stats(parameters[i]);
        const TRealStatsResult& second = lists[1].Stats(parameters[i]);
        // A Student test failure is logged but does not stop the report; its outcome is kept as
        // returned.
        report.Student[i] = StudentTest(first, second);
        if (!report.Student[i].failure.isEmpty()) {
            LogReport(report.Student[i].failure);
        }
        // The argument order (second, first) matches ComparisonChange's (current, reference), so
        // set 2 is measured against set 1, at one decimal.
        report.AverageDifference[i] = TMyDecNum::Of(
            ParameterSymmetryIndex(TMyValTriple::Order[i], second.Mean(), first.Mean()), 1);
    }
    return report;
}

ComparisonReport CompileComparisonReport(const ComparedValues& reference,
                                         const ComparedValues& current, const QString& note) {
    ComparisonReport report;
    const std::array<std::pair<const ComparedValues*, ComparisonRow*>, 2> sides{
        {{&reference, &report.Reference}, {&current, &report.Current}}};
    // Reference is read first and current second, each with its own query. The values shown come
    // from the caller's ComparedValues; the query supplies only the date, time, texts, pattern and
    // probe direction.
    for (const auto& [source, row] : sides) {
        TMySelectQuery query(QStringLiteral("tulemus"));
        if (!query.Open(ComparisonReportQuery(), {source->ResultId}) || !query.Next()) {
            throw EMyRepError(
                QStringLiteral("Measurement %1 was not found.").arg(source->ResultId));
        }
        // Pointer identity tells the sides apart: the reference row builds the header, and the
        // current row adds only its pattern as Pattern2.
        if (row == &report.Reference) {
            report.Header = readHeader(TReportType::Comparison, query, note);
        } else {
            report.Header.Pattern2 = readPattern(query);
        }
        const QDateTime time = query.Field(QStringLiteral("aeg")).AsDateTime();
        row->ResultId = source->ResultId;
        row->Date = FormatDate(time.date());
        row->Time = time.time().toString(QStringLiteral("hh:mm:ss"));
        row->Texts =
            readTexts(query, "materjal", "lihas", "asend", "asukoht", "kehapool", "seisund");
        const auto value = [&query](const char* name) {
            return query.Field(QLatin1String(name)).AsFloat();
        };
        row->Values =
            TMyValTriple::OfParameters(source->Values, angleOf(value("x"), value("y"), value("z")));
    }
    // The changes use the caller's raw values rather than the rounded TMyDecNum entries;
    // ComparisonChange itself rounds to test for a zero reference.
    for (std::size_t i = 0; i < TMyValTriple::Order.size(); ++i) {
        report.Change[i] =
            ComparisonChange(TMyValTriple::Order[i], reference.Values[i], current.Values[i]);
    }
    return report;
}

// Reads the five parameters in TMyValTriple::Order, using the query's own column names, and throws
// when the result is not found.
ComparedValues MeasurementAsShown(qint64 resultId) {
    TMySelectQuery query(QStringLiteral("tulemus"));
    if (!query.Open(ComparisonReportQuery(), {resultId}) || !query.Next()) {
        throw EMyRepError(QStringLiteral("Measurement %1 was not found.").arg(resultId));
    }
    const auto value = [&query](const char* name) {
        return query.Field(QLatin1String(name)).AsFloat();
    };
    return {resultId,
            {value("sagedus"), value("dekrement"), value("jaikus"), value("roomavus"),
             value("loogastus")}};
}

ComparedValues AveragedRowAsShown(SeriesEntry entry) {
    TMySelectQuery query(QStringLiteral("tulemus"));
    // The query takes the series and entry twice. A null tulemus_id in the returned row counts as
    // no valid measurement and throws, just like a missing row.
    if (!query.Open(EntryAverageQuery(), {entry.seriesId, entry.entryId, entry.seriesId, entry.entryId}) ||
        !query.Next() || query.Field(QStringLiteral("tulemus_id")).IsNull()) {
        throw EMyRepError(QStringLiteral("The series entry %1:%2 has no valid measurements.")
                              .arg(entry.seriesId)
                              .arg(entry.entryId));
    }
    const auto value = [&query](const char* name) {
        return query.Field(QLatin1String(name)).AsFloat();
    };
    return {query.Field(QStringLiteral("tulemus_id")).AsInt64(),
            {value("freq"), value("decr"), value("stiff"), value("creap"), value("relax")}};
}

// Each sample is filled only when its query succeeds, so any of them may stay empty. One query
// object is reopened three times, and fields are read by position. The multiscan and comparison
// samples need exactly two rows, read in query order.
ReportSamples FindReportSamples() {
    ReportSamples samples;
    TMySelectQuery query(QStringLiteral("tulemus"));
    if (query.Open(FirstReportableSeriesQuery()) && query.Next()) {
        samples.series = query.Fields().Item(0).AsInt64();
    }
    if (query.Open(FirstMultiscanEntriesQuery()) && query.RecordCount() == 2) {
        query.Next();
        const SeriesEntry first{query.Fields().Item(0).AsInt64(), query.Fields().Item(1).AsInt64()};
        query.Next();
        samples.multiscan = {first,
                             {query.Fields().Item(0).AsInt64(), query.Fields().Item(1).AsInt64()}};
    }
    if (query.Open(FirstComparableResultsQuery()) && query.RecordCount() == 2) {
        query.Next();
        const qint64 first = query.Fields().Item(0).AsInt64();
        query.Next();
        samples.comparison = {first, query.Fields().Item(0).AsInt64()};
    }
    return samples;
}

}  // namespace palvex

/*
 * Describes the columns of the results grid and the series grid, and moves their data in and out.
 * Each GridColumn carries a title, the field name that the order settings use, a default
 * visibility, a function giving its raw QVariant value and a function giving its shown text. The
 * helper builders fill these through member pointers for parameter, text and time members.
 * LoadResults and LoadSeries fill a model and sort it by the field and direction read from
 * settings, falling back to a default field, and the Store functions write the current order back.
 * GridCsv and GridClipboardText turn chosen rows and columns of any item model into text.
 */
#include "results_grids.h"

#include "number_format.h"
#include "result_readings.h"
#include "settings.h"
#include "settings_keys.h"
#include "variant_values.h"

namespace palvex {
namespace {

using RC = GridColumn<ResultRow>;
using SC = GridColumn<SeriesRow>;

// The raw value is the stored double at full precision, while the text goes through
// FormatParameter in the parameter's display format.
RC parameterColumn(const QString& title, const QString& field, TissueParameter parameter,
                   double ResultRow::*member) {
    return {
        title, field, true, [member](const ResultRow& r) { return QVariant(r.*member); },
        [parameter, member](const ResultRow& r) { return FormatParameter(parameter, r.*member); }};
}

// Raw value and text are the same string; visible sets only the default visibility.
RC textColumn(const QString& title, const QString& field, bool visible,
              QString ResultRow::*member) {
    return {title, field, visible, [member](const ResultRow& r) { return QVariant(r.*member); },
            [member](const ResultRow& r) { return r.*member; }};
}

SC seriesText(const QString& title, const QString& field, bool visible,
              QString SeriesRow::*member) {
    return {title, field, visible, [member](const SeriesRow& r) { return QVariant(r.*member); },
            [member](const SeriesRow& r) { return r.*member; }};
}

// The raw value is the QDateTime itself; only the text depends on style, either seconds or
// minutes.
SC seriesTime(const QString& title, const QString& field, bool visible,
              QDateTime SeriesRow::*member, DateStyle style) {
    return {title, field, visible, [member](const SeriesRow& r) { return QVariant(r.*member); },
            [member, style](const SeriesRow& r) { return FormatDateTime(r.*member, style); }};
}

// The stored direction text is trimmed and read as a boolean, the counterpart of the "1" or "0"
// that storeOrder writes.
bool descendingSetting(const QString& key) {
    return valueAsBoolean(ReadSetting(key).trimmed());
}

// Values without a semicolon, quote, CR or LF pass unchanged. Otherwise inner quotes are doubled
// and the whole value is quoted: a;b becomes "a;b" and say "hi" becomes "say ""hi""".
QString csvValue(const QString& value) {
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'))) {
        return value;
    }
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Writes the header line first, from the model's horizontal header titles, then one line per
// listed row with the listed columns in the given order; an empty row list yields the header
// alone.
QString gridLines(const QAbstractItemModel& model, const QList<int>& columns,
                  const QList<int>& rows, bool clipboard) {
    QString text;
    auto addLine = [&](auto valueOf) {
        QStringList values;
        for (int column : columns) {
            // Only CSV values are quoted; clipboard text is taken as it is.
            values << (clipboard ? valueOf(column) : csvValue(valueOf(column)));
        }
        // Two cells 1 and x become 1, tab, x, tab, CR LF for the clipboard but 1;x and LF for CSV.
        text += clipboard ? values.join(QLatin1Char('\t')) + QStringLiteral("\t\r\n")
                          : values.join(QLatin1Char(';')) + QLatin1Char('\n');
    };
    addLine([&](int column) { return model.headerData(column, Qt::Horizontal).toString(); });
    for (int row : rows) {
        // Cell text comes from the model's display data, so it is what the grid shows, not the
        // column's raw value.
        addLine([&](int column) { return model.index(row, column).data().toString(); });
    }
    return text;
}

}  // namespace

// Any non-zero repetition count, negative included, counts as Multiscan.
QString ModeText(int patternRepetition) {
    return patternRepetition != 0 ? QStringLiteral("Multiscan") : QStringLiteral("Triplescan");
}

std::vector<GridColumn<ResultRow>> ResultColumns(bool detailed) {
    // The Row column is built with empty value and text functions.
    return {
        {QStringLiteral("Row"), QStringLiteral("Row"), true, {}, {}},
        {QStringLiteral("Measurement Time"), QStringLiteral("aeg"), true,
         [](const ResultRow& r) { return QVariant(r.time); },
         [](const ResultRow& r) { return FormatDateTime(r.time, DateStyle::Seconds); }},
        {QStringLiteral("Mode"), QStringLiteral("mode"), true,
         [](const ResultRow& r) { return QVariant(ModeText(r.patternRepetition)); },
         [](const ResultRow& r) { return ModeText(r.patternRepetition); }},
        {QStringLiteral("Iteration"), QStringLiteral("kordsus"), detailed,
         [](const ResultRow& r) { return r.iteration ? QVariant(*r.iteration) : QVariant(-1); },
         [](const ResultRow& r) {
             // A missing iteration has -1 as its raw value and shows as an empty cell.
             return r.iteration ? QString::number(*r.iteration) : QString();
         }},
        textColumn(QStringLiteral("Dominant side"), QStringLiteral("dominant_side"), false,
                   &ResultRow::dominantSide),
        textColumn(QStringLiteral("Pattern"), QStringLiteral("nimetus"), true,
                   &ResultRow::patternName),
        textColumn(QStringLiteral("Tissue"), QStringLiteral("materjaligrupp"), true,
                   &ResultRow::tissue),
        textColumn(QStringLiteral("Object"), QStringLiteral("lihas"), true, &ResultRow::objectName),
        textColumn(QStringLiteral("Location"), QStringLiteral("asukoht"), false,
                   &ResultRow::positionWord),
        textColumn(QStringLiteral("Position"), QStringLiteral("asend"), true,
                   &ResultRow::postureWord),
        textColumn(QStringLiteral("Side"), QStringLiteral("kehapool"), true, &ResultRow::sideWord),
        textColumn(QStringLiteral("State"), QStringLiteral("seisund"), false,
                   &ResultRow::stateWord),
        parameterColumn(QStringLiteral("Frequency"), QStringLiteral("sagedus"),
                        TissueParameter::Frequency, &ResultRow::frequency),
        parameterColumn(QStringLiteral("Stiffness"), QStringLiteral("jaikus"),
                        TissueParameter::Stiffness, &ResultRow::stiffness),
        parameterColumn(QStringLiteral("Decrement"), QStringLiteral("dekrement"),
                        TissueParameter::Decrement, &ResultRow::decrement),
        parameterColumn(QStringLiteral("Relaxation"), QStringLiteral("loogastus"),
                        TissueParameter::Relaxation, &ResultRow::relaxation),
        parameterColumn(QStringLiteral("Creep"), QStringLiteral("roomavus"), TissueParameter::Creep,
                        &ResultRow::creep),
        {QStringLiteral("Accel.Graph"), QStringLiteral("graafik"), false,
         [](const ResultRow& r) { return QVariant(r.hasGraph); },
         [](const ResultRow& r) {
             // The raw value is the boolean; the text is a plus sign or two dashes.
             return r.hasGraph ? QStringLiteral("+") : QStringLiteral("--");
         }},
        {QStringLiteral("Tap time[ms]"), QStringLiteral("taptime"), true,
         [](const ResultRow& r) { return QVariant(r.tapTimeMs); },
         [](const ResultRow& r) { return QString::number(r.tapTimeMs); }},
        {QStringLiteral("Interval[s]"), QStringLiteral("interval"), false,
         [](const ResultRow& r) { return QVariant(r.intervalSeconds); },
         [](const ResultRow& r) { return FormatFixed(r.intervalSeconds, 1); }},
        {QStringLiteral("Direction"), QStringLiteral("nurk"), false,
         [](const ResultRow& r) { return QVariant(RowAngle(r)); },
         [](const ResultRow& r) { return DirectionGlyph(RowAngle(r)); }},
        {QStringLiteral("Gravity"), QStringLiteral("gravity"), false,
         [](const ResultRow& r) { return QVariant(RowGravity(r)); },
         [](const ResultRow& r) { return FormatFixed(RowGravity(r), 2); }},
    };
}

// The series grid's Mode column uses the field "kordsus", the same field name the results grid
// gives its Iteration column.
std::vector<GridColumn<SeriesRow>> SeriesColumns() {
    return {
        {QStringLiteral("Row"), QStringLiteral("Row"), true, {}, {}},
        {QStringLiteral("Mode"), QStringLiteral("kordsus"), true,
         [](const SeriesRow& r) { return QVariant(ModeText(r.patternRepetition)); },
         [](const SeriesRow& r) { return ModeText(r.patternRepetition); }},
        seriesText(QStringLiteral("Pattern"), QStringLiteral("nimetus"), true,
                   &SeriesRow::patternName),
        {QStringLiteral("Profiles"), QStringLiteral("lihaseid"), true,
         [](const SeriesRow& r) { return QVariant(r.measuredProfiles); },
         [](const SeriesRow& r) {
             // Shown as measured/pattern profiles, e.g. 4/6, while the raw value is the measured
             // count alone.
             return QString::number(r.measuredProfiles) + QLatin1Char('/') +
                    QString::number(r.patternProfiles);
         }},
        seriesText(QStringLiteral("Device SN"), QStringLiteral("regnr"), true,
                   &SeriesRow::deviceSerial),
        seriesTime(QStringLiteral("Uploaded"), QStringLiteral("yles"), false, &SeriesRow::uploaded,
                   DateStyle::Minutes),
        seriesTime(QStringLiteral("Measured"), QStringLiteral("esimenetulemus"), true,
                   &SeriesRow::measured, DateStyle::Seconds),
        seriesTime(QStringLiteral("Downloaded"), QStringLiteral("kirje_loodud"), false,
                   &SeriesRow::downloaded, DateStyle::Minutes),
        seriesText(QStringLiteral("Operator"), QStringLiteral("operaator"), true,
                   &SeriesRow::operatorName),
        seriesText(QStringLiteral("Address"), QStringLiteral("koht"), false, &SeriesRow::address),
    };
}

namespace {

// The order settings of a grid: its sort field and whether it runs descending.
struct OrderKeys {
    // Setting key that holds the sort field name.
    QString field;
    // Setting key that holds the descending flag.
    QString direction;
    // Field used when the stored field names no column of the grid.
    QString fallback;
};

// The results grid falls back to the measurement time field "aeg", and the series grid to
// "esimenetulemus", its Measured column.
const OrderKeys kResultsOrder{keys::uitweaks::SGridResultsOrderField,
                              keys::uitweaks::SGridResultsOrderFieldDirection,
                              QStringLiteral("aeg")};
const OrderKeys kSeriesOrder{keys::uitweaks::ListPatternsOrderField,
                             keys::uitweaks::ListPatternsOrderFieldDirection,
                             QStringLiteral("esimenetulemus")};

template <class Row>
void sortAsStored(GridModel<Row>& model, const OrderKeys& keys) {
    // The stored field is trimmed and checked against the model's columns; an empty or unknown
    // name gives way to the fallback.
    QString field = ReadSetting(keys.field).trimmed();
    if (model.columnOfField(field) < 0) {
        field = keys.fallback;
    }
    model.sortByField(field, descendingSetting(keys.direction));
}

template <class Row>
void storeOrder(const GridModel<Row>& model, const OrderKeys& keys) {
    // Nothing is written while the grid has no sort field, so an unsorted grid leaves the stored
    // order as it was.
    if (model.SortField().isEmpty()) {
        return;
    }
    WriteSetting(keys.field, model.SortField());
    WriteSetting(keys.direction,
                 model.SortDescending() ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace

void LoadResults(ResultsModel& model, const QSqlDatabase& db, const ResultsFilter& filter,
                 bool averaged) {
    // The results grid gets "kordsus", its Iteration field, as the secondary sort field before its
    // rows are set and sorted.
    model.SetSecondarySortField(QStringLiteral("kordsus"));
    model.SetRows(LoadResultRows(db, filter, averaged));
    sortAsStored(model, kResultsOrder);
}

void LoadSeries(SeriesModel& model, const QSqlDatabase& db, const ResultsFilter& filter) {
    model.SetRows(LoadSeriesRows(db, filter));
    sortAsStored(model, kSeriesOrder);
}

void StoreResultsOrder(const ResultsModel& model) {
    storeOrder(model, kResultsOrder);
}

void StoreSeriesOrder(const SeriesModel& model) {
    storeOrder(model, kSeriesOrder);
}

QString GridCsv(const QAbstractItemModel& model, const QList<int>& columns,
                const QList<int>& rows) {
    // Both text functions share gridLines; only the separators, the line ends and the quoting
    // differ.
    return gridLines(model, columns, rows, false);
}

QString GridClipboardText(const QAbstractItemModel& model, const QList<int>& columns,
                          const QList<int>& rows) {
    return gridLines(model, columns, rows, true);
}

// Lists 0 to rowCount() - 1 in order; an empty model gives an empty list, and GridCsv then writes
// only the header.
QList<int> AllRows(const QAbstractItemModel& model) {
    QList<int> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        rows << row;
    }
    return rows;
}

}  // namespace palvex

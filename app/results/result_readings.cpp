/*
 * Derives the values the results grid shows for a stored result row and turns rows into the shapes
 * that other windows take. Direction and gravity come from the row's three acceleration readings.
 * The comparison percentages and their background colours feed the comparison of two results.
 * MeasureListOfRows rebuilds a time-ordered TMeasureList with fresh statistics, while
 * AccelerationRequestOfRow and ShownValues pack one row for the acceleration graph and the
 * comparison report. Every function reads only its arguments and keeps no state.
 */
#include "result_readings.h"

#include <algorithm>
#include <cmath>

#include "TMeasureList.h"
#include "number_format.h"
#include "probe_direction.h"

namespace palvex {

// Picks one of eight arrows by the sector the angle falls in, and each upper bound is inclusive,
// so 36 still gives the default arrow and 36.1 gives the next one. Sectors are 36 degrees wide,
// except the one from 144 to 216, which is 72 wide. Anything at or below 36, above 324, negative
// or NaN keeps the default. Example: 90 lies in (72, 108] and gives the left arrow.
QString DirectionGlyph(double degrees) {
    // Arrows in the order of the symbol font's codes 0xDF..0xE6.
    static const QChar left(0x2190), up(0x2191), right(0x2192), down(0x2193);
    static const QChar upLeft(0x2196), upRight(0x2197), downRight(0x2198), downLeft(0x2199);
    QChar glyph = down;
    if (degrees > 36 && degrees <= 72) {
        glyph = downLeft;
    } else if (degrees > 72 && degrees <= 108) {
        glyph = left;
    } else if (degrees > 108 && degrees <= 144) {
        glyph = upLeft;
    } else if (degrees > 144 && degrees <= 216) {
        glyph = up;
    } else if (degrees > 216 && degrees <= 252) {
        glyph = upRight;
    } else if (degrees > 252 && degrees <= 288) {
        glyph = right;
    } else if (degrees > 288 && degrees <= 324) {
        glyph = downRight;
    }
    return QString(glyph);
}

// Passes the row's raw x, y and z readings to ProbeAngle; the grid's Direction column keeps this
// number as its raw value and draws it through DirectionGlyph.
double RowAngle(const ResultRow& row) {
    return ProbeAngle(row.x, row.y, row.z);
}

double RowGravity(const ResultRow& row) {
    // Each axis is offset by its zero reading and divided by its scale, and a zero scale is
    // replaced by 261, so the division is never by zero. Example: x 1261, zero 1000, scale 0 gives
    // 261 / 261 = 1.
    auto component = [](double value, double zero, double scale) {
        return (value - zero) / (scale == 0 ? 261 : scale);
    };
    const double gx = component(row.x, row.gx0, row.gx1);
    const double gy = component(row.y, row.g0, row.g1);
    const double gz = component(row.z, row.gz0, row.gz1);
    // The result is the Euclidean length of the three calibrated components, e.g. 0.6, 0.8 and 0
    // give 1.0.
    return std::sqrt(gx * gx + gy * gy + gz * gz);
}

// Side and state are left out, so the rows of both sides and all states of one profile fall into
// one group.
QString ProfileGroup(const ResultRow& row) {
    return row.objectName + QStringLiteral(" [") + row.postureWord + QStringLiteral(", ") +
           row.positionWord + QLatin1Char(']');
}

std::optional<double> ComparisonDifference(double current, double reference) {
    // The difference is taken relative to the mean of both values, not to the reference alone.
    // Example: 110 against 100 gives a mean of 105, and 10 / 105 * 100 = 9.52 rounds to 9.5.
    const double mean = (current + reference) / 2;
    // A zero reference gives no difference, and so does a current value that is the negative of
    // the reference, because the mean is then 0.
    if (reference == 0 || mean == 0) {
        return std::nullopt;
    }
    return RoundHalfAway((current - reference) / mean * 100, 1);
}

QColor ComparisonColour(std::optional<double> difference) {
    if (!difference) {
        return QColor(Qt::white);
    }
    // The sign is dropped, so -7.0 and 7.0 share the middle colour; the bands are [0, 5), [5, 10)
    // and 10 upward.
    const double size = std::abs(*difference);
    if (size < 5) {
        return QColor(204, 255, 204);
    }
    if (size < 10) {
        return QColor(255, 255, 204);
    }
    return QColor(255, 186, 186);
}

std::shared_ptr<TMeasureList> MeasureListOfRows(const std::vector<ResultRow>& rows) {
    // Sorting pointers leaves the caller's rows untouched, and stable_sort keeps rows with equal
    // times in their input order, so the list comes out in the time order the graph builder
    // expects.
    std::vector<const ResultRow*> ordered;
    for (const ResultRow& row : rows) {
        ordered.push_back(&row);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ResultRow* a, const ResultRow* b) { return a->time < b->time; });
    auto list = std::make_shared<TMeasureList>();
    for (const ResultRow* row : ordered) {
        // AddNew grows the list, and the measure at AddNew() - 1 is filled in place.
        TMeasure& measure = *list->Measure(list->AddNew() - 1);
        measure.SetId(row->resultId);
        measure.Time = row->time;
        // A row without an iteration is stored as iteration 0.
        measure.Iteration = row->iteration.value_or(0);
        measure.Duration = static_cast<qint32>(row->duration);
        measure.Valid = row->valid;
        measure.Decrement = row->decrement;
        measure.Stiffness = row->stiffness;
        measure.Frequency = row->frequency;
        measure.Creep = row->creep;
        measure.Relaxation = row->relaxation;
        measure.SeriesId = row->seriesId;
        measure.ProfileInPatternId = row->entryId;
        measure.Profile->SetValues(row->objectId, row->objectName, row->side, row->state,
                                   row->posture, row->position, row->profileId);
        // The series entry id is written both on the measure and on its profile.
        measure.Profile->ProfileInPatternId = row->entryId;
    }
    // Statistics are recomputed once, after every measure is in the list.
    list->RecomputeStats();
    return list;
}

AccelerationGraphRequest AccelerationRequestOfRow(const ResultRow& row,
                                                  const QString& subjectName) {
    AccelerationGraphRequest request;
    request.resultId = row.resultId;
    request.subjectName = subjectName;
    // Produces a line such as F=...Hz; S=...N/m; D=...; R=...ms; C=..., with each value in its
    // parameter's display format.
    request.parameterLine =
        QStringLiteral("F=") + FormatParameter(TissueParameter::Frequency, row.frequency) +
        QStringLiteral("Hz; S=") + FormatParameter(TissueParameter::Stiffness, row.stiffness) +
        QStringLiteral("N/m; D=") + FormatParameter(TissueParameter::Decrement, row.decrement) +
        QStringLiteral("; R=") + FormatParameter(TissueParameter::Relaxation, row.relaxation) +
        QStringLiteral("ms; C=") + FormatParameter(TissueParameter::Creep, row.creep);
    request.tapTimeText = QString::number(row.tapTimeMs);
    request.measurementTimeText = FormatDateTime(row.time, DateStyle::Seconds);
    request.deviceSerial = row.deviceSerial;
    // Unlike ProfileGroup, this text includes side and state and uses commas without blanks:
    // name[side,state,posture,position].
    request.profileText = row.objectName + QLatin1Char('[') + row.sideWord + QLatin1Char(',') +
                          row.stateWord + QLatin1Char(',') + row.postureWord + QLatin1Char(',') +
                          row.positionWord + QLatin1Char(']');
    return request;
}

ComparedValues ShownValues(const ResultRow& row) {
    // Values are rounded to the decimals the grid displays, so a comparison works on the shown
    // numbers rather than on the stored ones.
    const auto shown = [](double value, TissueParameter parameter) {
        return RoundHalfAway(value, DisplayDecimals(parameter));
    };
    // The five values follow the order frequency, decrement, stiffness, creep, relaxation, which
    // differs from the grid's column order.
    return {
        row.resultId,
        {shown(row.frequency, TissueParameter::Frequency),
         shown(row.decrement, TissueParameter::Decrement),
         shown(row.stiffness, TissueParameter::Stiffness), shown(row.creep, TissueParameter::Creep),
         shown(row.relaxation, TissueParameter::Relaxation)}};
}

}  // namespace palvex

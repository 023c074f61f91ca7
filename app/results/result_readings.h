#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "compared_values.h"
#include "graph_requests.h"
#include "results_queries.h"

// Values the results grid derives from a row: the probe direction glyph, the
// gravity magnitude, the profile group, and the comparison of two results.
namespace palvex {

// The direction symbol of an angle in degrees, one arrow per sector.
QString DirectionGlyph(double degrees);
// The probe angle (nurk) of a row, from its (averaged) accelerations.
double RowAngle(const ResultRow& row);
// The magnitude of the calibrated acceleration vector; a missing or zero
// divisor counts as 261.
double RowGravity(const ResultRow& row);
// object name + " [" + posture + ", " + position + "]": rows of one profile share it.
QString ProfileGroup(const ResultRow& row);

// The difference of a value to its reference in percent of their mean, rounded
// to one decimal; none when the reference (or the mean) is 0.
std::optional<double> ComparisonDifference(double current, double reference);
// The row's key and five values as the grid shows them, for a comparison.
ComparedValues ShownValues(const ResultRow& row);
// Green under 5 %, yellow under 10 %, red from 10 %, white without a difference.
QColor ComparisonColour(std::optional<double> difference);

class TMeasureList;

// A measure list of the rows (time, iteration, duration, object, validity,
// the five parameters, the profile codes, the result id), sorted by time.
std::shared_ptr<TMeasureList> MeasureListOfRows(const std::vector<ResultRow>& rows);

// The acceleration graph's request for a row: subject name, parameter line,
// tap time, measurement time, device serial and profile text.
AccelerationGraphRequest AccelerationRequestOfRow(const ResultRow& row, const QString& subjectName);

}  // namespace palvex

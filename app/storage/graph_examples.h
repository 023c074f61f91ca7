#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "series_entry.h"

// The first measurements of the open database that each graph can show, for
// the screenshot tour and demonstrations.
namespace palvex {

// The first live result (by time) whose graph has points.
std::optional<qint64> FirstResultWithGraph();

// The measurements of one subject on one object, posture and place (the rows
// the results browser lets the user graph together): the series and entries
// holding them, in time order, and the subject's name. The profile with the
// most measurements is taken; with bothSidesAndStates only one measured on the
// left and right side, relaxed and contracted.
struct ProfileMeasurements {
    QString subjectName;
    std::vector<SeriesEntry> entries;
};
std::optional<ProfileMeasurements> FirstProfileMeasurements(bool bothSidesAndStates);

}  // namespace palvex

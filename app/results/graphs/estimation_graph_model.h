#pragma once

#include <QString>
#include <QStringList>

#include <array>

#include "TMeasureList.h"
#include "axis_scale.h"

// What the estimation graph shows: decrement against frequency, mean and
// spread of the four combinations of left/right side and relaxed/contracted
// state.
namespace palvex {

struct EstimationGroup {
    QString code;     // "LR", "LC", "RR", "RC": the mark of its mean point
    QString sdTitle;  // the title of its spread rectangle
    int count = 0;
    double decrementMean = 0;
    double decrementSd = 0;
    double frequencyMean = 0;
    double frequencySd = 0;
};

// The groups, in the order left-relaxed, right-relaxed, left-contracted,
// right-contracted (that of the spread rectangles).
enum EstimationGroupIndex { egLeftRelaxed, egRightRelaxed, egLeftContracted, egRightContracted };

struct EstimationGraphModel {
    std::array<EstimationGroup, 4> groups;
    // The decrement axis always spans the groups' spread (widened by 10 %); the
    // frequency axis too when automatic, else it comes from the settings.
    bool automaticAxes = true;
    AxisRange decrementRange;
    AxisRange frequencyRange;
    QStringList footer;
};

EstimationGraphModel BuildEstimationGraph(const TMeasureList& list, const QString& subjectName);

}  // namespace palvex

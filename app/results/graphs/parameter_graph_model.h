#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "TMeasureList.h"
#include "axis_scale.h"
#include "number_format.h"
#include "profile_vocabulary.h"

// What a parameter graph shows: one tissue parameter of the measurements of
// one profile, over time or in list order, split into six side/state series.
namespace palvex {

// The codes are those of the graph kinds.
enum class GraphParameter {
    Decrement = 0,
    Stiffness = 1,
    Frequency = 2,
    Creep = 3,
    Relaxation = 4
};

struct GraphParameterInfo {
    GraphParameter kind;
    QString caption;
    QString axisTitle;
    QString chartTitle;  // with its leading blanks
    double step;
    TissueParameter format;
    TMeasureList::Parameter statistic;
    QString automaticKey;
    QString minKey;
    QString maxKey;
};

const GraphParameterInfo& ParameterInfo(GraphParameter kind);
// The order in which the windows of one "Graph" command open.
const std::array<GraphParameter, 5>& ParameterWindowOrder();

// The six series, in their fixed order.
constexpr int kParameterSeriesCount = 6;
struct SeriesStyle {
    QString title;
    QColor color;
};
const std::array<SeriesStyle, kParameterSeriesCount>& ParameterSeriesStyles();
// The series of a measurement by its side and state; nullopt: not drawn.
std::optional<int> ParameterSeriesIndex(TBisection side, TMuscleState state);

// The mark of a point: date and time with a two-digit year on two lines.
QString PointLabel(const QDateTime& time);

struct GraphPoint {
    double x = 0;  // ms since the epoch (time scale) or the position in the list
    double y = 0;
    QString label;
};

struct ParameterGraphModel {
    QString windowCaption;
    QString chartTitle;
    QString valueAxisTitle;
    AxisRange valueRange;
    double valueTickInterval = 1;
    int valueDecimals = 0;
    bool realTime = true;
    QString timeAxisTitle;
    QString timeFormat;       // real time only
    TimeAxisRange timeRange;  // real time only
    AxisRange indexRange;     // index scale only
    bool marksVisible = false;
    std::array<std::vector<GraphPoint>, kParameterSeriesCount> series;
    std::array<bool, kParameterSeriesCount> active{};
    QStringList footer;
};

// Builds the graph of one parameter; recomputes the list's statistics. The list
// is expected in time order.
ParameterGraphModel BuildParameterGraph(GraphParameter kind, TMeasureList& list, bool realTime,
                                        const QString& subjectName);

}  // namespace palvex

/*
 * Holds the fixed description of the five tissue parameters and the six side/state series, and
 * builds the model of one parameter's graph over a measurement list. BuildParameterGraph looks up
 * the parameter's info and sets up a time or index axis. It then takes the value axis from the
 * list's statistics or from the settings. Finally it sorts each measurement into a series through
 * ParameterSeriesIndex and writes the footer. The list is taken non-const because its statistics
 * are recomputed before they are read.
 */
#include "parameter_graph_model.h"

#include <algorithm>

#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

QString withLeadingBlanks(int count, const QString& text) {
    return QString(count, QLatin1Char(' ')) + text;
}

// Footer times: the short date, a blank and hours:minutes.
QString footerTime(const QDateTime& time) {
    return FormatDateTime(time, DateStyle::Minutes);
}

}  // namespace

const GraphParameterInfo& ParameterInfo(GraphParameter kind) {
    // The table is indexed by the kind's value, so its entries must stay in the order of
    // GraphParameter's values. Each step (0.02 for decrement, 1 for stiffness, and so on) feeds
    // both the axis range and the tick spacing.
    static const std::array<GraphParameterInfo, 5> infos = {{
        {GraphParameter::Decrement, QStringLiteral("Decrement"), QStringLiteral("Decrement"),
         withLeadingBlanks(12, QStringLiteral("Logarithmic Decrement [no unit]")), 0.02,
         TissueParameter::Decrement, TMeasureList::Decrement,
         keys::uitweaks::DecrementGraphAxisAutomatic, keys::uitweaks::DecrementGraphAxisMin,
         keys::uitweaks::DecrementGraphAxisMax},
        {GraphParameter::Stiffness, QStringLiteral("Stiffness"), QStringLiteral("Stiffness [N/m]"),
         withLeadingBlanks(12, QStringLiteral("Dynamic Stiffness [N/m]")), 1,
         TissueParameter::Stiffness, TMeasureList::Stiffness,
         keys::uitweaks::StiffnessGraphAxisAutomatic, keys::uitweaks::StiffnessGraphAxisMin,
         keys::uitweaks::StiffnessGraphAxisMax},
        {GraphParameter::Frequency, QStringLiteral("Frequency"), QStringLiteral("Frequency [Hz]"),
         withLeadingBlanks(12, QStringLiteral("Oscillation Frequency [Hz]")), 0.2,
         TissueParameter::Frequency, TMeasureList::Frequency,
         keys::uitweaks::FrequencyGraphAxisAutomatic, keys::uitweaks::FrequencyGraphAxisMin,
         keys::uitweaks::FrequencyGraphAxisMax},
        {GraphParameter::Creep, QStringLiteral("Creep"), QStringLiteral("Creep"),
         withLeadingBlanks(12, QStringLiteral("Creep - Deborah number [no unit]")), 0.05,
         TissueParameter::Creep, TMeasureList::Creep,
         keys::uitweaks::CreepabilityGraphAxisAutomatic, keys::uitweaks::CreepabilityGraphAxisMin,
         keys::uitweaks::CreepabilityGraphAxisMax},
        {GraphParameter::Relaxation, QStringLiteral("Relaxation"),
         QStringLiteral("Relaxation [ms]"),
         withLeadingBlanks(12, QStringLiteral("Mechanical Stress Relaxation Time [ms]")), 0.2,
         TissueParameter::Relaxation, TMeasureList::Relaxation,
         keys::uitweaks::RelaxationGraphAxisAutomatic, keys::uitweaks::RelaxationGraphAxisMin,
         keys::uitweaks::RelaxationGraphAxisMax},
    }};
    return infos[static_cast<std::size_t>(kind)];
}

const std::array<GraphParameter, 5>& ParameterWindowOrder() {
    // The order in which parameter windows open, which is separate from the table order above.
    static const std::array<GraphParameter, 5> order = {
        GraphParameter::Frequency, GraphParameter::Stiffness, GraphParameter::Decrement,
        GraphParameter::Relaxation, GraphParameter::Creep};
    return order;
}

const std::array<SeriesStyle, kParameterSeriesCount>& ParameterSeriesStyles() {
    // Each position here equals the value ParameterSeriesIndex returns: 0 to 3 for left or right,
    // relaxed or contracted, and 4 and 5 for centre.
    static const std::array<SeriesStyle, kParameterSeriesCount> styles = {{
        {QStringLiteral("Left-Relaxed"), QColor(Qt::red)},
        {QStringLiteral("Right-Relaxed"), QColor(Qt::blue)},
        {QStringLiteral("Left-Contracted"), QColor(Qt::green)},
        {QStringLiteral("Right-Contracted"), QColor(Qt::black)},
        {QStringLiteral("Center-Relaxed"), QColor(255, 128, 0)},
        {QStringLiteral("Center-Contracted"), QColor(192, 192, 192)},
    }};
    return styles;
}

std::optional<int> ParameterSeriesIndex(TBisection side, TMuscleState state) {
    const bool relaxed = state == msRelaxed;
    // States other than relaxed and contracted have no series, so such measurements are left off
    // the graph.
    if (!relaxed && state != msContracted) {
        return std::nullopt;
    }
    switch (side) {
        case bLeft:
            return relaxed ? 0 : 2;
        case bRight:
            return relaxed ? 1 : 3;
        case bCenter:
            return relaxed ? 4 : 5;
        // An unknown side also gets no series.
        case bUnknown:
            break;
    }
    return std::nullopt;
}

QString PointLabel(const QDateTime& time) {
    // Blanks become line breaks, so the date and time parts of the label stack on separate lines.
    return FormatDateTime(time, DateStyle::ShortYearSeconds)
        .replace(QLatin1Char(' '), QLatin1Char('\n'));
}

ParameterGraphModel BuildParameterGraph(GraphParameter kind, TMeasureList& list, bool realTime,
                                        const QString& subjectName) {
    const GraphParameterInfo& info = ParameterInfo(kind);
    ParameterGraphModel model;
    model.realTime = realTime;

    QDateTime first;
    QDateTime last;
    // The earliest and latest times are found over the whole list, whatever its order, and are
    // used by the time format and the footer.
    for (int i = 0; i < list.Count(); ++i) {
        const QDateTime& time = list.Measure(i)->Time;
        if (!first.isValid() || time < first) {
            first = time;
        }
        if (!last.isValid() || time > last) {
            last = time;
        }
    }

    if (realTime) {
        model.timeAxisTitle = QStringLiteral("\nTime");
        model.timeFormat = TimeAxisFormat(first, last);
        // The axis span comes from the list's first and last entries. With an empty list,
        // timeRange keeps its default.
        if (list.Count() > 0) {
            model.timeRange =
                TimeAxisSpan(list.Measure(0)->Time, list.Measure(list.Count() - 1)->Time);
        }
        model.marksVisible = false;
    } else {
        model.timeAxisTitle = QStringLiteral("\nIndex");
        // Example: 20 measurements give an index axis from -1 to 20.
        model.indexRange = IndexAxisSpan(list.Count());
        model.marksVisible = true;
    }

    // The statistics are recomputed first, so Min and Max below reflect the list's current
    // content.
    list.RecomputeStats();
    const TRealStatsResult& stats = list.Stats(info.statistic);
    model.chartTitle = info.chartTitle;
    model.valueAxisTitle = info.axisTitle;
    model.valueDecimals = DisplayDecimals(info.format);
    // Only "1" selects the automatic range from the statistics; any other text reads the manual
    // min and max keys.
    model.valueRange = ReadSetting(info.automaticKey) == QLatin1String("1")
                           ? AutomaticValueRange(stats.Min(), stats.Max(), info.step)
                           : ManualValueRange(info.minKey, info.maxKey, info.step);
    model.valueTickInterval = TickInterval(model.valueRange, info.step);
    model.windowCaption = info.caption + QStringLiteral(" - ") + subjectName;

    for (int i = 0; i < list.Count(); ++i) {
        const TMeasure& measure = *list.Measure(i);
        const auto series = ParameterSeriesIndex(measure.Profile->Side, measure.Profile->State);
        if (!series) {
            continue;
        }
        // This array is indexed by the kind's value, in the same order as the info table, and the
        // two orders must match.
        const double values[] = {measure.Decrement, measure.Stiffness, measure.Frequency,
                                 measure.Creep, measure.Relaxation};
        // In real-time mode, points sit at milliseconds since the epoch. Otherwise they sit at
        // list position i, which still counts skipped measurements, so skipped entries leave gaps
        // in the index axis.
        const double x = realTime ? static_cast<double>(measure.Time.toMSecsSinceEpoch())
                                  : static_cast<double>(i);
        model.series[static_cast<std::size_t>(*series)].push_back(
            {x, values[static_cast<std::size_t>(kind)], PointLabel(measure.Time)});
    }
    for (std::size_t s = 0; s < model.series.size(); ++s) {
        // A series is active only when at least one measurement fell into it.
        model.active[s] = !model.series[s].empty();
    }

    // The object text is taken from the first measurement only; an empty list gives an empty text.
    const QString profile = list.Count() > 0 ? list.Measure(0)->Profile->ShortCaption() : QString();
    model.footer = {QStringLiteral("Name") + QStringLiteral(":  ") + subjectName,
                    QStringLiteral("Object") + QStringLiteral(": ") + profile,
                    QStringLiteral("From:   %1 to %2").arg(footerTime(first), footerTime(last))};
    return model;
}

}  // namespace palvex

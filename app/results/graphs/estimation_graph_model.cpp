/*
 * Sorts the measurements into four groups by side and muscle state, and computes the mean and SD
 * of decrement and frequency for each group. BuildEstimationGraph names the groups first. One pass
 * over the list then collects each group's values and the overall time span. The per-group
 * statistics then feed spreadRange for the axes and groupText for the footer.
 */
#include "estimation_graph_model.h"

#include <algorithm>

#include "TRealStatsResult.h"
#include "number_format.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// The span of mean ± SD over the groups that have measurements, widened by 10 %
// of itself on both sides.
AxisRange spreadRange(const std::array<EstimationGroup, 4>& groups, bool frequency) {
    // `any` records whether a group has already set the bounds. When no group has measurements,
    // the range stays {0, 0} with a margin of 0.
    bool any = false;
    AxisRange range;
    for (const EstimationGroup& group : groups) {
        if (group.count == 0) {
            continue;
        }
        const double mean = frequency ? group.frequencyMean : group.decrementMean;
        const double sd = frequency ? group.frequencySd : group.decrementSd;
        range.min = any ? std::min(range.min, mean - sd) : mean - sd;
        range.max = any ? std::max(range.max, mean + sd) : mean + sd;
        any = true;
    }
    // Example: groups at 1.2 ± 0.1 and 1.5 ± 0.2 span 1.1 to 1.7. The margin of 0.06 then gives
    // {1.04, 1.76}.
    const double margin = (range.max - range.min) * 0.1;
    return {range.min - margin, range.max + margin};
}

QString footerTime(const QDateTime& time) {
    return FormatDateTime(time, DateStyle::Minutes);
}

QString groupText(const QString& lead, const EstimationGroup& group) {
    return lead + FormatFixed(group.decrementMean, 2) + QStringLiteral(" ± ") +
           FormatFixed(group.decrementSd, 2) + QStringLiteral("     Freq = ") +
           FormatFixed(group.frequencyMean, 1) + QStringLiteral(" ± ") +
           FormatFixed(group.frequencySd, 1) + QStringLiteral("     Measure qty = ") +
           QString::number(group.count);
}

}  // namespace

EstimationGraphModel BuildEstimationGraph(const TMeasureList& list, const QString& subjectName) {
    EstimationGraphModel model;
    // Codes and titles are set by enum index, so they match the group numbers computed in the loop
    // below.
    model.groups[egLeftRelaxed].code = QStringLiteral("LR");
    model.groups[egLeftRelaxed].sdTitle = QStringLiteral("SD Left-Relaxed");
    model.groups[egRightRelaxed].code = QStringLiteral("RR");
    model.groups[egRightRelaxed].sdTitle = QStringLiteral("SD Right-Relaxed");
    model.groups[egLeftContracted].code = QStringLiteral("LC");
    model.groups[egLeftContracted].sdTitle = QStringLiteral("SD Left-Contracted");
    model.groups[egRightContracted].code = QStringLiteral("RC");
    model.groups[egRightContracted].sdTitle = QStringLiteral("SD Right-Contracted");

    std::array<TFloatValues, 4> decrements;
    std::array<TFloatValues, 4> frequencies;
    QDateTime first;
    QDateTime last;
    for (int i = 0; i < list.Count(); ++i) {
        const TMeasure& measure = *list.Measure(i);
        // The time span covers every measurement, including those skipped below for their side or
        // state.
        if (!first.isValid() || measure.Time < first) {
            first = measure.Time;
        }
        if (!last.isValid() || measure.Time > last) {
            last = measure.Time;
        }
        const TBisection side = measure.Profile->Side;
        const TMuscleState state = measure.Profile->State;
        // Centre and unknown sides, and states other than relaxed and contracted, go into no
        // group.
        if ((side != bLeft && side != bRight) || (state != msRelaxed && state != msContracted)) {
            continue;
        }
        // Contracted adds 2 and right adds 1, giving LR 0, RR 1, LC 2 and RC 3, the order of
        // EstimationGroupIndex.
        const std::size_t group = (state == msContracted ? 2u : 0u) + (side == bRight ? 1u : 0u);
        decrements[group].push_back(measure.Decrement);
        frequencies[group].push_back(measure.Frequency);
    }
    for (std::size_t g = 0; g < model.groups.size(); ++g) {
        TRealStatsResult decrement;
        TRealStatsResult frequency;
        decrement.Compute(decrements[g]);
        frequency.Compute(frequencies[g]);
        EstimationGroup& group = model.groups[g];
        // The count comes from the decrement values; both arrays received the same pushes, so it
        // holds for frequency as well.
        group.count = decrement.Count();
        group.decrementMean = decrement.Mean();
        group.decrementSd = decrement.StdDev();
        group.frequencyMean = frequency.Mean();
        group.frequencySd = frequency.StdDev();
    }

    model.automaticAxes =
        ReadSetting(keys::uitweaks::EstimationGraphAxisAutomatic) == QLatin1String("1");
    // The decrement axis always uses the spread, whatever the automatic setting says.
    model.decrementRange = spreadRange(model.groups, false);
    if (model.automaticAxes) {
        model.frequencyRange = spreadRange(model.groups, true);
    } else {
        // With a step of 0, atLeastStep only keeps the manual maximum from falling below 0.
        model.frequencyRange = ManualValueRange(keys::uitweaks::EstimationGraphAxisMin,
                                                keys::uitweaks::EstimationGraphAxisMax, 0);
    }

    // The object text is taken from the first measurement only; an empty list gives an empty text.
    const QString profile = list.Count() > 0 ? list.Measure(0)->Profile->ShortCaption() : QString();
    const auto& g = model.groups;
    const QString gap(10, QLatin1Char(' '));
    // The first line holds subject, object and time span. The next two lines hold the left and
    // then the right groups, relaxed before contracted, with ten blanks between the two columns.
    model.footer = {
        QStringLiteral("Subject:       %1         Object: %2         From %3 to %4")
            .arg(subjectName, profile, footerTime(first), footerTime(last)),
        groupText(QStringLiteral("Left-Relax:   Decr = "), g[egLeftRelaxed]) + gap +
            groupText(QStringLiteral("Left-Contr:  Decr = "), g[egLeftContracted]),
        groupText(QStringLiteral("Right-Relax: Decr = "), g[egRightRelaxed]) + gap +
            groupText(QStringLiteral("Right-Contr: Decr = "), g[egRightContracted]),
    };
    return model;
}

}  // namespace palvex

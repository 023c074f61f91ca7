/*
 * Turns the three Calibration forces into the page's percentage labels, their sum text and the
 * largest value each field may take, all measured against the two limits declared with them.
 */
#include "calibration_values.h"

#include <algorithm>
#include <cmath>

namespace palvex {

ForceLabels ForceLabelsOf(int gravityCompensation, int preload, int tapForce) {
    const auto percent = [&](double part, double whole) {
        // A whole of 0 or less gives "0%"; otherwise the share is rounded, e.g. preload 310 of
        // compensation 1000 gives "31%".
        return QStringLiteral("%1%").arg(whole > 0 ? std::lround(part * 100 / whole) : 0);
    };
    ForceLabels labels;
    labels.preloadPercent = percent(preload, gravityCompensation);
    // The tap force is measured against 2.9 times the compensation: compensation 1000 gives a
    // whole of 2900, so a tap force of 1450 shows "50%".
    labels.tapPercent = percent(tapForce, gravityCompensation * 2.9);
    labels.sum = QStringLiteral("PC+PF+TF:%1 of %2max")
                     .arg(gravityCompensation + preload + tapForce)
                     .arg(kForceSumLimit);
    labels.tapForceMaximum = kForceSumLimit - gravityCompensation - preload;
    // Preload is capped by its own limit and by what the sum leaves: compensation 500 and tap 300
    // leave 1240, which is below 1440.
    labels.preloadMaximum =
        std::min(kPreloadLimit, kForceSumLimit - tapForce - gravityCompensation);
    return labels;
}

}  // namespace palvex

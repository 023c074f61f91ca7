#pragma once

#include <QString>

// The force figures of the Calibration page: the percentages of the preload
// and tap force against the gravity compensation, their sum against the
// device's 2040 limit, and the maximum each field may take.
namespace palvex {

inline constexpr int kForceSumLimit = 2040;
inline constexpr int kPreloadLimit = 1440;

struct ForceLabels {
    QString preloadPercent;  // "31%"
    QString tapPercent;
    QString sum;  // "PC+PF+TF:1234 of 2040max"
    int tapForceMaximum = 0;
    int preloadMaximum = 0;
};

// A gravity compensation of 0 (a device not yet read) gives "0%" for both.
ForceLabels ForceLabelsOf(int gravityCompensation, int preload, int tapForce);

}  // namespace palvex

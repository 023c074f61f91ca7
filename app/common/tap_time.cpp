#include "tap_time.h"

#include "number_format.h"

namespace palvex {
namespace {

// The shortest tap in any mode, 5 ms, in tenths.
constexpr int kShortestTapTenths = 50;

}  // namespace

int TapTimeTenths(const QString& stored) {
    bool number = false;
    const int value = stored.trimmed().toInt(&number);
    if (!number || value <= 0) {
        return kDefaultTapTimeTenths;
    }
    return value < kShortestTapTenths ? value * kTapTimeTenthsPerMs : value;
}

int TapTimeShownMs(int tenths) {
    return static_cast<int>(RoundHalfAway(static_cast<double>(tenths) / kTapTimeTenthsPerMs, 0));
}

}  // namespace palvex

/*
 * Converts the Preferences page's spin-box values to and from the stored setting texts, gives each
 * field its range in normal and expert mode, and checks a report logo's proportions.
 */
#include "preferences_values.h"

#include <cmath>
#include <limits>

#include "tap_time.h"

namespace palvex {
namespace {

// The largest int, as a double, so expert-mode maxima never exceed what an int can hold.
constexpr double largest = std::numeric_limits<int>::max();

}  // namespace

SpinRange TapTimeRange(bool expert) {
    return expert ? SpinRange{5, largest, 1} : SpinRange{7, 15, 3};
}

SpinRange SecondsRange(bool expert) {
    return expert ? SpinRange{0.1, largest, 0.1} : SpinRange{0.7, 1, 0.1};
}

double TapTimeShown(const QString& stored) {
    return static_cast<double>(TapTimeTenths(stored)) / kTapTimeTenthsPerMs;
}

QString TapTimeStored(double milliseconds) {
    // The fraction is dropped toward zero before the conversion to tenths, so 12.9 ms is stored
    // the same way as 12 ms.
    return QString::number(static_cast<qint64>(std::trunc(milliseconds)) * kTapTimeTenthsPerMs);
}

double SecondsShown(const QString& stored) {
    bool number = false;
    const int milliseconds = stored.trimmed().toInt(&number);
    // "1500" gives 1.5 seconds; text that is not a whole number gives the 0.5-second default.
    return (number ? milliseconds : 500) / 1000.0;
}

QString SecondsStored(double seconds) {
    // Rounded to the nearest millisecond: 0.7 s is stored as "700".
    return QString::number(std::llround(seconds * 1000));
}

bool LogoRatioAccepted(const QSize& picture) {
    // Compared as integers: 4 * width / 5 would round, height * 5 <= width * 4 does not.
    return picture.width() > 0 && qint64{picture.height()} * 5 <= qint64{picture.width()} * 4;
}

bool IntegerFlag(const QString& stored, bool fallback) {
    bool number = false;
    const int value = stored.trimmed().toInt(&number);
    // Surrounding spaces are trimmed first, so " 0 " reads as off.
    return number ? value != 0 : fallback;
}

}  // namespace palvex

#pragma once

#include <QString>

// Tap times are kept in tenths of a millisecond, the device's unit, in the
// setting meter.TapTime and in every stored pattern entry; windows show and
// edit whole milliseconds.
namespace palvex {

inline constexpr int kTapTimeTenthsPerMs = 10;
// 15 ms, the tap time when the setting holds no number.
inline constexpr int kDefaultTapTimeTenths = 150;

// The tap time the setting stands for, in tenths of a millisecond. Earlier
// versions stored the default as whole milliseconds ("15"); no tap is shorter
// than 5 ms, so a value below 50 cannot be tenths and is read as milliseconds.
int TapTimeTenths(const QString& stored);
// The whole milliseconds shown for tenths of a millisecond, rounded half away from zero.
int TapTimeShownMs(int tenths);

}  // namespace palvex

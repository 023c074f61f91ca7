#pragma once

#include <QSize>
#include <QString>

// How the Preferences page shows and stores its measurement defaults, and the
// rule for the report logo.
namespace palvex {

struct SpinRange {
    double minimum;
    double maximum;
    double step;
};

// Expert mode (uitweaks.DiagnosticsMode "1") opens the ranges up.
SpinRange TapTimeRange(bool expert);
SpinRange SecondsRange(bool expert);

// meter.TapTime holds tenths of a millisecond (an old whole-millisecond value
// below 5 ms reads as milliseconds); the page shows whole milliseconds.
double TapTimeShown(const QString& stored);
QString TapTimeStored(double milliseconds);
// meter.Delay and meter.Interval hold milliseconds (500 when not a number); the
// page shows seconds.
double SecondsShown(const QString& stored);
QString SecondsStored(double seconds);

// A flag stored as a whole number: on unless 0; the fallback when it is no number (e.g. empty).
bool IntegerFlag(const QString& stored, bool fallback);

// A report logo is accepted when its height is at most 0.8 of its width.
bool LogoRatioAccepted(const QSize& picture);

}  // namespace palvex

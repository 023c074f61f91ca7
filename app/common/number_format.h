#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The one rounding rule and the one number and date formatter of the program:
// grids, graphs, reports and exports call these so that a value reads the same
// everywhere.
namespace palvex {

// Rounds half away from zero on the value's shortest decimal text, so that
// 1.005 (stored as 1.00499999…) rounds to 1.01 as a reader of the database expects.
double RoundHalfAway(double value, int decimals);

// The rounded value in fixed notation with exactly `decimals` digits after a
// point ("-0.13", "313", "0.10"); never "-0" and never an exponent.
QString FormatFixed(double value, int decimals);

// The tissue parameters with their display precision.
enum class TissueParameter { Frequency, Decrement, Stiffness, Creep, Relaxation };
int DisplayDecimals(TissueParameter parameter);
QString FormatParameter(TissueParameter parameter, double value);

// Reads a number written with either a point or a comma as the decimal separator
// ("0,8" and "0.8"), whatever the locale; nullopt when the text is no number.
std::optional<double> ParseDecimal(const QString& text);

// Date and time texts of grids, graphs and reports.
enum class DateStyle {
    Date,             // dd.mm.yyyy
    DateShortYear,    // dd.mm.yy
    Minutes,          // dd.mm.yyyy hh:mm
    Seconds,          // dd.mm.yyyy hh:mm:ss
    ShortYearSeconds  // dd.mm.yy hh:mm:ss
};
QString FormatDateTime(const QDateTime& moment, DateStyle style);
QString FormatDate(const QDate& day);

}  // namespace palvex

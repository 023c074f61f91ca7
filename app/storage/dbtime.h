#pragma once

#include <QDateTime>
#include <QString>

// The one pair of conversions between times and their database text: local time,
// zero-padded "YYYY-MM-DD HH:MM:SS", with milliseconds where the newest row is
// decided by time. Zero padding keeps text order equal to time order and lets
// SQLite's date functions read the values.
namespace palvex {

enum class DbTimePrecision { Seconds, Milliseconds };

QString formatDbTime(const QDateTime& time, DbTimePrecision precision = DbTimePrecision::Seconds);
// Reads text with or without milliseconds; anything else gives an invalid time.
QDateTime parseDbTime(const QString& text);

}  // namespace palvex

#pragma once

#include <QDateTime>
#include <QVariant>

// Typed reading of column and parameter values: NULL reads as false, 0, 0.0,
// empty text or an invalid time; times are read from their database text.
namespace palvex {

bool valueIsNull(const QVariant& value);
bool valueAsBoolean(const QVariant& value);
qint64 valueAsInt64(const QVariant& value);
double valueAsFloat(const QVariant& value);
QString valueAsString(const QVariant& value);
QDateTime valueAsDateTime(const QVariant& value);

// The value as it is bound to a statement: times as database text, flags as 0/1.
QVariant toBindValue(const QVariant& value);

}  // namespace palvex

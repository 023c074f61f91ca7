/*
 * Each reader checks for NULL before converting with QVariant. Times pass through parseDbTime and
 * formatDbTime, so reading and binding share one database text format.
 */
#include "variant_values.h"

#include "dbtime.h"

namespace palvex {

bool valueIsNull(const QVariant& value) {
    return value.isNull();
}

bool valueAsBoolean(const QVariant& value) {
    if (value.isNull()) {
        return false;
    }
    const QString text = value.toString().trimmed().toLower();
    // The result is true for the text "true" in any case with any surrounding space, or for any
    // value that converts to a nonzero integer. "yes" and "abc" give false.
    return text == QLatin1String("true") || value.toLongLong() != 0;
}

qint64 valueAsInt64(const QVariant& value) {
    return value.isNull() ? 0 : value.toLongLong();
}

double valueAsFloat(const QVariant& value) {
    return value.isNull() ? 0.0 : value.toDouble();
}

QString valueAsString(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

QDateTime valueAsDateTime(const QVariant& value) {
    return value.isNull() ? QDateTime() : parseDbTime(value.toString());
}

QVariant toBindValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDateTime: {
            const QDateTime time = value.toDateTime();
            // Milliseconds are written only when present. 12:30:05.000 binds at second precision,
            // while 12:30:05.250 keeps its milliseconds.
            return formatDbTime(time, time.time().msec() != 0 ? DbTimePrecision::Milliseconds
                                                              : DbTimePrecision::Seconds);
        }
        case QMetaType::QDate:
            // A date binds as the start of that day.
            return formatDbTime(value.toDate().startOfDay());
        case QMetaType::Bool:
            return value.toBool() ? 1 : 0;
        default:
            return value;
    }
}

}  // namespace palvex

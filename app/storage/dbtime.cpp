/*
 * Converts times to and from their database text, always in local time, with or without
 * milliseconds.
 */
#include "dbtime.h"

namespace palvex {

QString formatDbTime(const QDateTime& time, DbTimePrecision precision) {
    const QDateTime local = time.toLocalTime();
    return local.toString(precision == DbTimePrecision::Milliseconds
                              ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                              : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The length picks the format: the seconds form is exactly 19 characters, so any longer text is
// read as having ".zzz" milliseconds.
QDateTime parseDbTime(const QString& text) {
    const QString format = text.size() > 19 ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return QDateTime::fromString(text, format);
}

}  // namespace palvex

/*
 * Reads what the device library leaves for downloads and subject clean-up, and removes subjects.
 * Each function runs one bound query on PalvexDBConn through RunBound and falls back to an empty
 * list, empty text or -1 when it fails.
 */
#include "download_queue.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "TMyBase.h"
#include "bound_query.h"

namespace palvex {
QList<DownloadQueueRow> ReadDownloadQueue() {
    QList<DownloadQueueRow> rows;
    QSqlQuery query(PalvexDBConn->database());
    // rowid breaks ties between equal seq values, so the order is stable. A NULL downloaded reads
    // as 0, meaning the row is still to be fetched.
    if (RunBound(
            query, "Download queue",
            "select uid, seq, coalesce(downloaded, 0) from download_queue order by seq, rowid")) {
        while (query.next()) {
            rows.append(
                {query.value(0).toLongLong(), query.value(1).toInt(), query.value(2).toInt()});
        }
    }
    return rows;
}

QString ReadDeviceMessage() {
    QSqlQuery query(PalvexDBConn->database());
    QStringList lines;
    if (RunBound(query, "Device message", "select tekst from device_message")) {
        // The expression is static, so it is compiled once and shared by every call.
        static const QRegularExpression lineBreak(QStringLiteral("<br>"),
                                                  QRegularExpression::CaseInsensitiveOption);
        while (query.next()) {
            lines << query.value(0).toString().replace(lineBreak, QStringLiteral("\n"));
        }
    }
    // Rows are joined with no separator, so a row must carry its own "<br>" to start a new line.
    // The query has no order by, so rows come in whatever order SQLite returns.
    return lines.join(QString());
}

QStringList ReadOperatorNames() {
    // The leading empty string is the first entry. Names that are blank after trimming are
    // filtered out, and distinct keeps one copy of each trimmed name.
    QStringList names{QString()};
    QSqlQuery query(PalvexDBConn->database());
    if (RunBound(query, "Operators",
                 "select distinct trim(coalesce(operaator, '')) as name from protokoll "
                 "where trim(coalesce(operaator, '')) <> '' order by name")) {
        while (query.next()) {
            names << query.value(0).toString();
        }
    }
    return names;
}

QString DeviceRegistrationNumber(qint64 deviceKey) {
    QSqlQuery query(PalvexDBConn->database());
    if (RunBound(query, "Device row", "select regnr from myomeeter where myomeeter_id = ?",
                 {deviceKey}) &&
        query.next()) {
        return query.value(0).toString();
    }
    return {};
}

int CountMissingDownloads() {
    QSqlQuery query(PalvexDBConn->database());
    // This counts queue rows not yet downloaded whose uid matches no m66detud_pattern_id. For
    // example, rows A (downloaded 0, series stored), B (downloaded 0, not stored) and C
    // (downloaded 5) give 1, from B alone.
    if (RunBound(
            query, "Download completeness",
            "select count(*) from download_queue q where coalesce(q.downloaded, 0) <= 0 and "
            "not exists (select 1 from m66detud_pattern s where s.m66detud_pattern_id = q.uid)") &&
        query.next()) {
        return query.value(0).toInt();
    }
    return -1;
}

SubjectName ReadSubjectName(qint64 subjectKey) {
    QSqlQuery query(PalvexDBConn->database());
    if (RunBound(query, "Subject name",
                 "select eesnimi, perenimi from patsient where patsient_id = ?", {subjectKey}) &&
        query.next()) {
        // No row, or a failed query, gives two empty strings.
        return {query.value(0).toString(), query.value(1).toString()};
    }
    return {};
}

bool DeleteSubject(qint64 subjectKey) {
    QSqlQuery query(PalvexDBConn->database());
    return RunBound(query, "Delete subject", "delete from patsient where patsient_id = ?",
                    {subjectKey});
}

}  // namespace palvex

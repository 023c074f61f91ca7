/*
 * Fills the program database behind PalvexDBConn with subjects, their property snapshots, patterns
 * and pattern positions using plain SQL inserts. It also reads query results back as text rows, so
 * tests can compare them. Both functions use whatever database PalvexDBConn holds when called, so
 * a test must set that connection first. Every insert goes through run, which fails the test on a
 * refused statement. SeedProtocolData takes its keys from SubjectKey and PatternKey, so tests can
 * find the seeded rows again.
 */
#include "protocol_fixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include "TMyBase.h"

namespace palvex::test {
namespace {

// Runs one statement on the PalvexDBConn database and, if it is refused, fails the test with the
// SQL text and the driver error. The fatal assertion only returns from this helper, so the caller
// goes on with its remaining inserts.
void run(const QString& sql) {
    QSqlQuery query(PalvexDBConn->database());
    ASSERT_TRUE(query.exec(sql)) << sql.toStdString() << ": "
                                 << query.lastError().text().toStdString();
}

}  // namespace

void SeedProtocolData(int subjects, int patterns) {
    for (int i = 1; i <= subjects; ++i) {
        // Names are padded to two digits, so subject 3 gets '03'. The birth day cycles through i %
        // 28 + 1, so subject 1 is born on 1980-01-02, subject 27 on 1980-01-28 and subject 28 on
        // 1980-01-01.
        run(QStringLiteral("insert into patsient (patsient_id, eesnimi, perenimi, sugu, isikukood, "
                           "synniaeg) values (%1, 'Subject', '%2', 1, '', '1980-01-%3 00:00:00')")
                .arg(SubjectKey(i))
                .arg(i, 2, 10, QLatin1Char('0'))
                .arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
        // Each subject gets one snapshot keyed 2000 + i, dated 2024-01-01; subject 1's is 2001.
        run(QStringLiteral("insert into patsiendiomadused (patsiendiomadused_id, patsient, "
                           "sisestatud, kaal, pikkus, kirjeldus, BMI, profesioon) values (%1, %2, "
                           "'2024-01-01 10:00:00.000', 70, 175, '', 23, '')")
                .arg(2000 + i)
                .arg(SubjectKey(i)));
    }
    // Subject 1 gets two more snapshots: kNewestSnapshotOfFirst with the latest date, and 3999
    // with the earliest. So the greatest key belongs to the oldest snapshot. This block needs
    // subject 1, hence the guard.
    if (subjects > 0) {
        run(QStringLiteral("insert into patsiendiomadused (patsiendiomadused_id, patsient, "
                           "sisestatud, kaal, pikkus, kirjeldus, BMI, profesioon) values "
                           "(%1, %2, '2025-06-01 10:00:00.000', 72, 176, 'newest', 23, 'Nurse'), "
                           "(3999, %2, '2023-01-01 10:00:00.000', 69, 175, 'oldest', 23, '')")
                .arg(kNewestSnapshotOfFirst)
                .arg(SubjectKey(1)));
    }
    for (int i = 1; i <= patterns; ++i) {
        run(QStringLiteral("insert into pattern (pattern_id, nimetus, kordsus, saab_muuta) "
                           "values (%1, 'Pattern %2', 0, 1)")
                .arg(PatternKey(i))
                .arg(i, 2, 10, QLatin1Char('0')));
        // Each pattern gets positions 0 and 1, keyed 6000 + i * 10 + position. The profile is
        // chosen by offset i * 7 + position in profiil_id order, so pattern 1 uses the 8th and 9th
        // profiles. profiil must already hold at least patterns * 7 + 2 rows.
        for (int position = 0; position < 2; ++position) {
            run(QStringLiteral(
                    "insert into profiil_patternis (profiil_patternis_id, profiil, pattern, "
                    "indeks, graafikuga, taptime, delay, interval, showfrequency, showdecrement, "
                    "showstiffness, showcreepability, showrelaxation) values (%1, (select "
                    "profiil_id from profiil order by profiil_id limit 1 offset %2), %3, %4, 1, "
                    "150, 700, 800, 0, 0, 0, 0, 0)")
                    .arg(6000 + i * 10 + position)
                    .arg(i * 7 + position)
                    .arg(PatternKey(i))
                    .arg(position));
        }
    }
}

// Joins each result row's columns with "|" and writes SQL NULL as the word NULL, so it stays apart
// from an empty string: a row (1001, NULL, '') becomes "1001|NULL|". A failed query is a non-fatal
// failure and yields an empty list.
QStringList Rows(const QString& sql) {
    QSqlQuery query(PalvexDBConn->database());
    QStringList rows;
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": "
                                 << query.lastError().text().toStdString();
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i) {
            columns << (query.value(i).isNull() ? QStringLiteral("NULL")
                                                : query.value(i).toString());
        }
        rows << columns.join(QLatin1Char('|'));
    }
    return rows;
}

}  // namespace palvex::test

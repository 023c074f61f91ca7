#pragma once

#include <QString>
#include <QStringList>

namespace palvex::test {

// Keys of the seeded rows.
inline qint64 SubjectKey(int i) {
    return 1000 + i;
}
inline qint64 PatternKey(int i) {
    return 5000 + i;
}
// Subject 1 has three property snapshots: this one is the newest by entry time,
// though not the greatest key.
constexpr qint64 kNewestSnapshotOfFirst = 3001;

// Seeds the open program database (PalvexDBConn) with live subjects 1…subjects,
// named "Subject 01"…, each with properties, and patterns 1…patterns named
// "Pattern 01"…, each with two positions on template objects stored with tap
// time 150 (tenths of ms), delay 700 ms and interval 800 ms and every show flag 0.
void SeedProtocolData(int subjects, int patterns);

// One text per row of a query on PalvexDBConn, the columns joined by "|".
QStringList Rows(const QString& sql);

}  // namespace palvex::test

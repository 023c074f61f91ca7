#pragma once

#include <QDateTime>
#include <QString>

// Measuring sets (table protokoll) as the onboard edition carries them out:
// the newest set not uploaded yet, its subjects and patterns, and the mark
// that it went into the device.
namespace palvex {

struct MeasuringSet {
    qint64 key = 0;        // protokoll_id; 0 = none
    QString name;          // nimetus
    QString place;         // koht
    QString operatorName;  // operaator
    QDateTime uploadedAt;  // yles
};

// The newest measuring set whose upload time is empty; key 0 when there is none
// or the database cannot be read.
MeasuringSet ReadUnfinishedMeasuringSet();
// The subjects and the patterns of the set; -1 when they cannot be counted.
int CountMeasuringSetSubjects(qint64 key);
int CountMeasuringSetPatterns(qint64 key);
// Marks the set as uploaded at `when`, named "Op. " + its operator; false when
// the row cannot be written.
bool MarkMeasuringSetUploaded(qint64 key, const QDateTime& when);
// A new, unfinished measuring set with the operator, place, subjects and
// patterns of the newest one, as a lab repeats its last set (the demo's
// onboard window shows one); its key, or 0 when there is none to repeat or it
// cannot be written.
qint64 RepeatNewestMeasuringSet();

}  // namespace palvex

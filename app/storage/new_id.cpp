/*
 * Builds row keys from the current second and a random low part. A mutex-guarded set of the low
 * parts drawn this second makes the function draw again on a repeat. CreationTimeOfKey reverses
 * this by shifting the low 32 bits away.
 */
#include "new_id.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <mutex>
#include <unordered_set>

namespace palvex {

qint64 NewId() {
    static std::mutex lock;
    static qint64 currentSecond = -1;
    static std::unordered_set<quint32> usedThisSecond;

    const qint64 seconds = QDateTime::currentSecsSinceEpoch();
    std::lock_guard guard(lock);
    // Clearing the set at each new second keeps only one second's draws in memory.
    if (seconds != currentSecond) {
        currentSecond = seconds;
        usedThisSecond.clear();
    }
    quint32 random = 0;
    do {
        random = QRandomGenerator::global()->bounded(2147483647u);
    } while (!usedThisSecond.insert(random).second);
    // For example, second 1 with random part 5 gives 4294967301.
    return static_cast<qint64>((static_cast<quint64>(seconds) << 32) + random);
}

QDateTime CreationTimeOfKey(qint64 key) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(static_cast<quint64>(key) >> 32))
        .toLocalTime();
}

}  // namespace palvex

#pragma once

#include <QDateTime>

namespace palvex {

// A new key for a row made by the program: UTC seconds since 1970 times 2^32
// plus a random number from 0 to 2147483646. Keys made in the same second by
// this process never repeat.
qint64 NewId();

// The creation time a key made by NewId carries in its high half, in local time.
QDateTime CreationTimeOfKey(qint64 key);

}  // namespace palvex

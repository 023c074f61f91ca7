#pragma once

#include <QString>

namespace palvex {

// A row of a pick list: its key and the name shown for it.
struct NamedKey {
    qint64 id = 0;
    QString name;
};

}  // namespace palvex

#pragma once

#include <QString>

namespace palvex {

// The word of the choice table (valik) for a code column, as a subquery; kind
// and column are fixed texts of the program, never values from outside.
inline QString ChoiceWordSql(const char* kind, const char* column) {
    return QStringLiteral(
               "(select v.valimine_vaartus from valik v where v.liik = '%1' "
               "and v.sisemine_vaartus = cast(coalesce(%2, 0) as text))")
        .arg(QLatin1String(kind), QLatin1String(column));
}

}  // namespace palvex

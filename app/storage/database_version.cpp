/*
 * Gives the program's database version from the PALVEX_DATABASE_VERSION macro, reads a database's
 * version from its valik row of liik 'versioon', and orders two dotted versions.
 */
#include "database_version.h"

#include <QStringList>

#include "SqliteFile.h"

namespace palvex {

QString ProgramDatabaseVersion() {
    return QStringLiteral(PALVEX_DATABASE_VERSION);
}

std::optional<QString> ReadDatabaseVersion(SqliteFile& file, QString* error) {
    return file.queryText(
        QStringLiteral("select sisemine_vaartus from valik where liik = 'versioon'"), error);
}

// Each part is compared as a number, so "1.0.46" is newer than "1.0.5" (46 > 5). A missing or
// non-numeric part counts as 0, so "1.0" equals "1.0.0".
int compareDatabaseVersions(const QString& left, const QString& right) {
    const QStringList leftParts = left.split(QLatin1Char('.'));
    const QStringList rightParts = right.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(leftParts.size(), rightParts.size()); ++i) {
        const int l = i < leftParts.size() ? leftParts[i].toInt() : 0;
        const int r = i < rightParts.size() ? rightParts[i].toInt() : 0;
        if (l != r) {
            return l < r ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace palvex

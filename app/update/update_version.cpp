/*
 * Turns dotted version texts into lists of whole numbers, compares two of them part by part, and
 * gives the build's own version padded or cut to four parts.
 */
#include "update_version.h"

#include <QStringList>

namespace palvex {

std::optional<QList<qint64>> ParseVersion(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    QList<qint64> parts;
    for (const QString& part : trimmed.split(QLatin1Char('.'))) {
        bool ok = false;
        const qint64 value = part.trimmed().toLongLong(&ok);
        // Empty parts fail too: in "1..2" the middle part does not convert, so the whole text is
        // rejected.
        if (!ok || value < 0) {
            return std::nullopt;
        }
        parts << value;
    }
    return parts;
}

std::optional<int> CompareVersions(const QString& a, const QString& b) {
    const auto left = ParseVersion(a);
    const auto right = ParseVersion(b);
    if (!left || !right) {
        return std::nullopt;
    }
    const qsizetype count = std::max(left->size(), right->size());
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 l = i < left->size() ? left->at(i) : 0;
        const qint64 r = i < right->size() ? right->at(i) : 0;
        if (l != r) {
            return l < r ? -1 : 1;
        }
    }
    return 0;
}

QString ProgramVersion() {
    QStringList parts = QStringLiteral(PALVEX_PROGRAM_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4) {
        parts << QStringLiteral("0");
    }
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

}  // namespace palvex

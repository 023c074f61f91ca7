/*
 * Splits the upgrade script into versioned sections of statements in a single pass over its lines.
 */
#include "upgrade_script.h"

namespace palvex {
namespace {

const QString markerPrefix = QStringLiteral("-- UPDATE_FOR ");

}  // namespace

std::vector<UpgradeSection> parseUpgradeScript(const QString& script) {
    std::vector<UpgradeSection> sections;
    QString statement;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        const QString trimmedLine = line.trimmed();
        if (trimmedLine.startsWith(markerPrefix)) {
            // A marker starts a new section and drops any unfinished statement text from the
            // previous one.
            sections.push_back({trimmedLine.mid(markerPrefix.size()).trimmed(), {}});
            statement.clear();
            continue;
        }
        // Lines before the first marker belong to no section.
        if (sections.empty()) {
            continue;
        }
        // The untrimmed line is appended, so a statement keeps its inner indentation. Trailing
        // text with no ";" after it is never added.
        statement += line + QLatin1Char('\n');
        if (line.contains(QLatin1Char(';'))) {
            sections.back().statements << statement.trimmed();
            statement.clear();
        }
    }
    return sections;
}

}  // namespace palvex

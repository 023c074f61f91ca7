#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace palvex {

// One section of the upgrade script: the statements that raise a database
// from fromVersion to the next version.
struct UpgradeSection {
    QString fromVersion;
    QStringList statements;
};

// Splits the script at its "-- UPDATE_FOR x.y.z" lines into sections, and each
// section into statements: a statement ends with the first line that contains ";".
std::vector<UpgradeSection> parseUpgradeScript(const QString& script);

}  // namespace palvex

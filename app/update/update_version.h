#pragma once

#include <QList>
#include <QString>

#include <optional>

// Version texts of the program and of the device firmware: whole numbers
// separated by dots ("5.0.1.0", "1.2.3").
namespace palvex {

// The parts of a version text (trimmed); nullopt when it is blank or a part is
// not a whole number.
std::optional<QList<qint64>> ParseVersion(const QString& text);

// Compares two versions part by part, a missing part counting as 0 (so "1.2.3"
// equals "1.2.3.0"): negative when a is older, 0 when equal, positive when a is
// newer; nullopt when either text is not a version. Each part is compared on its
// own, so a build number of 1000 or more never spills into the part before it.
std::optional<int> CompareVersions(const QString& a, const QString& b);

// The program's version in four parts (major.minor.release.build).
QString ProgramVersion();

}  // namespace palvex

#pragma once

#include <QString>

namespace palvex {

// Why the file at path cannot serve as the program's database, or empty text
// when it can (it exists, is a database and has a version row).
QString DatabaseOpenError(const QString& path);

// Whether path names the database in use: the same trimmed text as the setting
// storage.SQLCompactFile, and the file exists.
bool IsCurrentDatabase(const QString& path);

// Brings the existing database at path to the program's version and opens
// PalvexDBConn on it. False when it cannot be opened, and also when its upgrade
// was refused or failed: the file is then never opened for writing, and
// PalvexDBConn stays closed (a newer program's database is opened read-only).
// The reason goes to *reason when given, else it is told to the user.
bool OpenProgramDatabase(const QString& path, QString* reason = nullptr);

// Applies the user's choice of database file: a missing file is created from the
// template, the choice is stored in the settings and the database is opened as
// by OpenProgramDatabase. The caller closes what used the previous database.
bool ChooseDatabase(const QString& path, QString* reason = nullptr);

// The database of a first start: in the user's data folder.
QString DefaultDatabasePath();

}  // namespace palvex

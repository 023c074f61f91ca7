#pragma once

#include <QString>

#include <functional>

namespace palvex {

// Asks the user for a database file, starting at the given path; empty text when
// the user chose none.
using DatabaseFileChooser = std::function<QString(const QString& startPath)>;

// Opens the database named by storage.SQLCompactFile at start-up. A first start
// (no database named yet) creates one in the user's data folder. A file that is
// missing or is no database is reported with OK and Cancel: OK lets the user
// choose or name another file, which is created when missing; Cancel, or no
// choice, gives false and the program ends.
bool OpenStartupDatabase(const DatabaseFileChooser& chooseFile);

// The window opened at start-up, from uitweaks.OpenWindowOnStartup.
enum class StartupWindow { Nothing, Results, UploadPreparation };
StartupWindow startupWindow(const QString& setting);

}  // namespace palvex

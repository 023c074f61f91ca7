#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The program's settings store: texts addressed by "section.name" keys, kept by
// QSettings (organisation "Velorantis", application "PalvexPRO"), or in the INI
// file named by useSettingsFile() or the PALVEX_SETTINGS variable.
namespace palvex {

// One row of the default table.
struct DefaultSettingRow {
    const char* section;
    const char* name;
    const char* value;
};

// Points the store at an INI file (an empty path returns to the platform store).
void useSettingsFile(const QString& path);

// The stored value; when the key has none yet, its default is stored first.
QString ReadSetting(const QString& key);
// ReadSetting of several keys through one opening of the store, in the keys' order.
QStringList ReadSettings(const QStringList& keys);
// The stored value, or empty text; stores nothing.
QString ReadSettingIfPresent(const QString& key);
// Stores the value, creating its section when needed.
bool WriteSetting(const QString& key, const QString& value);
bool SettingExists(const QString& key);
// The default of section and name (exact case), or empty text.
QString DefaultSetting(const QString& section, const QString& name);
// The default of a whole key ("section.name"), or empty text.
QString DefaultSettingOf(const QString& key);

// Every row of the default table.
const std::vector<DefaultSettingRow>& DefaultSettings();

// The one-time resets run at start-up: the warning thresholds when an installer
// asked for it, and the keys listed in the default of RegistryKeysToReset.
void RunStartupSettingsMigrations();

}  // namespace palvex

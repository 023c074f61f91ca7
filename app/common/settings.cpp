/*
 * Reads and writes text settings through a new QSettings object on each call, so no store stays
 * open between calls, and a path given to useSettingsFile takes effect at the next call. A
 * "section.name" key is split at its first dot and stored as "section/name", which QSettings keeps
 * as a group. Reading a key that is missing writes its default from the table before returning it.
 * At start-up, RunStartupSettingsMigrations puts chosen keys back to their defaults, and marks the
 * work done in the store so each reset runs once.
 */
#include "settings.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSettings>

#include <memory>

#include "settings_keys.h"

namespace palvex {
namespace {

// Guards only settingsFile; the QSettings objects are made per call and never shared.
QMutex locationMutex;
QString settingsFile;

// The store chosen by useSettingsFile() or PALVEX_SETTINGS, else the platform's.
std::unique_ptr<QSettings> openStore() {
    QString file;
    {
        // The path is copied under the lock, so the QSettings object is built outside it.
        QMutexLocker lock(&locationMutex);
        file = settingsFile;
    }
    if (file.isEmpty()) {
        file = qEnvironmentVariable("PALVEX_SETTINGS");
    }
    if (!file.isEmpty()) {
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Velorantis"), QStringLiteral("PalvexPRO"));
}

struct SplitKey {
    QString section;
    QString name;
};

// "a.b.c" is section "a" and name "b.c"; a key without a dot has no section.
SplitKey splitKey(const QString& key) {
    // The section holds only word characters before the first dot, and the name may hold further
    // dots. The empty key does not match at all and yields an empty name, which every caller turns
    // into an empty result or false; ".x" gives an empty section and the name "x".
    static const QRegularExpression pattern(QStringLiteral("^((\\w*)\\.)?(.+)$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = pattern.match(key);
    return {match.captured(2), match.captured(3)};
}

QString storeKey(const SplitKey& key) {
    // "storage.SQLCompactFile" becomes "storage/SQLCompactFile", while a key without a section
    // stays at the top level of the store.
    return key.section.isEmpty() ? key.name : key.section + QLatin1Char('/') + key.name;
}

}  // namespace

void useSettingsFile(const QString& path) {
    QMutexLocker lock(&locationMutex);
    settingsFile = path;
}

namespace {

// The stored value, the default stored first when the key is missing.
QString readFrom(QSettings& store, const QString& key) {
    const SplitKey split = splitKey(key);
    if (split.name.isEmpty()) {
        return {};
    }
    const QString address = storeKey(split);
    if (!store.contains(address)) {
        // The default is written without sync; QSettings writes it out when the store object is
        // destroyed at the end of the call.
        store.setValue(address, DefaultSetting(split.section, split.name));
    }
    return store.value(address).toString();
}

}  // namespace

QString ReadSetting(const QString& key) {
    if (splitKey(key).name.isEmpty()) {
        return {};
    }
    return readFrom(*openStore(), key);
}

// Each key adds exactly one entry, empty for a key with no name, so the result lines up index by
// index with the keys; the log writer depends on this when it reads values[i] and values.back().
QStringList ReadSettings(const QStringList& keys) {
    auto store = openStore();
    QStringList values;
    for (const QString& key : keys) {
        values << readFrom(*store, key);
    }
    return values;
}

QString ReadSettingIfPresent(const QString& key) {
    const SplitKey split = splitKey(key);
    if (split.name.isEmpty()) {
        return {};
    }
    return openStore()->value(storeKey(split)).toString();
}

bool WriteSetting(const QString& key, const QString& value) {
    const SplitKey split = splitKey(key);
    if (split.name.isEmpty()) {
        return false;
    }
    auto store = openStore();
    store->setValue(storeKey(split), value);
    // Syncing at once means status() reports whether this write reached the store.
    store->sync();
    return store->status() == QSettings::NoError;
}

bool SettingExists(const QString& key) {
    const SplitKey split = splitKey(key);
    return !split.name.isEmpty() && openStore()->contains(storeKey(split));
}

QString DefaultSetting(const QString& section, const QString& name) {
    QString result;
    // The loop does not stop at a match, so when the table holds the same section and name twice,
    // the last row wins.
    for (const DefaultSettingRow& row : DefaultSettings()) {
        if (section == QLatin1String(row.section) && name == QLatin1String(row.name)) {
            result = QString::fromUtf8(row.value);
        }
    }
    return result;
}

QString DefaultSettingOf(const QString& key) {
    const SplitKey split = splitKey(key);
    return DefaultSetting(split.section, split.name);
}

void RunStartupSettingsMigrations() {
    const QString thresholdsMarker = keys::ResetExcessiveNoisePlasticDeformationProbeJump;
    // Only the exact text "1" triggers the reset. ReadSettingIfPresent is used so that checking
    // the marker never stores a default for it.
    if (ReadSettingIfPresent(thresholdsMarker) == QLatin1String("1")) {
        for (const char* key : {keys::meter::SpinExcessiveNoise,
                                keys::meter::SpinPlasticDeformation, keys::meter::SpinProbeJump}) {
            WriteSetting(key, DefaultSettingOf(key));
        }
        WriteSetting(thresholdsMarker, QStringLiteral("0"));
    }

    const QString listKey = keys::RegistryKeysToReset;
    const QString list = DefaultSettingOf(listKey);
    // The resets are skipped only when the stored list matches the current default list, so a new
    // default list runs its resets once more.
    if (SettingExists(listKey) && ReadSettingIfPresent(listKey) == list) {
        return;
    }
    bool allReset = true;
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // WriteSetting comes before && so that every listed key is written even after an earlier
        // failure.
        allReset = WriteSetting(item.trimmed(), DefaultSettingOf(item.trimmed())) && allReset;
    }
    // Marked done only when every listed key was reset, so a failed reset is retried.
    if (allReset) {
        WriteSetting(listKey, list);
    }
}

}  // namespace palvex

// Every settings key has one constant in settings_keys.h and one row in the
// default table, spelled with the same case; no other source spells a key out.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "settings.h"

namespace palvex {
namespace {

QSet<QString> defaultKeys() {
    QSet<QString> keys;
    for (const DefaultSettingRow& row : DefaultSettings()) {
        const QString section = QString::fromUtf8(row.section);
        const QString name = QString::fromUtf8(row.name);
        keys << (section.isEmpty() ? name : section + QLatin1Char('.') + name);
    }
    return keys;
}

QString sourceText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The key constants and the default table describe the same keys, spelled the
// same way: a constant without a row would read as empty text, a row without a
// constant invites a literal.
TEST(DefaultSettings, TheKeyConstantsAndTheDefaultRowsAgree) {
    static const QRegularExpression constant(
        QStringLiteral("constexpr char (\\w+)\\[\\]\\s*=\\s*\"([^\"]+)\";"));
    // Written each time a database is applied and never read, so it has no row.
    const QSet<QString> writtenOnly = {QStringLiteral("storage.SQLMode")};
    const QString header =
        sourceText(QStringLiteral(PALVEX_APP_SOURCE_DIR "/common/settings_keys.h"));
    ASSERT_FALSE(header.isEmpty());
    const QSet<QString> rows = defaultKeys();
    QSet<QString> constants;
    for (const auto& match : constant.globalMatch(header)) {
        if (match.captured(1) == QLatin1String("Prefix")) {
            continue;
        }
        const QString key = match.captured(2);
        EXPECT_TRUE(key.endsWith(QLatin1Char('.') + match.captured(1)) || key == match.captured(1))
            << key.toStdString() << " is named " << match.captured(1).toStdString();
        EXPECT_TRUE(rows.contains(key) || writtenOnly.contains(key))
            << key.toStdString() << " has no default row";
        constants << key;
    }
    for (const QString& key : rows) {
        EXPECT_TRUE(constants.contains(key)) << key.toStdString() << " has no constant";
    }
}

TEST(DefaultSettings, NoSourceSpellsOutAKey) {
    static const QRegularExpression keyLiteral(
        QStringLiteral("(?:ReadSetting|ReadSettingIfPresent|WriteSetting|SettingExists)\\(\\s*"
                       "(?:QStringLiteral|QLatin1String)?\\(?\\s*\"([^\"]+)\""));
    const QSet<QString> keys = defaultKeys();
    int files = 0;
    QDirIterator sources(QStringLiteral(PALVEX_APP_SOURCE_DIR), {"*.cpp", "*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (sources.hasNext()) {
        const QString path = sources.next();
        const QString text = sourceText(path);
        ++files;
        for (const auto& match : keyLiteral.globalMatch(text)) {
            ADD_FAILURE() << match.captured(1).toStdString() << " in " << path.toStdString()
                          << ": use its constant from settings_keys.h";
        }
        for (const QString& key : keys) {
            if (key.contains(QLatin1Char('.')) &&
                text.contains(QLatin1Char('"') + key + QLatin1Char('"')) &&
                !path.endsWith(QLatin1String("settings_keys.h"))) {
                ADD_FAILURE() << key.toStdString() << " spelled out in " << path.toStdString();
            }
        }
    }
    EXPECT_GT(files, 0) << "the scan found no source at all";
}

TEST(DefaultSettings, NoRowRepeatsAKey) {
    EXPECT_EQ(static_cast<std::size_t>(defaultKeys().size()), DefaultSettings().size());
}

TEST(DefaultSettings, NoPasswordIsBuiltIn) {
    for (const DefaultSettingRow& row : DefaultSettings()) {
        EXPECT_FALSE(
            QString::fromUtf8(row.name).contains(QStringLiteral("password"), Qt::CaseInsensitive))
            << row.section << "." << row.name;
    }
}

}  // namespace
}  // namespace palvex

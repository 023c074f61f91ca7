// Every settings key the program's sources name must have a row in the default
// table, spelled with the same case.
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

TEST(DefaultSettings, EveryKeyUsedInTheSourcesHasADefaultRow) {
    static const QRegularExpression keyLiteral(
        QStringLiteral("(?:ReadSetting|ReadSettingIfPresent|WriteSetting|SettingExists)\\(\\s*"
                       "(?:QStringLiteral|QLatin1String)?\\(?\\s*\"([^\"]+)\""));
    const QSet<QString> keys = defaultKeys();
    int found = 0;
    QDirIterator files(QStringLiteral(PALVEX_APP_SOURCE_DIR), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (const auto& match : keyLiteral.globalMatch(text)) {
            ++found;
            EXPECT_TRUE(keys.contains(match.captured(1)))
                << match.captured(1).toStdString() << " in " << file.fileName().toStdString();
        }
    }
    EXPECT_GT(found, 0) << "the scan found no key literal at all";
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

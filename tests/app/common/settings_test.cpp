/*
 * Tests the settings store against its INI file: each test points it at a file in a temporary
 * folder and reads a copy of that file back with its own QSettings. The checks cover exact round
 * trips, dotted keys becoming section and name, defaults written for missing values, and startup
 * migrations that reset values only when asked.
 */
#include "settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace palvex {
namespace {

// Each test works on a settings file of its own and reads back what reached the disk.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override { useSettingsFile(file()); }
    // An empty path detaches the store from the temporary file, which is removed with the fixture,
    // so later tests cannot write into it.
    void TearDown() override { useSettingsFile(QString()); }

    QString file() const { return folder_.filePath(QStringLiteral("settings.ini")); }
    // A fresh reader of a copy of the file, so nothing comes from an in-process cache.
    std::unique_ptr<QSettings> onDisk() {
        // A new name per call: QFile::copy does not overwrite an existing file, so reusing one
        // name would keep reading the first copy.
        const QString copy = folder_.filePath(QStringLiteral("copy%1.ini").arg(copies_++));
        QFile::copy(file(), copy);
        return std::make_unique<QSettings>(copy, QSettings::IniFormat);
    }

    QTemporaryDir folder_;
    int copies_ = 0;
};

TEST_F(SettingsTest, ValuesRoundTripExactly) {
    // Each value holds something an INI writer may quote, escape or trim: separators, padding,
    // non-ASCII letters, backslashes, quotes, percent signs, empty text.
    const QStringList values = {
        QStringLiteral("a,b"),
        QStringLiteral("x;y;z"),
        QStringLiteral("  padded  "),
        QStringLiteral("Jõgeva Ülle, Šaška; Ärni"),
        QStringLiteral("0,8"),
        QStringLiteral("..\\MyRep\\MyReports.rav"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("%f %s"),
        QString(),
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        WriteSetting(QStringLiteral("uitweaks.LastUsedOperator"), value);
        // On disk the dotted key appears as section/name, the form QSettings uses.
        EXPECT_EQ(onDisk()->value(QStringLiteral("uitweaks/LastUsedOperator")).toString(), value);
        EXPECT_EQ(ReadSetting(QStringLiteral("uitweaks.LastUsedOperator")), value);
    }
}

TEST_F(SettingsTest, ReadStoresTheDefaultOfAMissingValue) {
    EXPECT_FALSE(SettingExists(QStringLiteral("uitweaks.DateFilterDays")));
    // ReadSettingIfPresent neither returns the default nor writes it; the key stays absent.
    EXPECT_EQ(ReadSettingIfPresent(QStringLiteral("uitweaks.DateFilterDays")), QString());
    EXPECT_FALSE(SettingExists(QStringLiteral("uitweaks.DateFilterDays")));

    // ReadSetting falls back to the default row and writes it to the file.
    EXPECT_EQ(ReadSetting(QStringLiteral("uitweaks.DateFilterDays")), QStringLiteral("7"));
    EXPECT_EQ(onDisk()->value(QStringLiteral("uitweaks/DateFilterDays")).toString(),
              QStringLiteral("7"));
    // A key without a default row is stored as empty text.
    EXPECT_EQ(ReadSetting(QStringLiteral("uitweaks.NoSuchKey")), QString());
    EXPECT_TRUE(SettingExists(QStringLiteral("uitweaks.NoSuchKey")));
}

TEST_F(SettingsTest, KeysSplitAtTheirFirstDot) {
    WriteSetting(QStringLiteral("ClientOrgName"), QStringLiteral("Lab"));
    WriteSetting(QStringLiteral("a.b.c"), QStringLiteral("deep"));
    const auto disk = onDisk();
    EXPECT_EQ(disk->value(QStringLiteral("ClientOrgName")).toString(), QStringLiteral("Lab"));
    // Only the first dot splits: section a, name b.c; a key without a dot is stored outside any
    // section.
    EXPECT_EQ(disk->value(QStringLiteral("a/b.c")).toString(), QStringLiteral("deep"));
}

TEST_F(SettingsTest, WriteIntoANewSectionIsKept) {
    EXPECT_TRUE(WriteSetting(QStringLiteral("meter.TapTime"), QStringLiteral("20")));
    EXPECT_EQ(onDisk()->value(QStringLiteral("meter/TapTime")).toString(), QStringLiteral("20"));
}

TEST_F(SettingsTest, DefaultsMatchSectionAndNameExactly) {
    EXPECT_EQ(DefaultSetting(QStringLiteral("uitweaks"), QStringLiteral("DateFilterDays")),
              QStringLiteral("7"));
    // Name lookup is case-sensitive, so a differently cased name finds no row and gives empty
    // text.
    EXPECT_EQ(DefaultSetting(QStringLiteral("uitweaks"), QStringLiteral("datefilterdays")),
              QString());
    EXPECT_EQ(DefaultSetting(QStringLiteral("log"), QStringLiteral("app")),
              QStringLiteral(".\\app_%y_%m_%d.log"));
    // Keys outside any section are looked up with an empty section.
    EXPECT_EQ(DefaultSetting(QString(), QStringLiteral("ClientOrgName")),
              QStringLiteral("Unregistered"));
}

TEST_F(SettingsTest, ThresholdResetRunsOnlyWhenRequested) {
    WriteSetting(QStringLiteral("meter.SpinExcessiveNoise"), QStringLiteral("1"));
    // Without the reset flag the migration leaves a stored threshold as it is.
    RunStartupSettingsMigrations();
    EXPECT_EQ(ReadSetting(QStringLiteral("meter.SpinExcessiveNoise")), QStringLiteral("1"));

    WriteSetting(QStringLiteral("ResetExcessiveNoisePlasticDeformationProbeJump"),
                 QStringLiteral("1"));
    WriteSetting(QStringLiteral("meter.SpinProbeJump"), QStringLiteral("5"));
    // With the flag at "1" the three thresholds get fixed values, the user's 5 included, and the
    // flag is cleared to "0".
    RunStartupSettingsMigrations();
    EXPECT_EQ(ReadSetting(QStringLiteral("meter.SpinExcessiveNoise")), QStringLiteral("60000"));
    EXPECT_EQ(ReadSetting(QStringLiteral("meter.SpinPlasticDeformation")), QStringLiteral("20000"));
    EXPECT_EQ(ReadSetting(QStringLiteral("meter.SpinProbeJump")), QStringLiteral("0"));
    EXPECT_EQ(ReadSetting(QStringLiteral("ResetExcessiveNoisePlasticDeformationProbeJump")),
              QStringLiteral("0"));
}

TEST_F(SettingsTest, ListedKeysAreResetOncePerList) {
    const QString minKey = QStringLiteral("uitweaks.EstimationGraphAxisMin");
    const QString maxKey = QStringLiteral("uitweaks.EstimationGraphAxisMax");
    // A store written by a release whose list was different.
    WriteSetting(minKey, QStringLiteral("3"));
    WriteSetting(maxKey, QStringLiteral("4"));
    WriteSetting(QStringLiteral("RegistryKeysToReset"), QStringLiteral("uitweaks.Other"));

    // The stored list differs from the default, so each key on the default list returns to its
    // default and the default list is stored.
    RunStartupSettingsMigrations();
    EXPECT_EQ(ReadSetting(minKey), QStringLiteral("10"));
    EXPECT_EQ(ReadSetting(maxKey), QStringLiteral("30"));
    EXPECT_EQ(onDisk()->value(QStringLiteral("RegistryKeysToReset")).toString(),
              DefaultSetting(QString(), QStringLiteral("RegistryKeysToReset")));

    WriteSetting(minKey, QStringLiteral("12"));
    // Now the stored list equals the default, so the user's new value survives.
    RunStartupSettingsMigrations();
    EXPECT_EQ(ReadSetting(minKey), QStringLiteral("12"));
}

TEST_F(SettingsTest, ListedKeysAreResetOnAFreshStore) {
    // A store with no list at all is treated like one with a different list: the listed keys are
    // reset and the list is written.
    RunStartupSettingsMigrations();
    const auto disk = onDisk();
    EXPECT_EQ(disk->value(QStringLiteral("uitweaks/EstimationGraphAxisMin")).toString(),
              QStringLiteral("10"));
    EXPECT_TRUE(disk->contains(QStringLiteral("RegistryKeysToReset")));
}

}  // namespace
}  // namespace palvex

// The Preferences page: conversions between stored and shown values, the input
// ranges of the two modes, and the report logo's ratio rule.
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "TfPreferencesPage.h"
#include "preferences_values.h"
#include "settings.h"

namespace palvex {
namespace {

// Tap time is stored in tenths of a millisecond and shown in milliseconds, so 150 shows 15. A
// stored 15 is taken as old whole milliseconds and also shows 15, while 50 is read as tenths and
// shows 5.
TEST(PreferencesValues, ConvertBetweenStoredAndShown) {
    EXPECT_DOUBLE_EQ(TapTimeShown(QStringLiteral("150")), 15);
    EXPECT_DOUBLE_EQ(TapTimeShown(QStringLiteral("15")), 15) << "old whole milliseconds";
    EXPECT_DOUBLE_EQ(TapTimeShown(QStringLiteral("50")), 5) << "the shortest tap, in tenths";
    EXPECT_DOUBLE_EQ(TapTimeShown(QStringLiteral("")), 15) << "the default when no number";
    // 12.9 becomes 120, not 129: the shown value is cut to whole milliseconds before the times
    // ten.
    EXPECT_EQ(TapTimeStored(12.9), QStringLiteral("120")) << "whole milliseconds";
    // Seconds are stored as milliseconds: 700 shows 0.7, and text that is no number is read as
    // 500.
    EXPECT_DOUBLE_EQ(SecondsShown(QStringLiteral("700")), 0.7);
    EXPECT_DOUBLE_EQ(SecondsShown(QStringLiteral("soon")), 0.5) << "500 when not a number";
    EXPECT_EQ(SecondsStored(0.8), QStringLiteral("800"));
    // 0.0004 s is 0.4 ms, which rounds to 0.
    EXPECT_EQ(SecondsStored(0.0004), QStringLiteral("0"));
    // 1.0005 s is 1000.5 ms, which this test expects to round up to 1001.
    EXPECT_EQ(SecondsStored(1.0005), QStringLiteral("1001")) << "rounded";
}

// Height divided by width is accepted up to and including 0.8: 80/100 is exactly the limit and
// 81/100 is just over. A 0x0 picture is refused.
TEST(PreferencesValues, LogoRatioAtMostFourFifths) {
    const struct {
        QSize picture;
        bool accepted;
    } cases[] = {
        {{100, 80}, true},   // exactly 0.8
        {{100, 81}, false},  // just above
        {{500, 100}, true}, {{100, 100}, false}, {{0, 0}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.picture.width() << "x" << row.picture.height());
        EXPECT_EQ(LogoRatioAccepted(row.picture), row.accepted);
    }
}

// Only a value that reads as 0 after trimming turns the check off. An empty value, other numbers
// and text all leave it on.
TEST(PreferencesPage, PopulationNormsOnReportAreOnUnlessStoredAsZero) {
    const struct {
        const char* stored;
        bool shown;
    } cases[] = {{"", true}, {"1", true}, {"0", false}, {" 0 ", false}, {"2", true}, {"yes", true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.stored);
        // Written before the page is built, so Load reads this round's value.
        WriteSetting(QStringLiteral("uitweaks.ShowPopulationNormsOnReport"),
                     QString::fromUtf8(row.stored));
        TfPreferencesPage page;
        page.Load();
        auto* check =
            page.findChild<QCheckBox*>(QStringLiteral("uitweaks.ShowPopulationNormsOnReport"));
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->isChecked(), row.shown);
    }
    // Reset to empty so later tests see the default.
    WriteSetting(QStringLiteral("uitweaks.ShowPopulationNormsOnReport"), QString());
}

// Normal mode clamps tap time to 7..15 ms and delay to 0.7..1 s. Expert mode goes down to 5 ms and
// 0.1 s and keeps large values such as 400 tenths as 40 ms and 5000 ms as 5 s.
TEST(PreferencesPage, ShowsTheMeasurementDefaultsWithinTheModesRanges) {
    const struct {
        const char* rule;
        const char* expert;
        const char* tapTime;
        const char* delay;
        double shownTapTime;
        double shownDelay;
    } cases[] = {
        {"within the normal ranges", "0", "100", "800", 10, 0.8},
        {"normal mode clamps to 7..15 ms and 0.7..1 s", "0", "400", "5000", 15, 1},
        {"normal mode raises small values", "0", "60", "100", 7, 0.7},
        {"an old whole-millisecond value is not read as tenths", "0", "15", "700", 15, 0.7},
        {"expert mode keeps large values", "1", "400", "5000", 40, 5},
        {"expert mode allows 5 ms and 0.1 s", "1", "50", "100", 5, 0.1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        WriteSetting(QStringLiteral("uitweaks.DiagnosticsMode"), QString::fromUtf8(row.expert));
        // Stored units differ from shown ones: tap time in tenths of a millisecond, delay in
        // milliseconds.
        WriteSetting(QStringLiteral("meter.TapTime"), QString::fromUtf8(row.tapTime));
        WriteSetting(QStringLiteral("meter.Delay"), QString::fromUtf8(row.delay));
        TfPreferencesPage page;
        page.Load();
        EXPECT_DOUBLE_EQ(page.findChild<QDoubleSpinBox*>(QStringLiteral("meter.TapTime"))->value(),
                         row.shownTapTime);
        EXPECT_DOUBLE_EQ(page.findChild<QDoubleSpinBox*>(QStringLiteral("meter.Delay"))->value(),
                         row.shownDelay);
    }
    // Normal mode is restored so later tests do not start in expert mode.
    WriteSetting(QStringLiteral("uitweaks.DiagnosticsMode"), QStringLiteral("0"));
}

// Apply writes the shown fields back: the edited 13 ms becomes 130, and the untouched interval
// keeps its stored 900.
TEST(PreferencesPage, ApplyStoresTheShownValuesBack) {
    WriteSetting(QStringLiteral("uitweaks.DiagnosticsMode"), QStringLiteral("0"));
    WriteSetting(QStringLiteral("meter.TapTime"), QStringLiteral("100"));
    WriteSetting(QStringLiteral("meter.Interval"), QStringLiteral("900"));
    TfPreferencesPage page;
    page.Load();
    page.findChild<QDoubleSpinBox*>(QStringLiteral("meter.TapTime"))->setValue(13);
    page.Apply();
    EXPECT_EQ(ReadSetting(QStringLiteral("meter.TapTime")), QStringLiteral("130"));
    EXPECT_EQ(ReadSetting(QStringLiteral("meter.Interval")), QStringLiteral("900"));
}

TEST(PreferencesPage, DefaultTapTimeShowsFifteenMillisecondsAndStoresTenths) {
    for (const char* expert : {"0", "1"}) {
        SCOPED_TRACE(expert);
        WriteSetting(QStringLiteral("uitweaks.DiagnosticsMode"), QString::fromUtf8(expert));
        WriteSetting(QStringLiteral("meter.TapTime"), QStringLiteral("100"));
        TfPreferencesPage page;
        // LoadDefaults ignores the stored 100 and shows 15 in both modes. Apply then stores 150
        // tenths.
        page.LoadDefaults();
        EXPECT_DOUBLE_EQ(page.findChild<QDoubleSpinBox*>(QStringLiteral("meter.TapTime"))->value(),
                         15);
        page.Apply();
        EXPECT_EQ(ReadSetting(QStringLiteral("meter.TapTime")), QStringLiteral("150"));
    }
    // Normal mode is restored for later tests.
    WriteSetting(QStringLiteral("uitweaks.DiagnosticsMode"), QStringLiteral("0"));
}

// A 100x81 picture exceeds the 0.8 ratio and is refused with one message, and the logo file keeps
// its earlier size. A 100x80 picture is accepted and replaces it.
TEST(PreferencesPage, ALogoTooTallIsRefusedAndTheOldOneKept) {
    test::RecordingSink sink;
    QTemporaryDir folder;
    TfPreferencesPage page;
    // Puts a known logo at LogoPath, so there is a size to compare against after the refusal.
    page.DefaultLogo();
    const QImage before(TfPreferencesPage::LogoPath());
    ASSERT_FALSE(before.isNull());

    QImage tall(100, 81, QImage::Format_RGB32);
    tall.fill(Qt::red);
    ASSERT_TRUE(tall.save(folder.filePath(QStringLiteral("tall.png"))));
    EXPECT_FALSE(page.UploadLogo(folder.filePath(QStringLiteral("tall.png"))));
    EXPECT_EQ(sink.shown,
              QStringList{QStringLiteral(
                  "Reports logo dimensions ratio(height/width) should be less than 0,8")});
    // The refused upload left the logo file unchanged in size.
    EXPECT_EQ(QImage(TfPreferencesPage::LogoPath()).size(), before.size());

    QImage wide(100, 80, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(folder.filePath(QStringLiteral("wide.png"))));
    EXPECT_TRUE(page.UploadLogo(folder.filePath(QStringLiteral("wide.png"))));
    EXPECT_EQ(QImage(TfPreferencesPage::LogoPath()).size(), QSize(100, 80));
}

TEST(PreferencesPage, ALogoThatCannotBeWrittenIsReported) {
    test::RecordingSink sink;
    TfPreferencesPage page;
    // A folder where the logo file should be: no file can be written there.
    QFile::remove(TfPreferencesPage::LogoPath());
    ASSERT_TRUE(QDir().mkpath(TfPreferencesPage::LogoPath()));
    // DefaultLogo returns false and shows one message that begins with the save error text.
    EXPECT_FALSE(page.DefaultLogo());
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.shown[0].startsWith(QStringLiteral("The report logo can not be saved to ")));
    // The folder is removed so later tests can write the logo file again.
    QDir(TfPreferencesPage::LogoPath()).removeRecursively();
}

}  // namespace
}  // namespace palvex

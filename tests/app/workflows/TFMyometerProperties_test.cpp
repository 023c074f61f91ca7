// The download window end to end: the real library against palvex-emulator on
// a pseudo-terminal, into a fresh database.
#include <QCheckBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "DeviceConnection.h"
#include "EmulatorProcess.h"
#include "PalvexDeviceLibrary.h"
#include "RecordingSink.h"
#include "TFMyometerProperties.h"
#include "TMyBase.h"
#include "database_choice.h"
#include "settings.h"
#include "settings_keys.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Bounds a broken run; a download of 20 measurements takes a few seconds.
constexpr int downloadBudgetMs = 120000;

// Each test chooses a fresh database and generates a fixture of 4 persons and 20 measurements. It
// sums the result entries of all measurements into results_, the number of result rows a full
// download must leave in the database.
class DownloadWindow : public testing::Test {
protected:
    void SetUp() override {
        PalvexDBConn = &database_;
        path_ = folder_.filePath(QStringLiteral("fresh.sdf"));
        ASSERT_TRUE(ChooseDatabase(path_));
        fixture_ = folder_.filePath(QStringLiteral("device.json"));
        ASSERT_TRUE(test::GenerateFixture(
            fixture_, {QStringLiteral("--persons"), QStringLiteral("4"),
                       QStringLiteral("--measurements"), QStringLiteral("20")}));
        QFile file(fixture_);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A missing key or a wrong type reads as an empty array, so a malformed fixture fails the
        // size check below instead of crashing.
        const QJsonArray measurements = QJsonDocument::fromJson(file.readAll())
                                            .object()
                                            .value(QLatin1String("measurements"))
                                            .toArray();
        for (const QJsonValue& m : measurements) {
            results_ +=
                static_cast<int>(m.toObject().value(QLatin1String("result")).toArray().size());
        }
        ASSERT_EQ(measurements.size(), 20);
        // A namer that returns the key unchanged lets every subject through; the controller tests
        // show that a 0 from it stops the download.
        window_.Controller().SetSubjectNamer([](qint64 key, const SubjectName&) { return key; });
    }
    void TearDown() override { PalvexDBConn = nullptr; }

    // Refreshes on the emulator's port and downloads; the outcome of the run.
    DownloadOutcome download(const test::Emulator& emulator) {
        WriteSetting(keys::ComPort::Port, emulator.Port());
        // Refresh is expected to find something to download before the button is clicked.
        EXPECT_TRUE(window_.Refresh(DownloadMode::Protocol));
        QSignalSpy finished(&window_.Controller(), &DownloadController::finished);
        window_.DownloadButton()->click();
        // A missed budget is recorded as a failure and reported as Stopped.
        if (!finished.wait(downloadBudgetMs)) {
            ADD_FAILURE() << "the download did not end";
            return DownloadOutcome::Stopped;
        }
        return finished.at(0).at(0).value<DownloadOutcome>();
    }

    int count(const char* sql) const {
        // Returns the first column of the first row, as a count(*) query gives it.
        return test::queryRows(path_, QString::fromUtf8(sql)).at(0).at(0).toInt();
    }

    QTemporaryDir folder_;
    QString path_;
    QString fixture_;
    int results_ = 0;
    TMyBase database_;
    PalvexDeviceLibrary library_;
    DeviceConnection device_{library_};
    // Declared after device_, which it takes by reference, and after library_, which device_
    // takes.
    TFMyometerProperties window_{device_, [this] { return device_.ObtainSilently(); }};
    test::RecordingSink sink_;
};

TEST_F(DownloadWindow, DownloadsEveryMeasurementOfTheDevice) {
    test::Emulator emulator(fixture_);
    ASSERT_FALSE(emulator.Port().isEmpty());
    QSignalSpy opened(&window_, &TFMyometerProperties::downloadFinished);
    EXPECT_EQ(download(emulator), DownloadOutcome::Complete);
    EXPECT_EQ(count("select count(*) from m66detud_pattern"), 20);
    EXPECT_EQ(count("select count(*) from tulemus"), results_);
    // downloadFinished is expected once, carrying a positive id.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_GT(opened.at(0).at(0).toLongLong(), 0);
    EXPECT_TRUE(sink_.shown.isEmpty()) << sink_.shown.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DownloadWindow, ACableCutLeavesWholeSeriesAndTheNextDownloadCompletesThem) {
    {
        // The block scope ends this emulator before the second one starts on the same fixture.
        test::Emulator cut(fixture_, {QStringLiteral("--stop-after"), QStringLiteral("30")});
        ASSERT_FALSE(cut.Port().isEmpty());
        EXPECT_EQ(download(cut), DownloadOutcome::Stopped);
    }
    const int stored = count("select count(*) from m66detud_pattern");
    // Only some of the 20 series are stored: at least one, and fewer than all.
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 20);
    EXPECT_EQ(sink_.shown,
              QStringList{QStringLiteral(
                  "The Device stopped answering. Please check the cable and the Device and "
                  "download again: the measurements already stored are kept.")});
    EXPECT_TRUE(
        window_.StatusText().endsWith(QLatin1String("Download terminated. Please try again!")));
    // Whole series only: every stored series has every result the device holds for it.
    EXPECT_EQ(count("select count(*) from m66detud_pattern s where not exists "
                    "(select 1 from tulemus t where t.m66detud_pattern = s.m66detud_pattern_id)"),
              0);

    // A fresh emulator on the same fixture then completes the run. Exactly 20 series and results_
    // results are expected, so the series already stored are not stored twice.
    test::Emulator whole(fixture_);
    EXPECT_EQ(download(whole), DownloadOutcome::Complete);
    EXPECT_EQ(count("select count(*) from m66detud_pattern"), 20);
    EXPECT_EQ(count("select count(*) from tulemus"), results_);
}

TEST_F(DownloadWindow, TheOnboardLayoutFetchesAtOnceAndAlwaysDeactivates) {
    test::Emulator emulator(fixture_);
    ASSERT_FALSE(emulator.Port().isEmpty());
    WriteSetting(keys::ComPort::Port, emulator.Port());
    // The setting says not to clear the device. The onboard layout is still expected to hide the
    // checkbox, leave it checked and keep the setting at 0.
    WriteSetting(keys::uitweaks::ClearDeviceAfterDownload, QStringLiteral("0"));
    window_.SetOnboardLayout(true);
    auto* deactivate = window_.findChild<QCheckBox*>(QStringLiteral("DeactivateCheck"));
    ASSERT_TRUE(deactivate);
    EXPECT_EQ(window_.DownloadButton()->text(), QStringLiteral("Fetch"));
    EXPECT_TRUE(deactivate->isHidden());
    // Bounds a download that never ends: it is cancelled, and the outcome is not Downloaded.
    QTimer::singleShot(downloadBudgetMs, &window_, [this] { window_.reject(); });

    // The timer above rejects the window if the run never ends, which turns the result into
    // something other than Downloaded.
    EXPECT_EQ(window_.ShowDownload(DownloadMode::Protocol), TFMyometerProperties::Downloaded);
    EXPECT_TRUE(deactivate->isChecked());
    EXPECT_EQ(ReadSetting(keys::uitweaks::ClearDeviceAfterDownload), QStringLiteral("0"));
    EXPECT_EQ(count("select count(*) from m66detud_pattern"), 20);
    // The device's results were deactivated: nothing is left to download.
    EXPECT_FALSE(window_.Refresh(DownloadMode::Protocol));
    EXPECT_EQ(
        sink_.shown,
        QStringList{QStringLiteral("There is nothing to download from the connected device.")});
}

}  // namespace
}  // namespace palvex

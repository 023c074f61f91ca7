// Erase, firmware update, device log and the settings pushes over the library's fake.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "DeviceMaintenance.h"
#include "FakeDeviceTest.h"
#include "settings.h"
#include "settings_keys.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Upper bound for waiting on each run's finished signal.
constexpr int runBudgetMs = 10000;

class Maintenance : public test::FakeDeviceTest {
protected:
    void SetUp() override {
        FakeDeviceTest::SetUp();
        // Every GetDeviceWindow call without a scripted answer returns kHomeScreen for the
        // maintenance runs below.
        library_.SetDefault(QStringLiteral("GetDeviceWindow"), kHomeScreen);
    }
};

TEST_F(Maintenance, EraseCountsWhatTheDeviceRefused) {
    const struct {
        const char* rule;
        QList<qint64> deletes;  // DeletePerson results (then 1)
        int cancelAfter;        // -1: no Cancel
        QList<qint64> erased;   // ErasePatterns
        EraseOutcome outcome;
        int deleteCalls;
        int eraseCalls;
        QString last;  // the last status text
    } cases[] = {
        {"every subject and pattern deleted",
         {},
         -1,
         {1},
         EraseOutcome::Erased,
         5,
         1,
         QStringLiteral("Entire measurement histroy successfully deleted from the Device.")},
        {"Cancel after 3 of 5 erases no pattern",
         {},
         3,
         {},
         EraseOutcome::Stopped,
         3,
         0,
         QStringLiteral("Deleting of the Device database terminated!")},
        {"a refused delete is counted, never called a success",
         {1, -2, 1, 1, 1},
         -1,
         {1},
         EraseOutcome::Refused,
         5,
         1,
         QStringLiteral("The Device did not delete 1 of 5 subject(s). Please try again.")},
        {"a refused pattern erase is told",
         {},
         -1,
         {-1},
         EraseOutcome::Refused,
         5,
         1,
         QStringLiteral("The Device did not delete all of its patterns. Please try again.")},
    };
    // Five queued subjects, matching the 5 that GetFullEraseInfo reports and the five DeletePerson
    // calls expected when nothing cancels.
    test::execSql(path_, QStringLiteral("insert into download_queue (uid, seq, downloaded) values "
                                        "(41, 1, 0), (42, 2, 0), (43, 3, 0), (44, 4, 0), "
                                        "(45, 5, 0)"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        // A new controller per row over the same fixture database, so each row starts with the
        // same five subjects.
        EraseController erase(device_, obtain_);
        library_.Script(QStringLiteral("DeletePerson"), row.deletes);
        library_.Script(QStringLiteral("ErasePatterns"), row.erased);
        int deleted = 0;
        // The callback runs on each library call; cancelling on the third DeletePerson stops the
        // run after that call, giving 3 delete calls and no ErasePatterns. A cancelAfter of -1
        // never matches, since the count starts at 1.
        library_.onCall = [&](const QString& call) {
            if (call.startsWith(QLatin1String("DeletePerson")) && ++deleted == row.cancelAfter) {
                erase.Cancel();
            }
        };
        // The fixture's library keeps its calls across rows, so only calls after this index belong
        // to the row.
        const int before = static_cast<int>(library_.Calls().size());
        library_.Script(QStringLiteral("GetFullEraseInfo"), {5});
        // Prepare returns the subject count that GetFullEraseInfo reports.
        ASSERT_EQ(erase.Prepare(), 5);
        QSignalSpy texts(&erase, &EraseController::statusText);
        QSignalSpy finished(&erase, &EraseController::finished);
        ASSERT_TRUE(erase.Start());
        ASSERT_TRUE(finished.wait(runBudgetMs));
        EXPECT_EQ(finished.at(0).at(0).value<EraseOutcome>(), row.outcome);
        const QStringList calls = library_.Calls().mid(before);
        EXPECT_EQ(calls.filter(QStringLiteral("DeletePerson")).size(), row.deleteCalls);
        EXPECT_EQ(calls.filter(QStringLiteral("ErasePatterns")).size(), row.eraseCalls);
        EXPECT_EQ(texts.last().at(0).toString(), row.last);
    }
}

TEST_F(Maintenance, EraseInformationTellsAnEmptyDeviceFromASilentOne) {
    EraseController erase(device_, obtain_);
    // The two scripted answers serve the two Prepare calls in order: 0 is an empty device and -1 a
    // silent one, each with its own message.
    library_.Script(QStringLiteral("GetFullEraseInfo"), {0, -1});
    EXPECT_EQ(erase.Prepare(), 0);
    EXPECT_EQ(erase.Prepare(), -1);
    EXPECT_EQ(sink_.shown,
              (QStringList{"No data in the Device.",
                           "The Device did not answer. Please check the connection and try "
                           "again."}));
}

TEST_F(Maintenance, FirmwareUpdateReportsTheLibrarysVerdict) {
    // -1 is the library's failure result and 1 its success.
    for (const qint64 result : {-1, 1}) {
        SCOPED_TRACE(result);
        // The image is written again each round because a successful update removes it.
        QDir().mkpath(QFileInfo(FirmwareUpdate::ImagePath()).path());
        QFile image(FirmwareUpdate::ImagePath());
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write("image");
        image.close();
        // The downloaded version setting is expected to be cleared only when the update succeeds.
        WriteSetting(keys::DownloadedSetupVersion, QStringLiteral("3.1.0"));
        library_.Script(QStringLiteral("Main_fwupd"), {result});
        FirmwareUpdate update(device_, obtain_, 10);
        QSignalSpy finished(&update, &FirmwareUpdate::finished);
        QSignalSpy texts(&update, &FirmwareUpdate::statusText);
        ASSERT_TRUE(update.Start());
        ASSERT_TRUE(finished.wait(runBudgetMs));
        const bool succeeded = result > 0;
        EXPECT_EQ(finished.at(0).at(0).toBool(), succeeded);
        EXPECT_EQ(QFile::exists(FirmwareUpdate::ImagePath()), !succeeded);
        EXPECT_EQ(ReadSetting(keys::DownloadedSetupVersion).isEmpty(), succeeded);
        EXPECT_EQ(texts.last().at(0).toString() == QLatin1String("Device software update failed!"),
                  !succeeded);
        // The library receives the image path as the update's argument, after the function name
        // and a space.
        EXPECT_EQ(callsOf(QStringLiteral("Main_fwupd")).last(),
                  QStringLiteral("Main_fwupd ") + FirmwareUpdate::ImagePath());
    }
}

TEST_F(Maintenance, SettingsPushesSendTheDocumentedSeconds) {
    // The single device_info row's four temperature limits reappear in the same order in the
    // expected SetTempSettings call.
    test::execSql(path_, QStringLiteral("delete from device_info; insert into device_info "
                                        "(temp_enabled, temp_max_off, temp_max_warn, "
                                        "temp_min_off, temp_min_warn) values (0, 55, 50, -10, "
                                        "-5)"));
    const DeviceHandle device = device_.ObtainSilently();
    // ApplyPowerSettings with 10 sends the first expected SetPowerSettings line.
    EXPECT_TRUE(ApplyPowerSettings(library_, device, 10));
    // With the upgrade marker at 1, the two upgrade runs together add just the temperature push
    // and one power push, and leave the marker at 2.
    WriteSetting(keys::DeviceSettingsUpgrade, QStringLiteral("1"));
    RunDeviceSettingsUpgrade(library_, device);
    RunDeviceSettingsUpgrade(library_, device);  // at most once per default value
    EXPECT_EQ(callsOf(QStringLiteral("Set")),
              (QStringList{"SetPowerSettings 60 120 600 600", "SetTempSettings 1 55 50 -10 -5",
                           "SetPowerSettings 60 120 600 1200"}));
    EXPECT_EQ(ReadSetting(keys::DeviceSettingsUpgrade), QStringLiteral("2"));
}

TEST_F(Maintenance, TheDeviceLogOutcomeIsTold) {
    // -1 is scripted as the failed save and 0 as the successful one, matching the two messages in
    // that order.
    library_.Script(QStringLiteral("SaveLog"), {-1, 0});
    const DeviceHandle device = device_.ObtainSilently();
    EXPECT_FALSE(SaveDeviceLog(library_, device, folder_.filePath(QStringLiteral("a.log"))));
    EXPECT_TRUE(SaveDeviceLog(library_, device, folder_.filePath(QStringLiteral("a.log"))));
    EXPECT_EQ(sink_.shown,
              (QStringList{"Device log-file download failed.", "Device log-file downloaded."}));
}

}  // namespace
}  // namespace palvex

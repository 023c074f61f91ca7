// The main window: its commands, its title and the device in its status bar.
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DeviceConnection.h"
#include "FakeDeviceLibrary.h"
#include "FakePortEnumerator.h"
#include "PortWatcher.h"
#include "RecordingSink.h"
#include "TFResults.h"
#include "TMainForm.h"
#include "TMyBase.h"
#include "analytics_file.h"
#include "database_choice.h"
#include "settings.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

class MainForm : public testing::Test {
protected:
    void SetUp() override {
        PalvexDBConn = &database_;
        WriteSetting(QStringLiteral("meter.BluetoothOrUSB"), QStringLiteral("USB"));
        WriteSetting(QStringLiteral("ComPort.Port"), QStringLiteral("1"));
        ASSERT_TRUE(ChooseDatabase(folder_.filePath(QStringLiteral("main.sdf"))));
        library_.SetPort(QStringLiteral("ttyUSB0"), {true, QString(), 1});  // a foreign adapter
        library_.SetPort(QStringLiteral("ttyACM0"), {true, QStringLiteral("SN4711"), 1});
        ports_.ports = {QStringLiteral("ttyUSB0"), QStringLiteral("ttyACM0")};
    }
    void TearDown() override { PalvexDBConn = nullptr; }

    QTemporaryDir folder_;
    TMyBase database_;
    test::RecordingSink sink_;
    test::FakeDeviceLibrary library_;
    test::FakePortEnumerator ports_;
    DeviceConnection device_{library_};
    TMainForm form_{device_, ports_};
};

TEST_F(MainForm, NoTwoActionsShareAShortcut) {
    QMap<QString, QString> owner;
    for (const QAction* action : form_.findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts()) {
            const QString text = key.toString();
            EXPECT_FALSE(owner.contains(text))
                << text.toStdString() << " on " << action->text().toStdString() << " and "
                << owner.value(text).toStdString();
            owner[text] = action->text();
        }
    }
    EXPECT_FALSE(owner.isEmpty());
}

TEST_F(MainForm, StartUpShowsTheVersionAndTheFirstAnsweringDevice) {
    form_.StartUp();
    EXPECT_EQ(form_.windowTitle(), QStringLiteral("PalvexPRO [%1]").arg(PALVEX_VERSION));
    EXPECT_EQ(form_.ConnectionText(), QStringLiteral("Device connected SN: SN4711"));
    EXPECT_EQ(ReadSetting(QStringLiteral("ComPort.Port")), QStringLiteral("ttyACM0"));
    EXPECT_EQ(library_.LiveHandles(), 1);
}

TEST_F(MainForm, StartUpShowsTheCustomerWarningWithItsLineBreaks) {
    WriteSetting(QStringLiteral("uitweaks.CustomerWarning"),
                 QStringLiteral(" Service due<br>Call us "));
    form_.StartUp();
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral("Service due\rCall us")});
    WriteSetting(QStringLiteral("uitweaks.CustomerWarning"), QString());
    sink_.shown.clear();
    form_.StartUp();
    EXPECT_TRUE(sink_.shown.isEmpty());
}

TEST_F(MainForm, NoAnsweringDeviceKeepsThePortAndSaysSo) {
    ports_.ports = {QStringLiteral("ttyUSB0")};
    form_.StartUp();
    EXPECT_EQ(form_.ConnectionText(), QStringLiteral("Device is not connected"));
    EXPECT_EQ(ReadSetting(QStringLiteral("ComPort.Port")), QStringLiteral("1"));
    EXPECT_EQ(library_.LiveHandles(), 0);
}

TEST_F(MainForm, RemovalOfTheDevicePortReleasesTheDevice) {
    form_.StartUp();
    ports_.ports = {QStringLiteral("ttyUSB0")};
    form_.findChild<PortWatcher*>()->Poll();
    EXPECT_EQ(device_.Handle(), 0u);
    EXPECT_EQ(library_.LiveHandles(), 0);
    EXPECT_EQ(form_.ConnectionText(), QStringLiteral("Device is not connected"));
}

TEST_F(MainForm, ChoosingAnotherDatabaseReleasesTheDevice) {
    form_.StartUp();
    form_.ApplyDatabase(folder_.filePath(QStringLiteral("second.sdf")));
    EXPECT_EQ(library_.LiveHandles(), 0);
    EXPECT_EQ(ReadSetting(QStringLiteral("storage.SQLCompactFile")),
              folder_.filePath(QStringLiteral("second.sdf")));
    EXPECT_TRUE(database_.Connected());
}

TEST_F(MainForm, AnotherDatabaseBringsItsRecordedWorkbook) {
    const QString second = folder_.filePath(QStringLiteral("second.sdf"));
    ASSERT_TRUE(ChooseDatabase(second));
    ASSERT_TRUE(StoreAnalyticsFile(QStringLiteral("/data/second.xlsm")));
    ASSERT_TRUE(ChooseDatabase(folder_.filePath(QStringLiteral("main.sdf"))));
    WriteSetting(QStringLiteral("report.AnalyticsFile"), QStringLiteral("/data/main.xlsm"));
    form_.ApplyDatabase(second);
    EXPECT_EQ(ReadSetting(QStringLiteral("report.AnalyticsFile")),
              QStringLiteral("/data/second.xlsm"));
}

TEST_F(MainForm, ChoosingTheDatabaseInUseChangesNothing) {
    form_.StartUp();
    form_.ApplyDatabase(folder_.filePath(QStringLiteral("main.sdf")));
    EXPECT_EQ(library_.LiveHandles(), 1);
}

}  // namespace
}  // namespace palvex

namespace palvex {
namespace {

TEST_F(MainForm, ResultsCommandOpensOneWindowAndShowsItsDateFilter) {
    form_.show();
    auto* results = form_.findChild<QAction*>(QStringLiteral("acnResults"));
    ASSERT_TRUE(results);
    EXPECT_EQ(results->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    results->trigger();
    results->trigger();
    const auto windows = form_.findChildren<TFResults*>();
    ASSERT_EQ(windows.size(), 1);
    auto* panel = form_.findChild<QLabel*>(QStringLiteral("DateFilterPanel"));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible());
    windows.first()->SetDateFilter(true);
    EXPECT_TRUE(panel->isVisible());
    windows.first()->SetDateFilter(false);
    EXPECT_FALSE(panel->isVisible());

    database_.Close();
    sink_.shown.clear();
    windows.first()->close();
    results->trigger();
    EXPECT_EQ(sink_.shown,
              QStringList{QStringLiteral("Result form can\u00B4t be open when database is not "
                                         "available")});
}

}  // namespace
}  // namespace palvex

namespace palvex {
namespace {

TEST_F(MainForm, DownloadRunsTheQueueThenOpensTheResults) {
    auto* download = form_.findChild<QAction*>(QStringLiteral("acnDownload"));
    ASSERT_TRUE(download);
    EXPECT_EQ(download->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    download->trigger();
    EXPECT_EQ(sink_.shown, QStringList{"Device is not connected"});
    EXPECT_TRUE(form_.findChildren<TFResults*>().isEmpty());

    WriteSetting(QStringLiteral("uitweaks.OpenWindowOnStartup"), QString());
    form_.StartUp();
    test::execSql(folder_.filePath(QStringLiteral("main.sdf")),
                  QStringLiteral("insert into download_queue (uid, seq) values (11, 1), (12, 2)"));
    library_.SetDownload(77, {12});
    sink_.shown.clear();
    download->trigger();
    EXPECT_TRUE(library_.Calls().contains(QStringLiteral("DownloadMeasurement 11 77")));
    EXPECT_EQ(sink_.shown, QStringList{"Measurement 12 could not be downloaded."});
    EXPECT_EQ(form_.findChildren<TFResults*>().size(), 1);
    WriteSetting(QStringLiteral("uitweaks.OpenWindowOnStartup"), QStringLiteral("s"));
}

}  // namespace
}  // namespace palvex

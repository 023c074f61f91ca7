// The main window: its commands, its title and the device in its status bar.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "DeviceConnection.h"
#include "FakeDeviceLibrary.h"
#include "FakePortEnumerator.h"
#include "PortWatcher.h"
#include "RecordingSink.h"
#include "TFMyometerProperties.h"
#include "TFResults.h"
#include "TMainForm.h"
#include "TMyBase.h"
#include "TfCalibrationPage.h"
#include "TfLocationsPage.h"
#include "TfPerson.h"
#include "TfSettingsMenu.h"
#include "TfTestMeasurementPage.h"
#include "TfTipOfTheDay.h"
#include "TfUploadPreparation.h"
#include "analytics_file.h"
#include "database_choice.h"
#include "edition_switch.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Builds the main window over a fake device library and a fake port list. Members initialise in
// declaration order, so library_ and ports_ must stay above device_ and form_, which take
// references to them.
class MainForm : public testing::Test {
protected:
    void SetUp() override {
        PalvexDBConn = &database_;
        // USB mode with a stored port of "1"; the no-device test expects that value to survive.
        WriteSetting(keys::meter::BluetoothOrUSB, QStringLiteral("USB"));
        WriteSetting(keys::ComPort::Port, QStringLiteral("1"));
        ASSERT_TRUE(ChooseDatabase(folder_.filePath(QStringLiteral("main.sdf"))));
        // The first SetPort argument decides whether the port opens. ttyUSB0 opens but has an
        // empty serial number, while ttyACM0 has SN4711.
        library_.SetPort(QStringLiteral("ttyUSB0"), {true, QString(), 1});  // a foreign adapter
        library_.SetPort(QStringLiteral("ttyACM0"), {true, QStringLiteral("SN4711"), 1});
        // The foreign adapter comes first, so the search must skip it to find the device.
        ports_.ports = {QStringLiteral("ttyUSB0"), QStringLiteral("ttyACM0")};
    }
    void TearDown() override { PalvexDBConn = nullptr; }

    // Starts the window and waits until the port search it starts has ended.
    void startUp() {
        // The spy is made before StartUp, so a search that finishes during StartUp is not missed.
        QSignalSpy searched(&device_, &DeviceConnection::searchFinished);
        form_.StartUp();
        // wait runs the event loop for up to searchBudgetMs; a search that never finishes fails
        // the test.
        ASSERT_TRUE(searched.wait(searchBudgetMs));
    }

    static constexpr int searchBudgetMs = 10000;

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
    // Maps each shortcut's text to the action that owns it. A second owner fails the test and
    // names both actions.
    for (const QAction* action : form_.findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts()) {
            const QString text = key.toString();
            EXPECT_FALSE(owner.contains(text))
                << text.toStdString() << " on " << action->text().toStdString() << " and "
                << owner.value(text).toStdString();
            owner[text] = action->text();
        }
    }
    // Guards against a vacuous pass in which no action had any shortcut.
    EXPECT_FALSE(owner.isEmpty());
}

TEST_F(MainForm, StartUpShowsTheVersionAndTheFirstAnsweringDevice) {
    startUp();
    EXPECT_EQ(form_.windowTitle(), QStringLiteral("PalvexPRO [%1]").arg(PALVEX_VERSION));
    EXPECT_EQ(form_.ConnectionText(), QStringLiteral("Device connected SN: SN4711"));
    // The port that answered replaces the stored "1".
    EXPECT_EQ(ReadSetting(keys::ComPort::Port), QStringLiteral("ttyACM0"));
    // The connected device keeps exactly one open handle.
    EXPECT_EQ(library_.LiveHandles(), 1);
}

TEST_F(MainForm, StartUpShowsTheCustomerWarningWithItsLineBreaks) {
    WriteSetting(keys::uitweaks::CustomerWarning, QStringLiteral(" Service due<br>Call us "));
    startUp();
    // The warning is trimmed and its <br> becomes a carriage return: " Service due<br>Call us "
    // shows as "Service due\rCall us".
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral("Service due\rCall us")});
    WriteSetting(keys::uitweaks::CustomerWarning, QString());
    sink_.shown.clear();
    startUp();
    // An empty warning setting shows nothing at the next start.
    EXPECT_TRUE(sink_.shown.isEmpty());
}

// Two adapters that open but never answer: the search waits inside the library
// while the window is already shown and handles its events.
TEST_F(MainForm, PortsThatNeverAnswerDoNotHoldUpTheWindow) {
    // A second adapter that opens but has no serial number.
    library_.SetPort(QStringLiteral("ttyUSB1"), {true, QString(), 1});
    ports_.ports = {QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")};
    // From here the fake library's answers are held back until ReleaseAnswers, so the search
    // blocks inside the library.
    library_.HoldAnswers();
    QSignalSpy searched(&device_, &DeviceConnection::searchFinished);
    form_.show();
    form_.StartUp();

    // Makes sure the search is really blocked in the library before the window's responsiveness is
    // judged.
    ASSERT_TRUE(library_.WaitUntilHeld()) << "the search never reached the device";
    EXPECT_TRUE(form_.isVisible());
    bool handled = false;
    // The queued lambda runs only if the event loop turns, so handled proves the window is not
    // blocked by the search.
    QMetaObject::invokeMethod(
        &form_, [&] { handled = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_TRUE(handled) << "the window handles its events while the search waits";
    // Nothing may report the search as finished while its answers are held.
    EXPECT_TRUE(searched.isEmpty());

    library_.ReleaseAnswers();
    ASSERT_TRUE(searched.wait(searchBudgetMs));
    EXPECT_EQ(form_.ConnectionText(), QStringLiteral("Device is not connected"));
    // Each silent port is tried once, not retried.
    EXPECT_EQ(library_.Attempts(QStringLiteral("ttyUSB1")), 1);
    // The ports that did not answer leave no handles open.
    EXPECT_EQ(library_.LiveHandles(), 0);
    EXPECT_FALSE(library_.Calls().contains(QStringLiteral("SetTime")))
        << "a device without a serial number gets no further requests";
}

TEST_F(MainForm, NoAnsweringDeviceKeepsThePortAndSaysSo) {
    ports_.ports = {QStringLiteral("ttyUSB0")};
    startUp();
    EXPECT_EQ(form_.ConnectionText(), QStringLiteral("Device is not connected"));
    // With only the foreign adapter present, the stored port stays "1".
    EXPECT_EQ(ReadSetting(keys::ComPort::Port), QStringLiteral("1"));
    EXPECT_EQ(library_.LiveHandles(), 0);
}

TEST_F(MainForm, RemovalOfTheDevicePortReleasesTheDevice) {
    startUp();
    ports_.ports = {QStringLiteral("ttyUSB0")};
    // Poll is called directly so the test does not wait on the watcher's timer; it sees ttyACM0
    // gone.
    form_.findChild<PortWatcher*>()->Poll();
    EXPECT_EQ(device_.Handle(), 0u);
    EXPECT_EQ(library_.LiveHandles(), 0);
    EXPECT_EQ(form_.ConnectionText(), QStringLiteral("Device is not connected"));
}

TEST_F(MainForm, ChoosingAnotherDatabaseReleasesTheDevice) {
    startUp();
    // A different database file drops the device connection, stores the new path and stays
    // connected to the new file.
    form_.ApplyDatabase(folder_.filePath(QStringLiteral("second.sdf")));
    EXPECT_EQ(library_.LiveHandles(), 0);
    EXPECT_EQ(ReadSetting(keys::storage::SQLCompactFile),
              folder_.filePath(QStringLiteral("second.sdf")));
    EXPECT_TRUE(database_.Connected());
}

TEST_F(MainForm, AnotherDatabaseBringsItsRecordedWorkbook) {
    const QString second = folder_.filePath(QStringLiteral("second.sdf"));
    // The workbook path is recorded inside each database, so second.sdf is chosen first to record
    // its own.
    ASSERT_TRUE(ChooseDatabase(second));
    ASSERT_TRUE(StoreAnalyticsFile(QStringLiteral("/data/second.xlsm")));
    ASSERT_TRUE(ChooseDatabase(folder_.filePath(QStringLiteral("main.sdf"))));
    // The setting is given a different value so that the switch below visibly replaces it.
    WriteSetting(keys::report::AnalyticsFile, QStringLiteral("/data/main.xlsm"));
    // Applying second.sdf copies the workbook recorded there into the setting.
    form_.ApplyDatabase(second);
    EXPECT_EQ(ReadSetting(keys::report::AnalyticsFile), QStringLiteral("/data/second.xlsm"));
}

TEST_F(MainForm, LocationsApplyNeverCarriesAWorkbookIntoAnotherDatabase) {
    QAction* locations = nullptr;
    // Found by its visible text, because that is what the loop checks.
    for (QAction* action : form_.findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("Locations")) {
            locations = action;
        }
    }
    ASSERT_NE(locations, nullptr);
    locations->trigger();
    auto* page = form_.findChild<TfLocationsPage*>();
    ASSERT_NE(page, nullptr);
    // Each page field's object name is the settings key it edits.
    auto field = [page](const char* key) {
        return page->findChild<QLineEdit*>(QString::fromUtf8(key));
    };
    const QString main = folder_.filePath(QStringLiteral("main.sdf"));
    const QString other = folder_.filePath(QStringLiteral("other.sdf"));
    const QString mainBook = QStringLiteral("/data/main.xlsx");
    // The workbook recorded inside a database file, read directly from that file's valik table.
    auto recorded = [](const QString& database) {
        return test::queryRows(database, QStringLiteral("select sisemine_vaartus from valik "
                                                        "where liik = 'analytics_file'"));
    };
    field("report.AnalyticsFile")->setText(mainBook);
    page->Apply();
    // Applying with main.sdf current records the workbook in main.sdf itself.
    ASSERT_EQ(recorded(main), (std::vector<QStringList>{{mainBook}}));

    const struct {
        const char* rule;
        bool takeOffered;
        QString workbook;  // of other.sdf afterwards, empty for none
    } cases[] = {
        {"declining the offer leaves the new database without a workbook", false, QString()},
        {"the offered workbook lies beside the new database", true,
         folder_.filePath(QStringLiteral("other.xlsx"))},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        // Removed so that each case starts from a database that does not exist yet.
        QFile::remove(other);
        // Scripted reply to the question asked during the Apply that follows.
        sink_.answers = {row.takeOffered};
        field("storage.SQLCompactFile")->setText(other);
        page->Apply();
        ASSERT_TRUE(IsCurrentDatabase(other));
        EXPECT_EQ(ReadSetting(keys::report::AnalyticsFile), row.workbook);
        // The new database holds a workbook row exactly when a workbook is expected.
        EXPECT_EQ(recorded(other).empty(), row.workbook.isEmpty());
        if (!row.workbook.isEmpty()) {
            EXPECT_EQ(recorded(other), (std::vector<QStringList>{{row.workbook}}));
        }

        // Back to the first database: its own workbook returns, unchanged.
        field("storage.SQLCompactFile")->setText(main);
        page->Apply();
        EXPECT_EQ(ReadSetting(keys::report::AnalyticsFile), mainBook);
        EXPECT_EQ(recorded(main), (std::vector<QStringList>{{mainBook}}));
        // Resets the current database so that the next case starts from main.sdf.
        ASSERT_TRUE(ChooseDatabase(main));
    }
}

TEST_F(MainForm, NewPersonOpensTheSubjectWindowOnANewSubject) {
    auto* newPerson = form_.findChild<QAction*>(QStringLiteral("acnNewPerson"));
    ASSERT_NE(newPerson, nullptr);
    EXPECT_EQ(newPerson->toolTip(), QStringLiteral("New Person (Ctrl+N)"));
    bool opened = false;
    // The single-shot timer fires inside the modal loop that trigger starts. It checks the window
    // and cancels it, which lets trigger return.
    QTimer::singleShot(0, [&opened] {
        auto* window = qobject_cast<TfPerson*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        opened = true;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Subject info"));
        // The editor holds no stored subject yet, so this is a new-subject window.
        EXPECT_FALSE(window->Editor().Exists());
        window->CancelAction()->trigger();
    });
    newPerson->trigger();
    // Proves that the window was modal and that the timer reached it.
    EXPECT_TRUE(opened);
    EXPECT_EQ(test::queryRows(folder_.filePath(QStringLiteral("main.sdf")),
                              QStringLiteral("select count(*) from patsient")),
              (std::vector<QStringList>{{QStringLiteral("0")}}))
        << "cancelled: nothing stored";
}

TEST_F(MainForm, ChoosingTheDatabaseInUseChangesNothing) {
    startUp();
    form_.ApplyDatabase(folder_.filePath(QStringLiteral("main.sdf")));
    // Choosing the file already in use leaves the device's one handle open.
    EXPECT_EQ(library_.LiveHandles(), 1);
}

TEST_F(MainForm, DownloadTellsAnEmptyDeviceFromOneThatDidNotAnswer) {
    startUp();
    // The scripted value is what the fake library returns for DetectAndSaveDevice.
    library_.SetDefault(QStringLiteral("DetectAndSaveDevice"), 5);
    const struct {
        qint64 info;
        QString shown;
    } cases[] = {
        {0, QStringLiteral("There is nothing to download from the connected device.")},
        {-1, QStringLiteral("The Device did not answer. Please check the connection and try "
                            "again.")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.info);
        sink_.shown.clear();
        // GetDownloadInfo returns 0 for an empty device and -1 when the device does not answer.
        // Each value must lead to its own message.
        library_.Script(QStringLiteral("GetDownloadInfo"), {row.info});
        QAction* download = form_.findChild<QAction*>(QStringLiteral("acnDownload"));
        ASSERT_NE(download, nullptr);
        EXPECT_EQ(download->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        download->trigger();
        EXPECT_EQ(sink_.shown, QStringList{row.shown});
    }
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
    // The second trigger must reuse the open results window, not create another one.
    results->trigger();
    const auto windows = form_.findChildren<TFResults*>();
    ASSERT_EQ(windows.size(), 1);
    auto* panel = form_.findChild<QLabel*>(QStringLiteral("DateFilterPanel"));
    ASSERT_TRUE(panel);
    // The date filter panel lives in the main window and stays hidden until a results window turns
    // it on.
    EXPECT_FALSE(panel->isVisible());
    windows.first()->SetDateFilter(true);
    EXPECT_TRUE(panel->isVisible());
    windows.first()->SetDateFilter(false);
    EXPECT_FALSE(panel->isVisible());

    // The database is closed before the window, so the next trigger must refuse to open a results
    // window and say why.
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

TEST_F(MainForm, AFinishedDownloadOpensTheResults) {
    auto* download = form_.findChild<QAction*>(QStringLiteral("acnDownload"));
    ASSERT_TRUE(download);
    EXPECT_EQ(download->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_TRUE(form_.findChildren<TFResults*>().isEmpty());
    // The signal is emitted directly, so no real download is needed.
    emit form_.DownloadWindow()->downloadFinished(0);
    EXPECT_EQ(form_.findChildren<TFResults*>().size(), 1);
    // A second download brings the same window forward with its lists read again.
    emit form_.DownloadWindow()->downloadFinished(0);
    EXPECT_EQ(form_.findChildren<TFResults*>().size(), 1);
}

TEST_F(MainForm, ImportDatabaseAsksForTheFileFirstAndCancelOpensNothing) {
    auto* import = form_.findChild<QAction*>(QStringLiteral("acnImportDatabase"));
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->toolTip(), QStringLiteral("Import database (Ctrl+M)"));
    QString dialogTitle;
    // Runs inside the file dialog's modal loop and closes it, which counts as cancelling.
    QTimer::singleShot(0, [&dialogTitle] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialogTitle = dialog->windowTitle();
        dialog->close();
    });
    import->trigger();
    EXPECT_EQ(dialogTitle, QStringLiteral("Select database"));
    // After the cancel, no import dialog exists.
    EXPECT_EQ(form_.findChild<QDialog*>(QStringLiteral("fImportDatabase")), nullptr);
}

}  // namespace
}  // namespace palvex

namespace palvex {
namespace {

TEST_F(MainForm, UploadPreparationOpensOnceAtTheTopAndEnablesUpload) {
    form_.show();
    auto* preparation = form_.findChild<QAction*>(QStringLiteral("acnUploadPrep"));
    auto* upload = form_.findChild<QAction*>(QStringLiteral("acnUpload"));
    ASSERT_TRUE(preparation && upload);
    EXPECT_EQ(preparation->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(upload->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    // Upload stays disabled until a preparation window is active.
    EXPECT_FALSE(upload->isEnabled());
    preparation->trigger();
    // A start-up request for the same window must bring forward the existing one, not add a
    // second.
    emit form_.startupWindowRequested(StartupWindow::UploadPreparation);
    const auto windows = form_.MdiArea()->findChildren<TfUploadPreparation*>();
    ASSERT_EQ(windows.size(), 1);
    // The subwindow that holds the preparation window is placed at the top of the MDI area.
    EXPECT_EQ(windows.first()->parentWidget()->y(), 0);
    EXPECT_TRUE(upload->isEnabled());

    // Upload on the active window runs its upload: no operator yet, so it asks for one.
    sink_.shown.clear();
    // Upload acts on the active preparation window. With no operator name entered, it only shows
    // this request.
    upload->trigger();
    EXPECT_EQ(sink_.shown,
              QStringList{QStringLiteral(
                  "Before uploading, enter the Operator's name below in the window.")});

    windows.first()->close();
    // Processes the deferred deletion of the closed window before upload's state is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(upload->isEnabled());
}

TEST_F(MainForm, MaintenanceKeysReachTheCalibrationPageAndTheStandAdjustment) {
    // 0 hides the Calibration menu item; the shortcut must still open the page.
    WriteSetting(keys::uitweaks::ShowCalibrationForm, QStringLiteral("0"));
    WriteSetting(keys::ComPort::Port, QStringLiteral("ttyACM0"));
    WriteSetting(keys::uitweaks::StandAdjustmentDelay, QStringLiteral("4"));
    auto* calibration = form_.findChild<QAction*>(QStringLiteral("acnCalibrationPage"));
    auto* stand = form_.findChild<QAction*>(QStringLiteral("acnStandAdjustment"));
    ASSERT_TRUE(calibration && stand);
    EXPECT_EQ(calibration->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
    EXPECT_EQ(stand->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));

    // The hidden Calibration item does not hide the page from its key.
    calibration->trigger();
    auto* menu = form_.findChild<TfSettingsMenu*>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    auto* pages = menu->findChild<QTabWidget*>();
    ASSERT_TRUE(pages);
    // The calibration tab must be the current page of the settings menu.
    EXPECT_EQ(pages->currentWidget(), static_cast<QWidget*>(menu->CalibrationPage()));

    stand->trigger();
    QStringList started;
    for (const QString& call : library_.Calls()) {
        if (call.startsWith(QLatin1String("StartTestMeasuring"))) {
            started << call;
        }
    }
    // One stand adjustment starts exactly one test measurement.
    ASSERT_EQ(started.size(), 1);
    // With the delay setting at 4, the call must begin with the arguments 150 and 4000.
    EXPECT_TRUE(started.front().startsWith(QStringLiteral("StartTestMeasuring 150 4000 ")));
}

TEST_F(MainForm, TheEditionSwitchAnsweredNoChangesNothing) {
    int relaunches = 0;
    // Counts relaunch requests instead of restarting the program.
    SetProgramRelauncher([&relaunches] { return ++relaunches, true; });
    WriteSetting(keys::uitweaks::Kavren, QStringLiteral("0"));
    auto* edition = form_.findChild<QAction*>(QStringLiteral("acnEditionSwitch"));
    ASSERT_TRUE(edition);
    EXPECT_EQ(edition->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F1));
    form_.show();
    edition->trigger();
    // Cleared right away, because the hook captures the local counter by reference.
    SetProgramRelauncher(nullptr);
    EXPECT_EQ(sink_.asked,
              QStringList{QStringLiteral("Do you want to open the software in Orb mode?")});
    // The sink answered the question with no, so the edition setting stays "0", no relaunch
    // happens and the window stays open.
    EXPECT_EQ(ReadSetting(keys::uitweaks::Kavren), QStringLiteral("0"));
    EXPECT_EQ(relaunches, 0);
    EXPECT_TRUE(form_.isVisible());
}

TEST_F(MainForm, ClearingShowTipsTurnsTheTipsOff) {
    WriteSetting(keys::uitweaks::ShowTips, QStringLiteral("1"));
    TfTipOfTheDay kept(&form_);
    EXPECT_EQ(kept.windowTitle(), QStringLiteral("Tips and Tricks"));
    EXPECT_TRUE(kept.ShowOnStartup()->isChecked());
    const QString first = kept.TipText();
    kept.NextTip();
    EXPECT_NE(kept.TipText(), first);
    // Accepting with the box still checked keeps the setting at "1".
    kept.accept();
    EXPECT_EQ(ReadSetting(keys::uitweaks::ShowTips), QStringLiteral("1"));

    TfTipOfTheDay cleared(&form_);
    cleared.ShowOnStartup()->setChecked(false);
    // Reject still saves the state of the box, so clearing it turns the tips off.
    cleared.reject();
    EXPECT_EQ(ReadSetting(keys::uitweaks::ShowTips), QStringLiteral("0"));
    EXPECT_FALSE(TfTipOfTheDay::WantedAtStartup());
}

TEST_F(MainForm, ClosingDuringATestStopsItAndLogsTheEnd) {
    QTemporaryDir logs;
    const QString logFile = logs.filePath(QStringLiteral("app.log"));
    WriteSetting(keys::log::app, logFile);
    WriteSetting(keys::log::format, QStringLiteral("%M"));
    for (int i = 0; i < 12; ++i) {  // the log reads its cached paths again
        LogMessage(QString(), 0);
    }
    WriteSetting(keys::ComPort::Port, QStringLiteral("ttyACM0"));
    // Scripted answers that let the test start from the home screen with measurement id 5.
    library_.SetDefault(QStringLiteral("GetDeviceWindow"), kHomeScreen);
    library_.SetDefault(QStringLiteral("StartTestMeasuring"), 5);
    library_.SetDefault(QStringLiteral("LookForTestMeasuringEnd"), -1);
    form_.OpenSettings(TfSettingsMenu::TestMeasurement);
    auto* page = form_.findChild<TfSettingsMenu*>()->TestMeasurementPage();
    page->TestButton()->click();
    // The window must close while the measurement is still running.
    ASSERT_TRUE(page->Test().Running());

    form_.close();
    EXPECT_FALSE(page->Test().Running());
    EXPECT_EQ(TestMeasuring::Active(), nullptr);
    // Closing cancels the running measurement with the id that StartTestMeasuring returned.
    EXPECT_TRUE(library_.Calls().contains(QStringLiteral("CancelTestMeasuring 5")));
    // The log path is cleared before the file is read back.
    WriteSetting(keys::log::app, QString());
    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    const auto close = written.indexOf(QLatin1String("MainFormClose"));
    const auto end = written.indexOf(QLatin1String("Terminate application"));
    EXPECT_GE(close, 0);
    // The close entry must be logged before the termination entry.
    EXPECT_GT(end, close);
}

}  // namespace
}  // namespace palvex

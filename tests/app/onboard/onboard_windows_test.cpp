// The onboard edition's windows and the switch between the editions: the
// onboard window's fields, the onboard test's fixed values, its export, and
// what each answer to the switch question does.
#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FakeDeviceTest.h"
#include "FakePortEnumerator.h"
#include "TFTestMeasuring.h"
#include "TestGraphView.h"
#include "TfCalibrationPage.h"
#include "TfMainKavren.h"
#include "edition_switch.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Upper limit in milliseconds for waiting on signals from the device search and the test
// measurement.
constexpr int testBudgetMs = 10000;

// The two questions asked when switching editions. The tests also expect them as plain messages
// when the window's edition and the setting disagree.
const QString kFull = QStringLiteral("Do you want to open the software in full version mode?");
const QString kOrb = QStringLiteral("Do you want to open the software in Orb mode?");

// Replaces the program relauncher with a counter whose success is set per case. TearDown clears it
// so it does not reach later tests.
class EditionSwitchTest : public testing::Test {
protected:
    void SetUp() override {
        SetProgramRelauncher([this] {
            ++relaunches_;
            return relaunchWorks_;
        });
    }
    void TearDown() override { SetProgramRelauncher(nullptr); }

    test::RecordingSink sink_;
    int relaunches_ = 0;
    bool relaunchWorks_ = true;
};

// Kavren holds "1" for the onboard edition and "0" for the full one. If the setting already
// matches the window, the user is asked, and only Yes stores the other edition and relaunches. If
// it does not match, the window's own edition is stored and the question text is only shown. A
// failed relaunch still leaves the new value stored, and the window stays open.
TEST_F(EditionSwitchTest, EachWindowAsksOrTellsAndRestartsOnlyWhenAgreed) {
    const struct {
        const char* rule;
        EditionWindow window;
        const char* before;
        std::deque<bool> answers;
        bool relaunchWorks;
        const char* after;
        QStringList asked, shown;
        int relaunches;
        bool closes;
    } cases[] = {
        {"onboard window, No: nothing changes",
         EditionWindow::Onboard,
         "1",
         {false},
         true,
         "1",
         {kFull},
         {},
         0,
         false},
        {"onboard window, Yes: full edition from a new instance",
         EditionWindow::Onboard,
         "1",
         {true},
         true,
         "0",
         {kFull},
         {},
         1,
         true},
        {"onboard window in the full edition's setting: the onboard edition is stored",
         EditionWindow::Onboard,
         "0",
         {},
         true,
         "1",
         {},
         {kOrb},
         0,
         false},
        {"main window, No: nothing changes",
         EditionWindow::Main,
         "0",
         {false},
         true,
         "0",
         {kOrb},
         {},
         0,
         false},
        {"main window, Yes: onboard edition from a new instance",
         EditionWindow::Main,
         "0",
         {true},
         true,
         "1",
         {kOrb},
         {},
         1,
         true},
        {"main window in the onboard edition's setting: the full edition is stored",
         EditionWindow::Main,
         "1",
         {},
         true,
         "0",
         {},
         {kFull},
         0,
         false},
        {"a restart that fails keeps the window open and says so",
         EditionWindow::Main,
         "0",
         {true},
         false,
         "1",
         {kOrb},
         {QStringLiteral("The program could not be started again. Please start it yourself.")},
         1,
         false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        WriteSetting(keys::uitweaks::Kavren, QString::fromLatin1(row.before));
        sink_.asked.clear();
        sink_.shown.clear();
        // Answers are consumed in order, one for each question asked. Cases that expect no
        // question queue none.
        sink_.answers = row.answers;
        relaunches_ = 0;
        relaunchWorks_ = row.relaunchWorks;
        // SwitchEdition's result tells whether the window should close. It is true only after a
        // question answered Yes was followed by a relaunch that worked.
        EXPECT_EQ(SwitchEdition(row.window), row.closes);
        EXPECT_EQ(ReadSetting(keys::uitweaks::Kavren), QString::fromLatin1(row.after));
        EXPECT_EQ(sink_.asked, row.asked);
        EXPECT_EQ(sink_.shown, row.shown);
        EXPECT_EQ(relaunches_, row.relaunches);
    }
}

class OnboardWindows : public test::FakeDeviceTest {
protected:
    // Counts relaunches and reports each one as working, so a switch test can check that none
    // happened.
    void SetUp() override {
        test::FakeDeviceTest::SetUp();
        SetProgramRelauncher([this] {
            ++relaunches_;
            return true;
        });
    }
    void TearDown() override {
        SetProgramRelauncher(nullptr);
        test::FakeDeviceTest::TearDown();
    }

    // A tap as the library stores it: 20 samples with one swing, and its record.
    void storeTap() {
        QString rows;
        for (int position = 1; position <= 20; ++position) {
            const int value = position == 12 ? 400 : position == 15 ? -300 : 0;
            rows += QStringLiteral(
                        "insert into raw_graph (position, value, smooth_value, "
                        "decoder_signal) values (%1, %2, %2, 0);")
                        .arg(position)
                        .arg(value);
        }
        test::execSql(path_, rows);
        test::execSql(path_, QStringLiteral(
                                 "insert into test_measurement (f, s, dl, d, r, c, sernum, swvers, "
                                 "uid, batteryvolt, excessivenoise, plasticdef, probejump) "
                                 "values (1520, 310, 1234, 120, 215, 95, 'SN7', '5.1', '0', "
                                 "3900, 80000, 0, 0)"));
    }

    int relaunches_ = 0;
    test::FakePortEnumerator ports_;
};

// Before anything loads, every field shows its placeholder. ShowDatabase fills in the path and the
// current set's operator. Once the device is obtained, RefreshDeviceStatus shows its state and
// serial.
TEST_F(OnboardWindows, TheWindowShowsTheDatabaseTheSetAndTheDevice) {
    test::execSql(path_, QStringLiteral("insert into protokoll (protokoll_id, operaator) values "
                                        "(4, 'Mari')"));
    TfMainKavren window(device_, ports_, [](const QString&) {});
    EXPECT_EQ(window.DeviceStatusText(), QStringLiteral("Not Connected"));
    EXPECT_EQ(window.SerialText(), QStringLiteral("Not Available"));
    EXPECT_EQ(window.OperatorText(), QStringLiteral("Not Specified"));

    window.ShowDatabase();
    EXPECT_EQ(window.DatabaseText(), path_);
    EXPECT_EQ(window.OperatorText(), QStringLiteral("Mari"));
    ASSERT_NE(device_.ObtainSilently(), 0u);
    window.RefreshDeviceStatus();
    EXPECT_EQ(window.DeviceStatusText(), QStringLiteral("Nominal"));
    EXPECT_EQ(window.SerialText(), QStringLiteral("SN7"));
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("PalvexOrb Onboard SW V")));
}

// StartUp must report the missing file without creating it. If it also started a device search,
// the test waits for searchFinished within the budget before the fixture tears down.
TEST_F(OnboardWindows, AMissingDatabaseIsToldAndNotCreatedAtStart) {
    const QString missing = folder_.filePath(QStringLiteral("gone.sdf"));
    WriteSetting(keys::storage::SQLCompactFile, missing);
    database_.Close();
    TfMainKavren window(device_, ports_, [](const QString&) {});
    QSignalSpy searched(&device_, &DeviceConnection::searchFinished);
    window.StartUp();
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral("Database %1 does not exist.\n\rPlease "
                                                      "create new or choose existing database.")
                                           .arg(missing)});
    EXPECT_EQ(window.DatabaseText(), QStringLiteral("Not Available"));
    EXPECT_FALSE(QFileInfo::exists(missing));
    if (device_.Searching()) {
        ASSERT_TRUE(searched.wait(testBudgetMs));
    }
}

// The connect callback either switches to the given database or closes the current one. The window
// then shows the new path, or "Not Available" with an error naming the path.
TEST_F(OnboardWindows, ConnectShowsTheChosenDatabaseOrThatItCouldNotBeOpened) {
    test::execSql(path_, QStringLiteral("insert into protokoll (protokoll_id, operaator) values "
                                        "(4, 'Mari')"));
    bool opens = true;
    TfMainKavren window(device_, ports_, [&](const QString& path) {
        if (opens) {
            ChooseDatabase(path);
        } else {
            database_.Close();
        }
    });
    window.ShowDatabase();
    EXPECT_EQ(window.OperatorText(), QStringLiteral("Mari"));

    const QString other = folder_.filePath(QStringLiteral("other.sdf"));
    window.ConnectDatabase(other);
    EXPECT_EQ(window.DatabaseText(), other);
    // The operator falls back to "Not Specified" after switching to other.sdf.
    EXPECT_EQ(window.OperatorText(), QStringLiteral("Not Specified"));
    EXPECT_TRUE(sink_.shown.isEmpty());

    opens = false;
    window.ConnectDatabase(path_);
    EXPECT_EQ(window.DatabaseText(), QStringLiteral("Not Available"));
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral("Database could not be opened : ") + path_});
}

// Ctrl+Shift+Alt+F1 triggers the switch. No answer is queued, and the test expects the question to
// act as No: the setting stays "1", there is no relaunch, and the window stays visible.
TEST_F(OnboardWindows, TheSwitchKeyAnsweredNoKeepsTheOnboardEdition) {
    WriteSetting(keys::uitweaks::Kavren, QStringLiteral("1"));
    TfMainKavren window(device_, ports_, [](const QString&) {});
    window.show();
    QSignalSpy closed(&window, &TfMainKavren::closed);
    EXPECT_EQ(window.EditionSwitch()->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F1));
    window.EditionSwitch()->trigger();
    EXPECT_EQ(sink_.asked, QStringList{kFull});
    EXPECT_EQ(ReadSetting(keys::uitweaks::Kavren), QStringLiteral("1"));
    EXPECT_EQ(relaunches_, 0);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(window.isVisible());
}

// The stored 90 and 1000 are replaced by the onboard test's fixed tap time 150 and delay 700.
// Those values go to StartTestMeasuring, and LookForTestMeasuringEnd receives the delay with
// MaxSpectrumFrequency 500.
TEST_F(OnboardWindows, TheOnboardTestStoresAndUsesTheFixedTestValues) {
    WriteSetting(keys::meter::TestMeasuringTapTime, QStringLiteral("90"));
    WriteSetting(keys::meter::TestMeasuringDelay, QStringLiteral("1000"));
    WriteSetting(keys::uitweaks::MaxSpectrumFrequency, QStringLiteral("500"));
    library_.Script(QStringLiteral("LookForTestMeasuringEnd"), {-1, -10});
    TFTestMeasuring window(device_);
    window.PrepareToShow();
    // While the test runs, the Test button is hidden and Cancel and the data panel are shown.
    // After finished, the reverse holds and no test is left active.
    QSignalSpy finished(&window.Test(), &TestMeasuring::finished);
    window.OnTestClicked();
    EXPECT_FALSE(window.TestButton()->isVisibleTo(&window));
    EXPECT_TRUE(window.CancelButton()->isVisibleTo(&window));
    EXPECT_TRUE(window.DataPanelShown());
    EXPECT_EQ(window.DeviceText(), QStringLiteral("Device SN: SN7"));
    ASSERT_TRUE(finished.wait(testBudgetMs));

    EXPECT_EQ(ReadSetting(keys::meter::TestMeasuringTapTime), QStringLiteral("150"));
    EXPECT_EQ(ReadSetting(keys::meter::TestMeasuringDelay), QStringLiteral("700"));
    EXPECT_EQ(callsOf(QStringLiteral("StartTestMeasuring")),
              QStringList{QStringLiteral("StartTestMeasuring 150 700 0 0 0 0")});
    EXPECT_EQ(callsOf(QStringLiteral("LookForTestMeasuringEnd")).value(0),
              QStringLiteral("LookForTestMeasuringEnd 700 500"));
    EXPECT_EQ(callsOf(QStringLiteral("GetCalibration")).size(), 1);
    EXPECT_EQ(window.StatusText(), QStringLiteral("Test measurement done."));
    EXPECT_TRUE(window.TestButton()->isVisibleTo(&window));
    EXPECT_FALSE(window.CancelButton()->isVisibleTo(&window));
    EXPECT_FALSE(window.DataPanelShown());
    EXPECT_EQ(TestMeasuring::Active(), nullptr);
}

// StartTestMeasuring returns 9 as its handle. Closing the window must cancel with that same handle
// and clear the active test.
TEST_F(OnboardWindows, ClosingTheTestWindowStopsTheTest) {
    library_.SetDefault(QStringLiteral("LookForTestMeasuringEnd"), -1);
    library_.SetDefault(QStringLiteral("StartTestMeasuring"), 9);
    TFTestMeasuring window(device_);
    window.show();
    window.OnTestClicked();
    ASSERT_TRUE(window.Test().Running());
    EXPECT_EQ(TestMeasuring::Active(), &window.Test());
    window.close();
    EXPECT_FALSE(window.Test().Running());
    EXPECT_EQ(callsOf(QStringLiteral("CancelTestMeasuring")),
              QStringList{QStringLiteral("CancelTestMeasuring 9")});
}

// With this port setting, clicking Test shows the "not connected" message and the test is never
// started on the library.
TEST_F(OnboardWindows, TheTestNeedsADevice) {
    library_.SetPort(QStringLiteral("ttyACM0"), {false, QString(), 1});
    TFTestMeasuring window(device_);
    window.OnTestClicked();
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral("Device is not connected.")});
    EXPECT_TRUE(callsOf(QStringLiteral("StartTestMeasuring")).isEmpty());
}

// Exporting before ShowResult fails with a message. After it, the footer has eight lines built
// from storeTap's record. The export writes "year_month_day-exported" without zero padding, for
// example 2024_3_5-exported, as a .csv with CRLF lines and a non-empty .jpg.
TEST_F(OnboardWindows, ATapIsShownWithTheOnboardFooterAndExported) {
    storeTap();
    TFTestMeasuring window(device_);
    window.PrepareToShow();
    QTemporaryDir folder;
    EXPECT_FALSE(window.ExportTo(folder.path()));
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral("Test measurement not done.")});

    sink_.shown.clear();
    window.ShowResult();
    const QStringList footer = window.Graphs()->FooterText().split(QLatin1Char('\n'));
    ASSERT_EQ(footer.size(), 8);
    EXPECT_EQ(footer[0], QStringLiteral("Device SN: SN7; Firmware ver: 5.1"));
    EXPECT_EQ(footer[2], QStringLiteral(" "));
    EXPECT_EQ(
        footer[3],
        QStringLiteral("F/S(dL)/D/R/C:  F=15.20Hz; S=310N/m(dL=1.234mm); D=1.20; R=21.5ms;C=0.95"));
    EXPECT_TRUE(footer[4].endsWith(QStringLiteral("Battery volt=3900mV")));
    EXPECT_EQ(footer[7],
              QStringLiteral("Excessive noise=80; Plastic deformation=0; Probe jumpoff=0"));
    EXPECT_TRUE(window.WarningShown(0));  // 80000 > 60000 + 10000
    EXPECT_FALSE(window.WarningShown(1));

    ASSERT_TRUE(window.ExportTo(folder.path()));
    const QDate today = QDate::currentDate();
    const QString base = folder.filePath(
        QStringLiteral("%1_%2_%3-exported").arg(today.year()).arg(today.month()).arg(today.day()));
    QFile csv(base + QStringLiteral(".csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0),
              QStringLiteral("SamplingSeq;SamplingTime(ms);ValueRaw(mG);ValueSmooth(mG);"
                             "PeakSmooth"));
    EXPECT_EQ(lines.value(12), QStringLiteral("12;1.57;1600;1600;1600"));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral(".jpg")).size() > 0);
    EXPECT_EQ(sink_.shown,
              QStringList{QStringLiteral("Export of the test results is successfully completed.")});
}

// The check box mirrors Kavren "1" when the page is built. Clicking it stores "0", and Load
// re-reads the setting, so writing "1" back checks the box again.
TEST_F(OnboardWindows, PalvexOrbOnTheCalibrationPageStoresTheEdition) {
    WriteSetting(keys::uitweaks::Kavren, QStringLiteral("1"));
    TfCalibrationPage page(device_, obtain_);
    auto* orb = page.findChild<QCheckBox*>(QStringLiteral("PalvexOrbCheck"));
    ASSERT_TRUE(orb);
    EXPECT_TRUE(orb->isChecked());
    orb->click();
    EXPECT_EQ(ReadSetting(keys::uitweaks::Kavren), QStringLiteral("0"));
    WriteSetting(keys::uitweaks::Kavren, QStringLiteral("1"));
    page.Load();
    EXPECT_TRUE(orb->isChecked());
}

}  // namespace
}  // namespace palvex

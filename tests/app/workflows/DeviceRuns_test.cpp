// Calibration runs and test taps over the library's fake: the polls, the
// follow-up calls and what the user is told.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "DeviceRuns.h"
#include "FakeDeviceTest.h"
#include "settings.h"
#include "settings_keys.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Upper bound for waiting on each run's finished signal.
constexpr int runBudgetMs = 10000;

class DeviceRuns : public test::FakeDeviceTest {};

TEST_F(DeviceRuns, CalibrationPollsUntilTheDeviceReportsAndAppliesTheResult) {
    // The calibration row whose six values 1 to 6 reappear in the expected SetCalibration call.
    test::execSql(path_, QStringLiteral("insert into calibration_info (uid, successful, gcforce, "
                                        "gcforcem, g0, g1, gx0, gx1, gz0, gz1) values "
                                        "(2, 1, 812, 100, 1, 2, 3, 4, 5, 6)"));
    const struct {
        const char* rule;
        // Scripted answers to LookForCalibrationEnd in order; -1 keeps the run polling, and the
        // last answer ends it.
        QList<qint64> polls;
        int found;
        QString last;
        QStringList applied;
        QStringList shown;
    } cases[] = {
        {"a result after two waits is written back",
         {-1, -1, 812},
         812,
         QStringLiteral("Calibration process done.\n\rNew values are applied."),
         {"SetCalibration 812 812 2900 150 1 2 3 4 5 6 40"},
         {}},
        {"a run without success says so",
         {-1, -2},
         0,
         QStringLiteral("The calibration ended without success. Please run it again."),
         {},
         {"The calibration ended without success. Please run it again."}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        sink_.shown.clear();
        const int before = static_cast<int>(library_.Calls().size());
        library_.Script(QStringLiteral("LookForCalibrationEnd"), row.polls);
        CalibrationRun run(device_, obtain_, 0);
        QSignalSpy texts(&run, &CalibrationRun::statusText);
        QSignalSpy finished(&run, &CalibrationRun::finished);
        // The 150 and 40 passed here reappear as the fourth and last values of the expected
        // SetCalibration call.
        ASSERT_TRUE(run.Start(150, 40));
        ASSERT_TRUE(finished.wait(runBudgetMs));
        EXPECT_EQ(finished.at(0).at(0).toInt(), row.found);
        const QStringList calls = library_.Calls().mid(before);
        // Each scripted answer is used by exactly one poll, so polling stops at the first answer
        // other than -1.
        EXPECT_EQ(calls.filter(QStringLiteral("LookForCalibrationEnd")).size(), row.polls.size());
        EXPECT_EQ(calls.filter(QStringLiteral("SetCalibration")), row.applied);
        EXPECT_EQ(texts.last().at(0).toString(), row.last);
        EXPECT_EQ(sink_.shown, row.shown);
    }
}

TEST_F(DeviceRuns, ACancelledCalibrationTellsTheDeviceAfterThePoll) {
    // By default each poll answers -1, so the run never ends by itself; the 2 from StartCalibrate
    // is the value later passed to CancelCalibration.
    library_.SetDefault(QStringLiteral("LookForCalibrationEnd"), -1);
    library_.SetDefault(QStringLiteral("StartCalibrate"), 2);
    CalibrationRun run(device_, obtain_, 0);
    int polls = 0;
    // Cancelling inside the second poll: the run is expected to finish after that poll, send
    // CancelCalibration with the start's value and apply no calibration.
    library_.onCall = [&](const QString& call) {
        if (call == QLatin1String("LookForCalibrationEnd") && ++polls == 2) {
            run.Cancel();
        }
    };
    QSignalSpy finished(&run, &CalibrationRun::finished);
    ASSERT_TRUE(run.Start(150, 0));
    ASSERT_TRUE(finished.wait(runBudgetMs));
    // Cleared before the run goes out of scope, since the callback holds a reference to it.
    library_.onCall = nullptr;
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    EXPECT_EQ(callsOf(QStringLiteral("CancelCalibration")), QStringList{"CancelCalibration 2"});
    EXPECT_TRUE(callsOf(QStringLiteral("SetCalibration")).isEmpty());
}

TEST_F(DeviceRuns, TestTapsAreShownUntilTheDeviceEndsTheTest) {
    // Five polls in all: the -1 answers give no tap, 5 and 7 give one tap each, and -10 ends the
    // test.
    library_.Script(QStringLiteral("LookForTestMeasuringEnd"), {-1, 5, -1, 7, -10});
    TestMeasuring test(device_, obtain_);
    QSignalSpy taps(&test, &TestMeasuring::tapMeasured);
    QSignalSpy texts(&test, &TestMeasuring::statusText);
    QSignalSpy finished(&test, &TestMeasuring::finished);
    // The last field goes out as 1 in StartTestMeasuring, and the 700 and 300 appear in every
    // LookForTestMeasuringEnd call.
    ASSERT_TRUE(test.Start({150, 700, 0, 0, 0, true}, 300));
    ASSERT_TRUE(finished.wait(runBudgetMs));
    EXPECT_EQ(taps.size(), 2);
    EXPECT_EQ(callsOf(QStringLiteral("StartTestMeasuring")),
              QStringList{"StartTestMeasuring 150 700 0 0 0 1"});
    EXPECT_EQ(callsOf(QStringLiteral("LookForTestMeasuringEnd 700 300")).size(), 5);
    EXPECT_TRUE(callsOf(QStringLiteral("CancelTestMeasuring")).isEmpty());
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("Test measurement done."));
}

TEST_F(DeviceRuns, ARefusedTestStartIsReportedAtOnce) {
    const struct {
        qint64 start;
        QString shown;
    } cases[] = {
        {-4, QStringLiteral("The Device refused the test measurement (code 4).")},
        {0, QStringLiteral("The Device did not answer. Please check the connection and try "
                           "again.")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.start);
        sink_.shown.clear();
        library_.Script(QStringLiteral("StartTestMeasuring"), {row.start});
        TestMeasuring test(device_, obtain_);
        EXPECT_FALSE(test.Start({150, 700, 0, 0, 0, false}, 300));
        EXPECT_FALSE(test.Running());
        EXPECT_EQ(sink_.shown, QStringList{row.shown});
    }
    // A refused start must never begin polling.
    EXPECT_TRUE(callsOf(QStringLiteral("LookForTestMeasuringEnd")).isEmpty());
}

TEST_F(DeviceRuns, StoppingATestCancelsItOnTheDevice) {
    library_.SetDefault(QStringLiteral("LookForTestMeasuringEnd"), -1);
    library_.SetDefault(QStringLiteral("StartTestMeasuring"), 1);
    TestMeasuring test(device_, obtain_);
    QSignalSpy polled(&test, &TestMeasuring::statusText);
    ASSERT_TRUE(test.Start({150, 700, 0, 0, 0, false}, 300));
    // Waiting for the first status text makes sure the test is polling before Stop is called.
    ASSERT_TRUE(polled.wait(runBudgetMs));
    test.Stop();
    EXPECT_FALSE(test.Running());
    // Stop cancels on the device with the value StartTestMeasuring returned.
    EXPECT_EQ(callsOf(QStringLiteral("CancelTestMeasuring")), QStringList{"CancelTestMeasuring 1"});
}

}  // namespace
}  // namespace palvex

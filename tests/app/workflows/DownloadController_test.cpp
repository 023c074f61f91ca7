// The download over the library's fake: which calls are made in which order,
// what the user is told and asked, and how each run ends. The fake stores a
// series in the database for every measurement it "downloads", as the library does.
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DownloadController.h"
#include "FakeDeviceTest.h"
#include "settings.h"
#include "settings_keys.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Upper bound in milliseconds that run() waits for one run's finished signal.
constexpr int runBudgetMs = 10000;
const QString kTerminated = QStringLiteral("Download terminated. Please try again!");
const QString kRetryQuestion =
    QStringLiteral("All measurements are not downloaded! Do you want to retry?");

// Fixture over the library fake. Its defaults make the device show its home screen, accept
// preparation with 900 and report no subjects. Each test scripts only the calls it is about, and
// scripted answers come before these defaults.
class Download : public test::FakeDeviceTest {
protected:
    void SetUp() override {
        FakeDeviceTest::SetUp();
        library_.SetDefault(QStringLiteral("GetDeviceWindow"), kHomeScreen);
        library_.SetDefault(QStringLiteral("PrepareProtocolDownload"), 900);
        library_.SetDefault(QStringLiteral("DetectAndSavePersons"), 0);
        // Every measurement fetched lands in the database, unless a test says otherwise.
        library_.onCall = [this](const QString& call) {
            if (!call.startsWith(QLatin1String("DownloadMeasurement "))) {
                return;
            }
            // The uid is the second space-separated word of the logged call, e.g. 12 from a call
            // starting "DownloadMeasurement 12 ".
            const qint64 uid = call.section(QLatin1Char(' '), 1, 1).toLongLong();
            if (!lost_.contains(uid)) {
                // Foreign keys are switched off so a bare pattern id can be stored without the
                // rows it would reference. "insert or ignore" lets a retry fetch the same uid
                // again without a duplicate-key failure.
                test::execSql(
                    path_, QStringLiteral(
                               "PRAGMA foreign_keys = OFF; insert or ignore into m66detud_pattern "
                               "(m66detud_pattern_id) values (%1)")
                               .arg(uid));
            }
            // fetched_ counts every measurement call, whether stored or lost. With cancelAfter_ at
            // -1 the incremented count, which starts from 1, never matches, so no Cancel is made.
            if (++fetched_ == cancelAfter_) {
                controller_.Cancel();
            }
        };
    }

    // The queue as the library leaves it: uids 11, 12, ... with their downloaded marks.
    void queue(const QList<int>& downloaded) {
        // The queue is cleared first so table rows can reuse it without earlier rows leaking in.
        // E.g. {0, 1, 0} gives uids 11, 12 and 13 at seq 1, 2 and 3, with only 12 marked
        // downloaded.
        QString sql = QStringLiteral("delete from download_queue;");
        for (int i = 0; i < downloaded.size(); ++i) {
            sql += QStringLiteral(
                       "insert into download_queue (uid, seq, downloaded) "
                       "values (%1, %2, %3);")
                       .arg(11 + i)
                       .arg(i + 1)
                       .arg(downloaded[i]);
        }
        test::execSql(path_, sql);
    }

    // Starts the download and waits for its end; the outcome, or none when nothing ran.
    std::optional<DownloadOutcome> run(bool deactivate = false) {
        // The spy is made before Start so no emission during the run is missed.
        QSignalSpy finished(&controller_, &DownloadController::finished);
        const bool started = controller_.Start(QStringLiteral("Dr Tamm"), deactivate);
        // A run that starts but misses its budget is recorded as a failure. With no emission it
        // yields nullopt, as does a refused Start that emits nothing.
        if (started && !finished.wait(runBudgetMs)) {
            ADD_FAILURE() << "the download did not end";
        }
        if (finished.isEmpty()) {
            return std::nullopt;
        }
        return finished.at(0).at(0).value<DownloadOutcome>();
    }

    // Base-class members are built before this one, so device_ and obtain_ exist when the
    // controller takes them.
    DownloadController controller_{device_, obtain_};
    QSet<qint64> lost_;  // measurements the library "fails" to store
    int fetched_ = 0;
    int cancelAfter_ = -1;  // Cancel after this many measurement calls
};

TEST_F(Download, RefreshTellsAnEmptyDeviceFromOneThatDidNotAnswer) {
    // A -1 from GetDownloadInfo or from DetectAndSaveDevice is expected as infoFailed with nothing
    // queued. A 0 with an empty queue is a plain empty device, not a failure.
    const struct {
        const char* rule;
        qint64 info;
        qint64 deviceKey;
        QList<int> queue;
        bool failed;
        int queued;
    } cases[] = {
        {"an empty queue is nothing to download", 0, 5, {}, false, 0},
        {"a queue is counted", 700, 5, {0, 0, 0}, false, 3},
        {"no answer to the contents request is a failure, not an empty device",
         -1,
         5,
         {0, 0},
         true,
         0},
        {"an unknown device is a failure", 700, -1, {0}, true, 0},
    };
    // All rows share one controller. queue() and fresh scripts reset what each row depends on.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        queue(row.queue);
        library_.Script(QStringLiteral("GetDownloadInfo"), {row.info});
        library_.Script(QStringLiteral("DetectAndSaveDevice"), {row.deviceKey});
        const DownloadRefresh found = controller_.Refresh();
        EXPECT_TRUE(found.deviceObtained);
        EXPECT_EQ(found.infoFailed, row.failed);
        EXPECT_EQ(found.queued, row.queued);
        EXPECT_EQ(device_.Handle(), 0u) << "the refresh releases the device";
    }
}

TEST_F(Download, RunsEndAsTheLibraryAndTheUserDecide) {
    const QString notAll = QStringLiteral(
        "Not all measurements were downloaded. The missing ones stay in the Device for the next "
        "download.");
    const QString notDeactivated = QStringLiteral(
        "The downloaded results could not be deactivated in the Device. They stay active there.");
    const QString lostDevice = QStringLiteral(
        "The Device stopped answering. Please check the cable and the Device and download again: "
        "the measurements already stored are kept.");
    // Trace of the lost-device row: five uids are queued and the fake does not store 13, 14 and
    // 15. The second GetDeviceWindow answers -1. The walk is expected to end after three
    // measurement calls, with the lost-device message and Stopped. In the Cancel row the hook
    // cancels on the third measurement call, so exactly three are made.
    const struct {
        const char* rule;
        QList<int> queue;          // downloaded marks of uids 11, 12, ...
        QList<qint64> prepared;    // PrepareProtocolDownload
        QSet<qint64> lost;         // measurements the library does not store
        QList<qint64> fetched;     // DownloadMeasurement results (then 1)
        QList<qint64> windows;     // GetDeviceWindow (then the home screen)
        int cancelAfter;           // -1: no Cancel
        std::deque<bool> answers;  // to the retry question
        bool deactivate;
        QList<qint64> copied;  // CopyEmptyProtocol
        DownloadOutcome outcome;
        int measurementCalls;
        QStringList asked;
        QStringList shown;
        int copyCalls;
    } cases[] = {
        // clang-format off
        {"a complete download deactivates the results when asked",
         {0, 0, 0}, {900}, {}, {}, {}, -1, {}, true, {1},
         DownloadOutcome::Complete, 3, {}, {}, 1},
        {"a refused preparation fetches nothing",
         {0, 0, 0}, {-1}, {}, {}, {}, -1, {}, true, {},
         DownloadOutcome::Stopped, 0, {}, {}, 0},
        {"a missing measurement offers the retry",
         {0, 0, 0}, {900}, {12}, {1, 0, 1}, {}, -1, {true}, true, {},
         DownloadOutcome::Retry, 3, {kRetryQuestion}, {}, 0},
        {"declining the retry is an incomplete download, never a success",
         {0, 0, 0}, {900}, {12}, {1, 0, 1}, {}, -1, {false}, false, {},
         DownloadOutcome::Incomplete, 3, {kRetryQuestion}, {notAll}, 0},
        {"a device that stops answering ends the walk at once",
         {0, 0, 0, 0, 0}, {900}, {13, 14, 15}, {1, 1, 0}, {kHomeScreen, -1}, -1, {}, true, {},
         DownloadOutcome::Stopped, 3, {}, {lostDevice}, 0},
        {"Cancel after 3 of 5 stops there and deactivates nothing",
         {0, 0, 0, 0, 0}, {900}, {}, {}, {}, 3, {}, true, {},
         DownloadOutcome::Stopped, 3, {}, {}, 0},
        {"a row taken into another database is neither fetched nor missing",
         {0, 1, 0}, {900}, {}, {}, {}, -1, {}, false, {},
         DownloadOutcome::Complete, 2, {}, {}, 0},
        {"a refused deactivation is told",
         {0}, {900}, {}, {}, {}, -1, {}, true, {-1},
         DownloadOutcome::Complete, 1, {}, {notDeactivated}, 1},
        // clang-format on
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        // Series stored by the previous row are cleared, so each row starts from an empty table.
        test::execSql(path_, QStringLiteral("delete from m66detud_pattern"));
        queue(row.queue);
        library_.Script(QStringLiteral("PrepareProtocolDownload"), row.prepared);
        library_.Script(QStringLiteral("CopyEmptyProtocol"), row.copied);
        library_.Script(QStringLiteral("DownloadMeasurement"), row.fetched);
        library_.Script(QStringLiteral("GetDeviceWindow"), row.windows);
        lost_ = row.lost;
        fetched_ = 0;
        cancelAfter_ = row.cancelAfter;
        sink_.answers = row.answers;
        sink_.asked.clear();
        sink_.shown.clear();
        // The fake's call log keeps growing across rows, so only calls after this index belong to
        // this row.
        const int callsBefore = static_cast<int>(library_.Calls().size());
        QSignalSpy lines(&controller_, &DownloadController::statusLine);

        const auto outcome = run(row.deactivate);

        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(*outcome, row.outcome);
        const QStringList calls = library_.Calls().mid(callsBefore);
        EXPECT_EQ(calls.filter(QStringLiteral("DownloadMeasurement ")).size(),
                  row.measurementCalls);
        EXPECT_EQ(calls.filter(QStringLiteral("CopyEmptyProtocol")).size(), row.copyCalls);
        EXPECT_EQ(sink_.asked, row.asked);
        EXPECT_EQ(sink_.shown, row.shown);
        // The terminated status line is expected exactly when the outcome is Stopped, and only as
        // the last line.
        const bool terminated = !lines.isEmpty() && lines.last().at(0).toString() == kTerminated;
        EXPECT_EQ(terminated, row.outcome == DownloadOutcome::Stopped);
        EXPECT_EQ(device_.Handle(), 0u) << "the run releases the device";
    }
}

// Round trip: the first run loses 12 and the user accepts the retry. The second run stores
// everything, so uid 12 is fetched once in each run.
TEST_F(Download, AMeasurementLeftOutIsFetchedByTheRetry) {
    queue({0, 0, 0});
    lost_ = {12};
    sink_.answers = {true};
    ASSERT_EQ(run(), DownloadOutcome::Retry);
    lost_.clear();
    ASSERT_EQ(run(), DownloadOutcome::Complete);
    // The trailing space keeps any uid that merely starts with 12 from matching.
    EXPECT_EQ(callsOf(QStringLiteral("DownloadMeasurement 12 ")).size(), 2);
    EXPECT_EQ(ReadSetting(keys::uitweaks::LastUsedPerson), QStringLiteral("1"));
}

TEST_F(Download, SubjectsCreatedOnTheDeviceAreNamedBeforeAnyMeasurement) {
    queue({0, 0});
    // Each DetectAndSavePersons call passes the previous answer, starting from 0. The scripted 0
    // ends the series, so the expected log reads 0, 101, 102.
    library_.Script(QStringLiteral("DetectAndSavePersons"), {101, 102, 0});
    QList<qint64> named;
    // The namer returns the key unchanged, which lets the subject through. It also checks that no
    // measurement has been fetched yet.
    controller_.SetSubjectNamer([&](qint64 key, const SubjectName&) {
        named << key;
        EXPECT_TRUE(callsOf(QStringLiteral("DownloadMeasurement")).isEmpty());
        return key;
    });
    ASSERT_EQ(run(), DownloadOutcome::Complete);
    EXPECT_EQ(named, (QList<qint64>{101, 102}));
    EXPECT_EQ(callsOf(QStringLiteral("DetectAndSavePersons")),
              (QStringList{"DetectAndSavePersons 0", "DetectAndSavePersons 101",
                           "DetectAndSavePersons 102"}));
}

TEST_F(Download, AnUnnamedSubjectEndsTheDownloadWithAMessage) {
    queue({0, 0});
    test::execSql(path_, QStringLiteral("insert into patsient (patsient_id, eesnimi, perenimi) "
                                        "values (101, 'Mari', 'Maasikas')"));
    library_.Script(QStringLiteral("DetectAndSavePersons"), {101, 101});
    int asked = 0;
    // Returning 0 refuses the subject. 101 is scripted twice, yet the namer is expected to be
    // called only once.
    controller_.SetSubjectNamer([&](qint64, const SubjectName& name) {
        ++asked;
        EXPECT_EQ(name.firstName, QStringLiteral("Mari"));
        return 0;
    });
    EXPECT_EQ(run(), DownloadOutcome::Stopped);
    EXPECT_EQ(asked, 1) << "the subject window is not opened again and again";
    EXPECT_TRUE(callsOf(QStringLiteral("DownloadMeasurement")).isEmpty());
    EXPECT_TRUE(callsOf(QStringLiteral("Prepare")).isEmpty());
    ASSERT_EQ(sink_.shown.size(), 1);
    EXPECT_TRUE(sink_.shown[0].startsWith(QLatin1String("Download stopped")));
    // The subject row that exists for 101 is expected to be removed once the download stops.
    EXPECT_TRUE(
        test::queryRows(path_, QStringLiteral("select * from patsient where patsient_id = 101"))
            .empty());
}

TEST_F(Download, TheHomeScreenIsAskedForUntilTheUserCancels) {
    queue({0});
    // The device is not on its home screen twice, and the user answers yes then no. The question
    // is asked twice, nothing is prepared, and run() yields nullopt because no finished signal
    // comes.
    library_.Script(QStringLiteral("GetDeviceWindow"), {1, 1});
    sink_.answers = {true, false};
    EXPECT_FALSE(run().has_value());
    EXPECT_EQ(sink_.asked, (QStringList{"Please activate home screen of the Device.",
                                        "Please activate home screen of the Device."}));
    EXPECT_TRUE(callsOf(QStringLiteral("Prepare")).isEmpty());
}

}  // namespace
}  // namespace palvex

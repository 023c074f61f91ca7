// The onboard edition's upload and download over the library's fake: which
// checks stop an upload, what the user is told, and when a measuring set
// counts as uploaded.
#include <gtest/gtest.h>

#include "FakeDeviceTest.h"
#include "OnboardSession.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

using Outcome = OnboardSession::UploadOutcome;

// Texts the session is expected to show, compared exactly with what the sink recorded.
const QString kNothing = QStringLiteral("There is nothing to upload.");
const QString kNoPattern = QStringLiteral("Pattern is missing from the Measurement Set.");
const QString kNoSubject = QStringLiteral("Subject is missing from the Measurement Set.");
const QString kUploaded = QStringLiteral("Measurement Set is successfully uploaded.");
// Shown alone in place of separate download and upload messages when results were downloaded
// before a successful upload.
const QString kCombined = QStringLiteral(
    "Results are successfully downloaded and new Measurement set is successfully uploaded.");
const QString kFailed = QStringLiteral("Data upload failed");
const QString kDownloaded = QStringLiteral("Measurement results are successfully downloaded.");

class OnboardUpload : public test::FakeDeviceTest {
protected:
    // The defaults make the device look ready to take an upload: it is on the home screen and
    // reports no pending measurements. OutcomesOfTheUpload overrides both for each case.
    void SetUp() override {
        test::FakeDeviceTest::SetUp();
        library_.SetDefault(QStringLiteral("GetDeviceWindow"), kHomeScreen);
        library_.SetDefault(QStringLiteral("CheckActiveMeasurements"), 0);
    }

    // A measuring set (key 7, operator Mari) with or without a subject and a pattern,
    // beside an older set that was uploaded already.
    void addSets(bool subject, bool pattern) {
        // Set 3 has an upload time and counts as finished. Set 7 has none and is the unfinished
        // one, and its operator " Mari " keeps its surrounding spaces, so the trimming in
        // OperatorText shows.
        test::execSql(path_, QStringLiteral("insert into protokoll (protokoll_id, nimetus, yles, "
                                            "operaator) values (3, 'Op. Ann', "
                                            "'2026-01-02 10:00:00', 'Ann')"));
        test::execSql(path_, QStringLiteral("insert into protokoll (protokoll_id, nimetus, "
                                            "operaator) values (7, 'Set', ' Mari ')"));
        if (subject) {
            // The loop in OutcomesOfTheUpload clears only the linking tables and protokoll. The
            // patient rows with key 70 survive between cases, so "insert or ignore" is needed to
            // avoid a duplicate key.
            test::execSql(
                path_,
                QStringLiteral(
                    "insert or ignore into patsient (patsient_id) values (70);"
                    "insert or ignore into patsiendiomadused (patsiendiomadused_id, patsient) "
                    "values (70, 70);"
                    "insert into patsient_protokollis (patsient_protokollis_id, protokoll, "
                    "patsiendiomadused) values (71, 7, 70)"));
        }
        if (pattern) {
            test::execSql(path_, QStringLiteral("insert into pattern_protokollis "
                                                "(pattern_protokollis_id, protokoll, pattern) "
                                                "values (72, 7, 1)"));
        }
    }

    // nimetus and yles of the set, "NULL" for an empty upload time.
    QStringList setRow(int key) {
        // A NULL upload time reads as "NULL" and any value as "set", which keeps the timestamp
        // itself out of the comparison.
        const auto rows = test::queryRows(
            path_, QStringLiteral("select nimetus, case when yles is null then 'NULL' else "
                                  "'set' end from protokoll where protokoll_id = %1")
                       .arg(key));
        // A missing set gives an empty list, which never equals the expected two-element rows.
        return rows.empty() ? QStringList() : rows.front();
    }

    // downloadFirst_ and downloadResult_ are what the two session callbacks return. warnings_ and
    // downloads_ count how often each one ran.
    bool downloadFirst_ = true;
    OnboardDownload downloadResult_ = OnboardDownload::Downloaded;
    int warnings_ = 0;
    int downloads_ = 0;
    // The first callback is the warning about pending results and answers whether to download
    // first. The second runs the download and returns how it ended. Both read the fields above at
    // call time.
    OnboardSession session_{device_,
                            {[this] {
                                 ++warnings_;
                                 return downloadFirst_;
                             },
                             [this] {
                                 ++downloads_;
                                 return downloadResult_;
                             }}};
};

// Only the finished set 3 exists, so there is no current set (key 0) and no operator. Upload stops
// before any UploadProtocol call.
TEST_F(OnboardUpload, WithoutAnUnfinishedSetThereIsNothingToUpload) {
    test::execSql(path_, QStringLiteral("insert into protokoll (protokoll_id, yles, operaator) "
                                        "values (3, '2026-01-02 10:00:00', 'Ann')"));
    session_.LoadCurrentSet();
    EXPECT_EQ(session_.CurrentSet().key, 0);
    EXPECT_EQ(session_.OperatorText(), QStringLiteral("Not Specified"));
    EXPECT_EQ(session_.Upload(), Outcome::NotStarted);
    EXPECT_EQ(sink_.shown, QStringList{kNothing});
    EXPECT_TRUE(callsOf(QStringLiteral("UploadProtocol")).isEmpty());
}

// Ann's set is finished and is skipped. Set 7 becomes current, and its operator " Mari " is shown
// trimmed.
TEST_F(OnboardUpload, TheNewestUnfinishedSetIsCarriedOutWithItsOperator) {
    addSets(true, true);
    session_.LoadCurrentSet();
    EXPECT_EQ(session_.CurrentSet().key, 7);
    EXPECT_EQ(session_.OperatorText(), QStringLiteral("Mari"));
}

// In each case, pending is what CheckActiveMeasurements reports: 0 for none, a count, or -1 for
// unknown. accepted is UploadProtocol's return, where 0 makes the upload fail. A screen of 1 is
// not the home screen. After a successful upload the set's nimetus becomes "Op. " plus the
// untrimmed operator, giving "Op.  Mari ".
TEST_F(OnboardUpload, OutcomesOfTheUpload) {
    const struct {
        const char* rule;
        bool subject, pattern;
        int screen;
        qint64 pending;
        bool downloadFirst;
        OnboardDownload download;
        qint64 accepted;
        Outcome outcome;
        QStringList shown;
        int warnings, downloads;
        QStringList uploads;
        QStringList row;  // the set afterwards
    } cases[] = {
        // clang-format off
        {"a set without subjects is not sent",
         false, true, kHomeScreen, 0, true, OnboardDownload::Downloaded, 1,
         Outcome::NotStarted, {kNoSubject}, 0, 0, {}, {"Set", "NULL"}},
        {"a set without patterns is not sent and stays unfinished",
         true, false, kHomeScreen, 0, true, OnboardDownload::Downloaded, 1,
         Outcome::NotStarted, {kNoPattern}, 0, 0, {}, {"Set", "NULL"}},
        {"nothing pending: the set is sent and marked",
         true, true, kHomeScreen, 0, true, OnboardDownload::Downloaded, 1,
         Outcome::Uploaded, {kUploaded}, 0, 0, {"UploadProtocol 7 0"}, {"Op.  Mari ", "set"}},
        {"results pending and downloaded: one combined message",
         true, true, kHomeScreen, 2, true, OnboardDownload::Downloaded, 1,
         Outcome::Uploaded, {kCombined}, 1, 1, {"UploadProtocol 7 0"}, {"Op.  Mari ", "set"}},
        {"results pending, download cancelled: nothing sent, nothing said",
         true, true, kHomeScreen, 2, true, OnboardDownload::Cancelled, 1,
         Outcome::Cancelled, {}, 1, 1, {}, {"Set", "NULL"}},
        {"results pending, download incomplete: nothing sent",
         true, true, kHomeScreen, 2, true, OnboardDownload::Incomplete, 1,
         Outcome::Cancelled, {}, 1, 1, {}, {"Set", "NULL"}},
        {"results pending, warning cancelled: nothing sent",
         true, true, kHomeScreen, 1, false, OnboardDownload::Downloaded, 1,
         Outcome::Cancelled, {}, 1, 0, {}, {"Set", "NULL"}},
        {"the device refuses: failure told, the set stays unfinished",
         true, true, kHomeScreen, 0, true, OnboardDownload::Downloaded, 0,
         Outcome::Failed, {kFailed}, 0, 0, {"UploadProtocol 7 0"}, {"Set", "NULL"}},
        {"unknown whether results are pending: nothing sent",
         true, true, kHomeScreen, -1, true, OnboardDownload::Downloaded, 1,
         Outcome::Failed,
         {kFailed + QStringLiteral(": the Device did not tell whether it holds results "
                                   "to download.")},
         0, 0, {}, {"Set", "NULL"}},
        {"home screen prompt cancelled: upload failed",
         true, true, 1, 0, true, OnboardDownload::Downloaded, 1,
         Outcome::Failed, {kFailed}, 0, 0, {}, {"Set", "NULL"}},
        // clang-format on
    };
    // Each case starts from empty set tables, cleared sinks and counters, and its own fake
    // replies, then reloads the current set.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        test::execSql(path_, QStringLiteral("delete from patsient_protokollis; delete from "
                                            "pattern_protokollis; delete from protokoll"));
        addSets(row.subject, row.pattern);
        sink_.shown.clear();
        sink_.asked.clear();
        warnings_ = downloads_ = 0;
        // Only library calls made after this point count toward the case's expected UploadProtocol
        // calls.
        const int before = static_cast<int>(library_.Calls().size());
        library_.SetDefault(QStringLiteral("GetDeviceWindow"), row.screen);
        library_.SetDefault(QStringLiteral("CheckActiveMeasurements"), row.pending);
        library_.SetDefault(QStringLiteral("UploadProtocol"), row.accepted);
        downloadFirst_ = row.downloadFirst;
        downloadResult_ = row.download;
        session_.LoadCurrentSet();

        EXPECT_EQ(session_.Upload(), row.outcome);
        EXPECT_EQ(sink_.shown, row.shown);
        EXPECT_EQ(warnings_, row.warnings);
        EXPECT_EQ(downloads_, row.downloads);
        EXPECT_EQ(library_.Calls().mid(before).filter(QStringLiteral("UploadProtocol")),
                  row.uploads);
        // Set 7 must be marked as uploaded only when UploadProtocol succeeded. A refusal, a
        // cancellation or a failed check leaves it unfinished.
        EXPECT_EQ(setRow(7), row.row);
        // The older, uploaded set is never touched.
        EXPECT_EQ(setRow(3), (QStringList{"Op. Ann", "set"}));
        // After an upload the next unfinished set (none here) is the current one.
        EXPECT_EQ(session_.CurrentSet().key, row.outcome == Outcome::Uploaded ? 0 : 7);
    }
}

TEST_F(OnboardUpload, ARepeatedSetIsTheNextUnfinishedOneWithTheSameMembers) {
    addSets(true, true);
    // The repeat gets a new key above 7 and the same operator, one subject and one pattern. It
    // becomes the current set, and set 7 stays unfinished beside it.
    const qint64 key = RepeatNewestMeasuringSet();
    ASSERT_GT(key, 7);
    session_.LoadCurrentSet();
    EXPECT_EQ(session_.CurrentSet().key, key);
    EXPECT_EQ(session_.OperatorText(), QStringLiteral("Mari"));
    EXPECT_EQ(CountMeasuringSetSubjects(key), 1);
    EXPECT_EQ(CountMeasuringSetPatterns(key), 1);
    EXPECT_EQ(setRow(7), (QStringList{"Set", "NULL"}));
}

TEST_F(OnboardUpload, WithoutADeviceNothingIsChecked) {
    addSets(true, true);
    // With the fake port set this way, Upload is expected to stop at the device check and show
    // only the "not connected" text.
    library_.SetPort(QStringLiteral("ttyACM0"), {false, QString(), 1});
    session_.LoadCurrentSet();
    EXPECT_EQ(session_.Upload(), Outcome::NotStarted);
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral("Device is not connected.")});
}

// Only Downloaded makes DownloadResults return true and show a message. Incomplete and Cancelled
// both return false without a message.
TEST_F(OnboardUpload, OnlyACompleteDownloadIsCalledSuccessful) {
    const struct {
        const char* rule;
        OnboardDownload result;
        QStringList shown;
    } cases[] = {
        {"complete", OnboardDownload::Downloaded, {kDownloaded}},
        {"stopped with results missing", OnboardDownload::Incomplete, {}},
        {"cancelled", OnboardDownload::Cancelled, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        sink_.shown.clear();
        downloadResult_ = row.result;
        EXPECT_EQ(session_.DownloadResults(), row.result == OnboardDownload::Downloaded);
        EXPECT_EQ(sink_.shown, row.shown);
    }
}

// The settings point at a path that does not exist, and the open database is closed. ReadyDevice
// returns 0 with a message naming that path, and NewDevice is never called. The message uses
// "\n\r" as its line break.
TEST_F(OnboardUpload, AMissingDatabaseIsNamedBeforeTheDevice) {
    WriteSetting(keys::storage::SQLCompactFile, QStringLiteral("/nowhere/lab.sdf"));
    database_.Close();
    EXPECT_EQ(session_.ReadyDevice(), 0u);
    EXPECT_EQ(sink_.shown, QStringList{QStringLiteral("Database /nowhere/lab.sdf does not "
                                                      "exist.\n\rPlease create new or choose "
                                                      "existing database.")});
    EXPECT_TRUE(callsOf(QStringLiteral("NewDevice")).isEmpty());
}

}  // namespace
}  // namespace palvex

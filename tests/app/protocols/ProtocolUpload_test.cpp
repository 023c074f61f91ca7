// The upload of a measuring set over the device seam's fake: what is checked
// before the device is asked, the home screen, the undownloaded-results
// question, and that only an accepted upload marks the set uploaded.
#include <gtest/gtest.h>

#include "FakeDeviceTest.h"
#include "ProtocolBuilder.h"
#include "ProtocolUpload.h"
#include "protocol_fixture.h"

namespace palvex {
namespace {

// Each test seeds three subjects and two patterns, and the device answers by default that it is at
// the home screen with no active measurements; the hooks count how often the warning is asked and
// a download runs, and return answers that each test can set.
class ProtocolUploadTest : public test::FakeDeviceTest {
protected:
    void SetUp() override {
        FakeDeviceTest::SetUp();
        WriteSetting(keys::uitweaks::LastUnfinishedProtocol, QString());
        test::SeedProtocolData(3, 2);
        // These defaults apply whenever a test scripts no answer, so the home-screen and
        // active-results checks pass unless a row says otherwise.
        library_.SetDefault(QStringLiteral("GetDeviceWindow"), kHomeScreen);
        library_.SetDefault(QStringLiteral("CheckActiveMeasurements"), 0);
        hooks_.obtain = obtain_;
        // Reads choice_ and downloadCompletes_ at call time, so a row can change the answers after
        // SetUp.
        hooks_.askWarning = [this] {
            ++asked_;
            return choice_;
        };
        hooks_.download = [this] {
            ++downloads_;
            return downloadCompletes_;
        };
    }

    // A builder with two subjects and a pattern, kept in the settings as the window keeps it.
    ProtocolBuilder filledBuilder() {
        ProtocolBuilder builder;
        builder.SetOperator(QStringLiteral("Dr. Kask"));
        builder.SetPlace(QStringLiteral("Tartu"));
        EXPECT_TRUE(builder.AddSubjects({test::SubjectKey(1), test::SubjectKey(2)}));
        EXPECT_TRUE(builder.AddPattern(test::PatternKey(1)));
        return builder;
    }
    // The expectations compare this with the string "NULL" for a set not yet marked uploaded;
    // value(0) gives an empty string if no row is returned.
    QString uploadedAt(qint64 key) {
        return test::Rows(
                   QStringLiteral("select yles from protokoll where protokoll_id = %1").arg(key))
            .value(0);
    }

    UploadHooks hooks_;
    // By default the warning is cancelled and a download does not complete.
    UploadWarningChoice choice_ = UploadWarningChoice::Cancel;
    bool downloadCompletes_ = false;
    int asked_ = 0;
    int downloads_ = 0;
};

TEST_F(ProtocolUploadTest, AnAcceptedUploadMarksTheSetAndStartsANewOne) {
    ProtocolBuilder builder = filledBuilder();
    const qint64 key = builder.Key();
    EXPECT_EQ(ProtocolUpload(device_, hooks_).Upload(builder), UploadOutcome::Uploaded);
    // Exactly one upload call, carrying the set's key and 0.
    EXPECT_EQ(callsOf(QStringLiteral("UploadProtocol")),
              QStringList{QStringLiteral("UploadProtocol %1 0").arg(key)});
    EXPECT_NE(uploadedAt(key), QStringLiteral("NULL"));
    // The stored name is the operator with the prefix "Op. ", and the place and operator are
    // stored as they were set.
    EXPECT_EQ(test::Rows(QStringLiteral("select nimetus, koht, operaator from protokoll where "
                                        "protokoll_id = %1")
                             .arg(key)),
              QStringList{"Op. Dr. Kask|Tartu|Dr. Kask"});
    // After acceptance the builder starts a new set at key 0, the setting no longer names the old
    // one, and the operator is remembered for the next set.
    EXPECT_EQ(builder.Key(), 0);
    EXPECT_EQ(ReadSetting(keys::uitweaks::LastUnfinishedProtocol), QString());
    EXPECT_EQ(ReadSetting(keys::uitweaks::LastUsedOperator), QStringLiteral("Dr. Kask"));
    EXPECT_TRUE(sink_.shown.isEmpty()) << sink_.shown.join(QLatin1Char('\n')).toStdString();
}

// Every way the device side can end without the device accepting the set: the
// set stays unfinished and unmarked, and it can be sent again.
TEST_F(ProtocolUploadTest, WithoutTheDevicesAcceptanceTheSetStaysUnfinished) {
    struct Row {
        const char* name;
        int homeScreenAnswers;  // questions answered Cancel before giving up: -1 none asked
        int active;             // CheckActiveMeasurements
        UploadWarningChoice choice;
        bool downloadCompletes;
        int uploadResult;
        int uploadCalls;
        const char* messageStart;
    };
    // Results -1 and -2 are refusals after the one upload call; the other rows stop before
    // UploadProtocol: an active count of -1 means the device could not tell, 3 asks the warning,
    // and a non-negative homeScreenAnswers scripts the window query away from the home-screen
    // default.
    const Row rows[] = {
        {"refused by the device", -1, 0, UploadWarningChoice::Cancel, false, -1, 1,
         "Data upload failed"},
        {"stored partly (persons refused)", -1, 0, UploadWarningChoice::Cancel, false, -2, 1,
         "Data upload failed"},
        {"the device cannot tell about its results", -1, -1, UploadWarningChoice::Upload, true, 1,
         0, "Data upload failed\n\nThe Device did not tell"},
        {"warning, download incomplete", -1, 3, UploadWarningChoice::Download, false, 1, 0,
         "Data upload failed\n\nThe active results were not all downloaded"},
        {"warning cancelled", -1, 3, UploadWarningChoice::Cancel, true, 1, 0, "Data upload failed"},
        {"home screen never shown", 1, 0, UploadWarningChoice::Upload, true, 1, 0,
         "Data upload failed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProtocolBuilder builder = filledBuilder();
        const qint64 key = builder.Key();
        // An empty script falls back to the kHomeScreen default; otherwise the query answers 1
        // twice.
        library_.Script(QStringLiteral("GetDeviceWindow"),
                        row.homeScreenAnswers < 0 ? QList<qint64>{} : QList<qint64>{1, 1});
        library_.Script(QStringLiteral("CheckActiveMeasurements"), {row.active});
        library_.Script(QStringLiteral("UploadProtocol"), {row.uploadResult});
        choice_ = row.choice;
        downloadCompletes_ = row.downloadCompletes;
        // The fake records calls across rows and retries, so only the difference belongs to this
        // row.
        const int callsBefore = static_cast<int>(callsOf(QStringLiteral("UploadProtocol")).size());
        sink_.shown.clear();

        EXPECT_EQ(ProtocolUpload(device_, hooks_).Upload(builder), UploadOutcome::NotUploaded);
        EXPECT_EQ(callsOf(QStringLiteral("UploadProtocol")).size() - callsBefore, row.uploadCalls);
        EXPECT_EQ(uploadedAt(key), QStringLiteral("NULL"));
        // The builder and the setting keep the same key, so the same set can be sent again.
        EXPECT_EQ(builder.Key(), key);
        EXPECT_EQ(ReadSetting(keys::uitweaks::LastUnfinishedProtocol), QString::number(key));
        // Each failure shows exactly one message, which starts with the row's prefix.
        ASSERT_EQ(sink_.shown.size(), 1);
        EXPECT_TRUE(sink_.shown.front().startsWith(QString::fromUtf8(row.messageStart)))
            << sink_.shown.front().toStdString();

        // Retried on a device that accepts: the same set goes out and is marked.
        library_.Script(QStringLiteral("GetDeviceWindow"), {});
        library_.Script(QStringLiteral("CheckActiveMeasurements"), {0});
        library_.Script(QStringLiteral("UploadProtocol"), {1});
        EXPECT_EQ(ProtocolUpload(device_, hooks_).Upload(builder), UploadOutcome::Uploaded);
        EXPECT_NE(uploadedAt(key), QStringLiteral("NULL"));
    }
}

TEST_F(ProtocolUploadTest, TheWarningsDownloadOrUploadChoiceGoesOn) {
    struct Row {
        const char* name;
        UploadWarningChoice choice;
        int downloads;
    };
    const Row rows[] = {
        {"download completed first", UploadWarningChoice::Download, 1},
        {"upload anyway", UploadWarningChoice::Upload, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProtocolBuilder builder = filledBuilder();
        // Two active results make the upload ask the warning hook in both rows.
        library_.Script(QStringLiteral("CheckActiveMeasurements"), {2});
        choice_ = row.choice;
        downloadCompletes_ = true;
        // Reset per row; asked_ is not, so it totals 2 over both rows.
        downloads_ = 0;
        EXPECT_EQ(ProtocolUpload(device_, hooks_).Upload(builder), UploadOutcome::Uploaded);
        EXPECT_EQ(downloads_, row.downloads);
    }
    EXPECT_EQ(asked_, 2);
}

TEST_F(ProtocolUploadTest, NothingGoesToTheDeviceWithoutOperatorSubjectsOrPatterns) {
    struct Row {
        const char* name;
        const char* operatorName;
        bool subjects;
        bool patterns;
        UploadOutcome outcome;
        const char* message;
    };
    const Row rows[] = {
        {"no operator", "  ", true, true, UploadOutcome::MissingOperator,
         "Before uploading, enter the Operator's name below in the window."},
        {"operator not specified", "Not specified", true, true, UploadOutcome::MissingOperator,
         "Before uploading, enter the Operator's name below in the window."},
        {"no subjects", "Dr. Kask", false, true, UploadOutcome::NothingToUpload,
         "No subjects included. Measuring set can\u00B4t be uploaded."},
        {"no patterns", "Dr. Kask", true, false, UploadOutcome::NothingToUpload,
         "No patterns included. Measuring set can\u00B4t be uploaded."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProtocolBuilder builder(ProtocolBuilder::Memory::None);
        builder.SetOperator(QString::fromUtf8(row.operatorName));
        if (row.subjects) {
            ASSERT_TRUE(builder.AddSubject(test::SubjectKey(3)));
        }
        if (row.patterns) {
            ASSERT_TRUE(builder.AddPattern(test::PatternKey(2)));
        }
        sink_.shown.clear();
        EXPECT_EQ(ProtocolUpload(device_, hooks_).Upload(builder), row.outcome);
        EXPECT_EQ(sink_.shown, QStringList{QString::fromUtf8(row.message)});
    }
    // Not one library call over all rows, so every check here runs before the device is asked.
    EXPECT_TRUE(library_.Calls().isEmpty()) << library_.Calls().join(',').toStdString();
}

}  // namespace
}  // namespace palvex

// The database decisions of a start: first start, missing file, a file that is
// no database, an old database, and the window opened at start-up.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "TMyBase.h"
#include "database_choice.h"
#include "database_version.h"
#include "settings.h"
#include "startup_database.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Each test works on its own temporary folder and connection. The sink records the questions asked
// and plays back the prepared answers, and the chooser records where it was opened.
class StartupDatabase : public testing::Test {
protected:
    // The start-up code opens this connection, and the tests check it through Connected.
    void SetUp() override { PalvexDBConn = &database_; }
    void TearDown() override { PalvexDBConn = nullptr; }

    QString path(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }
    // The storage.SQLCompactFile setting is where OpenStartupDatabase starts from.
    void setDatabase(const QString& file) {
        WriteSetting(QStringLiteral("storage.SQLCompactFile"), file);
    }
    // A chooser that records its calls and answers with the given file.
    DatabaseFileChooser chooser(const QString& answer) {
        // Each call appends the start path it was given and returns answer. An empty answer ends
        // the start without a file, as OkWithoutAChoiceEndsWithoutCreatingAFile shows.
        return [this, answer](const QString& start) {
            chooserStarts_ << start;
            return answer;
        };
    }
    // Reads the value of the single versioon row of valik from the given file.
    static QString versionOf(const QString& file) {
        return test::queryRows(
                   file,
                   QStringLiteral("select sisemine_vaartus from valik where liik = 'versioon'"))
            .at(0)
            .at(0);
    }

    QTemporaryDir folder_;
    TMyBase database_;
    test::RecordingSink sink_;
    QStringList chooserStarts_;
};

TEST_F(StartupDatabase, CancelOnAMissingDatabaseEndsWithoutCreatingAFile) {
    setDatabase(path("missing.sdf"));
    // One answer, No, to the single question.
    sink_.answers = {false};
    EXPECT_FALSE(OpenStartupDatabase(chooser(path("other.sdf"))));
    ASSERT_EQ(sink_.asked.size(), 1);
    EXPECT_EQ(sink_.asked[0], QStringLiteral("Database %1 does not exist.\n\rPlease create new or "
                                             "choose existing database.")
                                  .arg(path("missing.sdf")));
    // Declining ends the start before the chooser is ever opened, so no file appears at either
    // path.
    EXPECT_TRUE(chooserStarts_.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("missing.sdf")));
    EXPECT_FALSE(QFileInfo::exists(path("other.sdf")));
    EXPECT_FALSE(database_.Connected());
}

TEST_F(StartupDatabase, OkOnAMissingDatabaseCreatesTheChosenFileAtTheProgramVersion) {
    setDatabase(path("missing.sdf"));
    sink_.answers = {true};
    ASSERT_TRUE(OpenStartupDatabase(chooser(path("new.sdf"))));
    // After Ok the chooser opens at the missing file's path, and the file it returns is created,
    // stored in the setting and opened.
    EXPECT_EQ(chooserStarts_, QStringList{path("missing.sdf")});
    EXPECT_EQ(versionOf(path("new.sdf")), ProgramDatabaseVersion());
    EXPECT_EQ(ReadSetting(QStringLiteral("storage.SQLCompactFile")), path("new.sdf"));
    EXPECT_TRUE(database_.Connected());
}

TEST_F(StartupDatabase, OkWithoutAChoiceEndsWithoutCreatingAFile) {
    setDatabase(path("missing.sdf"));
    sink_.answers = {true};
    // Ok followed by an empty choice returns false and creates nothing.
    EXPECT_FALSE(OpenStartupDatabase(chooser(QString())));
    EXPECT_FALSE(QFileInfo::exists(path("missing.sdf")));
}

TEST_F(StartupDatabase, AFileThatIsNoDatabaseIsReportedAndAnotherCanBeChosen) {
    QFile notes(path("notes.sdf"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("these are not the data you are looking for\n");
    notes.close();
    setDatabase(path("notes.sdf"));
    sink_.answers = {true};
    // The file that is no database gets the can-not-be-opened question. On Ok another file is
    // chosen and opened.
    ASSERT_TRUE(OpenStartupDatabase(chooser(path("new.sdf"))));
    ASSERT_EQ(sink_.asked.size(), 1);
    EXPECT_TRUE(sink_.asked[0].startsWith(
        QStringLiteral("Database %1 can not be opened (").arg(path("notes.sdf"))));
    EXPECT_TRUE(database_.Connected());
    // The rejected file keeps its exact bytes.
    EXPECT_EQ(test::fileBytes(path("notes.sdf")),
              QByteArray("these are not the data you are looking for\n"));
}

TEST_F(StartupDatabase, AnOlderDatabaseIsUpgradedAndOpened) {
    test::makeTemplateDatabase(path("old.sdf"));
    setDatabase(path("old.sdf"));
    // A template database is upgraded in place to the program version without any question, so the
    // empty chooser is never needed.
    ASSERT_TRUE(OpenStartupDatabase(chooser(QString())));
    EXPECT_TRUE(sink_.asked.isEmpty());
    EXPECT_EQ(versionOf(path("old.sdf")), ProgramDatabaseVersion());
    EXPECT_TRUE(database_.Connected());
}

// A database whose upgrade fails or is refused stays as it was and unopened;
// the user may pick another file.
TEST_F(StartupDatabase, AnUpgradeThatFailsOrIsRefusedLeavesTheFileUntouchedAndUnopened) {
    // Each case breaks the template in its own way: a column added ahead of the upgrade, or a
    // version the upgrade script does not know.
    const struct {
        const char* rule;
        const char* change;
        const char* shown;
    } cases[] = {
        {"section 1.0.34 adds a column the file already has, so the upgrade fails",
         "alter table myomeeter add column FW_progress int NULL",
         "Database upgrade failed (error in upgrade script execution)!"},
        {"a version the script does not know is refused",
         "update valik set sisemine_vaartus = '0.0.2' where liik = 'versioon'",
         "Database upgrade failed (upgrade information for current database version is "
         "missing from script file)!"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        const QString file = path("old.sdf");
        // Removed first so each case starts from a fresh template file.
        QFile::remove(file);
        test::makeTemplateDatabase(file);
        test::execSql(file, QString::fromUtf8(row.change));
        // Taken after the change and before the start, so any write by the failed upgrade would
        // show as a difference.
        const QByteArray bytes = test::fileBytes(file);
        setDatabase(file);
        // The sink is cleared so each case counts only its own messages. The single No declines
        // choosing another file.
        sink_.shown.clear();
        sink_.asked.clear();
        sink_.answers = {false};

        EXPECT_FALSE(OpenStartupDatabase(chooser(QString())));
        // The failed or refused upgrade left the file byte for byte as it was.
        EXPECT_EQ(test::fileBytes(file), bytes);
        EXPECT_FALSE(database_.Connected());
        ASSERT_EQ(sink_.asked.size(), 1);
        EXPECT_TRUE(
            sink_.asked[0].startsWith(QStringLiteral("Database %1 can not be opened (").arg(file)));
        EXPECT_TRUE(sink_.shown.contains(QString::fromUtf8(row.shown)));
    }
}

TEST_F(StartupDatabase, AFirstStartCreatesTheDatabaseInTheUserDataFolder) {
    setDatabase(QString());
    // With an empty setting no question is asked: the database is made at DefaultDatabasePath at
    // the program version, and the setting records it.
    ASSERT_TRUE(OpenStartupDatabase(chooser(QString())));
    EXPECT_TRUE(sink_.asked.isEmpty());
    EXPECT_EQ(ReadSetting(QStringLiteral("storage.SQLCompactFile")), DefaultDatabasePath());
    EXPECT_EQ(versionOf(DefaultDatabasePath()), ProgramDatabaseVersion());
    // Removed because that path lies outside the temporary folder.
    QFile::remove(DefaultDatabasePath());
}

// Only a single s or u, in either case, picks a window. Empty, n and longer text such as su give
// Nothing.
TEST(StartupWindow, FollowsTheSettingInAnyCase) {
    const struct {
        const char* setting;
        StartupWindow window;
    } cases[] = {
        {"s", StartupWindow::Results},
        {"S", StartupWindow::Results},
        {"u", StartupWindow::UploadPreparation},
        {"U", StartupWindow::UploadPreparation},
        {"", StartupWindow::Nothing},
        {"n", StartupWindow::Nothing},
        {"su", StartupWindow::Nothing},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.setting);
        EXPECT_EQ(startupWindow(QString::fromUtf8(row.setting)), row.window);
    }
}

}  // namespace
}  // namespace palvex

/*
 * Tests the application log: how a line is composed, where its file lies, which files each message
 * kind reaches, the line format, the box shown beside a line, silence after the message loop ends,
 * and concurrent writers. The fixture points settings and the log folder at a temporary directory,
 * reads each log file back whole and records boxes through a sink installed in place of the real
 * one.
 */
#include "log_message.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "MessageSink.h"
#include "settings.h"

namespace palvex {
namespace {

// A missing or unopenable file gives an empty list, so a test treats "never written" and "written
// nothing" alike.
QStringList fileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Records each box with the number of lines the application log held when it was shown.
class RecordingSink : public MessageSink {
public:
    explicit RecordingSink(QString logPath) : logPath_(std::move(logPath)) {}
    void showMessage(TMyMsgType type, const QString& text) override {
        shown.push_back({type, text, static_cast<int>(fileLines(logPath_).size())});
    }
    struct Box {
        TMyMsgType type;
        QString text;
        int linesBefore;
    };
    std::vector<Box> shown;

private:
    QString logPath_;
};

// Logs go to a folder and settings file of the test's own; the message cache is
// refreshed on the next call because each test writes its own paths first.
class LogMessageTest : public testing::Test {
protected:
    void SetUp() override {
        useSettingsFile(folder_.filePath(QStringLiteral("settings.ini")));
        setLogFolder(folder_.filePath(QStringLiteral("logs")));
        // "%M" alone makes each line exactly the composed message, with no date or time, so tests
        // can compare whole lines.
        WriteSetting(QStringLiteral("log.format"), QStringLiteral("%M"));
        setMessageSink(&sink_);
        // Runs last, after the paths and format are written, so the cached values come from this
        // test's settings.
        flushCache();
    }
    void TearDown() override {
        setMessageSink(nullptr);
        setMessageLoopEnded(false);
        // Detaching from the settings file, which is deleted with the temporary folder, keeps
        // later tests from writing into it.
        useSettingsFile(QString());
    }
    // Sends messages with no kind until the cached paths are read again.
    void flushCache() {
        for (int i = 0; i < 12; ++i) {
            // Kind 0 reaches no file: the app log is still empty after SetUp, as the first fixture
            // test shows.
            LogMessage(QString(), 0);
        }
    }
    QString today(const char* prefix) const {
        // The default app name pattern, prefix_year_month_day.log in the test's log folder, dated
        // when called.
        return folder_.filePath(QStringLiteral("logs/%1_%2.log")
                                    .arg(QLatin1String(prefix), QDate::currentDate().toString(
                                                                    QStringLiteral("yyyy_MM_dd"))));
    }

    QTemporaryDir folder_;
    // Declared after folder_, so the folder exists when the sink's path is built from it; the sink
    // watches the app log only.
    RecordingSink sink_{folder_.filePath(
        QStringLiteral("logs/app_") + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")) +
        QStringLiteral(".log"))};
};

TEST(LogLine, NamesKindsInOrdinalOrderAndTheType) {
    EXPECT_EQ(composeLogLine(QStringLiteral("Application started"), mlApp, mmNth),
              QStringLiteral("[mlApp] [mmNth] Application started"));
    // mlVQPlus comes first although mlDebug is written first: names follow the kinds' order, not
    // the call's.
    EXPECT_EQ(composeLogLine(QStringLiteral("x"), mlDebug | mlVQPlus, mmErr),
              QStringLiteral("[mlVQPlus, mlDebug] [mmErr] x"));
}

TEST(LogPath, ExpandsDatePlaceholdersAndResolvesRelativePaths) {
    const QDate day(2026, 3, 5);
    // A leading ".\" is resolved against the given folder with its backslash turned into a slash;
    // %y gives the four-digit year, %m and %d the two-digit month and day.
    EXPECT_EQ(
        expandLogPath(QStringLiteral(".\\app_%y_%m_%d.log"), day, QStringLiteral("/var/log/p")),
        QStringLiteral("/var/log/p/app_2026_03_05.log"));
    EXPECT_EQ(
        expandLogPath(QStringLiteral("/tmp/x/%d-%m-%y.txt"), day, QStringLiteral("/var/log/p")),
        QStringLiteral("/tmp/x/05-03-2026.txt"));
}

TEST_F(LogMessageTest, LinesReachTheFilesOfTheirKinds) {
    LogMessage(QStringLiteral("both"), mlApp | mlData);
    LogMessage(QStringLiteral("read only"), mlRead);
    LogMessage(QStringLiteral("debug"), mlDebug);
    EXPECT_EQ(fileLines(today("app")), QStringList{QStringLiteral("[mlApp, mlData] [mmNth] both")});
    EXPECT_EQ(fileLines(today("data")),
              QStringList{QStringLiteral("[mlApp, mlData] [mmNth] both")});
    EXPECT_EQ(fileLines(today("read")), QStringList{QStringLiteral("[mlRead] [mmNth] read only")});
    EXPECT_TRUE(sink_.shown.empty());
    // mlDebug has no file: the folder holds the three files above only.
    EXPECT_EQ(QDir(folder_.filePath(QStringLiteral("logs"))).entryList(QDir::Files).size(), 3);
}

TEST_F(LogMessageTest, FormatPlacesDateTimeAndLineAndKeepsOtherText) {
    // "100%" and "%X" are not placeholders and stay as written; the "%D" inside the message text
    // is not expanded.
    WriteSetting(QStringLiteral("log.format"), QStringLiteral("%D %T 100% %M %X"));
    flushCache();
    LogMessage(QStringLiteral("50% done %D"), mlApp);
    const QStringList lines = fileLines(today("app"));
    ASSERT_EQ(lines.size(), 1);
    // %T carries milliseconds; only the date is compared with today, since the time has moved on.
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) \\d{2}:\\d{2}:\\d{2}\\.\\d{3} 100% \\[mlApp\\] "
                       "\\[mmNth\\] 50% done %D %X$"));
    const QRegularExpressionMatch match = shape.match(lines[0]);
    ASSERT_TRUE(match.hasMatch()) << lines[0].toStdString();
    EXPECT_EQ(match.captured(1), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST_F(LogMessageTest, BoxIsShownBeforeTheLineIsWritten) {
    LogMessage(QStringLiteral("Careful"), mlApp, mmWrn);
    ASSERT_EQ(sink_.shown.size(), 1u);
    EXPECT_EQ(sink_.shown[0].type, mmWrn);
    EXPECT_EQ(sink_.shown[0].text, QStringLiteral("Careful"));
    // Zero lines when the box showed and one just after: the box comes first.
    EXPECT_EQ(sink_.shown[0].linesBefore, 0);
    EXPECT_EQ(fileLines(today("app")).size(), 1);
}

TEST_F(LogMessageTest, BlankPathsWriteNothingButBoxesStillShow) {
    for (const char* key : {"log.app", "log.data", "log.read", "log.vqcl"}) {
        // Two spaces count as a blank path, so none of these kinds writes a file.
        WriteSetting(QLatin1String(key), QStringLiteral("  "));
    }
    flushCache();
    LogMessage(QStringLiteral("shown"), mlApp | mlData | mlRead | mlVQPlus, mmErr);
    EXPECT_EQ(sink_.shown.size(), 1u);
    // Passes when the log folder was never created or holds no file.
    EXPECT_FALSE(QDir(folder_.filePath(QStringLiteral("logs"))).exists() &&
                 !QDir(folder_.filePath(QStringLiteral("logs"))).isEmpty());
}

TEST_F(LogMessageTest, NothingAfterTheMessageLoopEnded) {
    setMessageLoopEnded(true);
    LogMessage(QStringLiteral("late"), mlApp, mmErr);
    EXPECT_TRUE(sink_.shown.empty());
    EXPECT_TRUE(fileLines(today("app")).isEmpty());
}

TEST_F(LogMessageTest, ConcurrentWritersLoseNoLine) {
    constexpr int threads = 8;
    constexpr int linesPerThread = 400;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < linesPerThread; ++i) {
                LogMessage(QStringLiteral("writer %1 line %2").arg(t).arg(i), mlApp);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    const QStringList lines = fileLines(today("app"));
    // 8 × 400 = 3200 lines; with the count equal and each distinct expected line present, every
    // line appears exactly once and none was torn or merged.
    ASSERT_EQ(lines.size(), threads * linesPerThread);
    for (int t = 0; t < threads; ++t) {
        for (int i = 0; i < linesPerThread; ++i) {
            EXPECT_TRUE(
                lines.contains(QStringLiteral("[mlApp] [mmNth] writer %1 line %2").arg(t).arg(i)));
        }
    }
}

}  // namespace
}  // namespace palvex

// The FTP download against pyftpdlib on 127.0.0.1: the file arrives byte for
// byte, a part file of the same target is resumed, a cut transfer is never
// taken for a whole file, and Cancel ends the transfer.
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FtpDownload.h"
#include "update_servers.h"

namespace palvex {
namespace {

// 300 * 1024 + 17 = 307217 bytes. The length is odd, so no power-of-two block size divides it, and
// whole-file comparisons also cover a short last piece.
constexpr qint64 kFileSize = 300 * 1024 + 17;
// Bounds the wait for the download thread's finished signal in the Cancel test.
constexpr int kDownloadBudgetMs = 30000;

class FtpDownloadTest : public testing::Test {
protected:
    // Both temporary folders must exist before anything is written. The content comes from a
    // generator with the fixed seed 4711, so every run serves the same bytes. It is stored as
    // PalvexSetup.exe in the served folder, which is the remote path that source() asks for.
    void SetUp() override {
        ASSERT_TRUE(served_.isValid() && local_.isValid());
        content_.resize(kFileSize);
        QRandomGenerator generator(4711);
        for (char& byte : content_) {
            byte = static_cast<char>(generator.bounded(256));
        }
        QFile file(served_.filePath(QStringLiteral("PalvexSetup.exe")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content_);
    }
    // The user name and remote path are fixed. The password can be overridden so that one test can
    // log in with a wrong one.
    FtpSource source(const test::PythonServer& server,
                     const QString& password = QStringLiteral("secret")) const {
        return {server.Address(), QStringLiteral("palvex"), password,
                QStringLiteral("/PalvexSetup.exe")};
    }
    // The local name carries a version. A part file that belongs to another version's name
    // therefore stays apart from this target's part file.
    QString target() const { return local_.filePath(QStringLiteral("PalvexSetup-5.0.1.0.exe")); }
    // Gives an empty array when the file cannot be opened. A missing file then fails the
    // comparison with content_ instead of failing inside the helper.
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The served folder is always the script's first argument. Extra flags such as --truncate 1000
    // follow it.
    QStringList ftpArguments(const QStringList& extra = {}) const {
        return QStringList{served_.path()} + extra;
    }

    QTemporaryDir served_;
    QTemporaryDir local_;
    QByteArray content_;
};

// On success, status is emitted exactly twice, in this order, and sizeKnown is emitted once with
// 307217. The last progress value equals the full size, and no part file is left beside the
// target.
TEST_F(FtpDownloadTest, FileArrivesByteForByteWithItsProgress) {
    test::PythonServer server(QStringLiteral("ftp_server.py"), ftpArguments());
    ASSERT_GT(server.Port(), 0);
    FtpDownload download;
    QSignalSpy status(&download, &FtpDownload::status);
    QSignalSpy size(&download, &FtpDownload::sizeKnown);
    QSignalSpy progress(&download, &FtpDownload::progress);

    const FtpOutcome outcome = download.Run(source(server), target());

    ASSERT_EQ(outcome.end, FtpOutcome::End::Downloaded) << outcome.error.toStdString();
    EXPECT_EQ(outcome.path, target());
    EXPECT_EQ(read(target()), content_);
    EXPECT_FALSE(QFile::exists(FtpDownload::PartPath(target())));
    ASSERT_EQ(status.size(), 2);
    EXPECT_EQ(status.at(0).at(0).toString(), QStringLiteral("Connecting..."));
    EXPECT_EQ(status.at(1).at(0).toString(), QStringLiteral("Server connected"));
    ASSERT_EQ(size.size(), 1);
    EXPECT_EQ(size.at(0).at(0).toLongLong(), kFileSize);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().at(0).toLongLong(), kFileSize);
}

// half = 307217 / 2 = 153608 by integer division. The part file holds those first bytes.
// transferred counts only this run's bytes, 307217 - 153608 = 153609, so a restart from zero would
// fail the check.
TEST_F(FtpDownloadTest, ResumesThePartFileOfTheSameTarget) {
    test::PythonServer server(QStringLiteral("ftp_server.py"), ftpArguments());
    const qint64 half = kFileSize / 2;
    write(FtpDownload::PartPath(target()), content_.left(half));

    FtpDownload download;
    const FtpOutcome outcome = download.Run(source(server), target());

    ASSERT_EQ(outcome.end, FtpOutcome::End::Downloaded) << outcome.error.toStdString();
    EXPECT_EQ(outcome.transferred, kFileSize - half);
    EXPECT_EQ(read(target()), content_);
}

TEST_F(FtpDownloadTest, LeavesThePartFileOfAnotherVersionAlone) {
    test::PythonServer server(QStringLiteral("ftp_server.py"), ftpArguments());
    const QString otherVersion =
        FtpDownload::PartPath(local_.filePath(QStringLiteral("PalvexSetup-5.0.0.9.exe")));
    const QByteArray older(kFileSize / 3, 'x');
    write(otherVersion, older);

    FtpDownload download;
    const FtpOutcome outcome = download.Run(source(server), target());

    ASSERT_EQ(outcome.end, FtpOutcome::End::Downloaded) << outcome.error.toStdString();
    EXPECT_EQ(outcome.transferred, kFileSize);
    EXPECT_EQ(read(target()), content_);
    EXPECT_EQ(read(otherVersion), older);
}

// The server started with --truncate 1000 sends only the first 1000 bytes. The outcome must be
// Failed with a non-empty error, and no target file may appear.
TEST_F(FtpDownloadTest, CutTransferIsNotReportedAsDownloaded) {
    test::PythonServer server(QStringLiteral("ftp_server.py"),
                              ftpArguments({QStringLiteral("--truncate"), QStringLiteral("1000")}));
    FtpDownload download;

    const FtpOutcome outcome = download.Run(source(server), target());

    EXPECT_EQ(outcome.end, FtpOutcome::End::Failed);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_FALSE(QFile::exists(target()));
    // What came stays for the next run to resume.
    EXPECT_EQ(read(FtpDownload::PartPath(target())), content_.left(1000));
}

// Login fails with the wrong password. The last status message is "Connection failed", and no
// target file is created.
TEST_F(FtpDownloadTest, WrongPasswordFailsToConnect) {
    test::PythonServer server(QStringLiteral("ftp_server.py"), ftpArguments());
    FtpDownload download;
    QSignalSpy status(&download, &FtpDownload::status);

    const FtpOutcome outcome = download.Run(source(server, QStringLiteral("wrong")), target());

    EXPECT_EQ(outcome.end, FtpOutcome::End::Failed);
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("Connection failed"));
    EXPECT_FALSE(QFile::exists(target()));
}

// The Cancel call is connected with Qt::DirectConnection. It therefore runs in whichever thread
// emits sizeKnown, at the moment the size is known and before the bytes can all arrive.
TEST_F(FtpDownloadTest, CancelOnTheWorkerEndsTheTransfer) {
    test::PythonServer server(QStringLiteral("ftp_server.py"), ftpArguments());
    DownloadThread thread;
    QSignalSpy finished(&thread, &DownloadThread::finished);
    // Cancel as soon as the transfer has begun.
    QObject::connect(
        &thread.Download(), &FtpDownload::sizeKnown, &thread, [&thread] { thread.Cancel(); },
        Qt::DirectConnection);

    ASSERT_TRUE(thread.Start(source(server), target()));
    // A second Start while the first download is still running is refused.
    EXPECT_FALSE(thread.Start(source(server), target()));  // one at a time
    ASSERT_TRUE(finished.wait(kDownloadBudgetMs));

    // The finished signal carries the FtpOutcome inside a QVariant, so it is taken out with
    // value<FtpOutcome>().
    EXPECT_EQ(finished.at(0).at(0).value<FtpOutcome>().end, FtpOutcome::End::Cancelled);
    EXPECT_FALSE(QFile::exists(target()));
    EXPECT_FALSE(thread.Running());
}

}  // namespace
}  // namespace palvex

#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>

namespace palvex {

// Where the file to download is.
struct FtpSource {
    QString host;  // name or address, optionally with ":port"
    QString user;
    QString password;
    QString remoteFile;  // path below the user's folder on the server
};

struct FtpOutcome {
    enum class End { Downloaded, Failed, Cancelled };
    End end = End::Failed;
    QString error;           // why it failed, for the user
    QString path;            // the downloaded file (set when Downloaded)
    qint64 size = -1;        // the size the server gave, -1 when unknown
    qint64 transferred = 0;  // bytes that came over the wire in this run
};

// One file fetched from an FTP server in passive mode with libcurl, on the
// thread that calls Run. The transfer goes into targetPath + ".part"; a part
// file left by an earlier run of the same target is resumed. The file counts as
// downloaded, and takes the target's name, only when its size equals the size
// the server gave for it, so a cut transfer is never taken for a whole one.
class FtpDownload : public QObject {
    Q_OBJECT

public:
    static constexpr long connectTimeoutSeconds = 20;
    // A transfer slower than one byte a second for this long counts as cut.
    static constexpr long stallSeconds = 60;

    FtpOutcome Run(const FtpSource& source, const QString& targetPath);
    // Ends a running transfer soon (safe from any thread); the outcome is Cancelled.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }
    // Clears a cancel request before the next run.
    void Reset() { cancelled_ = false; }

    static QString PartPath(const QString& targetPath) {
        return targetPath + QStringLiteral(".part");
    }

signals:
    void status(const QString& text);  // "Connecting...", "Server connected", "Connection failed"
    void sizeKnown(qint64 bytes);
    void progress(qint64 bytes);  // bytes of the file present so far

private:
    std::atomic<bool> cancelled_{false};
};

// The download on a worker thread of its own; the signals of Download() and
// finished arrive on the thread that owns this object.
class DownloadThread : public QObject {
    Q_OBJECT

public:
    explicit DownloadThread(QObject* parent = nullptr);
    // Cancels a running download and waits for its end.
    ~DownloadThread() override;

    // False when a download is running already.
    bool Start(const FtpSource& source, const QString& targetPath);
    void Cancel() { download_.Cancel(); }
    bool Running() const { return thread_ != nullptr; }
    FtpDownload& Download() { return download_; }

signals:
    void finished(const palvex::FtpOutcome& outcome);

private:
    FtpDownload download_;
    QThread* thread_ = nullptr;
    FtpOutcome outcome_;
};

}  // namespace palvex

Q_DECLARE_METATYPE(palvex::FtpOutcome)

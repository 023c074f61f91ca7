/*
 * Fetches one file over FTP with a libcurl easy handle, and runs that fetch on a worker thread.
 * Run first asks the server only for the size. It then either keeps an existing target of that
 * size, or appends the missing bytes to the part file, resuming from the part file's length. It
 * renames the part file to the target once its size matches. Two callbacks share a Transfer record
 * with Run: one writes each block to the part file, and the other turns libcurl's progress into
 * progress signals and aborts on cancel. DownloadThread runs one FtpDownload on one thread at a
 * time and hands the outcome back through finished.
 */
#include "FtpDownload.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace palvex {
namespace {

// Lets unique_ptr clean up the easy handle on every return path of Run.
struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

// curl_global_init runs once per process, before the first easy handle is made, however many
// downloads start.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where the transfer writes and how it reports.
struct Transfer {
    QFile* file = nullptr;
    FtpDownload* download = nullptr;
    // libcurl counts only the bytes of the current run, so progress adds this offset to report the
    // whole file.
    qint64 offset = 0;  // bytes present before this run
    // Starts at -1, so the first callback emits progress even at 0 bytes.
    qint64 lastReported = -1;
    bool writeFailed = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const auto bytes = static_cast<qint64>(size * count);
    // A short write stops the transfer at once, so no gap is left in the part file. Run turns
    // writeFailed into a write error message.
    if (transfer->file->write(data, bytes) != bytes) {
        transfer->writeFailed = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    return size * count;
}

// libcurl calls this on the worker thread during the transfer. It emits only when the count has
// changed, so repeated calls with no new data send nothing.
int reportProgress(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->download->Cancelled()) {
        return 1;  // aborts the transfer
    }
    // For example, 4000 bytes already in the part file plus 500 received now report 4500.
    const qint64 present = transfer->offset + static_cast<qint64>(now);
    if (present != transfer->lastReported) {
        transfer->lastReported = present;
        emit transfer->download->progress(present);
    }
    return 0;
}

QByteArray ftpUrl(const FtpSource& source) {
    QString path = source.remoteFile.trimmed();
    while (path.startsWith(QLatin1Char('/'))) {
        path.remove(0, 1);
    }
    // QUrl escapes what the path needs; the host may carry a port.
    return QByteArray("ftp://") + source.host.trimmed().toUtf8() + '/' +
           QUrl::toPercentEncoding(path, "/");
}

// Whether the server was reached and took the login.
bool reachedServer(CURLcode code) {
    // Any code not listed counts as reached, including failures such as a missing remote file. Run
    // reports those after "Server connected".
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_LOGIN_DENIED:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_WEIRD_SERVER_REPLY:
        case CURLE_URL_MALFORMAT:
        case CURLE_SSL_CONNECT_ERROR:
            return false;
        default:
            return true;
    }
}

// Prefers the detailed text in libcurl's error buffer and falls back to the generic text for the
// code when the buffer is empty.
QString curlText(CURLcode code, const char* detail) {
    const QString text = QString::fromUtf8(detail).trimmed();
    return text.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : text;
}

}  // namespace

FtpOutcome FtpDownload::Run(const FtpSource& source, const QString& targetPath) {
    initialiseCurlOnce();
    FtpOutcome outcome;
    // Every failure goes through here, so end and error are set together and fields already
    // filled, such as size, are returned too.
    const auto failed = [&outcome](const QString& error) {
        outcome.end = FtpOutcome::End::Failed;
        outcome.error = error;
        return outcome;
    };

    emit status(tr("Connecting..."));
    Easy curl(curl_easy_init());
    if (!curl) {
        return failed(tr("The download could not be prepared."));
    }
    // libcurl writes its detailed error text here during each perform on this handle.
    char detail[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    const QByteArray url = ftpUrl(source);
    const QByteArray user = source.user.toUtf8();
    const QByteArray password = source.password.toUtf8();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    // Passive mode is libcurl's default (no CURLOPT_FTPPORT). The password goes
    // encrypted whenever the server offers TLS.
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // Binary mode, so the bytes written match the size the server gave.
    curl_easy_setopt(handle, CURLOPT_TRANSFERTEXT, 0L);

    // The size first (SIZE), on the connection the transfer then reuses.
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    // With NOBODY set, this perform fetches only the size and no file data.
    CURLcode code = curl_easy_perform(handle);
    if (!reachedServer(code)) {
        emit status(tr("Connection failed"));
        return failed(curlText(code, detail));
    }
    // A cancel that arrived during the size request is honoured before any local file is touched.
    if (cancelled_) {
        outcome.end = FtpOutcome::End::Cancelled;
        return outcome;
    }
    emit status(tr("Server connected"));
    if (code != CURLE_OK) {
        return failed(curlText(code, detail));  // e.g. no such file on the server
    }
    curl_off_t size = -1;
    curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    // Without a size the file could never be checked for completeness, so the download stops here.
    if (size < 0) {
        return failed(tr("The server does not tell the size of the file."));
    }
    outcome.size = static_cast<qint64>(size);
    emit sizeKnown(outcome.size);

    // A finished file of this target stays when its size is right.
    if (QFileInfo target(targetPath); target.exists()) {
        if (target.size() == outcome.size) {
            emit progress(outcome.size);
            outcome.end = FtpOutcome::End::Downloaded;
            outcome.path = targetPath;
            return outcome;
        }
        // A target of another size is removed, so the final rename can take its place.
        QFile::remove(targetPath);
    }

    QFile part(PartPath(targetPath));
    // A part file no longer than the server size is kept and resumed. One of exactly that size
    // skips the transfer.
    if (part.exists() && part.size() > outcome.size) {
        part.remove();  // not a beginning of this file
    }
    // Append mode places new bytes after what the part file already holds, which matches the
    // resume offset.
    if (!part.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return failed(
            tr("The file \"%1\" cannot be written: %2").arg(part.fileName(), part.errorString()));
    }
    Transfer transfer;
    transfer.file = &part;
    transfer.download = this;
    transfer.offset = part.size();
    // Server size 10000 with a 4000-byte part file resumes from byte 4000. A 10000-byte part file
    // skips libcurl and goes straight to the checks.
    if (transfer.offset < outcome.size) {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(handle, CURLOPT_RESUME_FROM_LARGE,
                         static_cast<curl_off_t>(transfer.offset));
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, reportProgress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        // Clears text left from the size request, so curlText describes only this transfer.
        detail[0] = '\0';
        code = curl_easy_perform(handle);
        curl_off_t transferred = 0;
        curl_easy_getinfo(handle, CURLINFO_SIZE_DOWNLOAD_T, &transferred);
        outcome.transferred = static_cast<qint64>(transferred);
    } else {
        code = CURLE_OK;
    }
    // The part file is flushed and closed before any outcome, so a later run resumes from its real
    // length, even after a cancel.
    const bool flushed = part.flush();
    part.close();
    // Cancelled takes precedence over the abort error the callback caused. The part file stays for
    // resuming.
    if (cancelled_) {
        outcome.end = FtpOutcome::End::Cancelled;
        return outcome;
    }
    if (transfer.writeFailed || !flushed) {
        return failed(
            tr("The file \"%1\" cannot be written: %2").arg(part.fileName(), part.errorString()));
    }
    if (code != CURLE_OK) {
        return failed(curlText(code, detail));
    }
    // The size on disk decides completeness, so bytes from earlier runs count as well as this
    // run's.
    const qint64 present = QFileInfo(part.fileName()).size();
    if (present != outcome.size) {
        return failed(tr("The download is incomplete: %1 of %2 bytes arrived.")
                          .arg(present)
                          .arg(outcome.size));
    }
    if (!QFile::rename(part.fileName(), targetPath)) {
        return failed(tr("The file \"%1\" cannot be written.").arg(targetPath));
    }
    emit progress(outcome.size);
    outcome.end = FtpOutcome::End::Downloaded;
    outcome.path = targetPath;
    return outcome;
}

// Registering the type lets finished carry an FtpOutcome through queued connections across
// threads.
DownloadThread::DownloadThread(QObject* parent) : QObject(parent) {
    qRegisterMetaType<palvex::FtpOutcome>("palvex::FtpOutcome");
}

// Cancel asks the transfer to stop, and wait blocks until Run has returned, so the thread's lambda
// ends before this object goes.
DownloadThread::~DownloadThread() {
    if (thread_) {
        download_.Cancel();
        thread_->wait();
        delete thread_;
    }
}

bool DownloadThread::Start(const FtpSource& source, const QString& targetPath) {
    if (thread_) {
        return false;
    }
    // Clears a cancel left by a previous run; otherwise the new run would end at its first check.
    download_.Reset();
    thread_ = QThread::create(
        [this, source, targetPath] { outcome_ = download_.Run(source, targetPath); });
    // Runs in this object's thread after Run has returned. thread_ is cleared before finished is
    // emitted, so a receiver can call Start again.
    connect(thread_, &QThread::finished, this, [this] {
        thread_->deleteLater();
        thread_ = nullptr;
        emit finished(outcome_);
    });
    thread_->start();
    return true;
}

}  // namespace palvex

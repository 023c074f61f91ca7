/*
 * Downloads the device's queued measurements into the database. Refresh reads the device and fills
 * the queue. Start names any subjects created on the device, prepares the download and hands the
 * queue's rows to a DownloadWorker on a thread the controller owns; onWorkerFinished judges the
 * run, and endRun releases the device and reports. mode_ picks the protocol or full variant of
 * each library call, and downloadKey_ carries the key from Refresh or PrepareFullDownload to the
 * worker.
 */
#include "DownloadController.h"

#include "DeviceConnection.h"
#include "log_message.h"
#include "new_id.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {

// Rows already marked downloaded are counted but not fetched. A failed fetch ends the run only
// when GetDeviceWindow also gets no answer; while the device answers, that row stays missing and
// the loop goes on. Example: rows for subjects 4, 4 and 9 where the third fails on an answering
// device give done 3 and lastSubject 4.
void DownloadWorker::Run(DeviceHandle device, const QList<DownloadQueueRow>& rows,
                         qint64 downloadKey) {
    LogMessage(QStringLiteral("  Download thread resume start"), mlApp);
    const int total = static_cast<int>(rows.size());
    int done = 0;
    qint64 lastSubject = 0;
    bool deviceLost = false;
    for (const DownloadQueueRow& row : rows) {
        if (stop_) {
            break;
        }
        ++done;
        if (row.downloaded <= 0) {
            const qint64 subject = library_.DownloadMeasurement(device, row.uid, downloadKey);
            if (subject > 0) {
                lastSubject = subject;
            } else if (library_.GetDeviceWindow(device) < 0) {
                deviceLost = true;
                emit progress(done, total);
                break;
            }
        }
        emit progress(done, total);
    }
    if (stop_ || deviceLost) {
        LogMessage(QStringLiteral("  Download execute method terminated = true"), mlApp);
    }
    emit finished(done, lastSubject, stop_, deviceLost);
}

DownloadController::DownloadController(DeviceConnection& device, DeviceObtainer obtain,
                                       QObject* parent)
    : QObject(parent), device_(device), obtain_(std::move(obtain)) {
    // Registered so the rows and the handle can be carried in the queued call to the worker.
    qRegisterMetaType<DownloadQueueRow>();
    qRegisterMetaType<QList<DownloadQueueRow>>();
    qRegisterMetaType<DeviceHandle>("palvex::DeviceHandle");
}

DownloadController::~DownloadController() {
    // The stop lets a running Run end after its current row, so wait can return.
    if (worker_) {
        worker_->RequestStop();
    }
    thread_.quit();
    thread_.wait();
}

// Once a device is obtained, every path ends with Release.
DownloadRefresh DownloadController::Refresh() {
    DownloadRefresh found;
    const DeviceHandle device = obtain_();
    if (device == 0) {
        return found;
    }
    found.deviceObtained = true;
    DeviceLibrary& library = device_.Library();
    found.deviceKey = library.DetectAndSaveDevice(device);
    found.operatorName = library.GetProtocolOperator(device);
    const qint64 info = mode_ == DownloadMode::Full ? library.GetFullDataDownloadInfo(device)
                                                    : library.GetDownloadInfo(device);
    // A failed read is not an empty device: its old queue must not be offered.
    found.infoFailed = info < 0 || found.deviceKey <= 0;
    // The info result is stored even when negative. In protocol mode it is the key the worker
    // later gets, since Start replaces it only in full mode.
    downloadKey_ = info;
    if (!found.infoFailed) {
        found.serial = DeviceRegistrationNumber(found.deviceKey);
        found.message = ReadDeviceMessage();
        found.queued = static_cast<int>(ReadDownloadQueue().size());
    }
    device_.Release();
    return found;
}

// Walks the device's new subjects one at a time, passing the last key so the library gives the
// next; a result of 0 or less ends the walk successfully. Each subject goes to namer_ with its
// stored name, and a missing namer counts as not saved.
bool DownloadController::nameSubjects(DeviceHandle device) {
    DeviceLibrary& library = device_.Library();
    const auto next = [&](DeviceHandle handle, qint64 previous) {
        return mode_ == DownloadMode::Full ? library.DetectAndSaveAllPersons(handle, previous)
                                           : library.DetectAndSavePersons(handle, previous);
    };
    qint64 subject = next(device, 0);
    while (subject > 0) {
        const qint64 saved = namer_ ? namer_(subject, ReadSubjectName(subject)) : 0;
        if (saved < 1) {
            // Asking again forever would hold the user in this loop; the subject
            // is offered again by the next download.
            DeleteSubject(subject);
            LogMessage(tr("Download stopped: the subject created on the Device was not saved. "
                          "Please download again to enter its details."),
                       mlApp, mmWrn);
            return false;
        }
        // The device is obtained again after each naming before the next one is asked for.
        device = obtain_();
        if (device == 0) {
            LogMessage(tr("Download stopped: the Device is not connected."), mlApp, mmWrn);
            return false;
        }
        subject = next(device, subject);
    }
    return true;
}

bool DownloadController::Start(const QString& operatorName, bool deactivateAfter) {
    if (running_) {
        return false;
    }
    LogMessage(QStringLiteral("Download button pressed"), mlApp);
    DeviceHandle device = obtain_();
    if (device == 0) {
        return false;
    }
    // The device is released here because this failure comes before running_ is set and never
    // reaches endRun.
    if (!WaitForHomeScreen(device_.Library(), device)) {
        device_.Release();
        return false;
    }
    running_ = true;
    deactivate_ = deactivateAfter;
    lastSubject_ = 0;
    // The rows are read before naming, and total_ is the count the worker's done must reach.
    const QList<DownloadQueueRow> rows = ReadDownloadQueue();
    total_ = static_cast<int>(rows.size());
    emit progress(0, total_);
    emit statusLine(tr("Prepearing to download."));

    if (!nameSubjects(device)) {
        endRun(DownloadOutcome::Stopped, tr("Download terminated. Please try again!"));
        return false;
    }
    // Taken from the connection rather than the local handle, because nameSubjects may have
    // obtained the device again.
    device = device_.Handle();
    DeviceLibrary& library = device_.Library();
    const qint64 prepared = mode_ == DownloadMode::Full
                                ? library.PrepareFullDownload(device, operatorName)
                                : library.PrepareProtocolDownload(device, operatorName);
    // In full mode the prepare result is the download key; in protocol mode the key from Refresh
    // stays.
    if (mode_ == DownloadMode::Full) {
        downloadKey_ = prepared;
    }
    if (prepared <= 0) {
        LogMessage(QStringLiteral("Download preparation refused: %1").arg(prepared), mlApp);
        endRun(DownloadOutcome::Stopped, tr("Download terminated. Please try again!"));
        return false;
    }
    emit statusLine(tr("Downloading..."));

    if (!worker_) {
        worker_ = new DownloadWorker(library);
        worker_->moveToThread(&thread_);
        connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
        connect(worker_, &DownloadWorker::progress, this, &DownloadController::progress);
        connect(worker_, &DownloadWorker::finished, this, &DownloadController::onWorkerFinished);
        thread_.start();
    }
    // Clears a stop left by an earlier Cancel so the new Run fetches its first row.
    worker_->ClearStop();
    LogMessage(QStringLiteral("Download thread resume"), mlApp);
    QMetaObject::invokeMethod(
        worker_,
        [worker = worker_, device, rows, key = downloadKey_] { worker->Run(device, rows, key); },
        Qt::QueuedConnection);
    return true;
}

void DownloadController::Cancel() {
    // Only sets the flag: the row in progress finishes and onWorkerFinished reports Stopped.
    if (worker_) {
        worker_->RequestStop();
    }
}

void DownloadController::onWorkerFinished(int done, qint64 lastSubject, bool stopped,
                                          bool deviceLost) {
    if (lastSubject > 0) {
        lastSubject_ = lastSubject;
    }
    if (deviceLost) {
        LogMessage(tr("The Device stopped answering. Please check the cable and the Device and "
                      "download again: the measurements already stored are kept."),
                   mlApp, mmWrn);
    }
    // Any stop, lost device or shortfall ends as Stopped before LastUsedPerson is written, though
    // lastSubject_ is already updated.
    if (stopped || deviceLost || done != total_) {
        LogMessage(QStringLiteral("  Download onTerminate method TPlvDownloadThread(sender)."
                                  "measurements <> TPlvDownloadThread(sender).progress: %1<>%2")
                       .arg(total_)
                       .arg(done),
                   mlApp);
        endRun(DownloadOutcome::Stopped, tr("Download terminated. Please try again!"));
        return;
    }
    if (lastSubject_ > 0) {
        WriteSetting(keys::uitweaks::LastUsedPerson, QString::number(lastSubject_));
    }
    emit statusLine(tr("Download ended."));
    // Complete, and the optional deactivation, only when the database reports no missing
    // downloads. Otherwise the user chooses between Retry and Incomplete.
    if (CountMissingDownloads() == 0) {
        if (deactivate_) {
            const int deactivated = device_.Library().CopyEmptyProtocol(device_.Handle(), NewId());
            if (deactivated != 1) {
                LogMessage(tr("The downloaded results could not be deactivated in the Device. "
                              "They stay active there."),
                           mlApp, mmWrn);
            }
        }
        endRun(DownloadOutcome::Complete, QString());
        return;
    }
    if (ConfirmMessage(tr("All measurements are not downloaded! Do you want to retry?"), mlApp,
                       mmWrn)) {
        endRun(DownloadOutcome::Retry, tr("Download failed."));
        return;
    }
    LogMessage(tr("Not all measurements were downloaded. The missing ones stay in the Device "
                  "for the next download."),
               mlApp, mmWrn);
    endRun(DownloadOutcome::Incomplete, tr("Download failed."));
}

// Every path that ends a run after running_ was set comes here, so the flag is cleared and the
// device released once per run.
void DownloadController::endRun(DownloadOutcome outcome, const QString& line) {
    if (!line.isEmpty()) {
        emit statusLine(line);
    }
    running_ = false;
    device_.Release();
    emit finished(outcome);
}

}  // namespace palvex

/*
 * Runs the device maintenance jobs: a full erase of subjects and patterns, a firmware transfer, a
 * log download and pushes of power and temperature settings. EraseController and FirmwareUpdate
 * each own a QThread holding one worker, made on the first Start and reused afterwards. The
 * controller queues a call to the worker's Run, and the worker's finished signal brings the result
 * back to the controller's thread. Cancel and the erase destructor reach the worker only through
 * its atomic stop flag. During a transfer FirmwareUpdate reads, by timer, the progress stored
 * under the device's registration number.
 */
#include "DeviceMaintenance.h"

#include <QFile>
#include <QStandardPaths>

#include <cmath>

#include "DeviceConnection.h"
#include "device_info.h"
#include "download_queue.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// The warning logged when the device gives no answer; it is passed through tr() at each use.
const char* kNoAnswer = "The Device did not answer. Please check the connection and try again.";

// Reads a setting as a number and rounds half away from zero, so "12.5" gives 13 and "-0.5" gives
// -1; a text that is not a number converts to 0.
int settingInt(const char* key) {
    return static_cast<int>(std::lround(ReadSetting(key).toDouble()));
}

}  // namespace

// A subject counts as done once its delete is tried, refused or not, so done falls short of total
// only when the stop flag breaks the loop. A delete counts as refused unless the library returns
// exactly 1. Example: subjects 5, 7 and 9 with the second returning 0 give done 3 and refused 1.
void EraseWorker::Run(DeviceHandle device, const QList<qint64>& persons) {
    const int total = static_cast<int>(persons.size());
    int done = 0;
    int refused = 0;
    for (const qint64 uid : persons) {
        if (stop_) {
            break;
        }
        ++done;
        if (library_.DeletePerson(device, uid) != 1) {
            ++refused;
        }
        emit progress(done, total);
    }
    // A stop seen after the last delete still skips ErasePatterns and reports erased 0.
    const int erased = stop_ ? 0 : library_.ErasePatterns(device);
    emit finished(done, refused, stop_, erased);
}

EraseController::EraseController(DeviceConnection& device, DeviceObtainer obtain, QObject* parent)
    : QObject(parent), device_(device), obtain_(std::move(obtain)) {
    // Registered under its qualified name so the handle can be carried by queued calls to the
    // worker's slot.
    qRegisterMetaType<DeviceHandle>("palvex::DeviceHandle");
}

// The stop flag lets a running Run end after its current delete, so wait returns; once the thread
// finishes, the connection made in Start hands the worker to deleteLater.
EraseController::~EraseController() {
    if (worker_) {
        worker_->RequestStop();
    }
    thread_.quit();
    thread_.wait();
}

// GetFullEraseInfo fills download_queue. Its result only selects one of three outcomes, and the
// count returned is the size of the queue as read back.
int EraseController::Prepare() {
    const DeviceHandle device = obtain_();
    if (device == 0) {
        return -1;
    }
    const int found = device_.Library().GetFullEraseInfo(device);
    if (found < 0) {
        LogMessage(tr(kNoAnswer), mlApp, mmWrn);
        return -1;
    }
    if (found < 1) {
        LogMessage(tr("No data in the Device."), mlApp, mmInf);
        return 0;
    }
    return static_cast<int>(ReadDownloadQueue().size());
}

// Every early return comes before running_ is set, so a refused Start leaves the controller ready
// for another try.
bool EraseController::Start() {
    if (running_) {
        return false;
    }
    DeviceLibrary& library = device_.Library();
    DeviceHandle device = obtain_();
    if (device == 0 || !WaitForHomeScreen(library, device)) {
        return false;
    }
    emit statusText(tr("Connecting device ..."));
    // The device is obtained again after the home-screen wait, and this second handle is the one
    // the worker gets.
    device = obtain_();
    if (device == 0) {
        return false;
    }
    emit statusText(tr("Device connected"));
    QList<qint64> persons;
    // The subject keys come from the queue that Prepare's GetFullEraseInfo filled; total_ is what
    // onWorkerFinished compares done against.
    for (const DownloadQueueRow& row : ReadDownloadQueue()) {
        persons << row.uid;
    }
    total_ = static_cast<int>(persons.size());
    running_ = true;
    emit progress(0, total_);
    emit statusText(tr("Deleting the entire measurement history in progress..."));
    // The worker, its thread and its connections are made on the first Start only, so each
    // connection exists once however many runs follow.
    if (!worker_) {
        worker_ = new EraseWorker(library);
        worker_->moveToThread(&thread_);
        connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
        connect(worker_, &EraseWorker::progress, this, &EraseController::progress);
        connect(worker_, &EraseWorker::finished, this, &EraseController::onWorkerFinished);
        thread_.start();
    }
    // Clears a stop left by an earlier Cancel, which would otherwise end the new Run before its
    // first delete.
    worker_->ClearStop();
    // The queued lambda runs on the worker's thread with its own copy of the list, so this thread
    // keeps its event loop for progress and the final report.
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, device, persons] { worker->Run(device, persons); },
        Qt::QueuedConnection);
    return true;
}

// Only sets the flag: the delete in progress finishes, and the outcome still arrives through
// onWorkerFinished.
void EraseController::Cancel() {
    if (worker_) {
        worker_->RequestStop();
    }
}

// A stop outranks refusals, so a cut-short run reports Stopped even when deletes were refused.
// Otherwise Refused covers any refused subject or an ErasePatterns result other than 1. Example: 2
// refused of 10 gives "did not delete 2 of 10 subject(s)"; the pattern text appears only when no
// subject was refused.
void EraseController::onWorkerFinished(int done, int refused, bool stopped, int erased) {
    running_ = false;
    EraseOutcome outcome = EraseOutcome::Erased;
    if (stopped || done < total_) {
        emit statusText(tr("Deleting of the Device database terminated!"));
        outcome = EraseOutcome::Stopped;
    } else if (refused > 0 || erased != 1) {
        const QString text =
            refused > 0 ? tr("The Device did not delete %1 of %2 subject(s). Please try again.")
                              .arg(refused)
                              .arg(total_)
                        : tr("The Device did not delete all of its patterns. Please try again.");
        emit statusText(text);
        LogMessage(text, mlApp, mmWrn);
        outcome = EraseOutcome::Refused;
    } else {
        emit statusText(tr("Entire measurement histroy successfully deleted from the Device."));
    }
    emit finished(outcome);
}

void FirmwareWorker::Run(DeviceHandle device, const QString& imagePath) {
    // Occupies the worker's thread for the whole transfer; onWorkerFinished treats only a negative
    // result as failure.
    emit finished(library_.Main_fwupd(device, imagePath));
}

FirmwareUpdate::FirmwareUpdate(DeviceConnection& device, DeviceObtainer obtain, int pollMs,
                               QObject* parent)
    : QObject(parent), device_(device), obtain_(std::move(obtain)) {
    qRegisterMetaType<DeviceHandle>("palvex::DeviceHandle");
    // The timer lives on this object's thread and is started by Start, not here.
    poller_.setInterval(pollMs);
    connect(&poller_, &QTimer::timeout, this, &FirmwareUpdate::poll);
}

// No stop flag exists for the transfer, so wait blocks until a Main_fwupd in progress returns.
FirmwareUpdate::~FirmwareUpdate() {
    thread_.quit();
    thread_.wait();
}

// Start hands this path to the worker, and onWorkerFinished deletes the file after a transfer that
// did not fail.
QString FirmwareUpdate::ImagePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/fwupdate.img");
}

bool FirmwareUpdate::Start() {
    if (running_) {
        return false;
    }
    const DeviceHandle device = obtain_();
    if (device == 0) {
        return false;
    }
    // The device key gives the registration number under which the progress is read. The progress
    // is reset before polling begins, so a value left by an earlier run is not shown.
    const qint64 deviceKey = device_.Library().DetectAndSaveDevice(device);
    if (deviceKey <= 0) {
        LogMessage(tr(kNoAnswer), mlApp, mmWrn);
        return false;
    }
    serial_ = DeviceRegistrationNumber(deviceKey);
    ResetFirmwareProgress(serial_);
    running_ = true;
    emit progress(0);
    emit statusText(tr("Device software update in progress."));
    if (!worker_) {
        worker_ = new FirmwareWorker(device_.Library());
        worker_->moveToThread(&thread_);
        connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
        connect(worker_, &FirmwareWorker::finished, this, &FirmwareUpdate::onWorkerFinished);
        thread_.start();
    }
    // The timer starts before the transfer is queued, so progress is read from the first interval
    // on.
    poller_.start();
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, device, image = ImagePath()] { worker->Run(device, image); },
        Qt::QueuedConnection);
    return true;
}

// Negative readings are not shown, and a reading of 100 or more stops the timer. Example: readings
// 40 and then 100 emit 40 and 100, and polling ends.
void FirmwareUpdate::poll() {
    const int percent = ReadFirmwareProgress(serial_);
    if (percent >= 0) {
        emit progress(percent);
    }
    if (percent >= 100) {
        poller_.stop();
    }
}

void FirmwareUpdate::onWorkerFinished(int result) {
    // One last reading is taken after the timer stops, so the final percent is shown even when the
    // transfer ended between polls.
    poller_.stop();
    poll();
    running_ = false;
    if (result < 0) {
        emit statusText(tr("Device software update failed!"));
        emit finished(false);
        return;
    }
    // Any result of 0 or above counts as success: the image is deleted and DownloadedSetupVersion
    // is cleared.
    QFile::remove(ImagePath());
    WriteSetting(keys::DownloadedSetupVersion, QString());
    emit statusText(
        tr("1. Disconnect and shut down the device.\n\r\n\r2. Switch ON the device to "
           "finish the Update.\n\r\n\r"));
    emit finished(true);
}

bool SaveDeviceLog(DeviceLibrary& library, DeviceHandle device, const QString& path) {
    // Only a negative SaveLog result is failure; 0 counts as downloaded.
    if (library.SaveLog(device, path) < 0) {
        LogMessage(QObject::tr("Device log-file download failed."), mlApp, mmWrn);
        return false;
    }
    LogMessage(QObject::tr("Device log-file downloaded."), mlApp, mmInf);
    return true;
}

void RunDeviceSettingsUpgrade(DeviceLibrary& library, DeviceHandle device) {
    const QString wanted = DefaultSettingOf(keys::DeviceSettingsUpgrade);
    // The setting is written at the end even when GetCalibration gave no answer or no device info
    // was read, so the push is tried once and not repeated for an unanswering device.
    if (SettingExists(keys::DeviceSettingsUpgrade) &&
        ReadSettingIfPresent(keys::DeviceSettingsUpgrade) == wanted) {
        return;
    }
    if (library.GetCalibration(device) > 0) {
        if (const auto info = ReadDeviceInfo()) {
            library.SetTempSettings(device, 1, info->tempMaxOff, info->tempMaxWarn,
                                    info->tempMinOff, info->tempMinWarn);
            // Suspend is half the default shut-down value, rounded: a default of 15 gives 8. Dim
            // and display-off come from the stored settings.
            const int shutDown = DefaultSettingOf(keys::meter::ShutDown).toInt();
            library.SetPowerSettings(device, settingInt(keys::meter::DimDisplay),
                                     settingInt(keys::meter::DisplayOff),
                                     static_cast<int>(std::lround(shutDown / 2.0)), shutDown);
        }
    }
    WriteSetting(keys::DeviceSettingsUpgrade, wanted);
}

bool ApplyPowerSettings(DeviceLibrary& library, DeviceHandle device, int shutDownMinutes) {
    // Suspend and shut-down both get the minutes times 60; 30 minutes gives 1800 for each. Only a
    // result above 0 counts as stored.
    return library.SetPowerSettings(device, settingInt(keys::meter::DimDisplay),
                                    settingInt(keys::meter::DisplayOff), shutDownMinutes * 60,
                                    shutDownMinutes * 60) > 0;
}

}  // namespace palvex

/*
 * Runs the onboard edition's upload and download steps against the device connection and the
 * database, and reports every message through the application log as information. Upload checks,
 * in order: the database is open and the device answers, an unfinished set exists, and the set has
 * at least one subject and one pattern. Then the device must reach its home screen and say whether
 * it holds results; pending results must first be downloaded in full through the prompts. Upload
 * reads set_, which only LoadCurrentSet fills, so that is called before it.
 */
#include "OnboardSession.h"

#include <QObject>

#include "DeviceConnection.h"
#include "TMyBase.h"
#include "device_steps.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// Every user-facing text of the session goes out as an information-level application message.
void tell(const QString& text) {
    LogMessage(text, mlApp, mmInf);
}

// A null global connection counts as closed; the pointer is tested before Connected is called.
bool databaseOpen() {
    return PalvexDBConn && PalvexDBConn->Connected();
}

}  // namespace

OnboardSession::OnboardSession(DeviceConnection& device, OnboardPrompts prompts)
    : device_(device), prompts_(std::move(prompts)) {}

// Reads the configured path on each call, so the text follows the current setting.
QString OnboardSession::MissingDatabaseText() {
    return QObject::tr(
               "Database %1 does not exist.\n\rPlease create new or choose existing "
               "database.")
        .arg(ReadSetting(keys::storage::SQLCompactFile));
}

void OnboardSession::LoadCurrentSet() {
    set_ = ReadUnfinishedMeasuringSet();
}

QString OnboardSession::OperatorText() const {
    const QString name = set_.operatorName.trimmed();
    // Key 0 or below means no unfinished set. A name of only blanks counts as none, so "  " gives
    // "Not Specified".
    return set_.key > 0 && !name.isEmpty() ? name : QObject::tr("Not Specified");
}

DeviceHandle OnboardSession::ReadyDevice() {
    // The database is checked first, so with it closed the device is never touched and only one
    // message is told.
    if (!databaseOpen()) {
        tell(MissingDatabaseText());
        return 0;
    }
    const DeviceHandle device = device_.ObtainSilently();
    if (device == 0) {
        tell(QObject::tr("Device is not connected") + QLatin1Char('.'));
    }
    return device;
}

OnboardSession::UploadOutcome OnboardSession::Upload() {
    // Only the check matters here; the handle is obtained again once the set itself has passed its
    // checks.
    if (ReadyDevice() == 0) {
        return UploadOutcome::NotStarted;
    }
    if (set_.key <= 0) {
        tell(QObject::tr("There is nothing to upload."));
        return UploadOutcome::NotStarted;
    }
    if (CountMeasuringSetSubjects(set_.key) < 1) {
        tell(QObject::tr("Subject is missing from the Measurement Set."));
        return UploadOutcome::NotStarted;
    }
    if (CountMeasuringSetPatterns(set_.key) < 1) {
        tell(QObject::tr("Pattern is missing from the Measurement Set."));
        return UploadOutcome::NotStarted;
    }

    DeviceHandle device = device_.ObtainSilently();
    // The device must be back on its home screen before it is asked about active measurements.
    if (device == 0 || !WaitForHomeScreen(device_.Library(), device)) {
        tell(QObject::tr("Data upload failed"));
        return UploadOutcome::Failed;
    }
    // An upload deactivates the results the device still holds, so it never
    // goes on while that is unknown.
    const int pending = device_.Library().CheckActiveMeasurements(device);
    // A negative count means the device gave no answer, which is treated apart from zero.
    if (pending < 0) {
        tell(QObject::tr("Data upload failed") +
             QObject::tr(": the Device did not tell whether it holds results to download."));
        return UploadOutcome::Failed;
    }
    // Only chooses which success message is told.
    bool downloaded = false;
    if (pending > 0) {
        if (!prompts_.downloadFirst()) {
            return UploadOutcome::Cancelled;
        }
        // Only a complete download lets the upload go on: anything less would
        // deactivate results that are not in the database.
        if (prompts_.download() != OnboardDownload::Downloaded) {
            return UploadOutcome::Cancelled;
        }
        downloaded = true;
    }

    // The handle is fetched anew after the download window has used the device. A 0 handle counts
    // as an accepted count of 0, that is, a refusal.
    device = device_.ObtainSilently();
    const int accepted =
        device != 0 ? device_.Library().UploadProtocol(device, set_.key, false) : 0;
    if (accepted < 1) {
        tell(QObject::tr("Data upload failed"));
        return UploadOutcome::Failed;
    }
    // Marked only now, so that a set the device refused is offered again.
    MarkMeasuringSetUploaded(set_.key, QDateTime::currentDateTime());
    tell(downloaded ? QObject::tr("Results are successfully downloaded and new Measurement set is "
                                  "successfully uploaded.")
                    : QObject::tr("Measurement Set is successfully uploaded."));
    // Reloads after marking, so the session moves to the next newest set without an upload time,
    // or to key 0.
    LoadCurrentSet();
    // Clears the stored last unfinished protocol by writing an empty string.
    WriteSetting(keys::uitweaks::LastUnfinishedProtocol, QString());
    return UploadOutcome::Uploaded;
}

bool OnboardSession::DownloadResults() {
    if (ReadyDevice() == 0) {
        return false;
    }
    // Incomplete and Cancelled both give false, with no message from this method.
    if (prompts_.download() != OnboardDownload::Downloaded) {
        return false;
    }
    tell(QObject::tr("Measurement results are successfully downloaded."));
    return true;
}

}  // namespace palvex

#pragma once

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>

#include "DeviceLibrary.h"
#include "device_steps.h"
#include "download_queue.h"

namespace palvex {

class DeviceConnection;

enum class DownloadMode {
    Protocol,  // the measurements of the device's current protocol
    Full,      // the entire measurement history of the device
};

// How a download run ended.
enum class DownloadOutcome {
    Complete,    // every queued measurement is in the database
    Incomplete,  // some are missing and the user declined the retry
    Retry,       // some are missing; the user wants to download again
    Stopped,     // cancelled, refused preparation, or the device left
};

// What the refresh read from the device.
struct DownloadRefresh {
    bool deviceObtained = false;
    bool infoFailed = false;  // the device did not answer the request for its contents
    qint64 deviceKey = 0;     // > 0: the device's row in the database
    QString serial;
    QString operatorName;
    QString message;  // the device's own description of what it holds
    int queued = 0;
};

// Asks the user for the details of a subject created on the device (which has a
// name only): the saved subject's key, or 0 when the user did not save it.
using SubjectNamer = std::function<qint64(qint64 subjectKey, const SubjectName& name)>;

// Fetches one measurement after the other on the thread it lives on. Only the
// measurement calls run here; everything else stays on the user-interface thread.
// After a measurement that was not stored it asks whether the device still
// answers: on a cut cable every further call would wait out the line's time-outs.
class DownloadWorker : public QObject {
    Q_OBJECT

public:
    explicit DownloadWorker(DeviceLibrary& library) : library_(library) {}
    // Safe from any thread: the walk ends after the measurement in progress.
    void RequestStop() { stop_ = true; }
    void ClearStop() { stop_ = false; }

public slots:
    void Run(palvex::DeviceHandle device, const QList<palvex::DownloadQueueRow>& rows,
             qint64 downloadKey);

signals:
    void progress(int done, int total);
    // done: rows walked; lastSubject: the subject of the last stored measurement (0: none);
    // deviceLost: the walk ended because the device stopped answering.
    void finished(int done, qint64 lastSubject, bool stopped, bool deviceLost);

private:
    DeviceLibrary& library_;
    std::atomic_bool stop_{false};
};

// The download of the device's measurements into the database, without a
// window: the refresh, the naming of subjects created on the device, the
// preparation, the measurements on a worker thread with progress and Cancel,
// the completeness check with its retry question and the deactivation of the
// downloaded results on the device. Messages go through LogMessage, questions
// through ConfirmMessage; the window shows the signals.
class DownloadController : public QObject {
    Q_OBJECT

public:
    DownloadController(DeviceConnection& device, DeviceObtainer obtain, QObject* parent = nullptr);
    // Stops a running download and waits for the measurement in progress.
    ~DownloadController() override;

    void SetMode(DownloadMode mode) { mode_ = mode; }
    DownloadMode Mode() const { return mode_; }
    // Without a namer, a subject created on the device ends the download.
    void SetSubjectNamer(SubjectNamer namer) { namer_ = std::move(namer); }

    // Registers the device, reads its operator and fills the queue; the device
    // object is released afterwards. A device that does not answer is reported.
    DownloadRefresh Refresh();
    // The home-screen check, the subjects, the preparation, then the worker.
    // False when nothing started (the user cancelled or a step failed; the
    // reason has been shown and, for a started step, `finished` was emitted).
    bool Start(const QString& operatorName, bool deactivateAfter);
    // Safe from any thread.
    void Cancel();
    bool Running() const { return running_; }
    // The subject of the last measurement stored by the last run (0: none).
    qint64 LastSubjectKey() const { return lastSubject_; }

signals:
    void statusLine(const QString& line);
    // The gauge: the queue rows walked of all.
    void progress(int done, int total);
    // The run has ended and its outcome was told; the device object is released.
    void finished(palvex::DownloadOutcome outcome);

private:
    // false: the download ends (a subject was left unnamed or the device left).
    bool nameSubjects(DeviceHandle device);
    void endRun(DownloadOutcome outcome, const QString& line);
    void onWorkerFinished(int done, qint64 lastSubject, bool stopped, bool deviceLost);

    DeviceConnection& device_;
    DeviceObtainer obtain_;
    SubjectNamer namer_;
    DownloadMode mode_ = DownloadMode::Protocol;
    qint64 downloadKey_ = 0;
    qint64 lastSubject_ = 0;
    int total_ = 0;
    bool deactivate_ = false;
    bool running_ = false;
    QThread thread_;
    DownloadWorker* worker_ = nullptr;
};

}  // namespace palvex

Q_DECLARE_METATYPE(palvex::DownloadQueueRow)

#pragma once

#include <QList>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>

#include "DeviceLibrary.h"
#include "DownloadController.h"

namespace palvex {

class DeviceConnection;

// Deletes the device's subjects one after the other on the thread it lives on,
// then, unless stopped, every pattern.
class EraseWorker : public QObject {
    Q_OBJECT

public:
    explicit EraseWorker(DeviceLibrary& library) : library_(library) {}
    void RequestStop() { stop_ = true; }
    void ClearStop() { stop_ = false; }

public slots:
    void Run(palvex::DeviceHandle device, const QList<qint64>& persons);

signals:
    void progress(int done, int total);
    // refused: deletes the device did not confirm; erased: the pattern erase's
    // result (0 when it did not run).
    void finished(int done, int refused, bool stopped, int erased);

private:
    DeviceLibrary& library_;
    std::atomic_bool stop_{false};
};

enum class EraseOutcome {
    Erased,   // every subject and pattern is gone from the device
    Refused,  // the device kept some of them
    Stopped,  // cancelled before the end
};

// "Delete entire history": the count of what the device holds, then the erase
// on a worker with progress and Cancel. Every delete the device refuses is
// counted and reported; success is told only when nothing was refused.
class EraseController : public QObject {
    Q_OBJECT

public:
    EraseController(DeviceConnection& device, DeviceObtainer obtain, QObject* parent = nullptr);
    ~EraseController() override;

    // The number of subjects with data on the device; 0 when none (told "No data
    // in the Device."), -1 when the device is missing or did not answer (told).
    int Prepare();
    // The home-screen check, then the worker; false when nothing started.
    bool Start();
    void Cancel();
    bool Running() const { return running_; }

signals:
    void statusText(const QString& text);
    void progress(int done, int total);
    void finished(palvex::EraseOutcome outcome);

private:
    void onWorkerFinished(int done, int refused, bool stopped, int erased);

    DeviceConnection& device_;
    DeviceObtainer obtain_;
    int total_ = 0;
    bool running_ = false;
    QThread thread_;
    EraseWorker* worker_ = nullptr;
};

// Writes a firmware image into the device on the thread it lives on.
class FirmwareWorker : public QObject {
    Q_OBJECT

public:
    explicit FirmwareWorker(DeviceLibrary& library) : library_(library) {}

public slots:
    void Run(palvex::DeviceHandle device, const QString& imagePath);

signals:
    void finished(int result);

private:
    DeviceLibrary& library_;
};

// "Device software update": the image from the user's data folder goes to the
// device on a worker while the transfer progress the library records in the
// database is read every pollMs on this thread.
class FirmwareUpdate : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultPollMs = 2000;

    FirmwareUpdate(DeviceConnection& device, DeviceObtainer obtain, int pollMs = defaultPollMs,
                   QObject* parent = nullptr);
    ~FirmwareUpdate() override;

    // Where the update download leaves the image and the update takes it from.
    static QString ImagePath();

    // Obtains and registers the device, then starts the transfer; false when
    // nothing started.
    bool Start();
    bool Running() const { return running_; }

signals:
    void statusText(const QString& text);
    void progress(int percent);
    // succeeded: the device took the whole image (the image file is deleted).
    void finished(bool succeeded);

private:
    void poll();
    void onWorkerFinished(int result);

    DeviceConnection& device_;
    DeviceObtainer obtain_;
    QTimer poller_;
    QString serial_;
    bool running_ = false;
    QThread thread_;
    FirmwareWorker* worker_ = nullptr;
};

// "Download device log-file": the device's log into the file; the outcome is told.
bool SaveDeviceLog(DeviceLibrary& library, DeviceHandle device, const QString& path);

// The one-time push of the device's temperature and power settings after a
// device object is obtained, while DeviceSettingsUpgrade is not at its default.
void RunDeviceSettingsUpgrade(DeviceLibrary& library, DeviceHandle device);

// Power "Apply": the shut-down minutes as suspend and shut-down time. True when stored.
bool ApplyPowerSettings(DeviceLibrary& library, DeviceHandle device, int shutDownMinutes);

}  // namespace palvex

#pragma once

#include <QObject>
#include <QThread>

#include <atomic>

#include "DeviceLibrary.h"
#include "DownloadController.h"

namespace palvex {

class DeviceConnection;

// Polls the device for the end of a calibration run or for test taps on the
// thread it lives on, until the run ends or it is asked to stop.
class DevicePollWorker : public QObject {
    Q_OBJECT

public:
    enum class Kind { Calibration, Test };

    DevicePollWorker(DeviceLibrary& library, Kind kind) : library_(library), kind_(kind) {}
    void RequestStop() { stop_ = true; }
    void ClearStop() { stop_ = false; }

public slots:
    // For a test: the delay and the spectrum's upper frequency of each poll.
    void Run(palvex::DeviceHandle device, int delayMs, int highestFrequency);

signals:
    void polled(int result);
    void finished(int result, bool stopped);

private:
    DeviceLibrary& library_;
    Kind kind_;
    std::atomic_bool stop_{false};
};

// The guided calibration run: start, poll on a worker until the device reports
// the gravity compensation it found, then, after the device has settled, the
// new constants are written back into the device.
class CalibrationRun : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultSettleMs = 5000;

    CalibrationRun(DeviceConnection& device, DeviceObtainer obtain, int settleMs = defaultSettleMs,
                   QObject* parent = nullptr);
    ~CalibrationRun() override;

    // probeMass in tenths of a gram and the preload force compensation go back
    // with the calibration's result. False when the run did not start (told).
    bool Start(int probeMass, int preloadForceCompensation);
    // Stops polling; the device is told to cancel once the poll in progress ends.
    void Cancel();
    bool Running() const { return running_; }

    // The worker's reports, on this object's thread.
    void onPolled(int result);
    void onWorkerFinished(int result, bool stopped);

signals:
    void statusText(const QString& text);
    // The gravity compensation found (> 0), or 0 when the run ended without one.
    void finished(int gravityCompensation);

private:
    void applyResult(int found);

    DeviceConnection& device_;
    DeviceObtainer obtain_;
    int settleMs_;
    DeviceHandle handle_ = 0;
    qint64 runKey_ = 0;
    int probeMass_ = 0;
    int compensation_ = 0;
    bool running_ = false;
    QThread thread_;
    DevicePollWorker* worker_ = nullptr;
};

// Test taps: the start with the page's values, then a worker polls for taps
// until the device ends test measuring or the user stops.
class TestMeasuring : public QObject {
    Q_OBJECT

public:
    TestMeasuring(DeviceConnection& device, DeviceObtainer obtain, QObject* parent = nullptr);
    ~TestMeasuring() override;

    // False when the test did not start; a refusal by the device is told at once.
    bool Start(const TestMeasuringValues& values, int highestFrequency);
    // Stops polling and waits for the poll in progress; the device is told to cancel.
    void Stop();
    bool Running() const { return running_; }
    // The test that runs now, of whichever window; one runs at a time, so a
    // start stops another window's test first.
    static TestMeasuring* Active();

    // The worker's reports, on this object's thread.
    void onPolled(int result);
    void onWorkerFinished(int result, bool stopped);

signals:
    void statusText(const QString& text);
    // A tap was measured and its tables written.
    void tapMeasured();
    void finished();

private:
    DeviceConnection& device_;
    DeviceObtainer obtain_;
    DeviceHandle handle_ = 0;
    qint64 testKey_ = 0;
    bool running_ = false;
    QThread thread_;
    DevicePollWorker* worker_ = nullptr;
};

}  // namespace palvex

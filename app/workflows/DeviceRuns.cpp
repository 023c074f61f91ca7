/*
 * Runs the device's calibration and test-tap sessions. CalibrationRun and TestMeasuring start the
 * run on the device, then hand polling to a DevicePollWorker on their own QThread; its polled and
 * finished signals are handled back on the controller's thread. A stop goes through the worker's
 * atomic flag, and the device is told to cancel only after the worker has reported its end. A
 * file-wide pointer tracks the single test that may run at a time across all TestMeasuring
 * objects.
 */
#include "DeviceRuns.h"

#include <QEventLoop>
#include <QTimer>

#include <cmath>

#include "DeviceConnection.h"
#include "device_info.h"
#include "log_message.h"

namespace palvex {
namespace {

// LookForTestMeasuringEnd: the device has ended test measuring.
constexpr int kTestEnded = -10;
// LookForCalibrationEnd: no result yet.
constexpr int kCalibrationWaiting = -1;

// Makes the worker, moves it to the thread and connects its signals to the owner's onPolled and
// onWorkerFinished only on the first call; later calls reuse it. On every call the stop flag is
// cleared, so a stop left from the previous run does not end the new one at once.
template <class Owner>
DevicePollWorker* startWorker(Owner* owner, QThread& thread, DevicePollWorker* worker,
                              DeviceLibrary& library, DevicePollWorker::Kind kind) {
    if (!worker) {
        worker = new DevicePollWorker(library, kind);
        worker->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
        QObject::connect(worker, &DevicePollWorker::polled, owner, &Owner::onPolled);
        QObject::connect(worker, &DevicePollWorker::finished, owner, &Owner::onWorkerFinished);
        thread.start();
    }
    worker->ClearStop();
    return worker;
}

}  // namespace

// The loop has no pause of its own, so each LookFor call sets the pace. A calibration ends on any
// result other than -1, while a test ends only on -10, so taps and other values are reported and
// polled again. The flag is checked only between polls; when it is already set, no poll runs and
// finished reports -1.
void DevicePollWorker::Run(DeviceHandle device, int delayMs, int highestFrequency) {
    int result = kCalibrationWaiting;
    while (!stop_) {
        if (kind_ == Kind::Calibration) {
            result = library_.LookForCalibrationEnd(device);
            emit polled(result);
            if (result != kCalibrationWaiting) {
                break;
            }
        } else {
            LogMessage(QStringLiteral("PalvexDeviceLookForTestMeasuringEnd"), mlApp);
            result = library_.LookForTestMeasuringEnd(device, delayMs, highestFrequency);
            emit polled(result);
            if (result == kTestEnded) {
                break;
            }
        }
    }
    emit finished(result, stop_);
}

CalibrationRun::CalibrationRun(DeviceConnection& device, DeviceObtainer obtain, int settleMs,
                               QObject* parent)
    : QObject(parent), device_(device), obtain_(std::move(obtain)), settleMs_(settleMs) {
    qRegisterMetaType<DeviceHandle>("palvex::DeviceHandle");
}

// The stop lets a polling Run leave its loop after the current poll, so wait can return.
CalibrationRun::~CalibrationRun() {
    if (worker_) {
        worker_->RequestStop();
    }
    thread_.quit();
    thread_.wait();
}

bool CalibrationRun::Start(int probeMass, int preloadForceCompensation) {
    if (running_) {
        return false;
    }
    emit statusText(tr("Connecting device ..."));
    handle_ = obtain_();
    // A missing device gives run key 0, which is handled like a refusal. The handle and key are
    // kept for CancelCalibration.
    runKey_ = handle_ != 0 ? device_.Library().StartCalibrate(handle_) : 0;
    if (runKey_ <= 0) {
        emit statusText(tr("Calibration terminated."));
        return false;
    }
    // Held until applyResult writes them back with the calibration's result.
    probeMass_ = probeMass;
    compensation_ = preloadForceCompensation;
    running_ = true;
    emit statusText(tr("Device connected"));
    worker_ =
        startWorker(this, thread_, worker_, device_.Library(), DevicePollWorker::Kind::Calibration);
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, device = handle_] { worker->Run(device, 0, 0); },
        Qt::QueuedConnection);
    return true;
}

void CalibrationRun::Cancel() {
    if (worker_ && running_) {
        worker_->RequestStop();
    }
}

// Only a positive result is a found gravity compensation; anything up to 0 shows waiting.
void CalibrationRun::onPolled(int result) {
    if (result <= 0) {
        emit statusText(tr("Waiting results..."));
    } else {
        emit statusText(tr("Gravity compensation found:") + QStringLiteral(" %1").arg(result));
    }
}

void CalibrationRun::onWorkerFinished(int result, bool stopped) {
    // A stop outranks a result: a stop requested during the last poll cancels the run even when
    // that poll found a value.
    if (stopped) {
        device_.Library().CancelCalibration(handle_, runKey_);
        running_ = false;
        emit statusText(tr("Calibration terminated."));
        emit finished(0);
        return;
    }
    if (result < 1) {
        running_ = false;
        const QString text = tr("The calibration ended without success. Please run it again.");
        emit statusText(text);
        LogMessage(text, mlApp, mmWrn);
        emit finished(0);
        return;
    }
    // The device needs a moment before it takes the new constants.
    QTimer::singleShot(settleMs_, this, [this, result] { applyResult(result); });
}

// preloadForce and gravityCompensation both take the stored gravityCompensation. The tap force
// measure is multiplied by 29, so a measure of 100 gives 2900. Without calibration info nothing is
// written, but finished still carries found.
void CalibrationRun::applyResult(int found) {
    running_ = false;
    if (const auto info = ReadCalibrationInfo()) {
        CalibrationValues values;
        values.preloadForce = info->gravityCompensation;
        values.gravityCompensation = info->gravityCompensation;
        values.tapForce = static_cast<int>(std::lround(info->tapForceMeasure * 29000.0 / 1000.0));
        values.probeMass = probeMass_;
        values.g0 = info->g0;
        values.g1 = info->g1;
        values.gx0 = info->gx0;
        values.gx1 = info->gx1;
        values.gz0 = info->gz0;
        values.gz1 = info->gz1;
        values.preloadForceCompensation = compensation_;
        device_.Library().SetCalibration(handle_, values);
        emit statusText(tr("Calibration process done.\n\rNew values are applied."));
    }
    emit finished(found);
}

namespace {
// Shared by every TestMeasuring. It is set only after the device accepts a start, and cleared when
// that test finishes or its object is destroyed.
TestMeasuring* activeTest = nullptr;
}  // namespace

TestMeasuring* TestMeasuring::Active() {
    return activeTest;
}

TestMeasuring::TestMeasuring(DeviceConnection& device, DeviceObtainer obtain, QObject* parent)
    : QObject(parent), device_(device), obtain_(std::move(obtain)) {
    qRegisterMetaType<DeviceHandle>("palvex::DeviceHandle");
}

TestMeasuring::~TestMeasuring() {
    // Stop waits for the worker's report, so the device is told to cancel before the thread ends.
    Stop();
    thread_.quit();
    thread_.wait();
    if (activeTest == this) {
        activeTest = nullptr;
    }
}

bool TestMeasuring::Start(const TestMeasuringValues& values, int highestFrequency) {
    if (running_) {
        return false;
    }
    // Stopping another object's test waits until it has ended, so two tests never poll at once.
    if (activeTest && activeTest != this) {
        activeTest->Stop();
    }
    emit statusText(tr("Connecting device ..."));
    handle_ = obtain_();
    if (handle_ == 0) {
        emit statusText(tr("Test measurement terminated."));
        return false;
    }
    testKey_ = device_.Library().StartTestMeasuring(handle_, values);
    if (testKey_ <= 0) {
        // Polling a device that refused would wait until the user gives up.
        const QString text =
            testKey_ < 0
                ? tr("The Device refused the test measurement (code %1).").arg(-testKey_)
                : tr("The Device did not answer. Please check the connection and try again.");
        emit statusText(tr("Test measurement terminated."));
        LogMessage(text, mlApp, mmWrn);
        return false;
    }
    running_ = true;
    activeTest = this;
    emit statusText(tr("Device connected"));
    worker_ = startWorker(this, thread_, worker_, device_.Library(), DevicePollWorker::Kind::Test);
    QMetaObject::invokeMethod(
        worker_,
        [worker = worker_, device = handle_, delay = values.delayMs, highestFrequency] {
            worker->Run(device, delay, highestFrequency);
        },
        Qt::QueuedConnection);
    return true;
}

void TestMeasuring::Stop() {
    if (!running_ || !worker_) {
        return;
    }
    worker_->RequestStop();
    // The nested loop keeps delivering events, including the worker's queued report;
    // onWorkerFinished then cancels on the device and emits finished, which ends the loop.
    QEventLoop loop;
    connect(this, &TestMeasuring::finished, &loop, &QEventLoop::quit);
    if (running_) {
        loop.exec();
    }
}

void TestMeasuring::onPolled(int result) {
    // Only a positive result is a measured tap; 0 and negative values leave the view waiting.
    if (result > 0) {
        emit statusText(tr("Getting test measurement data."));
        emit tapMeasured();
    } else {
        emit statusText(tr("Waiting test measurement..."));
    }
}

void TestMeasuring::onWorkerFinished(int result, bool stopped) {
    // Logs the last poll result, and -1 when stopped or 0 otherwise.
    LogMessage(QStringLiteral("fTestStatus:%1 terminated:%2").arg(result).arg(stopped ? -1 : 0),
               mlApp);
    if (stopped) {
        device_.Library().CancelTestMeasuring(handle_, testKey_);
        emit statusText(tr("Test measurement terminated."));
    } else {
        emit statusText(tr("Test measurement done."));
    }
    running_ = false;
    if (activeTest == this) {
        activeTest = nullptr;
    }
    emit finished();
}

}  // namespace palvex

/*
 * Fakes the device library for tests. Opening a device and reading its serial follow per-port
 * settings from SetPort and count attempts per port. Most other calls go through scripted, which
 * records the call text and returns the next queued result or a default. All state sits behind one
 * mutex, so workers can call the fake while the test reads Calls() or Attempts(). A hold latch
 * lets a test freeze GetDeviceSerial mid-call, learn through WaitUntilHeld that a call is stuck,
 * and then release it.
 */
#include "FakeDeviceLibrary.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace palvex::test {

void FakeDeviceLibrary::SetPort(const QString& name, const Port& port) {
    QMutexLocker guard(&lock_);
    // Replaces any earlier settings for the port; attempts already counted are kept.
    ports_[name] = port;
}

DeviceHandle FakeDeviceLibrary::NewDevice(const QString& port, const QString& databasePath) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("NewDevice ") + port;
    lastDatabasePath_ = databasePath;
    // The attempt counts even when opening fails, so answersFromAttempt counts every NewDevice on
    // the port.
    ++attempts_[port];
    if (!ports_.contains(port) || !ports_[port].opens) {
        // 0 is the failure handle, returned for a port never set or one whose opens is false.
        return 0;
    }
    // Handles start at 1 and are never reused, so a deleted handle never becomes live again.
    const DeviceHandle handle = next_++;
    live_[handle] = port;
    return handle;
}

void FakeDeviceLibrary::DeleteDevice(DeviceHandle device) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("DeleteDevice");
    // Removing a handle that is not live does nothing, but the call is still recorded.
    live_.remove(device);
}

QString FakeDeviceLibrary::GetDeviceSerial(DeviceHandle device) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("GetDeviceSerial");
    if (holding_) {
        // Counting the held call and waking waiters lets WaitUntilHeld see it. wait releases lock_
        // while asleep, so ReleaseAnswers can take the lock.
        ++heldCalls_;
        answersChanged_.wakeAll();
        QDeadlineTimer budget(heldBudgetMs);
        // The loop ends on release or when the budget runs out, at which point wait returns false;
        // a spurious wake-up while still held goes round again.
        while (holding_ && answersChanged_.wait(&lock_, budget)) {
        }
        --heldCalls_;
        if (holding_) {
            // The call timed out while still held, so it returns an empty serial, as a silent
            // device would.
            return {};
        }
    }
    const QString port = live_.value(device);
    const Port& script = ports_[port];
    // This compares the port's attempts so far, not the attempt that made this handle. With
    // answersFromAttempt 3, handles from attempts one and two give an empty serial until a third
    // NewDevice is made, after which they answer too. An unknown handle maps to an empty port name
    // and a default Port, whose serial is empty.
    return attempts_.value(port) >= script.answersFromAttempt ? script.serial : QString();
}

bool FakeDeviceLibrary::SetTime(DeviceHandle device) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("SetTime");
    // Succeeds only for a handle that was made and not yet deleted.
    return live_.contains(device);
}

bool FakeDeviceLibrary::SetProtocolAddUser(DeviceHandle device, bool enabled) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("SetProtocolAddUser %1").arg(enabled ? 1 : 0);
    return live_.contains(device);
}

bool FakeDeviceLibrary::HasDeviceBluetooth(DeviceHandle) {
    // Neither locked nor recorded, so it never appears in Calls().
    return false;
}

void FakeDeviceLibrary::HoldAnswers() {
    QMutexLocker guard(&lock_);
    holding_ = true;
}

void FakeDeviceLibrary::ReleaseAnswers() {
    QMutexLocker guard(&lock_);
    holding_ = false;
    // One condition wakes both the held GetDeviceSerial calls and WaitUntilHeld; each rechecks its
    // own predicate.
    answersChanged_.wakeAll();
}

bool FakeDeviceLibrary::WaitUntilHeld() {
    QMutexLocker guard(&lock_);
    QDeadlineTimer budget(heldBudgetMs);
    // A call that already gave up has decremented heldCalls_, so it no longer counts as held.
    while (heldCalls_ == 0) {
        if (!answersChanged_.wait(&lock_, budget)) {
            return false;
        }
    }
    return true;
}

int FakeDeviceLibrary::LiveHandles() const {
    QMutexLocker guard(&lock_);
    return static_cast<int>(live_.size());
}

int FakeDeviceLibrary::Attempts(const QString& port) const {
    QMutexLocker guard(&lock_);
    return attempts_.value(port);
}

QStringList FakeDeviceLibrary::Calls() const {
    QMutexLocker guard(&lock_);
    return calls_;
}

QString FakeDeviceLibrary::LastDatabasePath() const {
    QMutexLocker guard(&lock_);
    return lastDatabasePath_;
}

void FakeDeviceLibrary::Script(const QString& function, const QList<qint64>& results) {
    QMutexLocker guard(&lock_);
    scripts_[function] = results;
}

void FakeDeviceLibrary::SetDefault(const QString& function, qint64 result) {
    QMutexLocker guard(&lock_);
    defaults_[function] = result;
}

void FakeDeviceLibrary::SetText(const QString& function, const QString& text) {
    QMutexLocker guard(&lock_);
    texts_[function] = text;
}

qint64 FakeDeviceLibrary::scripted(const QString& function, const QString& arguments) {
    // DownloadMeasurement with arguments 7 42 is recorded as DownloadMeasurement 7 42; with no
    // arguments, only the name is recorded.
    const QString call = arguments.isEmpty() ? function : function + QLatin1Char(' ') + arguments;
    qint64 result = 1;
    {
        QMutexLocker guard(&lock_);
        calls_ << call;
        QList<qint64>& script = scripts_[function];
        // After Script(X, {0, 5}), X returns 0, then 5, then its default, which is 1 unless
        // SetDefault was called. scripts_[function] inserts an empty list for a function that was
        // never scripted.
        result = script.isEmpty() ? defaults_.value(function, 1) : script.takeFirst();
    }
    // onCall runs after the lock is released, so the callback can call back into the fake, for
    // example Calls() or Script(), without blocking on lock_.
    if (onCall) {
        onCall(call);
    }
    return result;
}

namespace {

QString numbers(std::initializer_list<qint64> values) {
    QStringList texts;
    for (qint64 v : values) {
        texts << QString::number(v);
    }
    return texts.join(QLatin1Char(' '));
}

int narrow(qint64 v) {
    // Int-returning methods pass script values that lie in int range through unchanged.
    return static_cast<int>(v);
}

}  // namespace

int FakeDeviceLibrary::GetDeviceWindow(DeviceHandle) {
    return narrow(scripted(QStringLiteral("GetDeviceWindow")));
}

qint64 FakeDeviceLibrary::DetectAndSaveDevice(DeviceHandle) {
    return scripted(QStringLiteral("DetectAndSaveDevice"));
}

QString FakeDeviceLibrary::GetDeviceFWVersion(DeviceHandle) {
    // The numeric result is discarded; the call is only recorded and passed to onCall. The text,
    // empty unless set with SetText, is read afterwards under the lock, so onCall can still change
    // it.
    scripted(QStringLiteral("GetDeviceFWVersion"));
    QMutexLocker guard(&lock_);
    return texts_.value(QStringLiteral("GetDeviceFWVersion"));
}

QString FakeDeviceLibrary::GetProtocolOperator(DeviceHandle) {
    scripted(QStringLiteral("GetProtocolOperator"));
    QMutexLocker guard(&lock_);
    return texts_.value(QStringLiteral("GetProtocolOperator"));
}

qint64 FakeDeviceLibrary::GetDownloadInfo(DeviceHandle) {
    return scripted(QStringLiteral("GetDownloadInfo"));
}

qint64 FakeDeviceLibrary::GetFullDataDownloadInfo(DeviceHandle) {
    return scripted(QStringLiteral("GetFullDataDownloadInfo"));
}

qint64 FakeDeviceLibrary::DetectAndSavePersons(DeviceHandle, qint64 previous) {
    return scripted(QStringLiteral("DetectAndSavePersons"), numbers({previous}));
}

qint64 FakeDeviceLibrary::DetectAndSaveAllPersons(DeviceHandle, qint64 previous) {
    return scripted(QStringLiteral("DetectAndSaveAllPersons"), numbers({previous}));
}

qint64 FakeDeviceLibrary::PrepareProtocolDownload(DeviceHandle, const QString& operatorName) {
    return scripted(QStringLiteral("PrepareProtocolDownload"), operatorName);
}

qint64 FakeDeviceLibrary::PrepareFullDownload(DeviceHandle, const QString& operatorName) {
    return scripted(QStringLiteral("PrepareFullDownload"), operatorName);
}

qint64 FakeDeviceLibrary::DownloadMeasurement(DeviceHandle, qint64 measurementUid,
                                              qint64 downloadKey) {
    return scripted(QStringLiteral("DownloadMeasurement"), numbers({measurementUid, downloadKey}));
}

// The new key is left out of the call text, which is just CopyEmptyProtocol.
int FakeDeviceLibrary::CopyEmptyProtocol(DeviceHandle, qint64) {
    return narrow(scripted(QStringLiteral("CopyEmptyProtocol")));
}

int FakeDeviceLibrary::GetCalibration(DeviceHandle) {
    return narrow(scripted(QStringLiteral("GetCalibration")));
}

int FakeDeviceLibrary::SetCalibration(DeviceHandle, const CalibrationValues& v) {
    // The eleven values are joined with spaces in this order, so a test matches the whole call
    // text.
    return narrow(
        scripted(QStringLiteral("SetCalibration"),
                 numbers({v.preloadForce, v.gravityCompensation, v.tapForce, v.probeMass, v.g0,
                          v.g1, v.gx0, v.gx1, v.gz0, v.gz1, v.preloadForceCompensation})));
}

qint64 FakeDeviceLibrary::StartCalibrate(DeviceHandle) {
    return scripted(QStringLiteral("StartCalibrate"));
}

int FakeDeviceLibrary::LookForCalibrationEnd(DeviceHandle) {
    return narrow(scripted(QStringLiteral("LookForCalibrationEnd")));
}

int FakeDeviceLibrary::CancelCalibration(DeviceHandle, qint64 runKey) {
    return narrow(scripted(QStringLiteral("CancelCalibration"), numbers({runKey})));
}

int FakeDeviceLibrary::SetPowerSettings(DeviceHandle, int dim, int off, int suspend,
                                        int powerDown) {
    return narrow(
        scripted(QStringLiteral("SetPowerSettings"), numbers({dim, off, suspend, powerDown})));
}

int FakeDeviceLibrary::SetTempSettings(DeviceHandle, int enabled, int maxOff, int maxWarn,
                                       int minOff, int minWarn) {
    return narrow(scripted(QStringLiteral("SetTempSettings"),
                           numbers({enabled, maxOff, maxWarn, minOff, minWarn})));
}

int FakeDeviceLibrary::SetWarnings(DeviceHandle, int excessiveNoise, int tapTimeTooLong,
                                   int probeJump) {
    return narrow(scripted(QStringLiteral("SetWarnings"),
                           numbers({excessiveNoise, tapTimeTooLong, probeJump})));
}

int FakeDeviceLibrary::CheckActiveMeasurements(DeviceHandle) {
    return narrow(scripted(QStringLiteral("CheckActiveMeasurements")));
}

int FakeDeviceLibrary::UploadProtocol(DeviceHandle, qint64 protocolKey, bool enableAddPerson) {
    // The bool is written as 1 or 0, giving a call text such as UploadProtocol 12 1.
    return narrow(scripted(QStringLiteral("UploadProtocol"),
                           numbers({protocolKey, enableAddPerson ? 1 : 0})));
}

int FakeDeviceLibrary::GetFullEraseInfo(DeviceHandle) {
    return narrow(scripted(QStringLiteral("GetFullEraseInfo")));
}

int FakeDeviceLibrary::DeletePerson(DeviceHandle, qint64 personUid) {
    return narrow(scripted(QStringLiteral("DeletePerson"), numbers({personUid})));
}

int FakeDeviceLibrary::ErasePatterns(DeviceHandle) {
    return narrow(scripted(QStringLiteral("ErasePatterns")));
}

int FakeDeviceLibrary::SaveLog(DeviceHandle, const QString& path) {
    return narrow(scripted(QStringLiteral("SaveLog"), path));
}

int FakeDeviceLibrary::Main_fwupd(DeviceHandle, const QString& imagePath) {
    return narrow(scripted(QStringLiteral("Main_fwupd"), imagePath));
}

qint64 FakeDeviceLibrary::StartTestMeasuring(DeviceHandle, const TestMeasuringValues& v) {
    // midpointLed likewise becomes 1 or 0, written after the five numbers.
    return scripted(QStringLiteral("StartTestMeasuring"),
                    numbers({v.tapTime, v.delayMs, v.excessiveNoise, v.tapTimeTooLong, v.probeJump,
                             v.midpointLed ? 1 : 0}));
}

int FakeDeviceLibrary::LookForTestMeasuringEnd(DeviceHandle, int delayMs, int highestFrequency) {
    return narrow(
        scripted(QStringLiteral("LookForTestMeasuringEnd"), numbers({delayMs, highestFrequency})));
}

// The key is part of the call text, so key 5 is recorded as CancelTestMeasuring 5.
int FakeDeviceLibrary::CancelTestMeasuring(DeviceHandle, qint64 testKey) {
    return narrow(scripted(QStringLiteral("CancelTestMeasuring"), numbers({testKey})));
}

}  // namespace palvex::test

#include "FakeDeviceLibrary.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace palvex::test {

void FakeDeviceLibrary::SetPort(const QString& name, const Port& port) {
    QMutexLocker guard(&lock_);
    ports_[name] = port;
}

DeviceHandle FakeDeviceLibrary::NewDevice(const QString& port, const QString& databasePath) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("NewDevice ") + port;
    lastDatabasePath_ = databasePath;
    ++attempts_[port];
    if (!ports_.contains(port) || !ports_[port].opens) {
        return 0;
    }
    const DeviceHandle handle = next_++;
    live_[handle] = port;
    return handle;
}

void FakeDeviceLibrary::DeleteDevice(DeviceHandle device) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("DeleteDevice");
    live_.remove(device);
}

QString FakeDeviceLibrary::GetDeviceSerial(DeviceHandle device) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("GetDeviceSerial");
    if (holding_) {
        ++heldCalls_;
        answersChanged_.wakeAll();
        QDeadlineTimer budget(heldBudgetMs);
        while (holding_ && answersChanged_.wait(&lock_, budget)) {
        }
        --heldCalls_;
        if (holding_) {
            return {};
        }
    }
    const QString port = live_.value(device);
    const Port& script = ports_[port];
    return attempts_.value(port) >= script.answersFromAttempt ? script.serial : QString();
}

bool FakeDeviceLibrary::SetTime(DeviceHandle device) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("SetTime");
    return live_.contains(device);
}

bool FakeDeviceLibrary::SetProtocolAddUser(DeviceHandle device, bool enabled) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("SetProtocolAddUser %1").arg(enabled ? 1 : 0);
    return live_.contains(device);
}

bool FakeDeviceLibrary::HasDeviceBluetooth(DeviceHandle) {
    return false;
}

void FakeDeviceLibrary::HoldAnswers() {
    QMutexLocker guard(&lock_);
    holding_ = true;
}

void FakeDeviceLibrary::ReleaseAnswers() {
    QMutexLocker guard(&lock_);
    holding_ = false;
    answersChanged_.wakeAll();
}

bool FakeDeviceLibrary::WaitUntilHeld() {
    QMutexLocker guard(&lock_);
    QDeadlineTimer budget(heldBudgetMs);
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

}  // namespace palvex::test

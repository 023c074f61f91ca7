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

void FakeDeviceLibrary::SetDownload(qint64 protocol, const QSet<qint64>& failing) {
    QMutexLocker guard(&lock_);
    protocol_ = protocol;
    failing_ = failing;
}

qint64 FakeDeviceLibrary::DetectAndSaveDevice(DeviceHandle device) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("DetectAndSaveDevice");
    return live_.contains(device) ? 1 : -1;
}

qint64 FakeDeviceLibrary::GetDownloadInfo(DeviceHandle device) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("GetDownloadInfo");
    return live_.contains(device) ? protocol_ : 0;
}

qint64 FakeDeviceLibrary::DetectAndSavePersons(DeviceHandle device, qint64 previous) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("DetectAndSavePersons %1").arg(previous);
    return live_.contains(device) ? 0 : -2;
}

qint64 FakeDeviceLibrary::PrepareProtocolDownload(DeviceHandle device,
                                                  const QString& operatorName) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("PrepareProtocolDownload ") + operatorName;
    return live_.contains(device) && protocol_ != 0 ? protocol_ : -1;
}

qint64 FakeDeviceLibrary::DownloadMeasurement(DeviceHandle device, qint64 measurement,
                                              qint64 protocol) {
    QMutexLocker guard(&lock_);
    calls_ << QStringLiteral("DownloadMeasurement %1 %2").arg(measurement).arg(protocol);
    return live_.contains(device) && !failing_.contains(measurement) ? 1 : 0;
}

}  // namespace palvex::test

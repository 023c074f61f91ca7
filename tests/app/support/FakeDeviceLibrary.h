#pragma once

#include <QMap>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QWaitCondition>

#include "DeviceLibrary.h"

namespace palvex::test {

// A scripted stand-in for the device library: each port has a device (or none)
// that answers from a given attempt on. Records the calls; safe from any thread.
class FakeDeviceLibrary : public DeviceLibrary {
public:
    struct Port {
        bool opens = true;           // NewDevice gives a handle
        QString serial;              // empty: the device never answers
        int answersFromAttempt = 1;  // the serial comes back from this attempt on
    };

    void SetPort(const QString& name, const Port& port);

    DeviceHandle NewDevice(const QString& port, const QString& databasePath) override;
    void DeleteDevice(DeviceHandle device) override;
    QString GetDeviceSerial(DeviceHandle device) override;
    bool SetTime(DeviceHandle device) override;
    bool SetProtocolAddUser(DeviceHandle device, bool enabled) override;
    bool HasDeviceBluetooth(DeviceHandle device) override;
    qint64 DetectAndSaveDevice(DeviceHandle device) override;
    qint64 GetDownloadInfo(DeviceHandle device) override;
    qint64 DetectAndSavePersons(DeviceHandle device, qint64 previous) override;
    qint64 PrepareProtocolDownload(DeviceHandle device, const QString& operatorName) override;
    qint64 DownloadMeasurement(DeviceHandle device, qint64 measurement, qint64 protocol) override;

    // The device's protocol uid (0: none) and the measurements that fail to store.
    void SetDownload(qint64 protocol, const QSet<qint64>& failing = {});

    // A latch on the answers: while held, every GetDeviceSerial waits until
    // ReleaseAnswers(), as an adapter that never answers does. A held call gives
    // up after heldBudgetMs, so that code that waits on the device on the
    // user-interface thread fails its test instead of hanging it.
    static constexpr int heldBudgetMs = 30000;
    void HoldAnswers();
    void ReleaseAnswers();
    // Waits until a call is held now: true, or false when none came within the budget.
    bool WaitUntilHeld();

    // Handles made and not deleted.
    int LiveHandles() const;
    int Attempts(const QString& port) const;
    // "NewDevice port", "SetTime", "SetProtocolAddUser 1", ... in call order.
    QStringList Calls() const;
    QString LastDatabasePath() const;

private:
    mutable QMutex lock_;
    QMap<QString, Port> ports_;
    QMap<QString, int> attempts_;
    QMap<DeviceHandle, QString> live_;  // handle -> port
    QStringList calls_;
    QString lastDatabasePath_;
    DeviceHandle next_ = 1;
    bool holding_ = false;
    int heldCalls_ = 0;
    QWaitCondition answersChanged_;
    qint64 protocol_ = 0;
    QSet<qint64> failing_;
};

}  // namespace palvex::test

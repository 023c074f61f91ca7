#pragma once

#include <QMap>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QWaitCondition>

#include <functional>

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
    QString GetDeviceFWVersion(DeviceHandle device) override;
    bool SetTime(DeviceHandle device) override;
    bool SetProtocolAddUser(DeviceHandle device, bool enabled) override;
    bool HasDeviceBluetooth(DeviceHandle device) override;
    int GetDeviceWindow(DeviceHandle device) override;
    qint64 DetectAndSaveDevice(DeviceHandle device) override;
    QString GetProtocolOperator(DeviceHandle device) override;
    qint64 GetDownloadInfo(DeviceHandle device) override;
    qint64 GetFullDataDownloadInfo(DeviceHandle device) override;
    qint64 DetectAndSavePersons(DeviceHandle device, qint64 previous) override;
    qint64 DetectAndSaveAllPersons(DeviceHandle device, qint64 previous) override;
    qint64 PrepareProtocolDownload(DeviceHandle device, const QString& operatorName) override;
    qint64 PrepareFullDownload(DeviceHandle device, const QString& operatorName) override;
    qint64 DownloadMeasurement(DeviceHandle device, qint64 measurementUid,
                               qint64 downloadKey) override;
    int CopyEmptyProtocol(DeviceHandle device, qint64 newKey) override;
    int GetCalibration(DeviceHandle device) override;
    int SetCalibration(DeviceHandle device, const CalibrationValues& values) override;
    qint64 StartCalibrate(DeviceHandle device) override;
    int LookForCalibrationEnd(DeviceHandle device) override;
    int CancelCalibration(DeviceHandle device, qint64 runKey) override;
    int SetPowerSettings(DeviceHandle device, int dim, int off, int suspend,
                         int powerDown) override;
    int SetTempSettings(DeviceHandle device, int enabled, int maxOff, int maxWarn, int minOff,
                        int minWarn) override;
    int SetWarnings(DeviceHandle device, int excessiveNoise, int tapTimeTooLong,
                    int probeJump) override;
    int CheckActiveMeasurements(DeviceHandle device) override;
    int UploadProtocol(DeviceHandle device, qint64 protocolKey, bool enableAddPerson) override;
    int GetFullEraseInfo(DeviceHandle device) override;
    int DeletePerson(DeviceHandle device, qint64 personUid) override;
    int ErasePatterns(DeviceHandle device) override;
    int SaveLog(DeviceHandle device, const QString& path) override;
    int Main_fwupd(DeviceHandle device, const QString& imagePath) override;
    qint64 StartTestMeasuring(DeviceHandle device, const TestMeasuringValues& values) override;
    int LookForTestMeasuringEnd(DeviceHandle device, int delayMs, int highestFrequency) override;
    int CancelTestMeasuring(DeviceHandle device, qint64 testKey) override;

    // The results of the calls above: each call of `function` (the method's name)
    // takes the next scripted result; once the script is used up, the function's
    // default (1 unless set). Text results come from SetText.
    void Script(const QString& function, const QList<qint64>& results);
    void SetDefault(const QString& function, qint64 result);
    void SetText(const QString& function, const QString& text);
    // Runs on the caller's thread after each of these calls is recorded, with the
    // call's text: a test acts in the middle of a workflow (stores a series, cancels).
    std::function<void(const QString& call)> onCall;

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
    qint64 scripted(const QString& function, const QString& arguments = {});

    mutable QMutex lock_;
    QMap<QString, QList<qint64>> scripts_;
    QMap<QString, qint64> defaults_;
    QMap<QString, QString> texts_;
    QMap<QString, Port> ports_;
    QMap<QString, int> attempts_;
    QMap<DeviceHandle, QString> live_;  // handle -> port
    QStringList calls_;
    QString lastDatabasePath_;
    DeviceHandle next_ = 1;
    bool holding_ = false;
    int heldCalls_ = 0;
    QWaitCondition answersChanged_;
};

}  // namespace palvex::test

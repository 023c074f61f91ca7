#pragma once

#include <QObject>
#include <QString>

#include <atomic>

#include "DeviceLibrary.h"

namespace palvex {

// The library's download order for the device's protocol, run on a worker
// thread: register the device, queue the protocol's measurements, store the
// subjects and the protocol, then each queued measurement. Cancel is honoured
// between measurements, so every stored measurement is whole.
class MeasurementDownload : public QObject {
    Q_OBJECT

public:
    MeasurementDownload(DeviceLibrary& library, DeviceHandle device, QString databasePath,
                        QString operatorName);

    // Safe from any thread.
    void Cancel() { cancelled_ = true; }

public slots:
    void Run();

signals:
    void progress(int done, int total);
    // error is empty when every queued measurement was stored or the user cancelled.
    void finished(int stored, int total, bool cancelled, QString error);

private:
    DeviceLibrary& library_;
    DeviceHandle device_;
    QString databasePath_;
    QString operatorName_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace palvex

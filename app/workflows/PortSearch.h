#pragma once

#include <QObject>
#include <QStringList>

#include <atomic>

#include "DeviceLibrary.h"

namespace palvex {

// The connect steps on one port: a new device object, then its serial number,
// the clock and the add-persons flag (failures of these three are ignored). A
// device that gives no serial number gets neither the clock nor the flag: it
// has not answered, and each request would only wait out its time-out.
// Returns the handle, 0 when the port gave none; *serial gets the serial number.
DeviceHandle ConnectDevice(DeviceLibrary& library, const QString& port, const QString& databasePath,
                           QString* serial);

// The worker of the port search: tries each port in turn on the thread it lives
// on and keeps the first whose device tells its serial number; every other
// device object it made is released again. An adapter that never answers holds
// up only this thread.
class PortSearch : public QObject {
    Q_OBJECT

public:
    explicit PortSearch(DeviceLibrary& library) : library_(library) {}

    // Safe from any thread: the search ends after the attempt in progress, as if
    // no port had answered. The owner clears the request before the next Run.
    void RequestStop() { stop_ = true; }
    void ClearStop() { stop_ = false; }

public slots:
    void Run(const QStringList& ports, const QString& databasePath);

signals:
    // The device object found (owned by the receiver from now on) with its serial
    // number and port; handle 0 and empty texts when no port answered.
    void finished(palvex::DeviceHandle handle, const QString& serial, const QString& port);

private:
    DeviceLibrary& library_;
    std::atomic_bool stop_{false};
};

}  // namespace palvex

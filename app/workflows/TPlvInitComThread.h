#pragma once

#include <QObject>

#include <atomic>

#include "DeviceLibrary.h"

namespace palvex {

// The worker of the "Device connection" window: connects on the configured port
// again and again until a device tells its serial number or it is asked to stop.
// Runs on a thread of its own; the attempt in progress always runs to its end.
class TPlvInitComThread : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultRetryMs = 500;

    explicit TPlvInitComThread(DeviceLibrary& library, int retryMs = defaultRetryMs);

    // Safe from any thread: no attempt starts after this.
    void RequestStop() { stop_ = true; }

public slots:
    void Attempt();

signals:
    // An attempt found no answering device; the next one follows after the pause.
    void attemptFailed();
    // The device object found (owned by the receiver from now on), or 0 when stopped.
    void finished(palvex::DeviceHandle handle, const QString& serial);

private:
    DeviceLibrary& library_;
    int retryMs_;
    std::atomic_bool stop_{false};
};

}  // namespace palvex

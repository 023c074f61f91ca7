/*
 * Repeats connection attempts on the configured port, emitting attemptFailed and rescheduling
 * itself after retryMs_. It stops once a device reports a serial or RequestStop is seen, and then
 * emits finished.
 */
#include "TPlvInitComThread.h"

#include <QTimer>

#include "PortSearch.h"
#include "device_port.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {

TPlvInitComThread::TPlvInitComThread(DeviceLibrary& library, int retryMs)
    : library_(library), retryMs_(retryMs) {}

void TPlvInitComThread::Attempt() {
    if (stop_) {
        emit finished(0, {});
        return;
    }
    // Read afresh: the user may change the port or the database while waiting.
    QString serial;
    DeviceHandle handle = ConnectDevice(library_, ConfiguredPort(),
                                        ReadSetting(keys::storage::SQLCompactFile), &serial);
    // A device that connects but gives no serial counts as a failure and is deleted here.
    if (handle != 0 && serial.isEmpty()) {
        library_.DeleteDevice(handle);
        handle = 0;
    }
    if (handle != 0) {
        emit finished(handle, serial);
        return;
    }
    emit attemptFailed();
    QTimer::singleShot(retryMs_, this, &TPlvInitComThread::Attempt);
}

}  // namespace palvex

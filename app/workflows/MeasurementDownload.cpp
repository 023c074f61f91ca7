/*
 * Runs the protocol download on whatever thread calls Run. It registers the device, reads its
 * measurement list, stores the subjects created on the device one by one, prepares the protocol,
 * then reads the queue of measurement ids from the database and downloads each in turn. Any
 * failure ends the run at once with finished and a message. Progress is emitted once before the
 * first measurement and again after each one is stored.
 */
#include "MeasurementDownload.h"

#include "download_queue.h"
#include "log_message.h"

namespace palvex {

MeasurementDownload::MeasurementDownload(DeviceLibrary& library, DeviceHandle device,
                                         QString databasePath, QString operatorName)
    : library_(library),
      device_(device),
      databasePath_(std::move(databasePath)),
      operatorName_(std::move(operatorName)) {}

void MeasurementDownload::Run() {
    if (library_.DetectAndSaveDevice(device_) <= 0) {
        emit finished(0, 0, false, tr("The device could not be registered in the database."));
        return;
    }
    // A list the device did not deliver is a failure, never an empty device.
    if (library_.GetDownloadInfo(device_) < 0) {
        emit finished(0, 0, false,
                      tr("The device's measurement list could not be read; nothing was "
                         "downloaded. Check the cable and try again."));
        return;
    }
    qint64 previous = 0;
    // Each call gets the key the previous call returned, starting at 0. A positive result is one
    // more stored subject, 0 ends the list, and a negative value is an error.
    while ((previous = library_.DetectAndSavePersons(device_, previous)) > 0) {
        LogMessage(QStringLiteral("Subject made on the device stored: %1").arg(previous), mlData);
    }
    if (previous < 0) {
        emit finished(0, 0, false, tr("The device gives no protocol or subject list."));
        return;
    }
    const qint64 protocol = library_.PrepareProtocolDownload(device_, operatorName_);
    if (protocol <= 0) {
        emit finished(0, 0, false, tr("The device's protocol could not be read or stored."));
        return;
    }
    QString error;
    const auto queue = ReadDownloadQueue(databasePath_, &error);
    if (!queue) {
        emit finished(0, 0, false, tr("The download queue could not be read: %1").arg(error));
        return;
    }
    const int total = static_cast<int>(queue->size());
    int stored = 0;
    emit progress(stored, total);
    // cancelled_ is read only before each measurement, so a measurement already underway always
    // completes. For example, with 5 queued and Cancel pressed during the third, finished reports
    // 3 of 5 and cancelled.
    for (qint64 uid : *queue) {
        if (cancelled_) {
            emit finished(stored, total, true, QString());
            return;
        }
        if (library_.DownloadMeasurement(device_, uid, protocol) <= 0) {
            emit finished(stored, total, false,
                          tr("Measurement %1 could not be downloaded.").arg(uid));
            return;
        }
        emit progress(++stored, total);
    }
    emit finished(stored, total, false, QString());
}

}  // namespace palvex

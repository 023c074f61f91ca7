/*
 * Owns the single device handle and runs the port search on a worker thread. The worker reports
 * through a queued connection to onSearchFinished. That slot adopts the found device, or deletes
 * it when keepFound_ was cleared by a release or by destruction, and then emits searchFinished
 * unless the object is closing.
 */
#include "DeviceConnection.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "PortSearch.h"
#include "device_port.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {

DeviceConnection::DeviceConnection(DeviceLibrary& library, QObject* parent)
    : QObject(parent), library_(library) {}

DeviceConnection::~DeviceConnection() {
    closing_ = true;
    keepFound_ = false;
    if (search_) {
        search_->RequestStop();
    }
    // The thread is stopped and joined first, so the worker can post nothing more once the queued
    // results are delivered below.
    searchThread_.quit();
    searchThread_.wait();
    // A result the worker posted before it ended: its device object is released here.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (handle_ != 0) {
        library_.DeleteDevice(handle_);
    }
}

void DeviceConnection::ForgetSerial() {
    if (!serial_.isEmpty()) {
        serial_.clear();
        emit stateChanged();
    }
}

QString DeviceConnection::ReadSerial() {
    if (handle_ != 0 && serial_.isEmpty()) {
        const QString serial = library_.GetDeviceSerial(handle_);
        if (!serial.isEmpty()) {
            serial_ = serial;
            emit stateChanged();
        }
    }
    return serial_;
}

void DeviceConnection::Adopt(DeviceHandle handle, const QString& serial) {
    Release();
    handle_ = handle;
    // An empty serial keeps the one already known.
    if (!serial.isEmpty()) {
        serial_ = serial;
    }
    emit stateChanged();
}

DeviceHandle DeviceConnection::ObtainSilently() {
    LogMessage(QStringLiteral("MainFormgetPlvDLL_silent"), mlApp);
    // The search holds the library while it runs, so a new device object is made only after it has
    // ended.
    WaitForSearch();
    if (handle_ == 0) {
        handle_ = library_.NewDevice(LibraryPortName(ConfiguredPort()),
                                     ReadSetting(keys::storage::SQLCompactFile));
        if (handle_ != 0) {
            emit stateChanged();
        }
    }
    return handle_;
}

void DeviceConnection::Release() {
    if (searching_) {
        // The device the worker finds is then deleted when it arrives instead of adopted.
        keepFound_ = false;
        search_->RequestStop();
    }
    if (handle_ == 0) {
        return;
    }
    library_.DeleteDevice(handle_);
    handle_ = 0;
    emit stateChanged();
}

void DeviceConnection::StartSearch(const QStringList& ports) {
    if (searching_) {
        return;
    }
    Release();
    if (!search_) {
        search_ = new PortSearch(library_);
        // The worker is made once and lives until the thread finishes, which deletes it on its own
        // thread.
        search_->moveToThread(&searchThread_);
        connect(&searchThread_, &QThread::finished, search_, &QObject::deleteLater);
        connect(search_, &PortSearch::finished, this, &DeviceConnection::onSearchFinished);
        searchThread_.start();
    }
    searching_ = true;
    keepFound_ = true;
    // Clears a stop left by an earlier release.
    search_->ClearStop();
    QMetaObject::invokeMethod(
        search_,
        [search = search_, ports, databasePath = ReadSetting(keys::storage::SQLCompactFile)] {
            search->Run(ports, databasePath);
        },
        Qt::QueuedConnection);
}

void DeviceConnection::WaitForSearch() {
    if (!searching_) {
        return;
    }
    QEventLoop loop;
    // onSearchFinished emits searchFinished on both of its branches unless closing, so the nested
    // loop ends once the result arrives.
    connect(this, &DeviceConnection::searchFinished, &loop, &QEventLoop::quit);
    loop.exec();
}

void DeviceConnection::onSearchFinished(DeviceHandle handle, const QString& serial,
                                        const QString& port) {
    searching_ = false;
    if (!keepFound_) {
        if (handle != 0) {
            library_.DeleteDevice(handle);
        }
        if (!closing_) {
            emit searchFinished({});
        }
        return;
    }
    if (handle != 0) {
        Adopt(handle, serial);
    }
    emit searchFinished(port);
}

}  // namespace palvex

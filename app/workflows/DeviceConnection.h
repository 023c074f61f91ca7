#pragma once

#include <QObject>
#include <QStringList>
#include <QThread>

#include "DeviceLibrary.h"

namespace palvex {

class PortSearch;

// The one device object of the program and the serial number last read. Only
// this class creates and releases the object; workflows borrow Handle(). The
// port search runs on a worker thread of its own; while it runs, the device
// object belongs to the search and Handle() is 0.
class DeviceConnection : public QObject {
    Q_OBJECT

public:
    explicit DeviceConnection(DeviceLibrary& library, QObject* parent = nullptr);
    // Waits for a search in progress to end its attempt and releases what it found.
    ~DeviceConnection() override;

    DeviceLibrary& Library() { return library_; }
    DeviceHandle Handle() const { return handle_; }
    // Kept after a release, until a connection procedure finds no device.
    QString Serial() const { return serial_; }
    // The serial number, asked of the device object when none is known yet.
    QString ReadSerial();
    void ForgetSerial();

    // Takes over a device object that a worker connected.
    void Adopt(DeviceHandle handle, const QString& serial);
    // A device object without the connect steps and without a window; 0 when
    // the configured port gives none.
    DeviceHandle ObtainSilently();
    // Releases the device object; a search in progress keeps nothing it finds.
    void Release();

    // Releases the device object, then tries each port in turn on the worker
    // thread; searchFinished tells the outcome. Nothing starts while a search runs.
    void StartSearch(const QStringList& ports);
    bool Searching() const { return searching_; }
    // Runs the event loop until a search in progress has ended, so that no
    // other user touches the library meanwhile.
    void WaitForSearch();

signals:
    // The device object or the serial number changed.
    void stateChanged();
    // The port whose device told its serial number, now the device object; empty
    // text when no port answered (a port without an answering device is never
    // reported).
    void searchFinished(const QString& port);

private:
    void onSearchFinished(DeviceHandle handle, const QString& serial, const QString& port);

    DeviceLibrary& library_;
    DeviceHandle handle_ = 0;
    QString serial_;
    QThread searchThread_;
    PortSearch* search_ = nullptr;
    bool searching_ = false;
    bool keepFound_ = true;  // false after a release during the search
    bool closing_ = false;
};

}  // namespace palvex

#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

namespace palvex {

// A device object of the library; 0 means none.
using DeviceHandle = std::uintptr_t;

// The library's exports as the program calls them. Texts are copied when the
// call returns, so none depends on the library's buffers; 64-bit keys travel as
// int64_t. The program calls through this class only, and tests give it a
// scripted fake. One handle is used by one thread at a time; different handles
// may be used from different threads.
class DeviceLibrary {
public:
    virtual ~DeviceLibrary() = default;

    // Opens the port and remembers the database the device data go to; 0 on failure.
    virtual DeviceHandle NewDevice(const QString& port, const QString& databasePath) = 0;
    // Closes the port and frees the object; 0 is ignored.
    virtual void DeleteDevice(DeviceHandle device) = 0;
    // The serial number; empty when the device gives no valid answer.
    virtual QString GetDeviceSerial(DeviceHandle device) = 0;
    // Sets the device clock to this computer's time; false when refused or unanswered.
    virtual bool SetTime(DeviceHandle device) = 0;
    // Whether subjects may be added on the device itself; false when not stored.
    virtual bool SetProtocolAddUser(DeviceHandle device, bool enabled) = 0;
    // True only when the device reports a Bluetooth address.
    virtual bool HasDeviceBluetooth(DeviceHandle device) = 0;

    // The download order, in the order of the calls.
    // Registers the device: its row key (> 0); -1 no answer, 0 database failure.
    virtual qint64 DetectAndSaveDevice(DeviceHandle device) = 0;
    // Queues the measurements of the device's protocol in download_queue: the protocol uid, 0 none.
    virtual qint64 GetDownloadInfo(DeviceHandle device) = 0;
    // Stores the protocol's subjects; called with 0 first, then with each returned uid of a
    // subject made on the device with a name only, until it gives 0 (done) or < 0 (failure).
    virtual qint64 DetectAndSavePersons(DeviceHandle device, qint64 previous) = 0;
    // Stores the protocol with its patterns: the protocol uid, -1 on failure.
    virtual qint64 PrepareProtocolDownload(DeviceHandle device, const QString& operatorName) = 0;
    // Stores one measurement in one transaction: the subject's key (> 0), 0 on failure.
    virtual qint64 DownloadMeasurement(DeviceHandle device, qint64 measurement,
                                       qint64 protocol) = 0;
};

}  // namespace palvex

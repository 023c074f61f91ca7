/*
 * Reads the device's serial, protocol and lists, and records the result in the database: the
 * device's myomeeter row and the two service tables, download_queue and device_message. Each info
 * writer asks the device first. Only when every request succeeds does it rebuild both tables
 * through replaceInfo; a link failure empties them instead. currentProtocol turns a refused
 * protocol request into "no protocol", which writeDownloadInfo and checkActiveMeasurements count
 * as zero rather than as a failure.
 */
#include "registration.h"

#include <ctime>
#include <vector>

#include "download/local_time.h"
#include "link/diagnostics.h"
#include "link/uid.h"

namespace palvex {
namespace {

// Replaces both service tables in one transaction, so the program never reads a queue that
// does not match its message. Without a message both are left empty.
void replaceInfo(Database& db, const std::vector<uint64_t>& queue,
                 const std::optional<std::string>& message) {
    // Both deletes and every insert share one transaction, committed only after the message row.
    // seq numbers the queue from 1 in the given order, so the queue {a, b, c} becomes the rows (a,
    // 1), (b, 2), (c, 3).
    Transaction transaction(db);
    db.execute("delete from device_message");
    db.execute("delete from download_queue");
    Statement insert =
        db.prepare("insert into download_queue (uid, seq, downloaded) values (?, ?, 0)");
    int64_t seq = 0;
    for (uint64_t uid : queue) {
        insert.bind(uid, ++seq).run();
    }
    if (message) {
        db.execute("insert into device_message (tekst) values (?)", *message);
    }
    transaction.commit();
}

// This is the failure path shared by the three info writers. It empties both tables without a
// message before reporting, so a failure result is never left beside an earlier queue.
int64_t unreadable(Database& db, const char* what, const LinkError& failure) {
    replaceInfo(db, {}, std::nullopt);
    return failedWith(kDeviceUnreadable, what, failure);
}

}  // namespace

std::optional<std::string> deviceSerial(DeviceCommands& device) {
    SystemInfo info;
    try {
        info = device.getSystemInfo();
    } catch (const LinkError& e) {
        return failedWith(std::optional<std::string>(), "System information", e);
    }
    // Only the known system-information layout gives a serial; any other version is logged with
    // its number and yields none.
    if (info.version() != DeviceCommands::kSystemInfoVersion) {
        writeDiagnostic("System information", "unknown version " + std::to_string(info.version()));
        return std::nullopt;
    }
    return info.sernum();
}

std::optional<Protocol> currentProtocol(DeviceCommands& device) {
    try {
        return device.getProtocol();
    } catch (const RefusedError&) {
        // The device refuses the request when it holds no protocol: an answer, not a failure.
        return std::nullopt;
    }
}

int64_t registerDevice(Database& db, const std::string& serial) {
    if (auto key = db.queryInt64("select myomeeter_id from myomeeter where regnr = ?", serial)) {
        return *key;
    }
    // A new row's key is made from the current time, and its high 32 bits are read back as that
    // time to form both the registration text and the last-seen text.
    const uint64_t key = makeUid(std::time(nullptr));
    const std::string registered = localTimeText(static_cast<int64_t>(key >> 32));
    db.execute(
        "insert into myomeeter (myomeeter_id, regnr, registreeritud, viimati) values (?, ?, ?, ?)",
        key, serial, registered, registered);
    return static_cast<int64_t>(key);
}

int64_t writeDownloadInfo(DeviceCommands& device, Database& db) {
    std::optional<Protocol> protocol;
    MeasurementList list;
    try {
        protocol = currentProtocol(device);
        if (protocol) {
            list = device.getMeasurementList();
        }
    } catch (const LinkError& e) {
        return unreadable(db, "Download information", e);
    }
    std::vector<uint64_t> queue;
    // When the device holds no protocol, list stays empty and this loop runs no iteration, so
    // protocol is never dereferenced while it is empty.
    for (const auto& item : list.measurement()) {
        if (item.protocol() == protocol->uid()) {
            queue.push_back(item.uid());
        }
    }
    // With 2 subjects, 3 patterns and 5 queued measurements, the message reads Active
    // subjects:2<br>Active patterns:3<br>Active measurements:5<br>.
    const int persons = protocol ? protocol->persons_size() : 0;
    const int patterns = protocol ? protocol->patterns_size() : 0;
    replaceInfo(db, queue,
                "Active subjects:" + std::to_string(persons) +
                    "<br>Active patterns:" + std::to_string(patterns) +
                    "<br>Active measurements:" + std::to_string(queue.size()) + "<br>");
    return protocol ? static_cast<int64_t>(protocol->uid()) : 0;
}

int64_t writeFullDataDownloadInfo(DeviceCommands& device, Database& db) {
    MeasurementList list;
    try {
        list = device.getMeasurementList();
    } catch (const LinkError& e) {
        return unreadable(db, "Full download information", e);
    }
    std::vector<uint64_t> queue;
    for (const auto& item : list.measurement()) {
        queue.push_back(item.uid());
    }
    replaceInfo(db, queue, "Selected measurements :" + std::to_string(queue.size()) + "<br>");
    return static_cast<int64_t>(queue.size());
}

int64_t writeFullEraseInfo(DeviceCommands& device, Database& db) {
    PersonList list;
    try {
        list = device.getPersonList();
    } catch (const LinkError& e) {
        return unreadable(db, "Erase information", e);
    }
    std::vector<uint64_t> queue;
    for (const auto& item : list.person()) {
        queue.push_back(item.uid());
    }
    replaceInfo(db, queue, "Selected persons :" + std::to_string(queue.size()) + "<br>");
    return static_cast<int64_t>(queue.size());
}

// The protocol request comes first, and a refusal answers 0 without fetching the measurement list.
// Otherwise the check stops at the first measurement of the current protocol.
int32_t checkActiveMeasurements(DeviceCommands& device) {
    try {
        const auto protocol = currentProtocol(device);
        if (!protocol) {
            return 0;
        }
        const MeasurementList list = device.getMeasurementList();
        for (const auto& item : list.measurement()) {
            if (item.protocol() == protocol->uid()) {
                return 1;
            }
        }
        return 0;
    } catch (const LinkError& e) {
        return failedWith(int32_t{kDeviceUnreadable}, "Active-measurement check", e);
    }
}

}  // namespace palvex

#include "registration.h"

#include <ctime>
#include <vector>

#include "download/local_time.h"
#include "link/uid.h"

namespace palvex {
namespace {

template <class M, class Request>
std::optional<M> readOrNone(Request&& request) {
    try {
        return request();
    } catch (const LinkError&) {
        return std::nullopt;
    }
}

// Replaces both service tables in one transaction, so the program never reads a queue that
// does not match its message.
void replaceInfo(Database& db, const std::vector<uint64_t>& queue, const std::string& message) {
    Transaction transaction(db);
    db.execute("delete from device_message");
    db.execute("delete from download_queue");
    Statement insert =
        db.prepare("insert into download_queue (uid, seq, downloaded) values (?, ?, 0)");
    int64_t seq = 0;
    for (uint64_t uid : queue) {
        insert.bind(uid, ++seq).run();
    }
    db.execute("insert into device_message (tekst) values (?)", message);
    transaction.commit();
}

}  // namespace

std::optional<std::string> deviceSerial(DeviceCommands& device) {
    auto info = readOrNone<SystemInfo>([&] { return device.getSystemInfo(); });
    if (!info || info->version() != 1) {
        return std::nullopt;
    }
    return info->sernum();
}

int64_t registerDevice(Database& db, const std::string& serial) {
    if (auto key = db.queryInt64("select myomeeter_id from myomeeter where regnr = ?", serial)) {
        return *key;
    }
    const uint64_t key = makeUid(std::time(nullptr));
    const std::string registered = localTimeText(static_cast<int64_t>(key >> 32));
    db.execute(
        "insert into myomeeter (myomeeter_id, regnr, registreeritud, viimati) values (?, ?, ?, ?)",
        key, serial, registered, registered);
    return static_cast<int64_t>(key);
}

int64_t writeDownloadInfo(DeviceCommands& device, Database& db) {
    // A protocol that cannot be read counts as none: no earlier protocol stands in for it.
    const auto protocol = readOrNone<Protocol>([&] { return device.getProtocol(); });
    const auto list = readOrNone<MeasurementList>([&] { return device.getMeasurementList(); });
    std::vector<uint64_t> queue;
    if (protocol && list) {
        for (const auto& item : list->measurement()) {
            if (item.protocol() == protocol->uid()) {
                queue.push_back(item.uid());
            }
        }
    }
    const int persons = protocol ? protocol->persons_size() : 0;
    const int patterns = protocol ? protocol->patterns_size() : 0;
    replaceInfo(db, queue,
                "Active subjects:" + std::to_string(persons) +
                    "<br>Active patterns:" + std::to_string(patterns) +
                    "<br>Active measurements:" + std::to_string(queue.size()) + "<br>");
    return protocol ? static_cast<int64_t>(protocol->uid()) : 0;
}

int64_t writeFullDataDownloadInfo(DeviceCommands& device, Database& db) {
    std::vector<uint64_t> queue;
    if (auto list = readOrNone<MeasurementList>([&] { return device.getMeasurementList(); })) {
        for (const auto& item : list->measurement()) {
            queue.push_back(item.uid());
        }
    }
    replaceInfo(db, queue, "Selected measurements :" + std::to_string(queue.size()) + "<br>");
    return static_cast<int64_t>(queue.size());
}

int64_t writeFullEraseInfo(DeviceCommands& device, Database& db) {
    std::vector<uint64_t> queue;
    if (auto list = readOrNone<PersonList>([&] { return device.getPersonList(); })) {
        for (const auto& item : list->person()) {
            queue.push_back(item.uid());
        }
    }
    replaceInfo(db, queue, "Selected persons :" + std::to_string(queue.size()) + "<br>");
    return static_cast<int64_t>(queue.size());
}

bool hasActiveMeasurements(DeviceCommands& device) {
    const auto protocol = readOrNone<Protocol>([&] { return device.getProtocol(); });
    if (!protocol) {
        return false;
    }
    const auto list = readOrNone<MeasurementList>([&] { return device.getMeasurementList(); });
    if (!list) {
        return false;
    }
    for (const auto& item : list->measurement()) {
        if (item.protocol() == protocol->uid()) {
            return true;
        }
    }
    return false;
}

}  // namespace palvex

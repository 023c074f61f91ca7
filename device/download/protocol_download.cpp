/*
 * Runs the protocol steps of a device download against the database file at a given path. Each
 * entry opens its own database and registers the device when it gives a serial. The protocol
 * variants rename the device's protocol after the operator, write it back, store its row and bring
 * in its patterns; the full variant makes a fresh protocol holding every device pattern. The
 * measurement download then stores each listed measurement belonging to the protocol whose subject
 * is known.
 */
#include "protocol_download.h"

#include <ctime>
#include <optional>

#include "download/local_time.h"
#include "download/measurement_download.h"
#include "download/pattern_download.h"
#include "download/registration.h"
#include "link/diagnostics.h"
#include "link/uid.h"
#include "palvexPC.pb.h"

namespace palvex {
namespace {

std::optional<int64_t> registeredKey(DeviceCommands& device, Database& db) {
    // With no serial the device key stays empty, and the protocol row is stored with a null device
    // rather than failing.
    if (auto serial = deviceSerial(device)) {
        return registerDevice(db, *serial);
    }
    return std::nullopt;
}

std::string now() {
    return localTimeText(std::time(nullptr));
}

// The two failures let downloadProtocolMeasurements return -1 for a protocol it could not read and
// -2 for one the device would not store.
enum class ProtocolChange { Stored, Unreadable, Refused };

// Names the operator in the device's protocol and sends it back.
ProtocolChange nameOperator(DeviceCommands& device, Protocol& protocol,
                            const std::string& operatorName) {
    try {
        protocol = device.getProtocol();
    } catch (const LinkError& e) {
        return failedWith(ProtocolChange::Unreadable, "Protocol", e);
    }
    protocol.set_operator_(operatorName);
    protocol.set_name("Op. " + operatorName);
    device.enterRwMode();
    try {
        device.setProtocol(protocol);
    } catch (const LinkError& e) {
        return failedWith(ProtocolChange::Refused, "Protocol store", e);
    }
    return ProtocolChange::Stored;
}

// Inserts or updates the protocol row. True when the row was new.
bool storeProtocol(Database& db, const Protocol& protocol, std::optional<int64_t> device) {
    const auto uid = static_cast<int64_t>(protocol.uid());
    if (db.queryInt64("select protokoll_id from protokoll where protokoll_id = ?", uid)) {
        // An existing row keeps its creation and upload times; operator, name, download time and
        // device are refreshed on each download.
        db.execute(
            "update protokoll set operaator = ?, nimetus = ?, alla = ?, myomeeter = ? "
            "where protokoll_id = ?",
            protocol.operator_(), protocol.name(), now(), device, uid);
        return false;
    }
    std::optional<std::string> uploadedAt;
    if (protocol.HasExtension(uploaded)) {
        uploadedAt = localTimeText(protocol.GetExtension(uploaded));
    }
    db.execute(
        "insert into protokoll (protokoll_id, nimetus, loodud, myomeeter, koht, yles, alla, "
        "operaator) values (?, ?, ?, ?, ?, ?, ?, ?)",
        uid, protocol.name(), localTimeText(static_cast<int64_t>(protocol.uid() >> 32)), device,
        protocol.GetExtension(address), uploadedAt, now(), protocol.operator_());
    return true;
}

}  // namespace

int64_t prepareProtocolDownload(DeviceCommands& device, const std::string& databasePath,
                                const std::string& operatorName) {
    Database db(databasePath);
    const auto deviceKey = registeredKey(device, db);
    Protocol protocol;
    if (nameOperator(device, protocol, operatorName) != ProtocolChange::Stored) {
        return -1;
    }
    // Patterns are added even when the row already existed; addPatternToProtocol returns at once
    // for a pattern already in the protocol.
    storeProtocol(db, protocol, deviceKey);
    addProtocolPatterns(device, db, protocol);
    return static_cast<int64_t>(protocol.uid());
}

int64_t prepareFullDownload(DeviceCommands& device, const std::string& databasePath,
                            const std::string& operatorName) {
    PatternList patterns;
    try {
        patterns = device.getPatternList();
    } catch (const LinkError& e) {
        // The list is read before the database is opened, so a device that does not answer leaves
        // no empty protocol row.
        return failedWith(int64_t{-1}, "Pattern list", e);
    }
    Database db(databasePath);
    const auto deviceKey = registeredKey(device, db);
    const int64_t key = newKey();
    // Every call inserts a new protocol under a fresh key, with creation, upload and download all
    // stamped now and an empty address.
    db.execute(
        "insert into protokoll (protokoll_id, nimetus, loodud, myomeeter, koht, yles, alla, "
        "operaator) values (?, 'Full device data download', ?, ?, '', ?, ?, ?)",
        key, now(), deviceKey, now(), now(), operatorName);
    int position = 0;
    for (const auto& item : patterns.pattern()) {
        addPatternToProtocol(device, db, item.uid(), key, ++position, operatorName);
    }
    return key;
}

int64_t downloadProtocolMeasurements(DeviceCommands& device, const std::string& databasePath,
                                     const std::string& operatorName) {
    Database db(databasePath);
    const auto deviceKey = registeredKey(device, db);
    Protocol protocol;
    switch (nameOperator(device, protocol, operatorName)) {
        case ProtocolChange::Unreadable:
            return -1;
        case ProtocolChange::Refused:
            return -2;
        case ProtocolChange::Stored:
            break;
    }
    // Only a new protocol row gets its patterns here; for a known protocol no patterns are
    // fetched.
    if (storeProtocol(db, protocol, deviceKey)) {
        addProtocolPatterns(device, db, protocol);
    }
    MeasurementList list;
    try {
        list = device.getMeasurementList();
    } catch (const LinkError& e) {
        return failedWith(int64_t{-1}, "Measurement list", e);
    }
    if (list.measurement_size() == 0) {
        return 0;
    }
    // The pattern must already be in the protocol, and new subjects take their places from the
    // protocol's person list.
    const MeasurementTarget target{static_cast<int64_t>(protocol.uid()), &protocol, true};
    for (const auto& item : list.measurement()) {
        // Measurements of other protocols, and of subjects with no stored property set, are
        // skipped without a diagnostic.
        if (item.protocol() != protocol.uid() ||
            !db.queryInt64("select patsiendiomadused_id from patsiendiomadused where patsient = ?",
                           item.person())) {
            continue;
        }
        // One measurement that cannot be stored (its pattern is not in the protocol, a position
        // is missing) is left out whole; the others still arrive.
        try {
            if (downloadMeasurement(device, db, item.uid(), target) == 0) {
                // The device did not give it (the reason is logged): the protocol did not
                // arrive whole, and a call that still answered the uid would say it had.
                return -1;
            }
        } catch (const DatabaseError& e) {
            writeDiagnostic("Measurement " + std::to_string(item.uid()) + " not stored", e.what());
        }
    }
    device.leaveRwMode();
    return static_cast<int64_t>(protocol.uid());
}

}  // namespace palvex

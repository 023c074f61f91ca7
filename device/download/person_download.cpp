#include "person_download.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "download/local_time.h"
#include "download/person_rows.h"
#include "link/diagnostics.h"
#include "link/dob.h"
#include "link/uid.h"
#include "palvexPC.pb.h"

namespace palvex {
namespace {

std::optional<std::vector<uint64_t>> personUids(DeviceCommands& device, PersonSource source) {
    std::vector<uint64_t> uids;
    try {
        if (source == PersonSource::Protocol) {
            const Protocol protocol = device.getProtocol();
            uids.assign(protocol.persons().begin(), protocol.persons().end());
        } else {
            const PersonList list = device.getPersonList();
            for (const auto& item : list.person()) {
                uids.push_back(item.uid());
            }
        }
    } catch (const LinkError& e) {
        return failedWith(std::optional<std::vector<uint64_t>>(),
                          source == PersonSource::Protocol ? "Protocol" : "Person list", e);
    }
    return uids;
}

// Sends the subject the user has just completed in the program back to the device. False when
// the device refuses it or does not answer; a subject the program has deleted meanwhile is not
// sent.
bool writeBack(DeviceCommands& device, Database& db, uint64_t uid) {
    const auto row = newestPersonRow(db, static_cast<int64_t>(uid));
    if (!row) {
        return true;
    }
    const std::string where = "Person " + std::to_string(uid);
    Person person;
    try {
        person = device.getPerson(uid);
    } catch (const RefusedError&) {
        // A device that no longer has the subject gets it whole from the database.
        person.Clear();
        person.set_uid(uid);
    } catch (const LinkError& e) {
        // Sending a record built from the database alone would drop what only the device has.
        return failedWith(false, where, e);
    }
    fillPerson(person, *row);
    device.enterRwMode();
    try {
        device.putPerson(person);
    } catch (const LinkError& e) {
        return failedWith(false, where + " store", e);
    }
    return true;
}

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void insertEmptyPerson(Database& db, const Person& person) {
    db.execute(
        "insert into patsient (sugu, isikukood, synniaeg, patsient_id, eesnimi, perenimi) "
        "values (0, '', ?, ?, ?, ?)",
        localTimeText(std::time(nullptr)), person.uid(), person.fname(), person.lname());
}

void insertCompletePerson(Database& db, const Person& person) {
    Transaction transaction(db);
    // An impossible date (month 13) is stored as not given instead of losing the subject.
    std::optional<std::string> birthDate;
    if (auto date = unpackDob(person.dob())) {
        char text[24];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", date->year, date->month,
                      date->day);
        birthDate = text;
    }
    db.execute(
        "insert into patsient (patsient_id, isikukood, eesnimi, perenimi, sugu, synniaeg) "
        "values (?, ?, ?, ?, ?, ?)",
        person.uid(), person.GetExtension(personal_id), person.fname(), person.lname(),
        person.gender() ? 1 : 2, birthDate);
    const char* insertProperties =
        "insert into patsiendiomadused (patsiendiomadused_id, patsient, sisestatud, kaal, "
        "pikkus, kirjeldus, BMI, profesioon) values (?, ?, ?, ?, ?, ?, ?, ?)";
    // Entry times one millisecond apart keep the device's order when the newest set is chosen.
    // A property set that cannot be stored throws: the transaction rolls the whole subject
    // back, so no subject is ever stored with part of its history.
    int64_t enteredMs = nowMs();
    for (const auto& p : person.properties()) {
        db.execute(insertProperties, p.uid(), person.uid(), localTimeTextMs(enteredMs++),
                   p.weight(), p.length(), p.GetExtension(kirjeldus), p.bmi(),
                   p.GetExtension(profesioon));
    }
    // A subject without any property set would be listed nowhere: give it an empty one.
    if (!db.queryInt64("select patsiendiomadused_id from patsiendiomadused where patsient = ?",
                       person.uid())) {
        db.execute(insertProperties, newKey(), person.uid(), localTimeTextMs(enteredMs), 0, 0, "",
                   0, "");
    }
    transaction.commit();
}

}  // namespace

PersonDownloadResult detectAndSavePersons(DeviceCommands& device, Database& db,
                                          PersonDownloadState& state, uint64_t previous,
                                          PersonSource source) {
    const auto uids = personUids(device, source);
    if (!uids) {
        return {kPersonDownloadFailed, std::nullopt};
    }
    if (previous == 0) {
        state.resumePosition = 0;
    } else if (!writeBack(device, db, previous)) {
        return {kPersonDownloadFailed, std::nullopt};
    }
    for (std::size_t i = state.resumePosition; i < uids->size(); ++i) {
        const uint64_t uid = (*uids)[i];
        if (db.queryInt64("select patsient_id from patsient where patsient_id = ?", uid)) {
            continue;
        }
        Person person;
        try {
            person = device.getPerson(uid);
        } catch (const RefusedError& e) {
            // Listed but not given: the device has no such person to store.
            writeDiagnostic("Person " + std::to_string(uid) + " skipped", e.what());
            continue;
        } catch (const LinkError& e) {
            return {failedWith(kPersonDownloadFailed, "Person " + std::to_string(uid), e),
                    std::nullopt};
        }
        if (person.dob() == 0) {
            insertEmptyPerson(db, person);
            state.resumePosition = i + 1;
            return {static_cast<int64_t>(uid), person.fname() + " " + person.lname()};
        }
        insertCompletePerson(db, person);
    }
    return {0, std::nullopt};
}

}  // namespace palvex

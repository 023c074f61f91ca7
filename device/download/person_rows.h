#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "download/Database.h"
#include "palvex.pb.h"

namespace palvex {

// A subject with its newest property set, as the device receives it.
struct PersonRow {
    int64_t uid = 0;            // patsient_id
    std::string firstName;      // eesnimi
    std::string lastName;       // perenimi
    int sex = 0;                // sugu: 1 male, 2 female, 0 not specified
    std::string birthDate;      // synniaeg, "" when not given
    int64_t propertiesUid = 0;  // patsiendiomadused_id
    double weight = 0;          // kaal
    double height = 0;          // pikkus
    std::string description;    // kirjeldus
    double bmi = 0;             // BMI
    std::string profession;     // profesioon
};

// The key of the subject's newest property set; none when the subject has none.
std::optional<int64_t> newestPropertySet(Database& db, int64_t personUid);

// The subject with its newest property set; none when the subject or its sets are gone.
std::optional<PersonRow> newestPersonRow(Database& db, int64_t personUid);

// The subjects of a protocol in protocol order, each with its newest property set. The animal
// edition sends no last names.
std::vector<PersonRow> protocolPersonRows(Database& db, int64_t protocolKey, bool withoutLastNames);

// Writes the row into a device person. A property set the person already holds under the same
// uid is left as it is; otherwise the set is appended.
void fillPerson(Person& person, const PersonRow& row);

}  // namespace palvex

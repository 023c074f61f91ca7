/*
 * Reads a subject with its newest property set from the database and writes such a row into the
 * device's person record. The subquery choosing the newest set is built in one helper and spliced
 * into both the shared column list, which joins each subject to exactly that set, and the key
 * lookup. Readers step prepared statements and take columns by position, so the order in
 * personColumns and the indices in readRow must match.
 */
#include "person_rows.h"

#include <cmath>
#include <cstdio>

#include "link/dob.h"
#include "palvexPC.pb.h"

namespace palvex {
namespace {

// The key of the newest property set of `subject` (a column or a parameter): the greatest
// entry time, the greater key on a tie. The one place that rule is written.
std::string newestPropertySetOf(const char* subject) {
    // The subject is spliced in as SQL text: a column name makes the subquery follow each outer
    // row, and "?" makes it a bound parameter.
    return std::string(
               "(select newest.patsiendiomadused_id from patsiendiomadused newest "
               "where newest.patsient = ") +
           subject + " order by newest.sisestatud desc, newest.patsiendiomadused_id desc limit 1)";
}

std::string personColumns() {
    // The coalesce defaults mean readRow never meets a null: sex 0, birth date "", numbers 0 and
    // texts "". The inner join drops a subject that has no property set.
    return "select patsient_id, eesnimi, perenimi, coalesce(sugu, 0), coalesce(synniaeg, ''), "
           "po.patsiendiomadused_id, coalesce(po.kaal, 0), coalesce(po.pikkus, 0), "
           "coalesce(po.kirjeldus, ''), coalesce(po.BMI, 0), coalesce(po.profesioon, '') "
           "from patsient join patsiendiomadused po on po.patsiendiomadused_id = " +
           newestPropertySetOf("patsient.patsient_id") + " ";
}

PersonRow readRow(const Statement& s, bool withoutLastName) {
    PersonRow row;
    row.uid = s.int64At(0);
    row.firstName = s.textAt(1);
    row.lastName = withoutLastName ? "" : s.textAt(2);
    row.sex = s.intAt(3);
    row.birthDate = s.textAt(4);
    row.propertiesUid = s.int64At(5);
    row.weight = s.doubleAt(6);
    row.height = s.doubleAt(7);
    row.description = s.textAt(8);
    row.bmi = s.doubleAt(9);
    row.profession = s.textAt(10);
    return row;
}

std::optional<uint32_t> packedBirthDate(const std::string& text) {
    int year = 0;
    int month = 0;
    int day = 0;
    // A text such as "1990-05-17 00:00:00" gives 1990, 5 and 17, and the time part is ignored; an
    // empty or unreadable birth date gives none.
    if (std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &day) != 3) {
        return std::nullopt;
    }
    return packDob(year, month, day);
}

}  // namespace

std::optional<int64_t> newestPropertySet(Database& db, int64_t personUid) {
    return db.queryInt64(
        "select patsiendiomadused_id from patsiendiomadused "
        "where patsiendiomadused_id = " +
            newestPropertySetOf("?"),
        personUid);
}

std::optional<PersonRow> newestPersonRow(Database& db, int64_t personUid) {
    Statement s = db.prepare(personColumns() + "where patsient_id = ?");
    s.bind(personUid);
    if (!s.step()) {
        return std::nullopt;
    }
    PersonRow row = readRow(s, false);
    s.run();
    return row;
}

std::vector<PersonRow> protocolPersonRows(Database& db, int64_t protocolKey,
                                          bool withoutLastNames) {
    // Only subjects not marked deleted whose newest set is the one placed in the protocol are
    // listed; a subject whose newer set is outside the protocol does not appear.
    Statement s = db.prepare(personColumns() +
                             "join patsient_protokollis pp on pp.patsiendiomadused = "
                             "po.patsiendiomadused_id "
                             "where patsient.kustutatud is null and pp.protokoll = ? "
                             "order by pp.indeks");
    s.bind(protocolKey);
    std::vector<PersonRow> rows;
    while (s.step()) {
        rows.push_back(readRow(s, withoutLastNames));
    }
    return rows;
}

void fillPerson(Person& person, const PersonRow& row) {
    person.set_fname(row.firstName);
    person.set_lname(row.lastName);
    // Sex 2 gives false, while 1 and also an unspecified 0 give true.
    person.set_gender(row.sex != 2);
    if (auto dob = packedBirthDate(row.birthDate)) {
        person.set_dob(*dob);
    }
    // A set the person already holds under the same uid ends the fill before the append, so
    // repeating the fill adds no duplicate; the names, sex and birth date are still overwritten.
    for (const auto& properties : person.properties()) {
        if (properties.uid() == static_cast<uint64_t>(row.propertiesUid)) {
            return;
        }
    }
    auto* properties = person.add_properties();
    properties->set_uid(static_cast<uint64_t>(row.propertiesUid));
    // Values are rounded to nearest with halves away from zero: a weight of 72.5 becomes 73.
    properties->set_weight(static_cast<int32_t>(std::lround(row.weight)));
    properties->set_length(static_cast<int32_t>(std::lround(row.height)));
    properties->set_bmi(static_cast<int32_t>(std::lround(row.bmi)));
    properties->SetExtension(profesioon, row.profession);
    properties->SetExtension(kirjeldus, row.description);
}

}  // namespace palvex

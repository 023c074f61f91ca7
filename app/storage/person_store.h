#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// The rows of subjects, their dated properties and their groups, read and
// written with bound values only. Errors are logged here; callers get an
// empty result, false, or the database's error text.
namespace palvex {

// A subject (patsient).
struct PersonRow {
    qint64 id = 0;       // patsient_id
    QString firstName;   // eesnimi
    QString surname;     // perenimi
    int gender = 0;      // sugu: 1 male, 2 female, 0 not given
    QString personalId;  // isikukood
    QDate birthDate;     // synniaeg; invalid when not given (stored before 1900-01-02)
};

// One dated set of a subject's properties (patsiendiomadused).
struct PropertiesRow {
    qint64 id = 0;         // patsiendiomadused_id
    qint64 person = 0;     // patsient
    QDateTime entered;     // sisestatud
    double weight = 0;     // kaal, kg
    double height = 0;     // pikkus, cm
    QString description;   // kirjeldus
    double bmi = 0;        // BMI
    QString profession;    // profesioon
    int dominantSide = 0;  // dominantside: 1 left, 2 right, 0 (NULL) not given
};

// A subject group (patsientidegrupp).
struct PersonGroup {
    qint64 id = 0;  // patsientidegrupp_id
    QString name;   // nimetus
};

// A live subject with properties, as the merge window lists it.
struct PersonListEntry {
    qint64 id = 0;
    QString firstName;
    QString surname;
};

// The orders a caller may ask for a subject list in.
enum class PersonOrder { Custom, AtoZ, ZtoA, CreationDate, CreationDateDesc };

// The birth date written when none is given: 31.12.1899, read back as "not given".
QDate NoBirthDate();

std::optional<PersonRow> LoadPerson(qint64 id);
// Inserts the row, or updates every column when a row with its key exists.
bool StorePerson(const PersonRow& person);

// The current properties: the newest by entry time, then by key.
std::optional<PropertiesRow> LoadCurrentProperties(qint64 personId);
// Every properties row of the subject, newest first.
std::vector<PropertiesRow> LoadPropertiesRows(qint64 personId);
// Inserts the row under a new key (returned, 0 on failure). The entry time is
// the database's clock, but always after the subject's newest row, so that the
// new row is the current one even when two are written within one millisecond.
qint64 InsertProperties(const PropertiesRow& properties);

// The display word of a code of a choice kind of table valik; empty when unknown.
QString ChoiceWord(const QString& kind, int code);

// The subject's groups and the public groups it is not in, each by name.
std::vector<PersonGroup> GroupsOfPerson(qint64 personId);
std::vector<PersonGroup> GroupsAvailableTo(qint64 personId);
bool AddToGroup(qint64 personId, qint64 groupId);
bool RemoveFromGroup(qint64 personId, qint64 groupId);
// A new public group; returns its key, 0 on failure.
qint64 InsertGroup(const QString& name);
bool RenameGroup(qint64 groupId, const QString& name);
// Deletes the group's memberships and the group, together or not at all.
bool DeleteGroup(qint64 groupId);

// Live subjects that have properties, of one group (0: all), in the given order.
std::vector<PersonListEntry> ListPersons(qint64 groupId, PersonOrder order);

// Moves every properties row of the others to the kept subject, deletes the
// others' group memberships and then the other subjects, in one transaction:
// all or nothing. Returns the empty text on success, else the database's error.
QString MergePersons(qint64 keptId, const std::vector<qint64>& otherIds);

}  // namespace palvex

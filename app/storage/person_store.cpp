/*
 * Reads and writes subjects, their properties rows and subject groups with its own prepared
 * statements on PalvexDBConn's database. run prepares a statement, binds its values in order,
 * executes it and logs any failure under the statement's name; most public functions are one run
 * whose failure becomes nullopt, an empty vector, 0 or false. Transaction rolls back in its
 * destructor unless commit succeeded, and DeleteGroup and MergePersons use it so that their
 * statements take effect together. Properties rows are only inserted: the current one is picked by
 * currentPropertiesCondition, and the history lists them newest first.
 */
#include "person_store.h"

#include <QSqlError>
#include <QSqlQuery>

#include "TMyBase.h"
#include "current_properties.h"
#include "dbtime.h"
#include "log_message.h"
#include "new_id.h"
#include "variant_values.h"

namespace palvex {
namespace {

// The first day that counts as a given birth date.
const QDate kFirstGivenBirthDate(1900, 1, 2);

// Without PalvexDBConn this is a default, invalid QSqlDatabase, and statements prepared on it fail
// in run and are logged.
QSqlDatabase connection() {
    return PalvexDBConn ? PalvexDBConn->database() : QSqlDatabase();
}

void logFailure(const char* name, const QSqlQuery& query) {
    LogMessage(QStringLiteral("Subject storage, ") + QString::fromUtf8(name) +
                   QStringLiteral(": ") + query.lastError().text(),
               mlData);
}

// Prepares and runs one statement with its values bound in order; false (logged) on failure.
bool run(QSqlQuery& query, const char* name, const char* sql, const QVariantList& values = {}) {
    // A failed prepare is logged from the query's lastError before any value is bound.
    if (!query.prepare(QString::fromUtf8(sql))) {
        logFailure(name, query);
        return false;
    }
    // Values are bound by position, so the list must follow the order of the ? marks in the
    // statement.
    for (const QVariant& value : values) {
        query.addBindValue(value);
    }
    if (!query.exec()) {
        logFailure(name, query);
        return false;
    }
    return true;
}

// Builds a fresh query for statements whose rows are not read.
bool exec(const char* name, const char* sql, const QVariantList& values) {
    QSqlQuery query(connection());
    return run(query, name, sql, values);
}

// "?, ?, ?" for a list of n bound values.
QString placeholders(std::size_t count) {
    QStringList marks;
    for (std::size_t i = 0; i < count; ++i) {
        marks << QStringLiteral("?");
    }
    return marks.join(QStringLiteral(", "));
}

// Rolls back unless committed.
class Transaction {
public:
    // open_ is initialised from db_.transaction(), which works only because db_ is declared before
    // open_ and so is initialised first.
    explicit Transaction(QSqlDatabase db) : db_(std::move(db)), open_(db_.transaction()) {}
    ~Transaction() {
        if (open_) {
            db_.rollback();
        }
    }
    bool open() const { return open_; }
    // open_ turns false only when the commit succeeds; after a failed commit it stays true, and
    // the destructor rolls back.
    bool commit() {
        open_ = !db_.commit();
        return !open_;
    }
    QString error() const { return db_.lastError().text(); }

private:
    QSqlDatabase db_;
    bool open_;
};

// The column order here is the order in which readProperties reads positions 0 to 8.
constexpr const char* kPropertiesColumns =
    "patsiendiomadused_id, patsient, sisestatud, kaal, pikkus, kirjeldus, BMI, profesioon, "
    "dominantside";

PropertiesRow readProperties(const QSqlQuery& query) {
    PropertiesRow row;
    row.id = valueAsInt64(query.value(0));
    row.person = valueAsInt64(query.value(1));
    row.entered = valueAsDateTime(query.value(2));
    row.weight = valueAsFloat(query.value(3));
    row.height = valueAsFloat(query.value(4));
    row.description = valueAsString(query.value(5));
    row.bmi = valueAsFloat(query.value(6));
    row.profession = valueAsString(query.value(7));
    row.dominantSide = static_cast<int>(valueAsInt64(query.value(8)));
    return row;
}

std::vector<PersonGroup> readGroups(QSqlQuery& query) {
    std::vector<PersonGroup> groups;
    while (query.next()) {
        groups.push_back({valueAsInt64(query.value(0)), valueAsString(query.value(1))});
    }
    return groups;
}

}  // namespace

// 1899-12-31 is the value stored for no birth date. LoadPerson keeps only dates from 1900-01-02
// on, so this marker and 1900-01-01 both read back as no date.
QDate NoBirthDate() {
    return QDate(1899, 12, 31);
}

std::optional<PersonRow> LoadPerson(qint64 id) {
    QSqlQuery query(connection());
    // coalesce gives a NULL sugu the gender 0.
    if (!run(query, "load subject",
             "select patsient_id, eesnimi, perenimi, coalesce(sugu, 0), isikukood, synniaeg "
             "from patsient where patsient_id = ?",
             {id}) ||
        !query.next()) {
        return std::nullopt;
    }
    PersonRow row;
    row.id = valueAsInt64(query.value(0));
    row.firstName = valueAsString(query.value(1));
    row.surname = valueAsString(query.value(2));
    row.gender = static_cast<int>(valueAsInt64(query.value(3)));
    row.personalId = valueAsString(query.value(4));
    // Dates before kFirstGivenBirthDate and unreadable values leave birthDate at its default.
    const QDate birth = valueAsDateTime(query.value(5)).date();
    if (birth.isValid() && birth >= kFirstGivenBirthDate) {
        row.birthDate = birth;
    }
    return row;
}

bool StorePerson(const PersonRow& person) {
    // An invalid birth date is stored as the NoBirthDate marker at midnight.
    const QDate birth = person.birthDate.isValid() ? person.birthDate : NoBirthDate();
    // An upsert on patsient_id: a new key inserts the row, and a known one rewrites names, gender,
    // personal code and birth date. The coalesce calls store '' for a NULL bound name or personal
    // code.
    return exec("store subject",
                "insert into patsient (patsient_id, eesnimi, perenimi, sugu, isikukood, synniaeg) "
                "values (?, coalesce(?, ''), coalesce(?, ''), ?, coalesce(?, ''), ?) on conflict "
                "(patsient_id) do update set "
                "eesnimi = excluded.eesnimi, perenimi = excluded.perenimi, sugu = excluded.sugu, "
                "isikukood = excluded.isikukood, synniaeg = excluded.synniaeg",
                {person.id, person.firstName, person.surname, person.gender, person.personalId,
                 formatDbTime(QDateTime(birth, QTime(0, 0)))});
}

// The join requires a current properties row, so a subject without one gives nullopt, as a failed
// query does.
std::optional<PropertiesRow> LoadCurrentProperties(qint64 personId) {
    QSqlQuery query(connection());
    const QString sql = QStringLiteral("select ") + QString::fromUtf8(kPropertiesColumns) +
                        QStringLiteral(" from patsient join patsiendiomadused on ") +
                        QString::fromUtf8(currentPropertiesCondition) +
                        QStringLiteral(" where patsient.patsient_id = ?");
    if (!run(query, "current properties", sql.toUtf8().constData(), {personId}) || !query.next()) {
        return std::nullopt;
    }
    return readProperties(query);
}

// Newest entry time first, with ties ordered by the larger key.
std::vector<PropertiesRow> LoadPropertiesRows(qint64 personId) {
    QSqlQuery query(connection());
    const QString sql = QStringLiteral("select ") + QString::fromUtf8(kPropertiesColumns) +
                        QStringLiteral(
                            " from patsiendiomadused where patsient = ? "
                            "order by sisestatud desc, patsiendiomadused_id desc");
    std::vector<PropertiesRow> rows;
    if (run(query, "properties history", sql.toUtf8().constData(), {personId})) {
        while (query.next()) {
            rows.push_back(readProperties(query));
        }
    }
    return rows;
}

// A dominant side of 0 is stored as NULL. sisestatud is the later of the local time now and 1 ms
// after the subject's latest sisestatud, compared as text in a format that sorts by time. This
// keeps the new row last even when the clock has not moved on. Example: latest 10:00:00.500 and
// now 10:00:00.200 give 10:00:00.501. With no earlier row the coalesce gives '', and now wins. The
// subject key is bound twice, once for the column and once for the subquery.
qint64 InsertProperties(const PropertiesRow& properties) {
    const qint64 id = NewId();
    const QVariant side = properties.dominantSide == 0 ? QVariant() : properties.dominantSide;
    const bool done = exec(
        "insert properties",
        "insert into patsiendiomadused (patsiendiomadused_id, patsient, sisestatud, profesioon, "
        "kaal, pikkus, kirjeldus, BMI, dominantside) values (?, ?, "
        "max(strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'), "
        "coalesce((select strftime('%Y-%m-%d %H:%M:%f', max(sisestatud), '+0.001 seconds') "
        "from patsiendiomadused where patsient = ?), '')), coalesce(?, ''), ?, ?, coalesce(?, ''), "
        "?, ?)",
        {id, properties.person, properties.person, properties.profession, properties.weight,
         properties.height, properties.description, properties.bmi, side});
    return done ? id : 0;
}

// The code is bound as its decimal text to match sisemine_vaartus; an unknown kind or code gives
// an empty string.
QString ChoiceWord(const QString& kind, int code) {
    QSqlQuery query(connection());
    if (run(query, "choice word",
            "select valimine_vaartus from valik where liik = ? and sisemine_vaartus = ?",
            {kind, QString::number(code)}) &&
        query.next()) {
        return valueAsString(query.value(0));
    }
    return {};
}

std::vector<PersonGroup> GroupsOfPerson(qint64 personId) {
    QSqlQuery query(connection());
    if (!run(query, "groups of subject",
             "select g.patsientidegrupp_id, g.nimetus from patsientidegrupp g "
             "join patsient_grupis m on m.patsientidegrupp = g.patsientidegrupp_id "
             "where m.patsient = ? order by g.nimetus, g.patsientidegrupp_id",
             {personId})) {
        return {};
    }
    return readGroups(query);
}

// Only public groups (avalik = 1) that do not already hold the subject are listed.
std::vector<PersonGroup> GroupsAvailableTo(qint64 personId) {
    QSqlQuery query(connection());
    if (!run(query, "groups available",
             "select g.patsientidegrupp_id, g.nimetus from patsientidegrupp g "
             "where g.avalik = 1 and not exists (select 1 from patsient_grupis m "
             "where m.patsientidegrupp = g.patsientidegrupp_id and m.patsient = ?) "
             "order by g.nimetus, g.patsientidegrupp_id",
             {personId})) {
        return {};
    }
    return readGroups(query);
}

// Each call draws a fresh membership key from NewId.
bool AddToGroup(qint64 personId, qint64 groupId) {
    return exec("add to group",
                "insert into patsient_grupis (patsient_grupis_id, patsientidegrupp, patsient) "
                "values (?, ?, ?)",
                {NewId(), groupId, personId});
}

// Removes every membership row of this subject and group pair.
bool RemoveFromGroup(qint64 personId, qint64 groupId) {
    return exec("remove from group",
                "delete from patsient_grupis where patsient = ? and patsientidegrupp = ?",
                {personId, groupId});
}

// New groups are created public, so GroupsAvailableTo lists them.
qint64 InsertGroup(const QString& name) {
    const qint64 id = NewId();
    return exec("insert group",
                "insert into patsientidegrupp (patsientidegrupp_id, nimetus, avalik) "
                "values (?, ?, 1)",
                {id, name})
               ? id
               : 0;
}

bool RenameGroup(qint64 groupId, const QString& name) {
    return exec("rename group",
                "update patsientidegrupp set nimetus = ? where patsientidegrupp_id = ?",
                {name, groupId});
}

// exec builds its queries on the same connection, so both deletes run inside this transaction;
// memberships go before the group.
bool DeleteGroup(qint64 groupId) {
    Transaction transaction(connection());
    return transaction.open() &&
           exec("delete group memberships",
                "delete from patsient_grupis where patsientidegrupp = ?", {groupId}) &&
           exec("delete group", "delete from patsientidegrupp where patsientidegrupp_id = ?",
                {groupId}) &&
           transaction.commit();
}

// Only subjects that are not deleted and have at least one properties row are listed; a groupId of
// 0 lists them all. The order clause is one of the fixed strings chosen by the switch; only
// groupId is bound. The Custom default sorts by indeks and puts a NULL indeks last by reading it
// as 2147483647.
std::vector<PersonListEntry> ListPersons(qint64 groupId, PersonOrder order) {
    // Fixed texts only: the order never comes from outside the program.
    const char* orderBy = "coalesce(p.indeks, 2147483647), p.eesnimi, p.perenimi, p.patsient_id";
    switch (order) {
        case PersonOrder::Custom:
            break;
        case PersonOrder::AtoZ:
            orderBy = "p.eesnimi, p.perenimi, p.patsient_id";
            break;
        case PersonOrder::ZtoA:
            orderBy = "p.eesnimi desc, p.perenimi desc, p.patsient_id desc";
            break;
        case PersonOrder::CreationDate:
            orderBy = "p.patsient_id";
            break;
        case PersonOrder::CreationDateDesc:
            orderBy = "p.patsient_id desc";
            break;
    }
    const QString sql =
        QStringLiteral(
            "select p.patsient_id, p.eesnimi, p.perenimi from patsient p "
            "where p.kustutatud is null "
            "and exists (select 1 from patsiendiomadused o where o.patsient = p.patsient_id) "
            "and (? = 0 or exists (select 1 from patsient_grupis m "
            "where m.patsient = p.patsient_id and m.patsientidegrupp = ?)) order by ") +
        QString::fromUtf8(orderBy);
    QSqlQuery query(connection());
    std::vector<PersonListEntry> persons;
    // groupId is bound twice, once for the 0 test and once for the membership test.
    if (run(query, "list subjects", sql.toUtf8().constData(), {groupId, groupId})) {
        while (query.next()) {
            persons.push_back({valueAsInt64(query.value(0)), valueAsString(query.value(1)),
                               valueAsString(query.value(2))});
        }
    }
    return persons;
}

// Moves the other subjects' properties rows to keptId, deletes their group memberships and then
// their patsient rows, all in one transaction. The kept subject gains none of their groups.
// Returns an empty string on success or when otherIds is empty, and otherwise the database error
// text.
QString MergePersons(qint64 keptId, const std::vector<qint64>& otherIds) {
    if (otherIds.empty()) {
        return {};
    }
    QVariantList others;
    for (const qint64 id : otherIds) {
        others << id;
    }
    const QString list = placeholders(otherIds.size());
    const QString statements[] = {
        QStringLiteral("update patsiendiomadused set patsient = ? where patsient in (%1)")
            .arg(list),
        QStringLiteral("delete from patsient_grupis where patsient in (%1)").arg(list),
        QStringLiteral("delete from patsient where patsient_id in (%1)").arg(list),
    };
    QSqlDatabase db = connection();
    Transaction transaction(db);
    if (!transaction.open()) {
        return transaction.error();
    }
    // Only the first statement has a leading ? for keptId. Example: others 4 and 9 bind keptId, 4
    // and 9 for the update, then 4 and 9 for each delete.
    bool first = true;
    for (const QString& sql : statements) {
        QSqlQuery query(db);
        QVariantList values = others;
        if (first) {
            values.prepend(keptId);
            first = false;
        }
        // Returning here skips commit, so the Transaction destructor rolls back the statements
        // already run.
        if (!run(query, "merge subjects", sql.toUtf8().constData(), values)) {
            return query.lastError().text();
        }
    }
    // A failed commit leaves the transaction open, so it is rolled back, and its error text is
    // returned.
    if (!transaction.commit()) {
        return transaction.error();
    }
    return {};
}

}  // namespace palvex

/*
 * Reads, saves and deletes one measured object, and creates its base profiles when it is first
 * inserted. TDBObject holds the key, read through MuscleId. Save fills the update query's
 * parameters and runs SaveStatement inside a DbTransaction, so the row and its profiles commit
 * together. Subclasses such as TMuscProfile reuse LoadFromFields and this key while writing to
 * another update table.
 */
#include "TMuscle.h"

#include "DbTransaction.h"
#include "data_module.h"
#include "log_message.h"
#include "new_id.h"

namespace palvex {

TMuscle::TMuscle(const QString& updateTable, const char* className)
    : TDBObject(updateTable, QStringLiteral("lihas"), nullptr, className) {}

void TMuscle::LoadFromFields(const TMyFieldset& fields) {
    // The base SetId is called directly, because a subclass override such as TMuscProfile's sets a
    // different key.
    TDBObject::SetId(fields.Item(QStringLiteral("lihas_id")).AsInt64());
    Name = fields.Item(QStringLiteral("nimetus")).AsString().trimmed();
    Description = fields.Item(QStringLiteral("kirjeldus")).AsString().trimmed();
    Initial = fields.Item(QStringLiteral("esialgne")).AsBoolean();
    Favourite = fields.Item(QStringLiteral("lemmik")).AsBoolean();
    // A separate query looks up the material group by the object key. If it finds no row,
    // MaterialGroup keeps its previous value.
    TMySelectQuery group(QStringLiteral("materjaligrupp"));
    if (group.Open(MaterialGroupQuery(), {MuscleId()}) && group.Next()) {
        MaterialGroup = group.Field(QStringLiteral("nimetus")).AsString().trimmed();
    }
}

int TMuscle::Load(qint64 id) {
    const qint64 key = id == -1 ? MuscleId() : id;
    if (key == -1) {
        return dbNothingToDo;
    }
    LogMessage(QStringLiteral("Loading muscle (id =  %1)").arg(key), mlRead);
    return LoadByKey(QStringLiteral("lihas_id"), key);
}

int TMuscle::Save() {
    TMyParameterSet& params = UpdateQuery().Params();
    params.RemoveAll(false);
    // A key of -1 means the row is new. This choice decides the log line and whether profiles are
    // created.
    const bool inserting = MuscleId() == -1;
    if (inserting) {
        LogMessage(QStringLiteral("Saving new muscle (name = \"%1\")").arg(Name), mlData);
    } else {
        LogMessage(QStringLiteral("Saving muscle (id = %1)").arg(MuscleId()), mlData);
    }
    params.Add(QStringLiteral("lihas_id"), MuscleId(), true);
    params.Add(QStringLiteral("nimetus"), Name.trimmed());
    params.Add(QStringLiteral("kirjeldus"), Description.trimmed());
    params.Add(QStringLiteral("lemmik"), Favourite);
    // The object and its profiles are written together or not at all: an object
    // without its profiles could never be measured.
    DbTransaction transaction;
    const int result = SaveStatement();
    // Success needs three things: a done statement, the profiles when inserting, and the commit.
    // If any of them fails, Commit is not reached.
    if (result == dbDone && (!inserting || createProfiles()) && transaction.Commit()) {
        return result;
    }
    if (inserting) {
        // A failed insert sets the key back to -1, so the object counts as new again at the next
        // Save.
        SetId(-1);
    }
    // A statement that succeeded but whose profiles or commit failed is reported as dbFailed. Any
    // other statement result is passed through unchanged.
    return result == dbDone ? dbFailed : result;
}

bool TMuscle::createProfiles() {
    LogMessage(QStringLiteral("Creating profiles for just inserted muscle"), mlData);
    TMyUpdateQuery insert(QStringLiteral("profiil"));
    const QString sql = QStringLiteral(
        "insert into profiil (profiil_id, lihas, kehapool, seisund, asend, asukoht) "
        "values (?, ?, ?, ?, ?, ?)");
    // 4 sides × 2 states × 3 postures × 5 places gives 120 profiil rows, each with a fresh key
    // from NewId. The first insert that fails stops the loop.
    for (int side = 0; side <= 3; ++side) {
        for (int state = 0; state <= 1; ++state) {
            for (int posture = 0; posture <= 2; ++posture) {
                for (int place = 0; place <= 4; ++place) {
                    if (insert.Execute(sql, {NewId(), MuscleId(), side, state, posture, place}) <
                        0) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

int TMuscle::Delete() {
    // Objects that came with the database are never deleted; the call reports nothing to do.
    if (Initial) {
        return dbNothingToDo;
    }
    LogMessage(QStringLiteral("Deleting muscule could lead to system malfuction. This is not a "
                              "recomended operation."),
               mlData);
    // Only the key is left in the parameters before the base delete runs.
    UpdateQuery().Params().RemoveAll(false);
    UpdateQuery().Params().Add(QStringLiteral("lihas_id"), MuscleId(), true);
    return TDBObject::Delete();
}

qint64 TMuscle::Clear() {
    TDBObject::Clear();
    Description.clear();
    Name.clear();
    MaterialGroup.clear();
    Initial = false;
    Favourite = false;
    return MuscleId();
}

}  // namespace palvex

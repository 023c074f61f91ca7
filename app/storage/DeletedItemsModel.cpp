/*
 * Lists the soft-deleted rows of one of four kinds and restores the ones the user ticks. Reload()
 * runs the kind's select from a table indexed by Kind. data, setData, flags and headerData turn
 * the first column, which holds each row's key, into a check column titled "undelete" whose state
 * comes from a set of checked keys. Restore() runs the kind's update once per checked key inside
 * one transaction and reloads on success.
 */
#include "DeletedItemsModel.h"

#include <QSqlError>
#include <QSqlQuery>

#include "DbTransaction.h"
#include "TMyBase.h"
#include "log_message.h"

namespace palvex {
namespace {

struct KindSql {
    const char* select;   // the key first, then the shown columns
    const char* restore;  // one bound value: the key
};

// The subject columns of the subject and measurement lists.
#define SUBJECT_COLUMNS                                              \
    "p.eesnimi as \"First name\", p.perenimi as \"Last name\", "     \
    "(select v.valimine_vaartus from valik v where v.liik = 'sugu' " \
    "and v.sisemine_vaartus = cast(p.sugu as text)) as \"Sex\", "    \
    "p.isikukood as \"Personal code\", p.synniaeg as \"Birth date\", "

// Indexed by kind_, so the entries must stay in the enum's order: Subjects, Objects, Patterns,
// Measurements. Each select puts the key first because keyOf reads column 0 and data hides that
// column's value.
const KindSql kindSql[] = {
    {"select p.patsient_id, " SUBJECT_COLUMNS
     "p.kustutatud as \"Deleted\" from patsient p where p.kustutatud is not null "
     "order by p.kustutatud desc",
     "update patsient set kustutatud = null where patsient_id = ?"},
    {"select l.lihas_id, l.nimetus as \"Name\", g.nimetus as \"Muscle group\", "
     "m.nimetus as \"Material group\", l.kustutatud as \"Deleted\" from lihas l "
     "left join lihasgrupp g on g.lihasgrupp_id = l.lihasgrupp "
     "left join materjaligrupp m on m.materjaligrupp_id = l.materjaligrupp "
     "where l.kustutatud is not null order by l.kustutatud desc",
     "update lihas set kustutatud = null where lihas_id = ?"},
    {"select t.pattern_id, t.nimetus as \"Name\", t.loodud as \"Created\", "
     "t.kustutatud as \"Deleted\" from pattern t where t.kustutatud is not null "
     "order by t.kustutatud desc",
     "update pattern set kustutatud = null where pattern_id = ?"},
    {"select s.m66detud_pattern_id, " SUBJECT_COLUMNS
     "s.esimenetulemus as \"First result\", s.kustutatud as \"Deleted\" "
     "from m66detud_pattern s "
     "join patsient_protokollis pp on pp.patsient_protokollis_id = s.patsient_protokollis "
     "join patsiendiomadused o on o.patsiendiomadused_id = pp.patsiendiomadused "
     "join patsient p on p.patsient_id = o.patsient "
     "where s.kustutatud is not null order by s.kustutatud desc",
     "update m66detud_pattern set kustutatud = null where m66detud_pattern_id = ?"},
};

#undef SUBJECT_COLUMNS

}  // namespace

DeletedItemsModel::DeletedItemsModel(Kind kind, QObject* parent)
    : QSqlQueryModel(parent), kind_(kind) {}

void DeletedItemsModel::Reload() {
    // Checks are kept by key and cleared on every reload, so ticks never carry over to a freshly
    // read list.
    checked_.clear();
    QSqlQuery query(PalvexDBConn->database());
    // A failing select is only logged at debug level; the model is given the query regardless.
    if (!query.exec(QString::fromUtf8(kindSql[kind_].select))) {
        LogMessage(QStringLiteral("Deleted items: ") + query.lastError().text(), mlDebug);
    }
    setQuery(std::move(query));
}

int DeletedItemsModel::Restore() {
    if (checked_.isEmpty()) {
        return 0;
    }
    // Every failure logs through fail and returns -1; returning before Commit leaves the
    // DbTransaction destructor to roll back, so a batch is never restored in part.
    const auto fail = [](const QString& error) {
        LogMessage(QStringLiteral("Restoring deleted items failed: ") + error, mlData, mmErr);
        return -1;
    };
    DbTransaction transaction;
    if (!transaction.Active()) {
        return fail(transaction.Error());
    }
    QSqlQuery query(PalvexDBConn->database());
    if (!query.prepare(QString::fromUtf8(kindSql[kind_].restore))) {
        return fail(query.lastError().text());
    }
    // The prepared update runs once per checked key with that key as its only value; for keys {7,
    // 12} it runs twice, and the first failure aborts the whole batch.
    for (const qint64 key : std::as_const(checked_)) {
        query.addBindValue(key);
        if (!query.exec()) {
            return fail(query.lastError().text());
        }
    }
    // The statement is finished before the commit so it is no longer active on the connection.
    query.finish();
    if (!transaction.Commit()) {
        return fail(transaction.Error());
    }
    // The count is taken before Reload(), which empties checked_.
    const int restored = static_cast<int>(checked_.size());
    Reload();
    return restored;
}

qint64 DeletedItemsModel::keyOf(int row) const {
    return QSqlQueryModel::data(QSqlQueryModel::index(row, 0)).toLongLong();
}

// Column 0 holds the key, never shown: the view shows the check column there.
QVariant DeletedItemsModel::data(const QModelIndex& index, int role) const {
    // Column 0 answers only the check-state role, so its key is never shown as text.
    if (index.column() == 0) {
        if (role == Qt::CheckStateRole) {
            return checked_.contains(keyOf(index.row())) ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    }
    return QSqlQueryModel::data(index, role);
}

bool DeletedItemsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (index.column() != 0 || role != Qt::CheckStateRole) {
        return false;
    }
    // Any value other than Qt::Checked, partially checked included, removes the row's key.
    if (value.toInt() == Qt::Checked) {
        checked_.insert(keyOf(index.row()));
    } else {
        checked_.remove(keyOf(index.row()));
    }
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags DeletedItemsModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = QSqlQueryModel::flags(index);
    return index.column() == 0 ? base | Qt::ItemIsUserCheckable : base;
}

QVariant DeletedItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the horizontal display header of column 0 is renamed; all other headers come from the
    // query's column aliases.
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return QStringLiteral("undelete");
    }
    return QSqlQueryModel::headerData(section, orientation, role);
}

}  // namespace palvex

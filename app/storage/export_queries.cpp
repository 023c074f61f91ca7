/*
 * Keeps the user's export sets through TMySelectQuery and TMyUpdateQuery on the given or the
 * program's connection: expordigrupp rows with their expordivaljad fields, labelled from the valik
 * catalogue. It also builds export and workbook select statements over one shared join. A
 * statement runs through ExportCursor, which opens its own sqlite3 connection to the database
 * file. On that connection the cursor applies the connection settings, replaces round() with the
 * program's half-away rule and fills a temporary key table, and only then prepares the statement,
 * whose scope condition reads that table. Callers then step with Next() and read each cell through
 * Kind(), Integer(), Real() or Text().
 */
#include "export_queries.h"

#include <QSqlDatabase>

#include <sqlite3.h>

#include <cmath>
#include <cstring>

#include "TMyBase.h"
#include "TMySelectQuery.h"
#include "TMyUpdateQuery.h"
#include "new_id.h"
#include "number_format.h"
#include "storage_scripts.h"

namespace palvex {
namespace {

// A catalogue row offered to the user: every row outside diagnostics mode
// except those marked "ShowS2"; the flag is bound as the only value.
const char* const kShownCatalogue =
    "select id, sisemine_vaartus, valimine_vaartus from valik where liik = 'export_vali' "
    "and (coalesce(kommentaar, '') <> 'ShowS2' or ? = 1)";

// Runs a field query over the shown catalogue (its "%1") with the expert flag
// and the set key bound in that order; id, expression and label of each row.
std::vector<ExportFieldRow> readFields(const QString& table, const char* sql, bool expert,
                                       qint64 setId, TMyBase* connection) {
    // The flag is bound before the set key, so each sql passed in must put "%1" ahead of its own
    // "?"; that keeps the catalogue's placeholder first in the text. A failed Open gives an empty
    // list.
    TMySelectQuery query(table, connection);
    std::vector<ExportFieldRow> rows;
    if (query.Open(QString::fromLatin1(sql).arg(QLatin1String(kShownCatalogue)),
                   {expert ? 1 : 0, setId})) {
        while (query.Next()) {
            rows.push_back({query.Fields().Item(0).AsInt64(), query.Fields().Item(1).AsString(),
                            query.Fields().Item(2).AsString()});
        }
    }
    return rows;
}

bool isSystemSet(qint64 setId, TMyBase* connection) {
    // A failed query also answers true, as does any nonzero systeemne, so delete and save refuse
    // to touch a set they cannot classify.
    TMySelectQuery query(QStringLiteral("expordigrupp"), connection);
    // A set that does not exist counts as unchangeable too.
    return !query.Open(QStringLiteral("select systeemne from expordigrupp where id = ?"),
                       {setId}) ||
           !query.Next() || query.Fields().Item(0).AsInt64() != 0;
}

QSqlDatabase databaseOf(TMyBase* connection) {
    // A null connection falls back to PalvexDBConn.
    return (connection ? connection : PalvexDBConn)->database();
}

// A transaction on the program's connection that rolls back unless committed.
class Transaction {
public:
    // open_ starts as the result of transaction(), so started() is false when the connection would
    // not begin one.
    explicit Transaction(TMyBase* connection)
        : db_(databaseOf(connection)), open_(db_.transaction()) {}
    // An early return while still open undoes every change since the start. DeleteExportSet and
    // SaveSetFields rely on this to drop partial edits on failure.
    ~Transaction() {
        if (open_) {
            db_.rollback();
        }
    }
    bool commit() {
        // After a successful commit open_ becomes false and true is returned. If commit fails,
        // open_ stays true, false is returned and the destructor still rolls back.
        open_ = open_ && !db_.commit();
        return !open_;
    }
    bool started() const { return open_; }

private:
    QSqlDatabase db_;
    bool open_;
};

// round(x) and round(x, n) of the export connection: the program's one rounding rule.
void roundHalfAway(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // A NULL value or NULL decimals give NULL. Without a second argument the decimals are 0, so
    // round(x) rounds to a whole number through RoundHalfAway.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(context);
        return;
    }
    const int decimals = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    sqlite3_result_double(context, RoundHalfAway(sqlite3_value_double(argv[0]), decimals));
}

QString sqliteError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

}  // namespace

// systeemne desc puts system sets before the user's, each group sorted by name. A failed query
// gives an empty list.
std::vector<ExportSetRow> ReadExportSets(TMyBase* connection) {
    TMySelectQuery query(QStringLiteral("expordigrupp"), connection);
    std::vector<ExportSetRow> rows;
    if (query.Open(QStringLiteral("select id, nimi, systeemne from expordigrupp "
                                  "order by systeemne desc, nimi"))) {
        while (query.Next()) {
            rows.push_back({query.Fields().Item(0).AsInt64(), query.Fields().Item(1).AsString(),
                            query.Fields().Item(2).AsInt64() != 0});
        }
    }
    return rows;
}

// The join is inner, so a field whose vali has no row in the shown catalogue is left out: a
// diagnostics field outside expert mode, or an expression missing from valik. SaveSetFields treats
// those rows as hidden. Equal jarjekord values fall back to id order.
std::vector<ExportFieldRow> ReadSetFields(qint64 setId, bool expert, TMyBase* connection) {
    // The catalogue has one row per expression; min() keeps a duplicate from doubling a column.
    return readFields(QStringLiteral("expordivaljad"),
                      "select f.id, f.vali, min(c.valimine_vaartus) from expordivaljad f "
                      "join (%1) c on c.sisemine_vaartus = f.vali "
                      "where f.expordigrupp_id = ? group by f.id order by f.jarjekord, f.id",
                      expert, setId, connection);
}

std::vector<ExportFieldRow> ReadAvailableFields(qint64 setId, bool expert, TMyBase* connection) {
    // The "vali is not null" filter matters: with a NULL among the subquery's values, "not in" is
    // never true and no field would be offered. Results are ordered by label, then id.
    return readFields(QStringLiteral("valik"),
                      "select c.id, c.sisemine_vaartus, c.valimine_vaartus "
                      "from (%1) c where c.sisemine_vaartus not in "
                      "(select vali from expordivaljad where expordigrupp_id = ? "
                      "and vali is not null) order by c.valimine_vaartus, c.id",
                      expert, setId, connection);
}

qint64 InsertExportSet(const QString& name, TMyBase* connection) {
    TMyUpdateQuery insert(QStringLiteral("expordigrupp"), connection);
    // The id is drawn before the insert and returned only when exactly one row was inserted;
    // anything else, negative results included, gives -1. New sets get systeemne 0, so they can
    // later be edited and deleted.
    const qint64 id = NewId();
    return insert.Execute(QStringLiteral("insert into expordigrupp (id, nimi, systeemne) "
                                         "values (?, ?, 0)"),
                          {id, name}) == 1
               ? id
               : -1;
}

bool DeleteExportSet(qint64 setId, TMyBase* connection) {
    // This check runs before the transaction: system sets and sets that cannot be read are never
    // deleted.
    if (isSystemSet(setId, connection)) {
        return false;
    }
    Transaction transaction(connection);
    TMyUpdateQuery remove(QStringLiteral("expordivaljad"), connection);
    // The steps run left to right and stop at the first false. The fields go first, where zero
    // rows is fine (hence >= 0). Then exactly one set row must go, and only while systeemne is
    // still 0. Any stop leaves the destructor to roll back.
    return transaction.started() &&
           remove.Execute(QStringLiteral("delete from expordivaljad where expordigrupp_id = ?"),
                          {setId}) >= 0 &&
           remove.Execute(QStringLiteral("delete from expordigrupp where id = ? "
                                         "and systeemne = 0"),
                          {setId}) == 1 &&
           transaction.commit();
}

// shown is the editor's final list in display order. An entry with a negative id is a new field to
// insert; the others are existing expordivaljad ids. Positions are rewritten densely: for shown
// fields A, B and hidden H, saving [B, new X] deletes A, gives B jarjekord 1, inserts X at 2 and
// moves H to 3.
bool SaveSetFields(qint64 setId, const std::vector<SetFieldEdit>& shown, bool expert,
                   TMyBase* connection) {
    // This is the same refusal as DeleteExportSet, made before any transaction begins.
    if (isSystemSet(setId, connection)) {
        return false;
    }
    Transaction transaction(connection);
    if (!transaction.started()) {
        return false;
    }
    std::vector<qint64> shownIds;
    // The fields are re-read with the same expert flag the editor used, so shownIds is exactly
    // what the user could see. Those ids missing from shown are the ones the user removed.
    for (const ExportFieldRow& field : ReadSetFields(setId, expert, connection)) {
        shownIds.push_back(field.id);
    }
    // Rows the editor never saw (hidden diagnostics fields, uncatalogued
    // expressions) keep their order after the shown ones.
    std::vector<qint64> hiddenIds;
    TMySelectQuery all(QStringLiteral("expordivaljad"), connection);
    if (!all.Open(QStringLiteral("select id from expordivaljad where expordigrupp_id = ? "
                                 "order by jarjekord, id"),
                  {setId})) {
        return false;
    }
    while (all.Next()) {
        const qint64 id = all.Fields().Item(0).AsInt64();
        if (std::find(shownIds.begin(), shownIds.end(), id) == shownIds.end()) {
            hiddenIds.push_back(id);
        }
    }
    TMyUpdateQuery update(QStringLiteral("expordivaljad"), connection);
    // Deletes happen only among rows the editor saw, so hidden rows are never removed here. A
    // delete of zero rows is accepted.
    for (const qint64 id : shownIds) {
        const bool kept = std::any_of(shown.begin(), shown.end(),
                                      [id](const SetFieldEdit& field) { return field.id == id; });
        if (!kept &&
            update.Execute(QStringLiteral("delete from expordivaljad where id = ?"), {id}) < 0) {
            return false;
        }
    }
    int position = 0;
    for (const SetFieldEdit& field : shown) {
        ++position;
        // Each statement must touch exactly one row. The update also matches expordigrupp_id, so
        // an id belonging to another set changes nothing and aborts the save.
        const int changed =
            field.id < 0 ? update.Execute(QStringLiteral("insert into expordivaljad "
                                                         "(id, vali, jarjekord, expordigrupp_id) "
                                                         "values (?, ?, ?, ?)"),
                                          {NewId(), field.expression, position, setId})
                         : update.Execute(QStringLiteral("update expordivaljad set jarjekord = ? "
                                                         "where id = ? and expordigrupp_id = ?"),
                                          {position, field.id, setId});
        if (changed != 1) {
            return false;
        }
    }
    for (const qint64 id : hiddenIds) {
        // Hidden rows continue the numbering after the last shown position and keep their earlier
        // relative order.
        if (update.Execute(QStringLiteral("update expordivaljad set jarjekord = ? where id = ?"),
                           {++position, id}) != 1) {
            return false;
        }
    }
    // Every early return above leaves the transaction uncommitted, so the destructor rolls back
    // the deletes, inserts and renumbering together.
    return transaction.commit();
}

QString ExportFromClause() {
    // The clause starts with a space so it can follow a select list directly. Inner joins drop
    // results whose m66detud_pattern, lihas, pattern or patsient row has kustutatud set, and
    // results lacking a valik label for asend, asukoht, kehapool, seisund or sugu. Those codes are
    // cast to text to match sisemine_vaartus. myomeeter and domside are left joins, so results
    // with no device or no dominant side still appear, and a NULL dominantside looks up code 0.
    return QStringLiteral(
        " from tulemus"
        " inner join m66detud_pattern on m66detud_pattern.m66detud_pattern_id ="
        " tulemus.m66detud_pattern and m66detud_pattern.kustutatud is null"
        " inner join patsient_protokollis on patsient_protokollis.patsient_protokollis_id ="
        " m66detud_pattern.patsient_protokollis"
        " inner join pattern_protokollis on pattern_protokollis.pattern_protokollis_id ="
        " m66detud_pattern.pattern_protokollis"
        " inner join profiil_patternis on profiil_patternis.profiil_patternis_id ="
        " tulemus.profiil_patternis"
        " inner join profiil on profiil.profiil_id = profiil_patternis.profiil"
        " inner join lihas on lihas.lihas_id = profiil.lihas and lihas.kustutatud is null"
        " inner join pattern on pattern.pattern_id = profiil_patternis.pattern"
        " and pattern.kustutatud is null"
        " inner join materjaligrupp on materjaligrupp.materjaligrupp_id = lihas.materjaligrupp"
        " inner join valik asend on asend.liik = 'profiil_asend'"
        " and asend.sisemine_vaartus = cast(profiil.asend as text)"
        " inner join valik asukoht on asukoht.liik = 'profiil_asukoht'"
        " and asukoht.sisemine_vaartus = cast(profiil.asukoht as text)"
        " inner join valik kehapool on kehapool.liik = 'profiil_kehapool'"
        " and kehapool.sisemine_vaartus = cast(profiil.kehapool as text)"
        " inner join valik seisund on seisund.liik = 'profiil_seisund'"
        " and seisund.sisemine_vaartus = cast(profiil.seisund as text)"
        " inner join patsiendiomadused on patsiendiomadused.patsiendiomadused_id ="
        " patsient_protokollis.patsiendiomadused"
        " inner join patsient on patsient.patsient_id = patsiendiomadused.patsient"
        " and patsient.kustutatud is null"
        " inner join valik gender on gender.liik = 'sugu'"
        " and gender.sisemine_vaartus = cast(patsient.sugu as text)"
        " inner join protokoll on protokoll.protokoll_id = pattern_protokollis.protokoll"
        " left join myomeeter on myomeeter.myomeeter_id = protokoll.myomeeter"
        " left join valik domside on domside.liik = 'profiil_kehapool'"
        " and domside.sisemine_vaartus = cast(coalesce(patsiendiomadused.dominantside, 0) as "
        "text)");
}

namespace {

// Every scoped condition reads temp.export_keys or temp.export_pairs. Those tables exist only on a
// connection where ExportCursor::fillScope created them, so a scoped statement can be prepared
// only by ExportCursor::Open with the matching scope kind. Results and Subjects share export_keys,
// matched against tulemus_id and patsient_id respectively.
QString scopeCondition(ExportScope::Kind scope) {
    switch (scope) {
        case ExportScope::Kind::All:
            return {};
        case ExportScope::Kind::Results:
            return QStringLiteral(" where tulemus.tulemus_id in (select k from temp.export_keys)");
        case ExportScope::Kind::SeriesEntries:
            return QStringLiteral(
                " where exists (select 1 from temp.export_pairs p where p.s ="
                " tulemus.m66detud_pattern and p.e = tulemus.profiil_patternis)");
        case ExportScope::Kind::Subjects:
            return QStringLiteral(
                " where patsient.patsient_id in (select k from temp.export_keys)");
    }
    return {};
}

// The label becomes a double-quoted SQL identifier with inner quotes doubled: a"b becomes "a""b",
// so a label cannot end the alias early.
QString quotedLabel(QString label) {
    return QLatin1Char('"') + label.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

}  // namespace

// Each field's expression goes into the select list as SQL text, aliased by its quoted label. The
// scope condition comes before the fixed ordering by surname, first name, time and kordsus.
QString ExportStatement(const std::vector<ExportFieldRow>& fields, ExportScope::Kind scope) {
    QStringList items;
    for (const ExportFieldRow& field : fields) {
        items << field.expression + QStringLiteral(" as ") + quotedLabel(field.label);
    }
    return QStringLiteral("select ") + items.join(QStringLiteral(", ")) + ExportFromClause() +
           scopeCondition(scope) +
           QStringLiteral(
               " ORDER BY patsient.perenimi, patsient.eesnimi, tulemus.aeg, tulemus.kordsus");
}

// Both forms return the same 25 columns in the same order, so one reader can handle either. The
// third column is tulemus.kordsus for single rows, and count(*), the number of averaged rows, when
// averaged. Neither form adds a scope condition.
QString WorkbookStatement(bool averaged) {
    // Averaged rows gather one subject's results per series and profile entry. The columns under
    // max() are fixed by those group keys, so max() just picks their one value. The six measures
    // are averaged, and the earliest time and highest id stand for the group.
    if (!averaged) {
        return QStringLiteral(
                   "select tulemus.tulemus_id, tulemus.aeg, tulemus.kordsus, patsient.isikukood,"
                   " patsient.eesnimi || ' ' || patsient.perenimi, patsient.synniaeg,"
                   " gender.valimine_vaartus, patsiendiomadused.pikkus, patsiendiomadused.kaal,"
                   " patsiendiomadused.BMI, coalesce(domside.valimine_vaartus, ''),"
                   " pattern.nimetus, lihas.nimetus, asukoht.valimine_vaartus,"
                   " asend.valimine_vaartus, kehapool.valimine_vaartus,"
                   " seisund.valimine_vaartus, tulemus.sagedus, tulemus.jaikus,"
                   " tulemus.dekrement, tulemus.loogastus, tulemus.roomavus, tulemus.taptime,"
                   " protokoll.operaator, coalesce(myomeeter.regnr, 'N/A')") +
               ExportFromClause() +
               QStringLiteral(
                   " order by patsient.perenimi, patsient.eesnimi, tulemus.aeg,"
                   " tulemus.kordsus");
    }
    // Only valid results are averaged, as the results browser's averaged view does.
    return QStringLiteral(
               "select max(tulemus.tulemus_id), min(tulemus.aeg), count(*),"
               " max(patsient.isikukood), max(patsient.eesnimi || ' ' || patsient.perenimi),"
               " max(patsient.synniaeg), max(gender.valimine_vaartus),"
               " max(patsiendiomadused.pikkus), max(patsiendiomadused.kaal),"
               " max(patsiendiomadused.BMI), max(coalesce(domside.valimine_vaartus, '')),"
               " max(pattern.nimetus), max(lihas.nimetus), max(asukoht.valimine_vaartus),"
               " max(asend.valimine_vaartus), max(kehapool.valimine_vaartus),"
               " max(seisund.valimine_vaartus), avg(tulemus.sagedus), avg(tulemus.jaikus),"
               " avg(tulemus.dekrement), avg(tulemus.loogastus), avg(tulemus.roomavus),"
               " avg(tulemus.taptime), max(protokoll.operaator),"
               " max(coalesce(myomeeter.regnr, 'N/A'))") +
           ExportFromClause() +
           QStringLiteral(
               " where tulemus.kehtiv = 1"
               " group by patsient.perenimi, patsient.eesnimi,"
               " patsient_protokollis.patsient_protokollis_id,"
               " pattern_protokollis.pattern_protokollis_id,"
               " m66detud_pattern.m66detud_pattern_id,"
               " tulemus.profiil_patternis"
               " order by patsient.perenimi, patsient.eesnimi, min(tulemus.aeg),"
               " tulemus.profiil_patternis");
}

// error must point to a string: every failure path writes its message there and returns nullptr.
std::unique_ptr<ExportCursor> ExportCursor::Open(const QString& databasePath, const QString& sql,
                                                 const ExportScope& scope, QString* error) {
    sqlite3* db = nullptr;
    // Never creates a file: a missing database is an error.
    const int opened =
        sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The cursor owns the handle from the start, so its destructor closes it on every failure
    // path. That includes a failed open, where sqlite3_open_v2 may still return a handle carrying
    // the message.
    std::unique_ptr<ExportCursor> cursor(new ExportCursor(db));
    if (opened != SQLITE_OK) {
        *error = db ? sqliteError(db) : QString::fromUtf8(sqlite3_errstr(opened));
        return nullptr;
    }
    // Order matters here. The settings and the replaced round() must be in place before the
    // statement is prepared, and fillScope must create the temp key table first, because preparing
    // a statement that names a missing table fails.
    if (sqlite3_exec(db, connectionSettingsSql().toUtf8().constData(), nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_create_function(db, "round", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                roundHalfAway, nullptr, nullptr) != SQLITE_OK ||
        !cursor->fillScope(scope)) {
        *error = sqliteError(db);
        return nullptr;
    }
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    // tail receives the point where parsing stopped and is checked below. statement_ stays null
    // when the text holds no statement, such as only whitespace or comments.
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &cursor->statement_,
                           &tail) != SQLITE_OK) {
        *error = sqliteError(db);
        return nullptr;
    }
    // The statement is one select: anything after it would be a second statement.
    if (!cursor->statement_ || !sqlite3_stmt_readonly(cursor->statement_) ||
        QByteArray(tail).trimmed().size() != 0) {
        *error = QStringLiteral("The export statement is not a single query");
        return nullptr;
    }
    // Declared types are read once. sqlite3_column_decltype gives a declared type only for a
    // column taken straight from a table and null for an expression, so only plain datetime and
    // bit columns get a special kind; everything else is Text.
    const int columns = sqlite3_column_count(cursor->statement_);
    for (int column = 0; column < columns; ++column) {
        const char* declared = sqlite3_column_decltype(cursor->statement_, column);
        CellKind kind = CellKind::Text;
        if (declared && sqlite3_stricmp(declared, "datetime") == 0) {
            kind = CellKind::DateTime;
        } else if (declared && sqlite3_stricmp(declared, "bit") == 0) {
            kind = CellKind::Bit;
        }
        cursor->kinds_.push_back(kind);
    }
    return cursor;
}

// The statement is finalized before the handle is closed, so no statement is live at close; both
// calls accept null.
ExportCursor::~ExportCursor() {
    sqlite3_finalize(statement_);
    sqlite3_close(db_);
}

// Creates the temp table for the scope kind and fills it inside one begin/commit, so all inserts
// share a transaction. Both tables are without rowid, keyed on their values and filled with insert
// or ignore, so a repeated key or pair is stored once: keys 7, 7, 9 give two rows.
bool ExportCursor::fillScope(const ExportScope& scope) {
    const bool pairs = scope.kind == ExportScope::Kind::SeriesEntries;
    const char* create = pairs ? "create temp table export_pairs (s bigint, e bigint, "
                                 "primary key (s, e)) without rowid"
                               : "create temp table export_keys (k bigint primary key) "
                                 "without rowid";
    const char* insert = pairs ? "insert or ignore into temp.export_pairs (s, e) values (?, ?)"
                               : "insert or ignore into temp.export_keys (k) values (?)";
    // All needs no table, because its scope condition is empty.
    if (scope.kind == ExportScope::Kind::All) {
        return true;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_exec(db_, create, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "begin", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, insert, -1, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    bool ok = true;
    // ok records the first failed step; later steps still run but cannot set it back to true. The
    // reset lets the one prepared statement take the next values.
    auto add = [&](qint64 first, qint64 second) {
        sqlite3_bind_int64(statement, 1, first);
        if (pairs) {
            sqlite3_bind_int64(statement, 2, second);
        }
        ok = ok && sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
    };
    if (pairs) {
        for (const auto& [series, entry] : scope.pairs) {
            add(series, entry);
        }
    } else {
        for (const qint64 key : scope.keys) {
            // The second value is unused for the keys table.
            add(key, 0);
        }
    }
    sqlite3_finalize(statement);
    // A failed insert rolls everything back and returns false; otherwise the result is whether
    // commit succeeded.
    return sqlite3_exec(db_, ok ? "commit" : "rollback", nullptr, nullptr, nullptr) == SQLITE_OK &&
           ok;
}

// Next returns false both when the rows run out and on error. error_ is set only in the error
// case, so an empty error_ after false means the rows ran out.
bool ExportCursor::Next() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result != SQLITE_DONE) {
        error_ = sqliteError(db_);
    }
    return false;
}

// Combines the cell's storage class with the column's declared kind. NULL always reports Null, an
// integer in a bit column reports Bit, a float always reports Real, and text or a blob in a
// datetime column reports DateTime, otherwise Text. A datetime column holding an integer therefore
// reports Integer. column must be below the column count, because kinds_ is indexed without a
// check.
CellKind ExportCursor::Kind(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_NULL:
            return CellKind::Null;
        case SQLITE_INTEGER:
            return kinds_[static_cast<size_t>(column)] == CellKind::Bit ? CellKind::Bit
                                                                        : CellKind::Integer;
        case SQLITE_FLOAT:
            return CellKind::Real;
        default:
            return kinds_[static_cast<size_t>(column)] == CellKind::DateTime ? CellKind::DateTime
                                                                             : CellKind::Text;
    }
}

// SQLite converts other storage classes: text is read as a number and NULL gives 0.
qint64 ExportCursor::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double ExportCursor::Real(int column) const {
    return sqlite3_column_double(statement_, column);
}

// The view points into SQLite's own buffer, holding the UTF-8 bytes of the current cell. It stays
// valid only until the next Next() or the cursor's end, so copy it to keep it. The byte count is
// taken after sqlite3_column_text so it measures that text form; NULL gives an empty view.
std::string_view ExportCursor::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string_view(text,
                                   static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string_view();
}

}  // namespace palvex

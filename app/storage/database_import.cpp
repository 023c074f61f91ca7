/*
 * Copies rows from an upgraded temporary copy of another database into the database in use, table
 * by table in kImportOrder's sequence. Examine copies and upgrades the chosen file and counts its
 * rows. Run then opens the target, attaches the copy as import_source, builds a temporary device
 * map and hands each table to ImportRun. ImportRun uses TableCopy's prepared statements to insert
 * batches of source rowids, each batch in its own transaction, and falls back to one row at a time
 * when a batch breaks a constraint; a large table that is still empty in the target is copied
 * whole instead. Counts, the first failures and the stop reason all collect in one ImportSummary.
 */
#include "database_import.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "SqliteFile.h"
#include "TMyQuery.h"
#include "database_upgrade.h"

namespace palvex {
namespace {

// Run copies tables in exactly this sequence; moving a child table above its parent would make its
// rows fail as broken references. The second field is only passed on as the progress phase.
constexpr ImportTable kImportOrder[] = {
    {"patsient", "Subject info"},
    {"patsiendiomadused", "Subject info"},
    {"patsientidegrupp", "Subject info"},
    {"patsient_grupis", "Subject info"},
    {"kaalugrupp", "Subject info"},
    {"vanusegrupp", "Subject info"},
    {"pattern", "Pattern info"},
    {"patternidegrupp", "Pattern info"},
    {"pattern_grupis", "Pattern info"},
    {"materjaligrupp", "Object info"},
    {"lihasgrupp", "Object info"},
    {"lihas", "Object info"},
    {"profiil", "Object info"},
    {"profiil_patternis", "Object info"},
    {"myomeeter", "Measurements info"},
    {"protokoll", "Measurements info"},
    {"pattern_protokollis", "Measurements info"},
    {"patsient_protokollis", "Measurements info"},
    {"m66detud_pattern", "Measurements info"},
    {"tulemus", "Measurements info"},
    {"graafik", "Measurements info"},
    {"gpunkt", "Measurements info"},
    {"expordigrupp", "Measurements info"},
    {"expordivaljad", "Measurements info"},
};

// The chosen file's copy is attached to the target's connection under this name.
const QString kSource = QStringLiteral("import_source");
// Cap on the failure lines kept in ImportSummary::failures; failed still counts every failure, and
// ImportSummaryLines reports the rest as a number.
constexpr int kFailuresListed = 20;

// Devices of the chosen file whose serial number the database in use knows
// under another key: their rows are not added, and protocols of the file point
// at the known device instead.
const char* const kDeviceMapSql =
    "create temp table import_device_map (source bigint NOT NULL PRIMARY KEY, "
    "target bigint NOT NULL);"
    "insert into temp.import_device_map (source, target) "
    "select s.myomeeter_id, (select min(m.myomeeter_id) from main.myomeeter m "
    "where m.regnr = s.regnr) from import_source.myomeeter s "
    "where not exists (select 1 from main.myomeeter m where m.myomeeter_id = s.myomeeter_id) "
    "and exists (select 1 from main.myomeeter m where m.regnr = s.regnr);";

// For this connection only: a page cache that holds the tables' indexes while
// both files are walked, and the write-ahead log copied back into the database
// once at the end rather than every thousand pages of a large import.
const char* const kCopySettingsSql =
    "PRAGMA main.cache_size = -65536;"
    "PRAGMA import_source.cache_size = -16384;"
    "PRAGMA wal_autocheckpoint = 0;";

// Extended result codes keep the primary code in the low byte: SQLITE_CONSTRAINT_FOREIGNKEY is
// 787, and 787 & 0xff is 19, SQLITE_CONSTRAINT, so every kind of constraint failure matches.
bool isConstraintFailure(int code) {
    return (code & 0xff) == SQLITE_CONSTRAINT;
}

// Reads count(*) back as text; nullopt only when the query fails, with *error set by queryText.
std::optional<qint64> countRows(SqliteFile& file, const QString& table, QString* error) {
    const auto text = file.queryText(QStringLiteral("select count(*) from ") + table, error);
    return text ? std::optional<qint64>(text->toLongLong()) : std::nullopt;
}

// The statements that copy one table in batches of consecutive source rowids.
class TableCopy {
public:
    // Holds only a reference to db, so the TableCopy must not outlive the connection; prepare must
    // succeed before any other call.
    TableCopy(SqliteFile& db, const QString& table) : db_(db), table_(table) {}

    bool prepare(QString* error) {
        if (!isSqlIdentifier(table_)) {
            *error = QStringLiteral("Not a table name: ") + table_;
            return false;
        }
        QStringList targetColumns;
        QString key;
        if (!readColumns(QStringLiteral("main"), &targetColumns, &key, error)) {
            return false;
        }
        QStringList sourceColumns;
        QString sourceKey;
        if (!readColumns(kSource, &sourceColumns, &sourceKey, error)) {
            return false;
        }
        // The conflict clause and the failure reports need one key column that both schemas have;
        // a target table without a declared primary key leaves key empty and is refused.
        if (key.isEmpty() || !sourceColumns.contains(key)) {
            *error = QStringLiteral("Table %1 has no common key").arg(table_);
            return false;
        }
        // With the same columns in the same order and no key translation, a
        // table the database in use does not fill yet can be copied whole.
        wholeCopyPossible_ =
            targetColumns == sourceColumns &&
            std::all_of(targetColumns.begin(), targetColumns.end(),
                        [](const QString& column) { return isSqlIdentifier(column); }) &&
            table_ != QLatin1String("myomeeter") && table_ != QLatin1String("protokoll");
        key_ = key;
        QStringList names;
        QStringList values;
        // Target columns missing from the source take their defaults; source columns missing from
        // the target are dropped.
        for (const QString& column : targetColumns) {
            if (!sourceColumns.contains(column) || !isSqlIdentifier(column)) {
                continue;
            }
            names << column;
            values << valueOf(column);
        }
        const QString source = kSource + QLatin1Char('.') + table_;
        // Only a key that exists is passed over: any other broken rule (a
        // reference, a required value) fails the statement.
        QString insert = QStringLiteral(
                             "insert into main.%1 (%2) select %3 from %4 s "
                             "where s.rowid > ? and s.rowid <= ?")
                             .arg(table_, names.join(QStringLiteral(", ")),
                                  values.join(QStringLiteral(", ")), source);
        if (table_ == QLatin1String("myomeeter")) {
            insert += QStringLiteral(
                " and s.myomeeter_id not in (select source from temp.import_device_map)");
        }
        // Rows whose key already exists are skipped without error and are not counted by
        // changes(), which is how present is derived.
        insert += QStringLiteral(" on conflict (%1) do nothing").arg(key);
        insert_ = db_.prepare(insert, error);
        // Returns how many of the next N source rows follow rowid ?, and the last of their rowids.
        // With rowids 1..12000 and batches of 5000 it yields (5000, 5000), (5000, 10000), (2000,
        // 12000) and then a count of 0, which ends the table.
        batch_ = db_.prepare(QStringLiteral("select count(*), max(r) from (select rowid as r "
                                            "from %1 where rowid > ? order by rowid limit ?)")
                                 .arg(source),
                             error);
        // Used only by the row-by-row fallback, to learn each rowid of a failing batch together
        // with its key for the failure report.
        rows_ = db_.prepare(
            QStringLiteral("select rowid, %1 from %2 where rowid > ? and rowid <= ? order by rowid")
                .arg(key, source),
            error);
        return insert_ && batch_ && rows_;
    }

    // The next batch after rowid `after`: its row count and its last rowid.
    bool nextBatch(qint64 after, int rows, qint64* count, qint64* last, QString* error) {
        if (!batch_->bind({after, rows}).next()) {
            *error = batch_->error();
            return false;
        }
        *count = batch_->int64(0);
        *last = batch_->int64(1);
        return true;
    }

    // Adds the rows of (after, last] whose key is new. False when a row broke a
    // rule (a reference, a required value); *code tells which.
    bool insertRange(qint64 after, qint64 last, qint64* added, int* code, QString* error) {
        // changes() counts only the rows this statement actually inserted, so skipped conflicts
        // are left out of *added.
        if (!insert_->bind({after, last}).run()) {
            *code = insert_->code();
            *error = insert_->error();
            return false;
        }
        *added = db_.changes();
        return true;
    }

    // The rowids and keys of (after, last].
    bool rowsIn(qint64 after, qint64 last, std::vector<std::pair<qint64, qint64>>* rows,
                QString* error) {
        rows->clear();
        // Stepping stops at the end or on the first error; when false is returned the caller
        // ignores the partial list.
        rows_->bind({after, last});
        while (rows_->next()) {
            rows->emplace_back(rows_->int64(0), rows_->int64(1));
        }
        *error = rows_->error();
        return !rows_->failed();
    }

    bool wholeCopyPossible() const { return wholeCopyPossible_; }
    const QString& key() const { return key_; }

private:
    bool readColumns(const QString& schema, QStringList* columns, QString* key, QString* error) {
        auto info = db_.prepare(
            QStringLiteral("select name, pk from pragma_table_info('%1', '%2') order by cid")
                .arg(table_, schema),
            error);
        if (!info) {
            return false;
        }
        info->bind({});
        while (info->next()) {
            const QString name = info->text(0);
            *columns << name;
            if (info->int64(1) == 1) {
                *key = name;
            }
        }
        if (info->failed() || columns->isEmpty()) {
            *error = info->failed() ? info->error()
                                    : QStringLiteral("Table %1 is missing from the %2 database")
                                          .arg(table_, schema == kSource ? QStringLiteral("chosen")
                                                                         : QStringLiteral("open"));
            return false;
        }
        return true;
    }

    // A protocol of the file whose device is known here by its serial number
    // points at the known device.
    QString valueOf(const QString& column) const {
        // The coalesce keeps the file's own device id when the map has no entry for it, so only
        // devices matched by serial number are redirected.
        if (table_ == QLatin1String("protokoll") && column == QLatin1String("myomeeter")) {
            return QStringLiteral(
                "coalesce((select d.target from temp.import_device_map d "
                "where d.source = s.myomeeter), s.myomeeter)");
        }
        return QStringLiteral("s.") + column;
    }

    SqliteFile& db_;
    QString table_;
    QString key_;
    bool wholeCopyPossible_ = false;
    std::unique_ptr<SqliteStatement> insert_;
    std::unique_ptr<SqliteStatement> batch_;
    std::unique_ptr<SqliteStatement> rows_;
};

// Copies one table; false when the import must stop (an error outside single
// rows, or cancel), with summary->outcome and error set.
class ImportRun {
public:
    ImportRun(SqliteFile& db, ImportSummary& summary,
              const std::function<void(const ImportProgress&)>& progress,
              const std::atomic<bool>& cancel, int batchRows, qint64 wholeTableRows)
        : db_(db),
          summary_(summary),
          progress_(progress),
          cancel_(cancel),
          batchRows_(batchRows),
          wholeTableRows_(wholeTableRows) {}

    // Reports 0 of count before any copying, so progress shows the new table at once.
    bool copyTable(ImportProgress& state) {
        QString error;
        TableCopy copy(db_, state.table);
        const auto count = countRows(db_, kSource + QLatin1Char('.') + state.table, &error);
        if (!count || !copy.prepare(&error)) {
            return stop(ImportOutcome::Failed, error);
        }
        state.rowsDone = 0;
        state.rowCount = *count;
        report(state);
        // The whole-table path needs at least wholeTableRows source rows, identical column lists
        // and a target table that is still empty; exists returns the text "0" or "1".
        if (*count >= wholeTableRows_ && copy.wholeCopyPossible()) {
            const auto filled = db_.queryText(
                QStringLiteral("select exists (select 1 from main.%1)").arg(state.table), &error);
            if (!filled) {
                return stop(ImportOutcome::Failed, error);
            }
            if (*filled == QLatin1String("0")) {
                // Cancel is checked before the single long statement, because nothing can be
                // cancelled while it runs.
                if (cancel_.load()) {
                    return stop(ImportOutcome::Cancelled, {});
                }
                if (!copyWhole(copy, state.table, *count)) {
                    return false;
                }
                state.rowsDone = *count;
                report(state);
                return true;
            }
        }
        // Starting below every possible rowid makes the first batch include negative rowids too.
        qint64 after = std::numeric_limits<qint64>::min();
        for (;;) {
            if (cancel_.load()) {
                return stop(ImportOutcome::Cancelled, {});
            }
            qint64 rows = 0;
            qint64 last = 0;
            if (!copy.nextBatch(after, batchRows_, &rows, &last, &error)) {
                return stop(ImportOutcome::Failed, error);
            }
            if (rows == 0) {
                return true;
            }
            if (!copyBatch(copy, state.table, after, last, rows)) {
                return false;
            }
            // The next batch begins after the last rowid of this one, so gaps in the rowids cost
            // nothing.
            after = last;
            state.rowsDone += rows;
            report(state);
        }
    }

private:
    // A large table that the database in use does not fill yet, in one
    // statement that SQLite turns into a copy of whole records. That copy
    // cannot check references, so they are checked right after it, in the same
    // transaction: rows whose parent is missing are counted, named and removed.
    bool copyWhole(TableCopy& copy, const QString& table, qint64 rows) {
        QString error;
        if (!db_.exec(QStringLiteral("PRAGMA foreign_keys = OFF; BEGIN IMMEDIATE"), &error)) {
            return restoreReferences(stop(ImportOutcome::Failed, error));
        }
        const QString source = kSource + QLatin1Char('.') + table;
        // select * relies on prepare having found both column lists identical.
        if (!db_.exec(QStringLiteral("insert into main.%1 select * from %2").arg(table, source),
                      &error)) {
            rollback();
            return restoreReferences(stop(ImportOutcome::Failed, error));
        }
        const qint64 inserted = db_.changes();
        // The check walks the whole table, so it runs once; the few orphans it
        // finds are then removed one by one.
        auto orphans = db_.prepare(
            QStringLiteral("select t.rowid, t.%1 from main.%2 t where t.rowid in (select "
                           "v.rowid from pragma_foreign_key_check('%2', 'main') v)")
                .arg(copy.key(), table),
            &error);
        auto remove =
            db_.prepare(QStringLiteral("delete from main.%1 where rowid = ?").arg(table), &error);
        if (!orphans || !remove) {
            rollback();
            return restoreReferences(stop(ImportOutcome::Failed, error));
        }
        std::vector<qint64> orphanRows;
        orphans->bind({});
        while (orphans->next()) {
            orphanRows.push_back(orphans->int64(0));
            noteFailure(table, orphans->int64(1), QStringLiteral("FOREIGN KEY constraint failed"));
        }
        bool removed = !orphans->failed();
        error = orphans->error();
        // Once one delete fails, the remaining ones are skipped and that error is kept.
        for (qint64 row : orphanRows) {
            if (removed && !remove->bind({row}).run()) {
                removed = false;
                error = remove->error();
            }
        }
        // Both statements are released before the transaction is committed or rolled back.
        orphans.reset();
        remove.reset();
        if (!removed) {
            rollback();
            return restoreReferences(stop(ImportOutcome::Failed, error));
        }
        // Example: 25000 source rows all inserted with 3 orphans gives added 24997, three noted
        // failures and present 25000 - 25000 = 0.
        const qint64 added = inserted - static_cast<qint64>(orphanRows.size());
        if (!db_.exec(QStringLiteral("COMMIT"), &error)) {
            rollback();
            return restoreReferences(stop(ImportOutcome::Failed, error));
        }
        summary_.added += added;
        summary_.present += rows - inserted;
        return restoreReferences(true);
    }

    // Every exit of copyWhole passes through here so foreign keys are on again; failing to switch
    // them on turns a success into Failed but never replaces an earlier error.
    bool restoreReferences(bool result) {
        QString error;
        if (!db_.exec(QStringLiteral("PRAGMA foreign_keys = ON"), &error) && result) {
            return stop(ImportOutcome::Failed, error);
        }
        return result;
    }

    void noteFailure(const QString& table, qint64 key, const QString& reason) {
        ++summary_.failed;
        // Every failure is counted, but only the first kFailuresListed are named.
        if (summary_.failures.size() < kFailuresListed) {
            summary_.failures << QStringLiteral("%1 %2: %3").arg(table).arg(key).arg(reason);
        }
    }

    // One transaction per batch, so a cancel or a later failure keeps every committed batch.
    bool copyBatch(TableCopy& copy, const QString& table, qint64 after, qint64 last, qint64 rows) {
        QString error;
        if (!db_.exec(QStringLiteral("BEGIN IMMEDIATE"), &error)) {
            return stop(ImportOutcome::Failed, error);
        }
        qint64 added = 0;
        int code = 0;
        if (copy.insertRange(after, last, &added, &code, &error)) {
            summary_.added += added;
            // Example: a batch of 5000 rows of which 4990 are inserted adds 4990 and counts 10 as
            // present.
            summary_.present += rows - added;
        } else if (!isConstraintFailure(code)) {
            rollback();
            return stop(ImportOutcome::Failed, error);
        } else if (!copyRowByRow(copy, table, after, last)) {
            rollback();
            // copyRowByRow sets summary_.error before returning false, and stop keeps that text.
            return stop(ImportOutcome::Failed, summary_.error);
        }
        if (!db_.exec(QStringLiteral("COMMIT"), &error)) {
            rollback();
            return stop(ImportOutcome::Failed, error);
        }
        return true;
    }

    // A batch with a row that breaks a rule: each row alone, so that only the
    // failing rows are left out, each counted and named.
    bool copyRowByRow(TableCopy& copy, const QString& table, qint64 after, qint64 last) {
        std::vector<std::pair<qint64, qint64>> rows;
        QString error;
        if (!copy.rowsIn(after, last, &rows, &error)) {
            summary_.error = error;
            return false;
        }
        qint64 previous = after;
        for (const auto& [rowid, key] : rows) {
            qint64 added = 0;
            int code = 0;
            // Each range (previous, rowid] holds exactly one source row: with after 5 and rowids
            // 7, 9 and 12 the ranges are (5,7], (7,9] and (9,12].
            if (copy.insertRange(previous, rowid, &added, &code, &error)) {
                summary_.added += added;
                // added is 0 or 1 here, so a skipped conflict counts as present.
                summary_.present += 1 - added;
            } else if (isConstraintFailure(code)) {
                noteFailure(table, key, error);
            } else {
                summary_.error = error;
                return false;
            }
            previous = rowid;
        }
        return true;
    }

    void rollback() {
        QString ignored;
        // Errors are ignored because rollback runs only on paths that have already failed.
        db_.exec(QStringLiteral("ROLLBACK"), &ignored);
    }

    // Always returns false so callers can return its result directly.
    bool stop(ImportOutcome outcome, const QString& error) {
        summary_.outcome = outcome;
        summary_.error = error;
        return false;
    }

    void report(const ImportProgress& state) {
        // progress may be empty, in which case nothing is reported.
        if (progress_) {
            progress_(state);
        }
    }

    SqliteFile& db_;
    ImportSummary& summary_;
    const std::function<void(const ImportProgress&)>& progress_;
    const std::atomic<bool>& cancel_;
    int batchRows_;
    qint64 wholeTableRows_;
};

}  // namespace

std::span<const ImportTable> ImportOrder() {
    return kImportOrder;
}

// Starts with the verdict for the outcome, then the counts. The devices line appears only when
// some were joined, and failures beyond the listed ones are given as a number: 23 failures with 20
// listed end with "... and 3 more rows not added".
QStringList ImportSummaryLines(const ImportSummary& summary) {
    QStringList lines;
    switch (summary.outcome) {
        case ImportOutcome::Completed:
            lines << QStringLiteral("Import of data successfully completed.");
            break;
        case ImportOutcome::CompletedWithFailures:
            lines << QStringLiteral("Import of data failed!")
                  << QStringLiteral("%1 rows could not be added.").arg(summary.failed);
            break;
        case ImportOutcome::Cancelled:
            lines << QStringLiteral("Import of data failed!")
                  << QStringLiteral(
                         "The import was cancelled. The rows added so far are kept; "
                         "importing the file again adds the rest.");
            break;
        case ImportOutcome::Failed:
            lines << QStringLiteral("Import of data failed!") << summary.error;
            break;
    }
    lines << QStringLiteral("Rows added : %1").arg(summary.added)
          << QStringLiteral("Rows already in the database : %1").arg(summary.present);
    if (summary.devicesJoined > 0) {
        lines << QStringLiteral("Devices already known by their serial number : %1")
                     .arg(summary.devicesJoined);
    }
    for (const QString& failure : summary.failures) {
        lines << QStringLiteral("Not added: ") + failure;
    }
    if (summary.failed > summary.failures.size()) {
        lines << QStringLiteral("... and %1 more rows not added")
                     .arg(summary.failed - summary.failures.size());
    }
    return lines;
}

DatabaseImport::DatabaseImport(const QString& targetPath) : targetPath_(targetPath) {}

DatabaseImport::~DatabaseImport() = default;

DatabaseImport::Examined DatabaseImport::Examine(const QString& sourcePath, QString* message) {
    // State is cleared first, so any failure below leaves Ready() false and the previous copy's
    // folder removed.
    copyPath_.clear();
    folder_.reset();
    overview_ = {};
    const QFileInfo source(sourcePath);
    if (!source.isFile()) {
        *message = QStringLiteral("The file %1 does not exist.").arg(sourcePath);
        return Examined::Failed;
    }
    // canonicalFilePath resolves links and relative paths, so the same file reached by another
    // path is still recognised.
    if (source.canonicalFilePath() == QFileInfo(targetPath_).canonicalFilePath()) {
        *message = QStringLiteral(
            "There is nothing to import: the chosen file is the database "
            "in use.");
        return Examined::NothingToImport;
    }
    // The chosen file is only ever read: its bytes (with a write-ahead log that
    // another program may have left) are copied, and the copy is upgraded.
    folder_ = std::make_unique<QTemporaryDir>();
    const QString copy = folder_->filePath(QStringLiteral("import.sdf"));
    const QString log = sourcePath + QStringLiteral("-wal");
    // A source -wal is copied beside the copy, so committed changes that are still only in the log
    // are seen when the copy is opened.
    if (!folder_->isValid() || !QFile::copy(sourcePath, copy) ||
        (QFile::exists(log) && !QFile::copy(log, copy + QStringLiteral("-wal")))) {
        *message =
            QStringLiteral("The file %1 could not be copied for the import.").arg(sourcePath);
        folder_.reset();
        return Examined::Failed;
    }
    // The copy may carry the source's read-only permissions; the owner gets read and write so the
    // upgrade can change it. The -wal call simply returns false when there is no log.
    const auto writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile::setPermissions(copy, writable);
    QFile::setPermissions(copy + QStringLiteral("-wal"), writable);
    // Any outcome other than UpToDate or Upgraded, such as a version with no upgrade section,
    // makes the file unimportable.
    const UpgradeOutcome upgrade = UpgradeDatabase(copy);
    if (upgrade != UpgradeOutcome::UpToDate && upgrade != UpgradeOutcome::Upgraded) {
        *message = QStringLiteral(
                       "The file %1 could not be brought to this program's database "
                       "version, so it can not be imported.")
                       .arg(sourcePath);
        folder_.reset();
        return Examined::Failed;
    }
    QString error;
    auto file = SqliteFile::openExisting(copy, &error);
    // Each count is taken only when the copy opened, and any missing count fails the examination.
    const auto subjects =
        file ? countRows(*file, QStringLiteral("patsient"), &error) : std::nullopt;
    const auto results = file ? countRows(*file, QStringLiteral("tulemus"), &error) : std::nullopt;
    const auto patterns = file ? countRows(*file, QStringLiteral("pattern"), &error) : std::nullopt;
    const auto graphs = file ? countRows(*file, QStringLiteral("graafik"), &error) : std::nullopt;
    if (!subjects || !results || !patterns || !graphs) {
        *message = QStringLiteral("The file %1 could not be read: %2").arg(sourcePath, error);
        folder_.reset();
        return Examined::Failed;
    }
    // The copy path is set last, so Ready() turns true only after every step succeeded; the
    // temporary folder stays until the next Examine or destruction.
    overview_ = {*subjects, *results, *patterns, *graphs};
    copyPath_ = copy;
    return Examined::Ready;
}

QStringList DatabaseImport::OverviewLines() const {
    return {QStringLiteral("Database subjects : %1").arg(overview_.subjects),
            QStringLiteral("Database results : %1").arg(overview_.results),
            QStringLiteral("Database patterns : %1").arg(overview_.patterns),
            QStringLiteral("Database acceleration graphs : %1").arg(overview_.graphs)};
}

ImportSummary DatabaseImport::Run(const std::function<void(const ImportProgress&)>& progress,
                                  const std::atomic<bool>& cancel, int batchRows,
                                  qint64 wholeTableRows) {
    ImportSummary summary;
    QString error;
    // summary starts with outcome Failed, so every early return reports a failed import.
    if (!Ready()) {
        summary.error = QStringLiteral("No database was chosen for the import.");
        return summary;
    }
    auto db = SqliteFile::openExisting(targetPath_, &error);
    std::unique_ptr<SqliteStatement> attach =
        db ? db->prepare(QStringLiteral("attach database ? as ") + kSource, &error) : nullptr;
    // Negative cache sizes are read by SQLite as KiB: 64 MiB for the target and 16 MiB for the
    // copy. The device map is built before any table is copied, so the myomeeter and protokoll
    // copies can consult it; when several known devices share a serial number, the lowest key is
    // used.
    if (!attach || !attach->bind(copyPath_).run() ||
        !db->exec(QString::fromUtf8(kCopySettingsSql), &error) ||
        !db->exec(QString::fromUtf8(kDeviceMapSql), &error)) {
        // The attach statement's own error is preferred when attaching was the step that failed.
        summary.error = attach && attach->failed() ? attach->error() : error;
        return summary;
    }
    const auto joined =
        db->queryText(QStringLiteral("select count(*) from temp.import_device_map"), &error);
    // A failed count only hides the devices line of the summary.
    summary.devicesJoined = joined ? joined->toLongLong() : 0;

    // A batch size below 1 is raised to 1, so every batch moves forward.
    ImportRun run(*db, summary, progress, cancel, std::max(1, batchRows), wholeTableRows);
    ImportProgress state;
    state.tableCount = static_cast<int>(ImportOrder().size());
    for (const ImportTable& table : ImportOrder()) {
        // Incremented before the copy, so the table in progress is numbered from 1.
        ++state.tablesDone;
        state.table = QString::fromLatin1(table.name);
        state.phase = QString::fromLatin1(table.phase);
        // copyTable has already set the summary's outcome and error when it returns false.
        if (!run.copyTable(state)) {
            return summary;
        }
    }
    // Reached only when every table finished; any noted row failure turns the verdict into
    // CompletedWithFailures.
    summary.outcome =
        summary.failed > 0 ? ImportOutcome::CompletedWithFailures : ImportOutcome::Completed;
    return summary;
}

}  // namespace palvex

#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <span>

namespace palvex {

// A table copied by the import and the phase it belongs to.
struct ImportTable {
    const char* name;
    const char* phase;
};

// The tables copied, in an order that puts every referenced row before the rows using it.
std::span<const ImportTable> ImportOrder();

// What the chosen file holds.
struct ImportOverview {
    qint64 subjects = 0;
    qint64 results = 0;
    qint64 patterns = 0;
    qint64 graphs = 0;
};

// The state of a running import: the current table (from 1) of all, the rows of
// the current table copied so far of all its rows, and the table's phase.
struct ImportProgress {
    int tablesDone = 0;
    int tableCount = 0;
    qint64 rowsDone = 0;
    qint64 rowCount = 0;
    QString phase;
    QString table;
};

enum class ImportOutcome {
    Completed,              // every row was added or was already present
    CompletedWithFailures,  // ran to the end, but some rows could not be added
    Cancelled,              // stopped on request between two batches
    Failed,                 // stopped by an error outside single rows (reading, a full disk)
};

struct ImportSummary {
    ImportOutcome outcome = ImportOutcome::Failed;
    qint64 added = 0;
    qint64 present = 0;        // skipped because the key exists in the database in use
    qint64 failed = 0;         // not added for another reason, such as a broken reference
    qint64 devicesJoined = 0;  // devices of the file known here under another key
    QStringList failures;      // the first failed rows: table, key and the engine's reason
    QString error;             // what stopped a failed import
};

// The status lines that end an import: the verdict, the counts and the first failures.
QStringList ImportSummaryLines(const ImportSummary& summary);

// Copies the content of another database file into the database at targetPath,
// table by table, keeping every row's key: rows whose key exists are left as
// they are, everything else is added. The chosen file is never written: it is
// copied to a temporary folder and the copy is brought to the program's version.
// Rows go in batched transactions, so a cancelled or failed import keeps whole
// batches and a second run adds the rest.
class DatabaseImport {
public:
    static constexpr int kBatchRows = 5000;
    // A table of at least this many rows that the database in use does not fill
    // yet is copied whole, in one statement, rather than in batches.
    static constexpr qint64 kWholeTableRows = 20000;

    explicit DatabaseImport(const QString& targetPath);
    ~DatabaseImport();
    DatabaseImport(const DatabaseImport&) = delete;
    DatabaseImport& operator=(const DatabaseImport&) = delete;

    enum class Examined { Ready, NothingToImport, Failed };
    // Copies the chosen file, upgrades the copy and counts what it holds; on
    // anything but Ready, *message says why.
    Examined Examine(const QString& sourcePath, QString* message);
    const ImportOverview& Overview() const { return overview_; }
    // "Database subjects : n" and the other lines of the overview.
    QStringList OverviewLines() const;
    bool Ready() const { return !copyPath_.isEmpty(); }

    // Copies the examined file's rows. May run on a worker thread (it opens
    // connections of its own); progress is called on that thread, and cancel is
    // looked at between batches of batchRows rows (and before a whole table).
    ImportSummary Run(const std::function<void(const ImportProgress&)>& progress,
                      const std::atomic<bool>& cancel, int batchRows = kBatchRows,
                      qint64 wholeTableRows = kWholeTableRows);

private:
    QString targetPath_;
    std::unique_ptr<QTemporaryDir> folder_;
    QString copyPath_;
    ImportOverview overview_;
};

}  // namespace palvex

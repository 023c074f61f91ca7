#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The export sets, the field catalogue they draw from and the statements that
// export results. The catalogue's expressions are SQL text written by our own
// template and upgrade script; everything that comes from the user or the
// caller (set names, the expert flag, keys) is bound.
namespace palvex {

class TMyBase;

// One export set (expordigrupp).
struct ExportSetRow {
    qint64 id = 0;
    QString name;         // nimi
    bool system = false;  // systeemne: its fields cannot change, it cannot be deleted
};

// A field of a set (id = expordivaljad key) or a catalogue row (id = valik key).
struct ExportFieldRow {
    qint64 id = 0;
    QString expression;  // vali / sisemine_vaartus
    QString label;       // valimine_vaartus of the catalogue row with the same expression
};

// A set field as the editor keeps it: the key of a stored row, or -1 for a new one.
struct SetFieldEdit {
    qint64 id = -1;
    QString expression;
};

// Every set, system sets first, then by name.
std::vector<ExportSetRow> ReadExportSets(TMyBase* connection = nullptr);
// The fields of a set in column order. Diagnostics-only fields ("ShowS2") take
// part only when expert is set; a field whose expression is not in the
// catalogue never does.
std::vector<ExportFieldRow> ReadSetFields(qint64 setId, bool expert, TMyBase* connection = nullptr);
// The catalogue rows the set does not hold, by label, with the same expert rule.
std::vector<ExportFieldRow> ReadAvailableFields(qint64 setId, bool expert,
                                                TMyBase* connection = nullptr);
// A new set that is not a system set; its key, or -1 on failure.
qint64 InsertExportSet(const QString& name, TMyBase* connection = nullptr);
// Deletes a set with its fields; false for a system set or on failure.
bool DeleteExportSet(qint64 setId, TMyBase* connection = nullptr);
// Stores the shown field list of a set: rows not in it are deleted, new ones
// inserted, all numbered 1..n in list order. Fields hidden from the editor
// (diagnostics fields outside expert mode) are kept, numbered after the shown
// ones. False for a system set or on failure (nothing changes then).
bool SaveSetFields(qint64 setId, const std::vector<SetFieldEdit>& shown, bool expert,
                   TMyBase* connection = nullptr);

// Which results an export holds.
struct ExportScope {
    enum class Kind {
        All,            // every live result
        Results,        // the results whose keys are in keys
        SeriesEntries,  // every result of the (series, entry) pairs in pairs
        Subjects        // every result of the subjects whose keys are in keys
    };
    Kind kind = Kind::All;
    std::vector<qint64> keys;
    std::vector<std::pair<qint64, qint64>> pairs;  // m66detud_pattern, profiil_patternis
};

// The tables of a result with the aliases the catalogue's expressions use;
// deleted series, objects, patterns and subjects are left out.
QString ExportFromClause();
// The CSV statement: the expressions with their labels as column names, the
// scope's condition and the order surname, first name, time, iteration.
QString ExportStatement(const std::vector<ExportFieldRow>& fields, ExportScope::Kind scope);
// The workbook's statements: one row per result, or per series entry averaged
// over its valid results. Columns: key, time, iteration, subject code, name,
// birth date, gender, height, weight, BMI, dominant side, pattern, object,
// location, position, side, state, F, S, D, R, C, tap time, operator, device.
QString WorkbookStatement(bool averaged);

// What a cell of an export row holds, by its stored type.
enum class CellKind { Null, Integer, Real, Text, DateTime, Bit };

// Walks the rows of an export statement on a connection of its own to the
// database file, so that no row is held beyond the current one. round() on
// this connection rounds half away from zero as the program's formatter does.
class ExportCursor {
public:
    static std::unique_ptr<ExportCursor> Open(const QString& databasePath, const QString& sql,
                                              const ExportScope& scope, QString* error);
    ~ExportCursor();
    ExportCursor(const ExportCursor&) = delete;
    ExportCursor& operator=(const ExportCursor&) = delete;

    // Moves to the next row; false at the end or on failure (see Error()).
    bool Next();
    const QString& Error() const { return error_; }
    int ColumnCount() const { return static_cast<int>(kinds_.size()); }

    CellKind Kind(int column) const;
    qint64 Integer(int column) const;
    double Real(int column) const;
    // UTF-8 bytes, valid until the next row.
    std::string_view Text(int column) const;

private:
    ExportCursor(sqlite3* db) : db_(db) {}
    bool fillScope(const ExportScope& scope);

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    std::vector<CellKind> kinds_;  // by declared type: datetime and bit columns
    QString error_;
};

}  // namespace palvex

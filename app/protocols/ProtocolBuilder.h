#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "protocol_store.h"

namespace palvex {

// The orders of the preparation's source lists, stored as "A->Z", "Z->A",
// "CreationDate", "CreationDateDesc" and "Custom"; any other text keeps the
// query's order (custom position, then name).
enum class ListOrder { Query, AtoZ, ZtoA, CreationDate, CreationDateDesc, Custom };

ListOrder ListOrderFromSetting(const QString& text);
QString ListOrderSetting(ListOrder order);
void SortSubjects(std::vector<ProtocolSubjectRow>& rows, ListOrder order);
void SortPatterns(std::vector<ProtocolPatternRow>& rows, ListOrder order);

// A pattern's name as the lists show it: "*" for multiscan, and " (default)"
// in the source list or " (closed)" in the protocol for one that cannot be changed.
QString PatternDisplayName(const ProtocolPatternRow& row, bool inProtocol);

// A measuring set (protocol) under preparation, written to the database as it
// is built: its subjects and patterns in their order, the 50-entry limits, the
// address and operator. The window and `palvex protocol new` build with it.
// With Memory::Settings the key of the unfinished protocol is kept in
// uitweaks.LastUnfinishedProtocol, so that the next run continues it.
class ProtocolBuilder {
public:
    static constexpr int kMaxSubjects = 50;
    static constexpr int kMaxPatterns = 50;
    enum class Memory { Settings, None };

    explicit ProtocolBuilder(Memory memory = Memory::Settings);

    // 0 until the first change creates the protocol row.
    qint64 Key() const { return key_; }
    QString Place() const { return place_; }
    QString Operator() const { return operator_; }
    // What the window's fields hold; written with the next change of the protocol.
    void SetPlace(const QString& place) { place_ = place; }
    void SetOperator(const QString& name) { operator_ = name; }
    // A chosen address or operator: set and written at once.
    bool ChoosePlace(const QString& place);
    bool ChooseOperator(const QString& name);

    std::vector<ProtocolSubjectRow> Subjects() const;
    std::vector<ProtocolPatternRow> Patterns() const;

    // Adds the subject with its newest properties after the selected row
    // `afterRow` (-1: at the end). False, told, at the limit or when the subject
    // cannot be added (deleted, without properties or already in the set).
    bool AddSubject(qint64 personId, int afterRow = -1);
    // ">>": all or none, the limit checked on the sum first.
    bool AddSubjects(const std::vector<qint64>& personIds);
    bool RemoveSubject(int row);
    bool RemoveAllSubjects();
    // Swaps the row with its neighbour (step -1 up, +1 down).
    bool MoveSubject(int row, int step);

    // Adding a pattern also sets the screen-parameter flags of its positions to
    // the current meter.Show* defaults.
    bool AddPattern(qint64 patternId, int afterRow = -1);
    bool AddPatterns(const std::vector<qint64>& patternIds);
    bool RemovePattern(int row);
    bool RemoveAllPatterns();
    bool MovePattern(int row, int step);

    // Starts a new empty protocol; the rows of the old one stay in the database.
    void Clear();
    // Writes the address, operator and the name "Op. " + operator that the
    // library sends, creating the row when needed. The upload time is written
    // only once the device accepted the protocol.
    bool NameForUpload();
    bool MarkUploaded();

private:
    bool writeRow(bool touchCreated);
    // The entries for the keys, or none (told) past the limit or for a key that
    // is not available or given twice.
    std::optional<std::vector<ProtocolEntry>> checkedAdditions(
        ProtocolList list, const std::vector<qint64>& keys) const;
    bool addSubjectsAt(const std::vector<qint64>& personIds, int afterRow);
    bool addPatternsAt(const std::vector<qint64>& patternIds, int afterRow);
    bool insertEntries(ProtocolList list, std::vector<ProtocolEntry> entries,
                       const std::vector<ProtocolEntry>& added, int afterRow);
    std::vector<ProtocolEntry> entries(ProtocolList list) const;
    bool remove(ProtocolList list, int row);
    bool move(ProtocolList list, int row, int step);

    Memory memory_;
    qint64 key_ = 0;
    QString place_;
    QString operator_;
};

}  // namespace palvex

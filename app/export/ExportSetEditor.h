#pragma once

#include <QString>

#include <vector>

#include "export_queries.h"

// The state behind the export window: the sets, the current set with its
// selected and available fields, and the editing commands, each stored at
// once. Commands that would change a system set do nothing.
namespace palvex {

class TMyBase;

class ExportSetEditor {
public:
    // The key of the "(New set)" row of the set list.
    static constexpr qint64 kNewSetId = 0;

    ExportSetEditor(bool expert, TMyBase* connection = nullptr);

    // Reloads the set list and chooses the set of that key; an unknown key
    // (or the "(New set)" row) chooses the standard set (2).
    void Open(qint64 setId);
    // The set list as shown: the "(New set)" row first, then the stored sets.
    const std::vector<ExportSetRow>& Sets() const { return sets_; }
    // Chooses a set by its index in Sets() and reloads its field lists.
    void ChooseSet(int index);
    int CurrentIndex() const { return current_; }
    qint64 CurrentSetId() const;
    // True for system sets and for the "(New set)" row.
    bool CurrentIsSystem() const;

    const std::vector<ExportFieldRow>& Selected() const { return selected_; }
    const std::vector<ExportFieldRow>& Available() const { return available_; }

    // Inserts the available field after the selected row (at the end when
    // after is past the list); returns the new field's row, or -1.
    int AddField(int availableRow, int after);
    // Appends every available field in label order.
    bool AddAll();
    bool RemoveField(int selectedRow);
    bool RemoveAll();
    // Swaps a selected field with its neighbour; returns the field's new row.
    int MoveField(int selectedRow, int offset);

    // Creates a set and makes it current; false on failure.
    bool CreateSet(const QString& name);
    // Deletes the current set (not a system set) and chooses the first real set.
    bool DeleteCurrent();

    // The first available row whose label starts with the text, ignoring case; -1 when none.
    int FindAvailable(const QString& prefix) const;

private:
    void reloadFields();
    bool save(std::vector<SetFieldEdit> fields);
    std::vector<SetFieldEdit> selectedEdits() const;

    bool expert_;
    TMyBase* connection_;
    std::vector<ExportSetRow> sets_;
    int current_ = -1;
    std::vector<ExportFieldRow> selected_;
    std::vector<ExportFieldRow> available_;
};

}  // namespace palvex

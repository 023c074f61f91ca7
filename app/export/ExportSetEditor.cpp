/*
 * Keeps the export set list, with a "(New set)" row at index 0, and the index of the current set.
 * After each change, the selected and available fields of that set are read again from the store.
 * Every field edit builds the complete new list of selected fields, and save writes it to the
 * store in one call. New fields in that list carry the id -1. Every command that changes fields
 * first checks CurrentIsSystem.
 */
#include "ExportSetEditor.h"

#include <algorithm>

namespace palvex {
namespace {

constexpr qint64 kStandardSetId = 2;

}  // namespace

ExportSetEditor::ExportSetEditor(bool expert, TMyBase* connection)
    : expert_(expert), connection_(connection) {}

void ExportSetEditor::Open(qint64 setId) {
    sets_ = ReadExportSets(connection_);
    // The placeholder is marked as a system set, so every field command refuses to run while it is
    // current.
    sets_.insert(sets_.begin(), ExportSetRow{kNewSetId, QStringLiteral("(New set)"), true});
    const auto find = [this](qint64 id) {
        // The search starts after the placeholder, so looking up kNewSetId never finds row 0.
        const auto found = std::find_if(sets_.begin() + 1, sets_.end(),
                                        [id](const ExportSetRow& set) { return set.id == id; });
        return found == sets_.end() ? -1 : static_cast<int>(found - sets_.begin());
    };
    int index = find(setId);
    if (index < 0) {
        index = find(kStandardSetId);
    }
    // With no stored sets, the list has size 1 and min(1, 0) gives 0, so the placeholder becomes
    // current; otherwise the first stored set at index 1 is chosen.
    ChooseSet(index < 0 ? std::min<int>(1, static_cast<int>(sets_.size()) - 1) : index);
}

void ExportSetEditor::ChooseSet(int index) {
    current_ = index;
    reloadFields();
}

qint64 ExportSetEditor::CurrentSetId() const {
    return current_ >= 0 && current_ < static_cast<int>(sets_.size())
               ? sets_[static_cast<size_t>(current_)].id
               : kNewSetId;
}

bool ExportSetEditor::CurrentIsSystem() const {
    return current_ < 0 || current_ >= static_cast<int>(sets_.size()) ||
           sets_[static_cast<size_t>(current_)].system;
}

void ExportSetEditor::reloadFields() {
    const qint64 set = CurrentSetId();
    selected_ =
        set == kNewSetId ? std::vector<ExportFieldRow>() : ReadSetFields(set, expert_, connection_);
    available_ = ReadAvailableFields(set, expert_, connection_);
}

std::vector<SetFieldEdit> ExportSetEditor::selectedEdits() const {
    std::vector<SetFieldEdit> edits;
    for (const ExportFieldRow& field : selected_) {
        edits.push_back({field.id, field.expression});
    }
    return edits;
}

bool ExportSetEditor::save(std::vector<SetFieldEdit> fields) {
    if (CurrentIsSystem()) {
        return false;
    }
    const bool saved = SaveSetFields(CurrentSetId(), fields, expert_, connection_);
    // The lists are reloaded even when the save fails, so they match what is stored.
    reloadFields();
    return saved;
}

int ExportSetEditor::AddField(int availableRow, int after) {
    if (CurrentIsSystem() || availableRow < 0 ||
        availableRow >= static_cast<int>(available_.size()) ||
        available_[static_cast<size_t>(availableRow)].expression.isEmpty()) {
        return -1;
    }
    std::vector<SetFieldEdit> fields = selectedEdits();
    // Example: after = -1 inserts at row 0; with 3 fields, after = 10 clamps to 3 and appends at
    // the end.
    const int row = std::clamp(after + 1, 0, static_cast<int>(fields.size()));
    fields.insert(fields.begin() + row,
                  {-1, available_[static_cast<size_t>(availableRow)].expression});
    return save(std::move(fields)) ? row : -1;
}

bool ExportSetEditor::AddAll() {
    if (CurrentIsSystem()) {
        return false;
    }
    std::vector<SetFieldEdit> fields = selectedEdits();
    for (const ExportFieldRow& field : available_) {
        // The fields are appended in the order of available_.
        fields.push_back({-1, field.expression});
    }
    return save(std::move(fields));
}

bool ExportSetEditor::RemoveField(int selectedRow) {
    if (CurrentIsSystem() || selectedRow < 0 || selectedRow >= static_cast<int>(selected_.size())) {
        return false;
    }
    std::vector<SetFieldEdit> fields = selectedEdits();
    fields.erase(fields.begin() + selectedRow);
    return save(std::move(fields));
}

bool ExportSetEditor::RemoveAll() {
    return !CurrentIsSystem() && save({});
}

int ExportSetEditor::MoveField(int selectedRow, int offset) {
    const int target = selectedRow + offset;
    const int count = static_cast<int>(selected_.size());
    if (CurrentIsSystem() || selectedRow < 0 || selectedRow >= count) {
        return -1;
    }
    if (target < 0 || target >= count) {
        // A move out of range is not an error; the same row is returned, and nothing is saved.
        return selectedRow;  // the first field cannot move up, the last not down
    }
    std::vector<SetFieldEdit> fields = selectedEdits();
    std::swap(fields[static_cast<size_t>(selectedRow)], fields[static_cast<size_t>(target)]);
    return save(std::move(fields)) ? target : selectedRow;
}

bool ExportSetEditor::CreateSet(const QString& name) {
    const qint64 id = InsertExportSet(name, connection_);
    // A negative key from the insert means the set was not created.
    if (id < 0) {
        return false;
    }
    // Reopens so the new set appears in the list and becomes current.
    Open(id);
    return true;
}

bool ExportSetEditor::DeleteCurrent() {
    if (CurrentIsSystem() || !DeleteExportSet(CurrentSetId(), connection_)) {
        return false;
    }
    // Open reloads the list without the deleted set; the ChooseSet that follows then picks index
    // 1, or the placeholder if no sets are left.
    Open(kNewSetId);
    ChooseSet(std::min<int>(1, static_cast<int>(sets_.size()) - 1));
    return true;
}

int ExportSetEditor::FindAvailable(const QString& prefix) const {
    // An empty prefix would match every label, so it returns -1 instead of row 0.
    if (prefix.isEmpty()) {
        return -1;
    }
    for (size_t row = 0; row < available_.size(); ++row) {
        if (available_[row].label.startsWith(prefix, Qt::CaseInsensitive)) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

}  // namespace palvex

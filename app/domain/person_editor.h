#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

#include "person_store.h"

// Editing a subject without a window: the rules of the subject window (check
// order and messages, when a new properties row is due, BMI), its history,
// the diagnosis note and the merge of subjects. The windows only show these.
namespace palvex {

// What the subject window lets the user edit.
struct PersonInput {
    QString firstName;
    QString surname;
    QString personalId;
    QString profession;
    QString description;
    QDate birthDate;  // invalid: not given
    double weight = 0;
    double height = 0;
    int gender = 0;        // 1 male, 2 female
    int dominantSide = 0;  // 1 left, 2 right
};

enum class PersonField { FirstName, Surname, BirthDate, Weight, Height, Gender };

struct ValidationFailure {
    PersonField field;
    QString message;
};

// The checks of saving, in their order; the first failure, or none.
std::optional<ValidationFailure> ValidatePerson(const PersonInput& input, bool fullDataRequired,
                                                const QDate& today);
// uitweaks.PersonsFullDataRequired is "1".
bool FullDataRequired();
// Weight / (height² / 10000); 0 when the height is 0.
double BodyMassIndex(double weight, double height);
// The caption template uitweaks.PatientObjectCaption with "%s" the first name
// and "%f" the surname, trimmed.
QString PersonDisplayName(const QString& firstName, const QString& surname);

// One earlier properties row with the time it was in force.
struct HistoryLine {
    QString period;  // "dd.mm.yyyy hh:mm - dd.mm.yyyy hh:mm"
    QString sideWord;
    PropertiesRow properties;
};

class PersonEditor {
public:
    // Loads the subject; a missing one starts a new subject under the given key
    // (a new key for 0) with no properties yet.
    void Load(qint64 personId);

    qint64 Id() const { return person_.id; }
    // The subject row is stored.
    bool Exists() const { return exists_; }
    bool HasProperties() const { return current_.has_value(); }
    // The values as loaded, for the window's fields.
    PersonInput Loaded() const;
    const std::vector<HistoryLine>& History() const { return history_; }
    // The names of the subject's groups joined by "; ".
    QString GroupsText() const;

    // Whether the input differs from the loaded subject row or properties.
    bool PersonChanged(const PersonInput& input) const;
    bool PropertiesChanged(const PersonInput& input) const;

    struct SaveOutcome {
        std::optional<ValidationFailure> failure;  // the first check that failed
        bool stored = false;                       // written and reloaded
    };
    // Checks the input; when it passes writes the subject row, inserts a new
    // properties row when the properties changed or the subject had none, and reloads.
    SaveOutcome Save(const PersonInput& input, const QDate& today = QDate::currentDate());

private:
    PersonRow person_;
    std::optional<PropertiesRow> current_;
    std::vector<HistoryLine> history_;
    bool exists_ = false;
};

// The diagnosis note of a subject: its display name and current description.
struct NoteSubject {
    qint64 personId = 0;
    QString displayName;
    QString description;  // trimmed
    std::optional<PropertiesRow> current;
};
NoteSubject LoadNoteSubject(qint64 personId);
// The note confirmed with the memo's text: empty for an empty memo; a changed
// text is stored as a new properties row that keeps every other property.
QString ConfirmNote(const NoteSubject& subject, const QString& memo);

// Merges the selection into the kept subject (one of it). Empty text on
// success, else why it failed; nothing is changed on failure.
QString MergeSelection(const std::vector<qint64>& selected, qint64 keptId);

// The subject orders of uitweaks.UploadPreparationPersonOrder; others read as Custom.
PersonOrder PersonOrderFromSetting(const QString& value);

}  // namespace palvex

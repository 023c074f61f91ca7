/*
 * Validates, loads and saves a subject and the history of their properties, with helpers for
 * display names, notes, merging and list order. PersonEditor::Load reads the person row and every
 * properties row, keeps the first as current and turns the rest into history entries. Save
 * validates, writes the person row, inserts a new properties row only when those values changed,
 * then reloads. Properties are never edited in place: every change, a note included, inserts a new
 * row.
 */
#include "person_editor.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "caption_template.h"
#include "new_id.h"
#include "number_format.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// The oldest birth date accepted: 150 years of 365 days before today.
constexpr qint64 kOldestBirthDays = 54750;

// Weights and heights are compared with a tolerance of 1e-9, so rounding noise does not count as a
// change.
bool sameValue(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

// A history entry's period runs from its own entry time to the entry time of the row listed before
// it.
QString period(const PropertiesRow& row, const PropertiesRow& newer) {
    return FormatDateTime(row.entered, DateStyle::Minutes) + QStringLiteral(" - ") +
           FormatDateTime(newer.entered, DateStyle::Minutes);
}

}  // namespace

std::optional<ValidationFailure> ValidatePerson(const PersonInput& input, bool fullDataRequired,
                                                const QDate& today) {
    const QString nameMissing = QStringLiteral("Please enter a name for subject.");
    // Only the first name is required when full data is not. The other checks run only when the
    // setting asks for full data.
    if (input.firstName.trimmed().isEmpty()) {
        return ValidationFailure{PersonField::FirstName, nameMissing};
    }
    if (!fullDataRequired) {
        return std::nullopt;
    }
    if (input.surname.trimmed().isEmpty()) {
        return ValidationFailure{PersonField::Surname, nameMissing};
    }
    const QDate& birth = input.birthDate;
    // A birth date must be before today and no more than 54750 days back. Today itself is
    // rejected; a date exactly 54750 days back is accepted.
    if (!birth.isValid() || birth >= today || birth < today.addDays(-kOldestBirthDays)) {
        return ValidationFailure{PersonField::BirthDate, QStringLiteral("Birth date is not valid")};
    }
    // Written as !(x > 0), so a NaN weight fails as well as zero or a negative one.
    if (!(input.weight > 0)) {
        return ValidationFailure{PersonField::Weight,
                                 QStringLiteral("Please enter valid weight for subject.")};
    }
    if (!(input.height > 0)) {
        return ValidationFailure{PersonField::Height,
                                 QStringLiteral("Please enter valid heigth for subject.")};
    }
    // Gender codes of 0 or less count as missing.
    if (input.gender <= 0) {
        return ValidationFailure{PersonField::Gender,
                                 QStringLiteral("Please enter subject gender.")};
    }
    return std::nullopt;
}

bool FullDataRequired() {
    // Only the exact text "1" turns full data on.
    return ReadSetting(keys::uitweaks::PersonsFullDataRequired) == QLatin1String("1");
}

double BodyMassIndex(double weight, double height) {
    // Example: weight 70 and height 175 give 70 / (175 × 175 / 10000) = 70 / 3.0625 ≈ 22.86. A
    // height of zero returns 0 instead of dividing.
    return height == 0 ? 0 : weight / (height * height / 10000);
}

QString PersonDisplayName(const QString& firstName, const QString& surname) {
    // %s takes the first name and %f the surname. Trimming removes the spaces an empty part would
    // leave at either edge.
    return ApplyCaptionTemplate(ReadSetting(keys::uitweaks::PatientObjectCaption),
                                {{QLatin1Char('s'), firstName}, {QLatin1Char('f'), surname}})
        .trimmed();
}

void PersonEditor::Load(qint64 personId) {
    // State is reset first, so a missing person carries no history or current properties over from
    // an earlier load.
    history_.clear();
    current_.reset();
    if (const std::optional<PersonRow> stored = LoadPerson(personId)) {
        person_ = *stored;
        exists_ = true;
    } else {
        person_ = PersonRow{};
        // An unknown person gets a fresh key from NewId when none was given, and a later Save
        // stores the new row under it.
        person_.id = personId != 0 ? personId : NewId();
        exists_ = false;
        return;
    }
    const std::vector<PropertiesRow> rows = LoadPropertiesRows(person_.id);
    if (rows.empty()) {
        return;
    }
    // The first row returned is taken as current. Each later row becomes a history entry whose
    // period ends at the entry time of the row before it.
    current_ = rows.front();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        history_.push_back({period(rows[i], rows[i - 1]),
                            ChoiceWord(QStringLiteral("profiil_kehapool"), rows[i].dominantSide),
                            rows[i]});
    }
}

PersonInput PersonEditor::Loaded() const {
    PersonInput input;
    input.firstName = person_.firstName;
    input.surname = person_.surname;
    input.personalId = person_.personalId;
    input.birthDate = person_.birthDate;
    input.gender = person_.gender;
    // Without current properties, those input fields keep PersonInput's own defaults.
    if (current_) {
        input.profession = current_->profession;
        input.description = current_->description;
        input.weight = current_->weight;
        input.height = current_->height;
        input.dominantSide = current_->dominantSide;
    }
    return input;
}

QString PersonEditor::GroupsText() const {
    QStringList names;
    for (const PersonGroup& group : GroupsOfPerson(person_.id)) {
        names << group.name;
    }
    return names.join(QStringLiteral("; "));
}

bool PersonEditor::PersonChanged(const PersonInput& input) const {
    const PersonInput loaded = Loaded();
    // A person not yet stored always counts as changed.
    return !exists_ || input.firstName != loaded.firstName || input.surname != loaded.surname ||
           input.personalId != loaded.personalId || input.birthDate != loaded.birthDate ||
           input.gender != loaded.gender;
}

bool PersonEditor::PropertiesChanged(const PersonInput& input) const {
    const PersonInput loaded = Loaded();
    // With no current properties, any input counts as new properties.
    return !current_ || input.profession != loaded.profession ||
           input.description != loaded.description || !sameValue(input.weight, loaded.weight) ||
           !sameValue(input.height, loaded.height) || input.dominantSide != loaded.dominantSide;
}

PersonEditor::SaveOutcome PersonEditor::Save(const PersonInput& input, const QDate& today) {
    SaveOutcome outcome;
    // A validation failure returns before anything is written, with stored left false.
    outcome.failure = ValidatePerson(input, FullDataRequired(), today);
    if (outcome.failure) {
        return outcome;
    }
    PersonRow row = person_;
    row.firstName = input.firstName.trimmed();
    row.surname = input.surname.trimmed();
    row.personalId = input.personalId;
    // A negative gender code is stored as 0.
    row.gender = std::max(input.gender, 0);
    row.birthDate = input.birthDate;
    // If the person write fails, the call returns with no failure text and stored false, and
    // properties are not touched.
    if (!StorePerson(row)) {
        return outcome;
    }
    // This compares the input with what was loaded before this save, so it must run before the
    // reload below.
    if (PropertiesChanged(input)) {
        PropertiesRow properties;
        properties.person = row.id;
        properties.profession = input.profession;
        // Weight and height are stored rounded, but the index uses the unrounded input: 70.4 is
        // stored as 70 while the BMI is computed from 70.4.
        properties.weight = std::round(input.weight);
        properties.height = std::round(input.height);
        properties.description = input.description;
        properties.bmi = BodyMassIndex(input.weight, input.height);
        properties.dominantSide = input.dominantSide;
        // A returned 0 is taken as failure: the editor reloads, but stored stays false.
        if (InsertProperties(properties) == 0) {
            Load(row.id);
            return outcome;
        }
    }
    Load(row.id);
    outcome.stored = true;
    return outcome;
}

NoteSubject LoadNoteSubject(qint64 personId) {
    NoteSubject subject;
    subject.personId = personId;
    if (const std::optional<PersonRow> person = LoadPerson(personId)) {
        subject.displayName = PersonDisplayName(person->firstName, person->surname);
    }
    subject.current = LoadCurrentProperties(personId);
    if (subject.current) {
        subject.description = subject.current->description.trimmed();
    }
    return subject;
}

QString ConfirmNote(const NoteSubject& subject, const QString& memo) {
    const QString note = memo.trimmed();
    // An empty note, or one equal to the current description, writes nothing and is returned as
    // is.
    if (note.isEmpty() || note == subject.description) {
        return note;
    }
    // The new row copies the current properties, or defaults when there are none, and changes only
    // the description.
    PropertiesRow properties = subject.current.value_or(PropertiesRow{});
    properties.person = subject.personId;
    properties.description = note;
    // Every other property stays as it was, the dominant side included.
    InsertProperties(properties);
    return note;
}

QString MergeSelection(const std::vector<qint64>& selected, qint64 keptId) {
    // The kept subject must be one of the selection.
    if (std::find(selected.begin(), selected.end(), keptId) == selected.end()) {
        return QStringLiteral("The subject to keep is not among the selected subjects.");
    }
    std::vector<qint64> others;
    for (const qint64 id : selected) {
        // Duplicates are dropped: keeping 3 from {3, 5, 5, 7} merges {5, 7}.
        if (id != keptId && std::find(others.begin(), others.end(), id) == others.end()) {
            others.push_back(id);
        }
    }
    // Selecting only the kept subject, even several times, leaves nothing to merge.
    if (others.empty()) {
        return QStringLiteral("Select at least two subjects to merge.");
    }
    return MergePersons(keptId, others);
}

PersonOrder PersonOrderFromSetting(const QString& value) {
    const std::pair<const char*, PersonOrder> orders[] = {
        {"A->Z", PersonOrder::AtoZ},
        {"Z->A", PersonOrder::ZtoA},
        {"CreationDate", PersonOrder::CreationDate},
        {"CreationDateDesc", PersonOrder::CreationDateDesc},
    };
    for (const auto& [text, order] : orders) {
        if (value == QLatin1String(text)) {
            return order;
        }
    }
    // Text matching none of the four names, compared exactly and with case, gives Custom.
    return PersonOrder::Custom;
}

}  // namespace palvex

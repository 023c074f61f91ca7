#pragma once

#include <QString>

// The diagnosis note printed on a report: the description of the subject's
// current properties. A changed note is kept as a new properties row, as every
// change of a subject's properties is.
namespace palvex {

struct PersonNote {
    bool found = false;
    QString firstName;
    QString surname;
    QString description;  // kirjeldus of the current properties row
};

PersonNote LoadPersonNote(qint64 subjectId);
// Inserts a properties row that copies the current one (weight, height, BMI,
// profession, dominant side) with the note as its description; false on failure.
bool SavePersonNote(qint64 subjectId, const QString& note);

}  // namespace palvex

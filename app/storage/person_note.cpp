/*
 * Loads and saves a subject's note through the TMySelectQuery and TMyUpdateQuery wrappers. Both
 * join patsient to patsiendiomadused on currentPropertiesCondition, so they read and copy the same
 * current properties row. Saving never updates a row: it inserts a copy of the current row with
 * the new description, and the older rows stay as history.
 */
#include "person_note.h"

#include "TMySelectQuery.h"
#include "TMyUpdateQuery.h"
#include "current_properties.h"
#include "new_id.h"

namespace palvex {

// found stays false, with empty names and note, when the query fails or the subject has no current
// properties row.
PersonNote LoadPersonNote(qint64 subjectId) {
    TMySelectQuery query(QStringLiteral("patsient"));
    PersonNote note;
    if (query.Open(QStringLiteral("select patsient.eesnimi, patsient.perenimi, "
                                  "patsiendiomadused.kirjeldus from patsient join "
                                  "patsiendiomadused on ") +
                       QLatin1String(currentPropertiesCondition) +
                       QStringLiteral(" where patsient.patsient_id = ?"),
                   {subjectId}) &&
        query.Next()) {
        note.found = true;
        note.firstName = query.Field(QStringLiteral("eesnimi")).AsString();
        note.surname = query.Field(QStringLiteral("perenimi")).AsString();
        note.description = query.Field(QStringLiteral("kirjeldus")).AsString().trimmed();
    }
    return note;
}

// The insert ... select produces no row when the subject or its current properties row is missing,
// so a non-negative Execute result alone is not enough. Exactly one affected row is required as
// well: for an unknown subject, Execute can succeed while RowsAffected is 0, and the result is
// false.
bool SavePersonNote(qint64 subjectId, const QString& note) {
    TMyUpdateQuery insert(QStringLiteral("patsiendiomadused"));
    const int result = insert.Execute(
        QStringLiteral("insert into patsiendiomadused (patsiendiomadused_id, patsient, kaal, "
                       "pikkus, BMI, profesioon, dominantside, kirjeldus) "
                       "select ?, patsient.patsient_id, patsiendiomadused.kaal, "
                       "patsiendiomadused.pikkus, patsiendiomadused.BMI, "
                       "patsiendiomadused.profesioon, patsiendiomadused.dominantside, ? "
                       "from patsient join patsiendiomadused on ") +
            QLatin1String(currentPropertiesCondition) +
            QStringLiteral(" where patsient.patsient_id = ?"),
        {NewId(), note, subjectId});
    return result >= 0 && insert.RowsAffected() == 1;
}

}  // namespace palvex

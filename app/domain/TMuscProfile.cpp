/*
 * Loads, saves and captions one pattern entry: a TMuscle extended with its base profile and its
 * place in a pattern. LoadFromFields reads the object columns through the base class, then the
 * entry columns, turning codes into the vocabulary enums. Save finds a missing base profile from
 * the object key and the four codes, writes the entry through the update query, then reloads it
 * with Load(-1), that is, by ProfileInPatternId. SetValues fills the same fields from plain values
 * for rows of the series query.
 */
#include "TMuscProfile.h"

#include <QStringList>

#include "data_module.h"
#include "log_message.h"

namespace palvex {

QString TMuscProfile::Caption() const {
    // With a graph the text is Name followed by "(g). " and then the four words joined by ", ",
    // for example "X(g). posture, place, state, side".
    return Name + (WithGraph ? QStringLiteral("(g)") : QString()) + QStringLiteral(". ") +
           QStringList{Word(Posture), Word(Place), Word(State), Word(Side)}.join(
               QStringLiteral(", "));
}

QString TMuscProfile::ShortCaption() const {
    return Name + QStringLiteral(" [") + Word(Posture) + QStringLiteral(", ") + Word(Place) +
           QLatin1Char(']');
}

void TMuscProfile::LoadFromFields(const TMyFieldset& fields) {
    // The base class reads the object's columns and sets the TDBObject id, which is the object
    // key. The entry's own key goes to ProfileInPatternId, and that is what GetId returns here.
    TMuscle::LoadFromFields(fields);
    ProfileInPatternId = fields.Item(QStringLiteral("prof_id")).AsInt64();
    ProfileId = fields.Item(QStringLiteral("prof_prof")).AsInt64();
    PatternId = fields.Item(QStringLiteral("prof_pattern")).AsInt64();
    Position = static_cast<qint32>(fields.Item(QStringLiteral("prof_positsioon")).AsInt64());
    WithGraph = fields.Item(QStringLiteral("prof_graafikuga")).AsBoolean();
    Side = BisectionFromCode(fields.Item(QStringLiteral("prof_kehapool")).AsInt64());
    State = MuscleStateFromCode(fields.Item(QStringLiteral("prof_seisund")).AsInt64());
    Posture = PersonStateFromCode(fields.Item(QStringLiteral("prof_asend")).AsInt64());
    Place = MeasuringPositionFromCode(fields.Item(QStringLiteral("prof_asukoht")).AsInt64());
    Interval = static_cast<qint32>(fields.Item(QStringLiteral("prof_interval")).AsInt64());
    Delay = static_cast<qint32>(fields.Item(QStringLiteral("prof_delay")).AsInt64());
}

int TMuscProfile::Load(qint64 id) {
    // -1 reloads by the entry's own key, not by the object key.
    const qint64 key = id == -1 ? ProfileInPatternId : id;
    if (key == -1) {
        return dbNothingToDo;
    }
    LogMessage(QStringLiteral("Loading profile (id = %1)").arg(key), mlRead);
    return LoadWithQuery(ProfileQuery(), {key}, QStringLiteral("prof_id"));
}

int TMuscProfile::Save() {
    // The entry cannot be written without its base profile: the profiil row matching the object
    // and the four codes. If the query fails or finds no row, an error is reported and nothing is
    // saved.
    if (ProfileId == -1) {
        TMySelectQuery base(QStringLiteral("profiil"));
        if (!base.Open(BaseProfileQuery(),
                       {MuscleId(), static_cast<int>(Side), static_cast<int>(State),
                        static_cast<int>(Posture), static_cast<int>(Place)}) ||
            !base.Next()) {
            ErrorReport(QStringLiteral("Profile for muscle %1 not found").arg(MuscleId()),
                        QStringLiteral("Can not save muscle profile as no baseprofile cannot be "
                                       "determine"));
            return dbNothing;
        }
        ProfileId = base.Field(QStringLiteral("profiil_id")).AsInt64();
    }
    TMyParameterSet& params = UpdateQuery().Params();
    // Parameters left over from an earlier statement are removed before this one's are added.
    params.RemoveAll(false);
    if (ProfileInPatternId == -1) {
        LogMessage(QStringLiteral("Saving new profile in patter (profile = %1)").arg(ProfileId),
                   mlData);
    } else {
        LogMessage(QStringLiteral("Saving profile in pattern (id = %1)").arg(ProfileInPatternId),
                   mlData);
    }
    params.Add(QStringLiteral("profiil_patternis_id"), ProfileInPatternId, true);
    params.Add(QStringLiteral("profiil"), ProfileId);
    params.Add(QStringLiteral("pattern"), PatternId);
    params.Add(QStringLiteral("indeks"), Position);
    params.Add(QStringLiteral("graafikuga"), WithGraph);
    const int result = SaveStatement();
    // The entry is read again even when the statement did not succeed. The statement's own result
    // is what gets returned.
    Load(-1);
    return result;
}

qint64 TMuscProfile::Clear() {
    TMuscle::Clear();
    ProfileId = -1;
    PatternId = -1;
    ProfileInPatternId = -1;
    Position = 0;
    WithGraph = false;
    // Returns the key after it has been reset, so the result is always -1.
    return ProfileInPatternId;
}

void TMuscProfile::SetValues(qint64 muscleId, const QString& muscleName, qint64 side, qint64 state,
                             qint64 posture, qint64 place, qint64 profileId) {
    // TDBObject::SetId is called explicitly, because SetId here is overridden to set the entry
    // key. This sets the object key that MuscleId reads.
    TDBObject::SetId(muscleId);
    Name = muscleName.trimmed();
    Side = BisectionFromCode(side);
    State = MuscleStateFromCode(state);
    Posture = PersonStateFromCode(posture);
    Place = MeasuringPositionFromCode(place);
    ProfileId = profileId;
}

}  // namespace palvex

#pragma once

#include "TMuscle.h"
#include "profile_vocabulary.h"

namespace palvex {

// One entry of a pattern: an object in one side, state, posture and place
// (a base profile) at a position of the pattern, a row of profiil_patternis.
// Its id is the entry's key; the object's key is MuscleId().
class TMuscProfile : public TMuscle {
public:
    TMuscProfile() : TMuscle(QStringLiteral("profiil_patternis"), "TMuscProfile") {}

    qint64 ProfileInPatternId = -1;
    qint32 Position = -1;
    qint64 ProfileId = -1;
    qint64 PatternId = -1;
    qint32 Interval = 0;  // ms; read only here
    qint32 Delay = 0;     // ms; read only here
    TBisection Side = bLeft;
    TMuscleState State = msRelaxed;
    TPersonState Posture = psLying;
    TMeasuringPosition Place = mpCentral;
    bool WithGraph = false;

    // Name, "(g)" with a graph, ". ", then posture, place, state and side.
    QString Caption() const override;
    // Name and " [posture, place]", for the graphs.
    QString ShortCaption() const;
    void LoadFromFields(const TMyFieldset& fields) override;
    void SetId(qint64 id) override { ProfileInPatternId = id; }
    qint64 GetId() const override { return ProfileInPatternId; }
    int Load(qint64 id) override;
    // Finds the base profile when not known, then saves the entry and reads it again.
    int Save() override;
    qint64 Clear() override;

    // Fills the object and base profile from plain values (the codes read tolerantly).
    void SetValues(qint64 muscleId, const QString& muscleName, qint64 side, qint64 state,
                   qint64 posture, qint64 place, qint64 profileId);
};

}  // namespace palvex

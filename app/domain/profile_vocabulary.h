#pragma once

#include <QString>

// The profile vocabulary: body side, state of the object, posture of the
// subject and place on the object. A stored code is the enumerator's ordinal.
namespace palvex {

enum TBisection { bUnknown, bLeft, bRight, bCenter };
enum TMuscleState { msRelaxed, msContracted };
enum TPersonState { psLying, psSitting, psStanding };
enum TMeasuringPosition { mpCentral, mpSuperior, mpInferior, mpMedial, mpLateral };

// Reading a stored code is tolerant: a code without its own enumerator reads as
// the type's first usual value (bLeft, msRelaxed, psLying, mpCentral). Side 0
// reads as bLeft too.
TBisection BisectionFromCode(qint64 code);
TMuscleState MuscleStateFromCode(qint64 code);
TPersonState PersonStateFromCode(qint64 code);
TMeasuringPosition MeasuringPositionFromCode(qint64 code);

// The display word: the enumerator's name without its prefix ("Left", "Relaxed").
QString Word(TBisection side);
QString Word(TMuscleState state);
QString Word(TPersonState posture);
QString Word(TMeasuringPosition place);

}  // namespace palvex

/*
 * Maps stored integer codes onto the profile enumerations, and those onto display words. Each
 * reader folds a code without its own enumerator into a default, so a value read through it always
 * indexes inside the word tables.
 */
#include "profile_vocabulary.h"

#include <array>

namespace palvex {

TBisection BisectionFromCode(qint64 code) {
    // bUnknown (0) and any code outside 0..3 read as bLeft; only bRight and bCenter keep their own
    // value.
    return code == bRight || code == bCenter ? static_cast<TBisection>(code) : bLeft;
}

TMuscleState MuscleStateFromCode(qint64 code) {
    return code == msContracted ? msContracted : msRelaxed;
}

TPersonState PersonStateFromCode(qint64 code) {
    return code == psSitting || code == psStanding ? static_cast<TPersonState>(code) : psLying;
}

TMeasuringPosition MeasuringPositionFromCode(qint64 code) {
    // The range test lets codes 1 to 4 through; 0 and anything else read as mpCentral.
    return code >= mpSuperior && code <= mpLateral ? static_cast<TMeasuringPosition>(code)
                                                   : mpCentral;
}

QString Word(TBisection side) {
    static const std::array<const char*, 4> words{"Unknown", "Left", "Right", "Center"};
    // std::array::at throws std::out_of_range for an enumerator value outside the table, such as
    // one cast from an unchecked code rather than read through the functions above.
    return QString::fromLatin1(words.at(side));
}

QString Word(TMuscleState state) {
    static const std::array<const char*, 2> words{"Relaxed", "Contracted"};
    return QString::fromLatin1(words.at(state));
}

QString Word(TPersonState posture) {
    static const std::array<const char*, 3> words{"Lying", "Sitting", "Standing"};
    return QString::fromLatin1(words.at(posture));
}

QString Word(TMeasuringPosition place) {
    static const std::array<const char*, 5> words{"Central", "Superior", "Inferior", "Medial",
                                                  "Lateral"};
    return QString::fromLatin1(words.at(place));
}

}  // namespace palvex

/*
 * Pins how stored integer codes turn into the four profile enumerations, and how each enumeration
 * value is written as a word.
 */
#include <gtest/gtest.h>

#include "profile_vocabulary.h"

namespace palvex {
namespace {

// Codes outside an enumeration read as its usual value, so rows written by
// older programs or by hand still load.
TEST(ProfileVocabulary, ReadsStoredCodesTolerantly) {
    // Side reads 2 as right and 3 as center, and anything else as left. State reads only 1 as
    // contracted. Posture reads 1 as sitting and 2 as standing. Place reads 1 to 4 as superior,
    // inferior, medial and lateral. Other codes, including -1, get the lying, relaxed or central
    // value.
    const struct {
        qint64 code;
        TBisection side;
        TMuscleState state;
        TPersonState posture;
        TMeasuringPosition place;
    } cases[] = {
        {-1, bLeft, msRelaxed, psLying, mpCentral},
        {0, bLeft, msRelaxed, psLying, mpCentral},
        {1, bLeft, msContracted, psSitting, mpSuperior},
        {2, bRight, msRelaxed, psStanding, mpInferior},
        {3, bCenter, msRelaxed, psLying, mpMedial},
        {4, bLeft, msRelaxed, psLying, mpLateral},
        {5, bLeft, msRelaxed, psLying, mpCentral},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(BisectionFromCode(row.code), row.side);
        EXPECT_EQ(MuscleStateFromCode(row.code), row.state);
        EXPECT_EQ(PersonStateFromCode(row.code), row.posture);
        EXPECT_EQ(MeasuringPositionFromCode(row.code), row.place);
    }
}

// Word drops the lowercase prefix of the enumerator, so mpLateral becomes "Lateral".
TEST(ProfileVocabulary, WordsAreTheNamesWithoutPrefix) {
    EXPECT_EQ(Word(bLeft), QStringLiteral("Left"));
    EXPECT_EQ(Word(bCenter), QStringLiteral("Center"));
    EXPECT_EQ(Word(msContracted), QStringLiteral("Contracted"));
    EXPECT_EQ(Word(psStanding), QStringLiteral("Standing"));
    EXPECT_EQ(Word(mpSuperior), QStringLiteral("Superior"));
    EXPECT_EQ(Word(mpLateral), QStringLiteral("Lateral"));
}

}  // namespace
}  // namespace palvex

// Single measurements against the small fixture database.
#include "TMeasure.h"
#include "fixture_database.h"
#include "settings.h"

namespace palvex {
namespace {

using Measures = test::FixtureDatabase;

TEST_F(Measures, AMeasurementLoadsWithItsLinksEntryAndDirection) {
    TMeasure measure;
    ASSERT_EQ(measure.Load(190), dbDone);
    EXPECT_EQ(measure.GetId(), 190);
    EXPECT_EQ(measure.Time, QDateTime(QDate(2026, 1, 5), QTime(10, 0, 2)));
    EXPECT_EQ(measure.GraphId, 200);
    EXPECT_TRUE(measure.Valid);
    EXPECT_DOUBLE_EQ(measure.Frequency, 15);
    // Angle holds the direction code of the acceleration vector, not degrees. The vector (0, -5,
    // 0) gives code 2, as ProbeDirectionCode does for the same vector.
    EXPECT_EQ(measure.Angle, 2);  // (0, -5, 0)
    EXPECT_EQ(measure.SeriesId, 180);
    EXPECT_EQ(measure.PersonInProtocolId, 170);
    EXPECT_EQ(measure.PatternInProtocolId, 160);
    EXPECT_EQ(measure.ProfileInPatternId, 140);
    EXPECT_EQ(measure.Profile->Caption(),
              QStringLiteral("Longis Cap(g). Lying, Central, Relaxed, Right"));
}

TEST_F(Measures, WithoutAGraphAndWithAValidityOtherThanOne) {
    TMeasure measure;
    ASSERT_EQ(measure.Load(191), dbDone);
    // A measurement stored without a graph reads GraphId as -1.
    EXPECT_EQ(measure.GraphId, -1);
    // The vector (-3, 4, 0) lies in the x <= 0, y > 0 quadrant and gets code 7.
    EXPECT_EQ(measure.Angle, 7);  // (-3, 4, 0)
    ASSERT_EQ(measure.Load(192), dbDone);
    EXPECT_FALSE(measure.Valid) << "a single load takes only 1 as valid";
    EXPECT_EQ(measure.Profile->Place, mpSuperior);
}

TEST_F(Measures, CaptionFollowsTheTemplateInAnyCase) {
    TMeasure measure;
    ASSERT_EQ(measure.Load(190), dbDone);
    // Each known placeholder becomes a number formatted with the system locale and two decimals:
    // here 1, 300 and the frequency 15. The unknown %x is copied as typed.
    WriteSetting(QStringLiteral("uitweaks.MeasureCaption"), QStringLiteral("%D|%s|%f|%x"));
    EXPECT_EQ(measure.Caption(), QLocale::system().toString(1.0, 'f', 2) + QLatin1Char('|') +
                                     QLocale::system().toString(300.0, 'f', 2) + QLatin1Char('|') +
                                     QLocale::system().toString(15.0, 'f', 2) +
                                     QStringLiteral("|%x"));
    // Writes the caption template back to '%d/%s/%f@%t', so later tests do not inherit this one.
    WriteSetting(QStringLiteral("uitweaks.MeasureCaption"), QStringLiteral("%d/%s/%f@%t"));
}

}  // namespace
}  // namespace palvex

// Series loads against the small fixture database.
#include <cmath>

#include "TMeasureList.h"
#include "fixture_database.h"

namespace palvex {
namespace {

using Series = test::FixtureDatabase;

// Collects the ids in the list's own order, so comparing them with an expected list checks the
// order as well as which measurements were loaded.
QList<qint64> ids(const TMeasureList& list) {
    QList<qint64> result;
    for (int i = 0; i < list.Count(); ++i) {
        result << list.Measure(i)->GetId();
    }
    return result;
}

// Entry 0 loads every entry of the series. The expected ids are in measurement time order, not id
// order, as 191, 190, 192 shows. An entry without measurements and a deleted series both give a
// count of zero and an empty list.
TEST_F(Series, LoadsEveryEntryOrOneInTimeOrder) {
    const struct {
        const char* name;
        qint64 entry;
        qint64 series;
        QList<qint64> measures;
    } cases[] = {
        {"every entry of the series", 0, 180, {191, 190, 192}},
        {"one entry", 140, 180, {191, 190}},
        {"an entry without measurements", 999, 180, {}},
        {"a deleted series", 0, 181, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TMeasureList list;
        // The returned number is the list's count after loading. It equals the rows loaded here
        // only because the first argument clears the list first.
        EXPECT_EQ(list.LoadSeries(true, row.entry, row.series), row.measures.size());
        EXPECT_EQ(ids(list), row.measures);
    }
}

TEST_F(Series, ListRowsCarryTheSeriesFieldsAndTheEntry) {
    TMeasureList list;
    ASSERT_EQ(list.LoadSeries(true, 0, 180), 3);
    const TMeasure& last = *list.Measure(2);
    EXPECT_TRUE(last.Valid) << "a list load takes any non-zero value as valid";
    EXPECT_EQ(last.FirstTime, QDateTime(QDate(2026, 1, 5), QTime(10, 0, 1)));
    EXPECT_EQ(last.Downloaded, QDateTime(QDate(2026, 1, 6), QTime(9, 0)));
    EXPECT_EQ(last.TapTime, 15);
    EXPECT_EQ(last.Profile->MuscleId(), 30);
    EXPECT_EQ(last.Profile->ProfileId, 602);
    EXPECT_EQ(last.Profile->Place, mpSuperior);
    EXPECT_EQ(last.Profile->Name, QStringLiteral("Longis Cap"));
}

// The three decrement values have mean 2, median 2 and population deviation sqrt(2/3), which only
// 1, 2 and 3 fit. Measurement 192 is loaded as invalid in the single load, yet it still counts
// here.
TEST_F(Series, StatisticsCoverEveryItemValidOrNot) {
    TMeasureList list;
    ASSERT_EQ(list.LoadSeries(true, 0, 180), 3);
    const TRealStatsResult& decrement = list.Stats(TMeasureList::Decrement);
    EXPECT_EQ(decrement.Count(), 3);
    EXPECT_DOUBLE_EQ(decrement.Mean(), 2);
    EXPECT_DOUBLE_EQ(decrement.Median(), 2);
    EXPECT_DOUBLE_EQ(decrement.StdDev(), std::sqrt(2.0 / 3));
    EXPECT_DOUBLE_EQ(list.Stats(TMeasureList::AccY).Min(), -5);
    EXPECT_DOUBLE_EQ(list.Stats(TMeasureList::Stiffness).Max(), 320);

    // With clearing off, entry 141 adds one row to the three already held. The call returns 4, the
    // new total, and the statistics are recomputed over all four rows.
    EXPECT_EQ(list.LoadSeries(false, 141, 180), 4) << "without clearing, rows are added";
    EXPECT_EQ(list.Stats(TMeasureList::Decrement).Count(), 4);
}

}  // namespace
}  // namespace palvex

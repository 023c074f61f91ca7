// The measurements the screenshot tour finds for each graph, on the small
// fixture database.

#include <gtest/gtest.h>

#include "fixture_database.h"
#include "graph_examples.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

using GraphExamples = test::FixtureDatabase;

TEST_F(GraphExamples, AResultWithGraphNeedsPoints) {
    EXPECT_FALSE(FirstResultWithGraph()) << "graph 200 has no points yet";
    test::execSql(path_, QStringLiteral("insert into gpunkt (gpunkt_id, graafik, indeks, vaartus) "
                                        "values (1, 200, 0, 5)"));
    EXPECT_EQ(FirstResultWithGraph(), 190);
}

TEST_F(GraphExamples, ProfileMeasurementsOfTheMostMeasuredProfile) {
    // Entry 140 (two measurements) and entry 141 (one) differ in place: the
    // profile of entry 140 is taken; the deleted series does not count.
    const auto found = FirstProfileMeasurements(false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->subjectName, QStringLiteral("Mari Maasikas"));
    ASSERT_EQ(found->entries.size(), 1u);
    EXPECT_EQ(found->entries[0].seriesId, 180);
    EXPECT_EQ(found->entries[0].entryId, 140);
    EXPECT_FALSE(FirstProfileMeasurements(true)) << "only the right side was measured";
}

}  // namespace
}  // namespace palvex

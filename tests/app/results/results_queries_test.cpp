/*
 * Checks the results queries against the fixture database: row loaders for results and series, the
 * lists behind the filter boxes, and marking series deleted. Each test builds ResultsFilter values
 * through the small helpers below and compares counts, fields or the text a grid model shows.
 * Tests share nothing but the fixture, which is rebuilt for each one.
 */
#include "results_queries.h"

#include <gtest/gtest.h>

#include "results_database.h"
#include "results_grids.h"

namespace palvex {
namespace {

using test::ResultsDatabase;

// Fixture subject ids. 1000 has a full personal record; 1001 is the subject the cases below
// describe as having no personal data.
constexpr qint64 kAnna = 1000;
constexpr qint64 kNoData = 1001;

// Restricts a filter to one subject and leaves every other field at the ResultsFilter default.
ResultsFilter subject(qint64 id) {
    ResultsFilter filter;
    filter.subjectId = id;
    return filter;
}

// From and to are whole days, so a one-day range passes the same date twice, as the cases below
// do.
ResultsFilter dated(qint64 id, QDate from, QDate to) {
    ResultsFilter filter = subject(id);
    filter.from = from;
    filter.to = to;
    return filter;
}

// Keeps entry order, so the leading "(All ...)" pseudo-entry of each list is part of what the
// tests compare.
QStringList names(const std::vector<ListEntry>& entries) {
    QStringList list;
    for (const ListEntry& entry : entries) {
        list << entry.name;
    }
    return list;
}

// Each case gives three expected counts for one filter: per-tap rows, per-entry averaged rows and
// series rows. For the whole of subject 1000 that is 11 taps over 4 entries in 3 series.
TEST_F(ResultsDatabase, RowCountsPerFilterCombination) {
    const QDate march2(2026, 3, 2);
    const QDate march9(2026, 3, 9);
    ResultsFilter triple = subject(kAnna);
    triple.viewMode = ViewMode::Triplescan;
    ResultsFilter multi = subject(kAnna);
    multi.viewMode = ViewMode::Multiscan;
    ResultsFilter multiPattern = subject(kAnna);
    multiPattern.patternId = 1301;
    ResultsFilter legsGroup = subject(kAnna);
    legsGroup.patternGroupId = 1310;
    ResultsFilter lyingCentral30 = subject(kAnna);
    lyingCentral30.objectId = 30;
    // Posture and position 0 together with object 30 name one measured profile. The cases show
    // that the series list ignores these fields.
    lyingCentral30.posture = 0;
    lyingCentral30.position = 0;
    // Copied so that the two profiles differ only in posture.
    ResultsFilter sitting30 = lyingCentral30;
    sitting30.posture = 1;
    const struct {
        const char* name;
        ResultsFilter filter;
        size_t detailed, averaged, series;
    } cases[] = {
        {"all of a subject, deleted series left out", subject(kAnna), 11, 4, 3},
        {"triple-scan patterns only", triple, 8, 3, 2},
        {"multi-scan patterns only", multi, 3, 1, 1},
        {"one pattern", multiPattern, 3, 1, 1},
        {"one pattern group", legsGroup, 3, 1, 1},
        {"one profile (the series list ignores it)", lyingCentral30, 8, 3, 3},
        {"a profile never measured", sitting30, 0, 0, 3},
        {"a subject without personal data", subject(kNoData), 1, 1, 1},
        {"an unknown subject", subject(4242), 0, 0, 0},
        {"first week's day", dated(kAnna, march2, march2), 8, 3, 2},
        // The series are matched a day wider on both sides than the results.
        {"the days between the protocols", dated(kAnna, march2.addDays(1), march9.addDays(-1)), 0,
         0, 2},
        {"second week's day, its midnight tap on the next day left out",
         dated(kAnna, march9, march9), 2, 1, 1},
        {"lower bound: a tap at midnight of From counts", dated(kNoData, march2, march2), 1, 1, 1},
        {"the day before a midnight tap", dated(kNoData, march2.addDays(-1), march2.addDays(-1)), 0,
         0, 1},
        {"upper bound: To's next day's midnight counts there",
         dated(kAnna, march9.addDays(1), march9.addDays(1)), 1, 0, 1},
    };
    const QSqlDatabase db = database_.database();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // False asks for one row per tap, true for one averaged row per entry.
        EXPECT_EQ(LoadResultRows(db, row.filter, false).size(), row.detailed);
        EXPECT_EQ(LoadResultRows(db, row.filter, true).size(), row.averaged);
        EXPECT_EQ(LoadSeriesRows(db, row.filter).size(), row.series);
    }
}

// Pattern 1300 has three entries, so there are three averaged rows.
TEST_F(ResultsDatabase, AveragesTakeValidTapsOnly) {
    ResultsFilter filter = subject(kAnna);
    filter.patternId = 1300;
    const std::vector<ResultRow> rows = LoadResultRows(database_.database(), filter, true);
    ASSERT_EQ(rows.size(), 3u);
    // Series 1800 entry 1400: taps 15 and 17 are valid, the invalid 40 is not averaged.
    const ResultRow& first = rows[0];
    EXPECT_EQ(first.entryId, 1400);
    EXPECT_EQ(first.time, QDateTime(QDate(2026, 3, 2), QTime(10, 0, 1)));
    // (15 + 17) / 2 = 16; the invalid tap of 40 would have pulled this to 24.
    EXPECT_DOUBLE_EQ(first.frequency, 16.0);
    EXPECT_DOUBLE_EQ(first.decrement, 1.25);
    EXPECT_DOUBLE_EQ(first.stiffness, 305);
    // An averaged row merges several taps and so carries no iteration number.
    EXPECT_FALSE(first.iteration.has_value());
    EXPECT_TRUE(first.hasGraph);
    EXPECT_DOUBLE_EQ(first.x, 0);
    EXPECT_DOUBLE_EQ(first.y, 4);
    // Series 1802: 18.0 and 18.5 valid; the invalid 30.0 at midnight is not averaged.
    EXPECT_EQ(rows[2].seriesId, 1802);
    EXPECT_DOUBLE_EQ(rows[2].frequency, 18.25);

    // The grid shows the averages rounded half away from zero.
    ResultsModel model(ResultColumns(false));
    LoadResults(model, database_.database(), filter, true);
    // Columns are looked up by field name, so reordering the grid's columns does not break these
    // checks.
    const int frequency = model.columnOfField(QStringLiteral("sagedus"));
    const int decrement = model.columnOfField(QStringLiteral("dekrement"));
    EXPECT_EQ(model.index(0, frequency).data().toString(), QStringLiteral("16.0"));
    EXPECT_EQ(model.index(0, decrement).data().toString(), QStringLiteral("1.25"));
    // 18.25 shown with one decimal rounds half away from zero to 18.3. Decrement keeps two
    // decimals, so 1.25 stays as it is.
    EXPECT_EQ(model.index(2, frequency).data().toString(), QStringLiteral("18.3"));
}

// On 2 March pattern 1300 has five taps. The detailed view keeps the invalid one, which is dropped
// from the averages above.
TEST_F(ResultsDatabase, DetailedRowsCarryInvalidTapsAndTheirWords) {
    ResultsFilter filter = subject(kAnna);
    filter.patternId = 1300;
    filter.from = filter.to = QDate(2026, 3, 2);
    const std::vector<ResultRow> rows = LoadResultRows(database_.database(), filter, false);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2].resultId, 1902);
    // Invalid taps stay in the detailed list, flagged rather than filtered.
    EXPECT_FALSE(rows[2].valid);
    EXPECT_DOUBLE_EQ(rows[2].frequency, 40.0);
    EXPECT_EQ(rows[0].sideWord, QStringLiteral("Left"));
    EXPECT_EQ(rows[3].sideWord, QStringLiteral("Right"));
    EXPECT_EQ(rows[0].postureWord, QStringLiteral("Lying"));
    EXPECT_EQ(rows[0].positionWord, QStringLiteral("Central"));
    EXPECT_EQ(rows[0].stateWord, QStringLiteral("Relaxed"));
    EXPECT_EQ(rows[0].dominantSide, QStringLiteral("Right"));
    EXPECT_EQ(rows[0].deviceSerial, QStringLiteral("SN0042"));
    EXPECT_EQ(rows[0].iteration, 1);
    EXPECT_DOUBLE_EQ(rows[0].intervalSeconds, 0.8);
    EXPECT_EQ(rows[0].tapTimeMs, 15) << "the entry's tap time is stored in tenths of a ms";
    EXPECT_DOUBLE_EQ(rows[0].weight, 60);
    EXPECT_TRUE(rows[0].hasGraph);
    // Graph presence is per tap: the first tap has one, the second does not.
    EXPECT_FALSE(rows[1].hasGraph);
}

TEST_F(ResultsDatabase, SeriesRowsShowTheirProtocolAndProfiles) {
    const std::vector<SeriesRow> rows = LoadSeriesRows(database_.database(), subject(kAnna));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].seriesId, 1800);
    EXPECT_EQ(rows[0].measuredProfiles, 2);
    EXPECT_EQ(rows[0].patternProfiles, 2);
    EXPECT_EQ(rows[0].operatorName, QStringLiteral("Olga"));
    EXPECT_EQ(rows[1].patternRepetition, 5);
    EXPECT_EQ(rows[2].address, QStringLiteral("Lab B"));
    SeriesModel model(SeriesColumns());
    LoadSeries(model, database_.database(), subject(kAnna));
    // Column 3 joins measured and pattern profile counts as "measured/pattern".
    EXPECT_EQ(model.index(0, 3).data().toString(), QStringLiteral("2/2"));
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("Multiscan"));
    // Series times show as dd.MM.yyyy hh:mm:ss.
    EXPECT_EQ(model.index(0, 6).data().toString(), QStringLiteral("02.03.2026 10:00:00"));
}

TEST_F(ResultsDatabase, FilterLists) {
    const QSqlDatabase db = database_.database();
    // The group list starts with its "(All subjects)" pseudo-entry, followed by the group names in
    // alphabetical order.
    EXPECT_EQ(names(LoadSubjectGroups(db)), (QStringList{"(All subjects)", "Empty", "Team"}));
    QStringList all;
    for (const SubjectEntry& entry : LoadSubjects(db, 0)) {
        all << entry.wholeName;
    }
    // Names carry the birth date in brackets, or "(not specified)" when it is missing; group 0
    // lists every subject.
    EXPECT_EQ(all, (QStringList{"Anna Kask (01.02.1990)", "Subject 2  (not specified)"}));
    EXPECT_EQ(LoadSubjects(db, 1200).size(), 1u);
    EXPECT_TRUE(LoadSubjects(db, 1201).empty()) << "a group without members lists nobody";
    EXPECT_EQ(names(LoadPatternGroups(db, kAnna)), (QStringList{"(All pattern groups)", "Legs"}));
    EXPECT_EQ(names(LoadPatterns(db, kAnna, 0)),
              (QStringList{"(All patterns)", "Multi leg", "Triple back"}));
    // Group 1310 narrows the patterns to its one member and still keeps the "(All patterns)"
    // entry.
    EXPECT_EQ(names(LoadPatterns(db, kAnna, 1310)), (QStringList{"(All patterns)", "Multi leg"}));
    QStringList profiles;
    for (const ProfileFilterEntry& entry : LoadProfileFilters(db, subject(kAnna))) {
        profiles << entry.text;
    }
    // The "(All profiles)" entry plus the two profiles measured for the subject.
    EXPECT_EQ(profiles.size(), 3);
    EXPECT_EQ(profiles.first(), QStringLiteral("(All profiles)"));
}

TEST_F(ResultsDatabase, DeletingMarksOnlyTheChosenSeries) {
    const QSqlDatabase db = database_.database();
    // Only series 1800 and 1801 are marked here.
    ASSERT_TRUE(MarkSeriesDeleted(db, {1800, 1801}));
    EXPECT_EQ(LoadSeriesRows(db, subject(kAnna)).size(), 1u);
    // With two of the three visible series gone, three of the eleven taps remain.
    EXPECT_EQ(LoadResultRows(db, subject(kAnna), false).size(), 3u);
    const auto marked =
        test::queryRows(path_, QStringLiteral("select m66detud_pattern_id from m66detud_pattern "
                                              "where kustutatud is not null order by 1"));
    ASSERT_EQ(marked.size(), 3u);
    EXPECT_EQ(marked[0].at(0), QStringLiteral("1800"));
    EXPECT_EQ(marked[1].at(0), QStringLiteral("1801"));
    // 1803 comes out marked too, although it was not passed in. It is already marked in the
    // fixture, which is why the first case of the counts test leaves out a deleted series.
    EXPECT_EQ(marked[2].at(0), QStringLiteral("1803"));
    EXPECT_EQ(test::queryRows(path_, QStringLiteral("select count(*) from tulemus")).at(0).at(0),
              QStringLiteral("13"))
        << "nothing is removed physically";
}

}  // namespace
}  // namespace palvex

// The pattern being composed, on the small fixture database: object 30
// ("Longis Cap") has base profiles for sides 0..2 only, so a Center entry makes
// its base profile; pattern 130 ("Back") is used in protocol 150 and so locked.
#include <QSqlQuery>

#include <gtest/gtest.h>

#include "PatternComposer.h"
#include "PatternEntryModel.h"
#include "RecordingSink.h"
#include "fixture_database.h"
#include "pattern_groups.h"
#include "settings.h"

namespace palvex {
namespace {

using test::execSql;
using test::RecordingSink;

// Object 30 is the chosen object passed to every AddProfiles call in these tests.
const ChosenObject kLongisCap{30, QStringLiteral("Longis Cap"), QStringLiteral("Muscle")};
// Pattern 130 is used in protocol 150 in the fixture, so editing it keeps its entry set fixed.
constexpr qint64 kLockedPattern = 130;

// The arguments go postures, sides, locations, states. Locations and states default to code 0
// alone, and the final false fills the last field of ProfileChoice.
ProfileChoice choice(std::vector<int> postures, std::vector<int> sides,
                     std::vector<int> locations = {0}, std::vector<int> states = {0}) {
    return {std::move(postures), std::move(sides), std::move(locations), std::move(states), false};
}

class Composer : public test::FixtureDatabase {
protected:
    // A new advanced-mode pattern holding the entries of the choice.
    void compose(const ProfileChoice& entries) {
        // Open starts a fresh pattern with a new id on every call. Advanced mode lets every
        // checked box through, and the current row -1 appends the entries.
        composer_.Open(ComposerMode::New, 0);
        composer_.SetAdvanced(true);
        composer_.AddProfiles(kLongisCap, entries, -1);
    }
    int count(const QString& sql) const { return value(sql).toInt(); }
    // Each entry's four display words are joined with '-' in entry order. For example, codes 0, 1,
    // 0, 0 read "Lying-Left-Central-Relaxed".
    QStringList words() const {
        QStringList shown;
        for (const PatternEntry& e : composer_.Entries()) {
            shown << e.postureWord + QLatin1Char('-') + e.sideWord + QLatin1Char('-') +
                         e.locationWord + QLatin1Char('-') + e.stateWord;
        }
        return shown;
    }

    PatternComposer composer_;
};

// Each group's codes are sorted ascending and walked as nested loops, posture outermost and state
// innermost. In the second case {2,0}, {3,1}, {4,0}, {1,0} become {0,2}, {1,3}, {0,4}, {0,1},
// which gives 2^4 = 16 rows with the state changing fastest.
TEST(ProfileCombinations, WalkPostureThenSideThenLocationThenStateInBoxOrder) {
    const struct {
        const char* rule;
        ProfileChoice choice;
        std::vector<std::array<int, 4>> expected;  // posture, side, location, state
    } cases[] = {
        {"two postures by two sides",
         choice({0, 1}, {1, 2}),
         {{0, 1, 0, 0}, {0, 2, 0, 0}, {1, 1, 0, 0}, {1, 2, 0, 0}}},
        {"codes given out of order are walked in box order",
         choice({2, 0}, {3, 1}, {4, 0}, {1, 0}),
         {{0, 1, 0, 0},
          {0, 1, 0, 1},
          {0, 1, 4, 0},
          {0, 1, 4, 1},
          {0, 3, 0, 0},
          {0, 3, 0, 1},
          {0, 3, 4, 0},
          {0, 3, 4, 1},
          {2, 1, 0, 0},
          {2, 1, 0, 1},
          {2, 1, 4, 0},
          {2, 1, 4, 1},
          {2, 3, 0, 0},
          {2, 3, 0, 1},
          {2, 3, 4, 0},
          {2, 3, 4, 1}}},
        {"an empty group gives nothing", choice({0}, {}), {}},
        {"regular mode: Central, Relaxed, never Standing",
         RegularChoice(choice({0, 2}, {1}, {0, 3}, {0, 1})),
         {{0, 1, 0, 0}}},
    };
    // In the regular-mode case RegularChoice drops posture 2 and reduces locations and states to
    // 0. That leaves {0}, {1}, {0}, {0}: one combination.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        std::vector<std::array<int, 4>> walked;
        // The four codes of each combination are copied into an array so that the whole walked
        // sequence compares in one EXPECT_EQ.
        for (const ProfileCombination& c : Combinations(row.choice)) {
            walked.push_back({c.posture, c.side, c.location, c.state});
        }
        EXPECT_EQ(walked, row.expected);
    }
}

TEST_F(Composer, ANewPatternStartsAsAnUnchangedMultiscanWithTheDetectionSettings) {
    composer_.Open(ComposerMode::New, 0);
    EXPECT_EQ(composer_.Caption(), QStringLiteral("Pattern composer - New"));
    EXPECT_EQ(composer_.Scan(), ScanMode::Multiscan);
    // A new pattern starts as a multiscan with tap quantity 5. Its three thresholds come from the
    // detection settings: 60000, 20000 and 0 in the fixture.
    EXPECT_EQ(composer_.Pattern().tapQuantity, 5);
    EXPECT_EQ(composer_.Pattern().delayCode, 0);
    EXPECT_EQ(composer_.Pattern().excessiveNoise, 60000);
    EXPECT_EQ(composer_.Pattern().plasticDeformation, 20000);
    EXPECT_EQ(composer_.Pattern().probeJump, 0);
    // The id is reserved before any save, just as ObjectEditor does for objects.
    EXPECT_NE(composer_.Id(), 0);
    EXPECT_FALSE(composer_.Modified()) << "closing an untouched new pattern asks nothing";
}

// With default settings a new entry carries 15 ms as 150 tenths, 700 ms delay
// and 800 ms interval; the grid shows 15 and 0.8. A settings file written by an
// earlier version holds "15" for the same 15 ms.
TEST_F(Composer, ANewEntryTakesTheTapSettingsInTheDevicesUnits) {
    // The default meter.TapTime is 150, in tenths of a millisecond.
    EXPECT_EQ(ReadSetting(QStringLiteral("meter.TapTime")), QStringLiteral("150"));
    // Both stored forms must give the same entry value of 150 tenths.
    for (const char* stored : {"150", "15"}) {
        SCOPED_TRACE(stored);
        WriteSetting(QStringLiteral("meter.TapTime"), QString::fromUtf8(stored));
        // compose reopens a fresh pattern on each pass, so the entry reads the setting just
        // written.
        compose(choice({0}, {1}));
        ASSERT_EQ(composer_.EntryCount(), 1);
        const PatternEntry& entry = composer_.Entries().front();
        // tapTime is held in tenths of a millisecond, while delay and interval are held in
        // milliseconds.
        EXPECT_EQ(entry.tapTime, 150);
        EXPECT_EQ(entry.delay, 700);
        EXPECT_EQ(entry.interval, 800);
        // Of the five show flags, only frequency, decrement and stiffness start on.
        EXPECT_TRUE(entry.showFrequency && entry.showDecrement && entry.showStiffness);
        EXPECT_FALSE(entry.showCreepability || entry.showRelaxation);
        // The grid converts only for display. 150 tenths shows as 15 ms, 800 ms shows as 0.8 s,
        // and the Signal cell shows "--".
        PatternEntryModel model(&composer_);
        EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tap time[ms]"));
        EXPECT_EQ(model.index(0, PatternEntryModel::TapTime).data().toString(),
                  QStringLiteral("15"));
        EXPECT_EQ(model.index(0, PatternEntryModel::Interval).data().toString(),
                  QStringLiteral("0.8"));
        EXPECT_EQ(model.index(0, PatternEntryModel::Signal).data().toString(),
                  QStringLiteral("--"));
    }
    // Save writes the held units, not the displayed ones, giving 150/700/800.
    composer_.SetName(QStringLiteral("Units"));
    ASSERT_EQ(composer_.Save(), SaveProblem::None);
    EXPECT_EQ(value(QStringLiteral("select taptime || '/' || delay || '/' || interval from "
                                   "profiil_patternis where pattern = %1")
                        .arg(composer_.Id())),
              QStringLiteral("150/700/800"));
}

TEST_F(Composer, AddsCheckedCombinationsInOrderAndSkipsThoseThePatternHolds) {
    compose(choice({0, 1}, {1, 2}));
    EXPECT_EQ(words(),
              (QStringList{"Lying-Left-Central-Relaxed", "Lying-Right-Central-Relaxed",
                           "Sitting-Left-Central-Relaxed", "Sitting-Right-Central-Relaxed"}));
    // Lying-Left is held already; Lying-Center goes in after the current (first) row.
    const int last = composer_.AddProfiles(kLongisCap, choice({0}, {1, 3}), 0);
    // AddProfiles returns the row of the last entry it inserted. Lying-Left is skipped because the
    // pattern holds it, so only Lying-Center goes in, at row 1 just after current row 0.
    EXPECT_EQ(last, 1);
    EXPECT_EQ(words().mid(0, 3),
              (QStringList{"Lying-Left-Central-Relaxed", "Lying-Center-Central-Relaxed",
                           "Lying-Right-Central-Relaxed"}));
    // Positions are renumbered from 1 after the insert, so the five entries read 1..5 with no gap.
    std::vector<int> positions;
    for (const PatternEntry& e : composer_.Entries()) {
        positions.push_back(e.position);
    }
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5}));
    // The missing Center base profile is stored at once, the entries are not.
    EXPECT_EQ(count(QStringLiteral("select count(*) from profiil where lihas = 30 and "
                                   "kehapool = 3 and asend = 0 and asukoht = 0 and seisund = 0")),
              1);
    // The entries exist only in the composer until Save, so profiil_patternis has no row for the
    // new id.
    EXPECT_EQ(count(QStringLiteral("select count(*) from profiil_patternis where pattern = %1")
                        .arg(composer_.Id())),
              0);
}

TEST_F(Composer, RegularModeAddsOnlyCentralRelaxedEntries) {
    composer_.Open(ComposerMode::New, 0);
    composer_.SetAdvanced(false);
    // Location 3 and state 1 are not dropped but replaced. The single entry still appears, as
    // Central and Relaxed, and posture 2 is removed.
    composer_.AddProfiles(kLongisCap, choice({0, 2}, {1}, {3}, {1}), -1);
    EXPECT_EQ(words(), QStringList{"Lying-Left-Central-Relaxed"});
}

TEST_F(Composer, RefusesEntriesBeyondFifty) {
    const struct {
        const char* rule;
        ProfileChoice extra;
        int entriesAfter;
        QStringList shown;
    } cases[] = {
        {"48 + 3 refused",
         choice({2}, {1, 2, 3}),
         48,
         {QStringLiteral("Maximum 50 profiles allowed in pattern.")}},
        {"48 + 2 accepted", choice({2}, {1, 2}), 50, {}},
        {"held combinations do not count", choice({0, 2}, {1, 2}), 50, {}},
        {"a group without a checked box",
         choice({2}, {}),
         48,
         {QStringLiteral(
             "Please select at least one option in every field of \"Profiles\" section.")}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        // Each case starts again from 48 = 2 postures × 3 sides × 4 locations × 2 states, with
        // current row 47, the last.
        compose(choice({0, 1}, {1, 2, 3}, {0, 1, 2, 3}, {0, 1}));
        ASSERT_EQ(composer_.EntryCount(), 48);
        // A new sink per case means shown holds only the messages of this case.
        RecordingSink sink;
        composer_.AddProfiles(kLongisCap, row.extra, 47);
        // The check is all or nothing. 48 + 3 = 51 is over 50, so none of the three is added and
        // 48 remain. In the third case posture 0 with sides 1 and 2 is held, so 4 checked
        // combinations add only 2.
        EXPECT_EQ(composer_.EntryCount(), row.entriesAfter);
        EXPECT_EQ(sink.shown, row.shown);
    }
}

TEST_F(Composer, ScanModesSetTheTapQuantity) {
    composer_.Open(ComposerMode::New, 0);
    ASSERT_TRUE(composer_.SetTapQuantity(8));
    EXPECT_TRUE(composer_.SetScanMode(ScanMode::Triplescan));
    // Triple scan sets the tap quantity to 0 and refuses any other value.
    EXPECT_EQ(composer_.Pattern().tapQuantity, 0);
    EXPECT_FALSE(composer_.SetTapQuantity(3)) << "no tap quantity in triple scan";
    EXPECT_TRUE(composer_.SetScanMode(ScanMode::Multiscan));
    // Returning to multiscan restores 5, not the 8 set before.
    EXPECT_EQ(composer_.Pattern().tapQuantity, 5);
    // An oversized quantity is clamped to 100 rather than refused.
    composer_.SetTapQuantity(1000);
    EXPECT_EQ(composer_.Pattern().tapQuantity, 100) << "at most 100 outside diagnostics mode";

    const struct {
        const char* rule;
        int storedQuantity;
        ScanMode opened;
    } stored[] = {{"0 opens as triple scan", 0, ScanMode::Triplescan},
                  {"3 opens as multi-scan", 3, ScanMode::Multiscan}};
    for (const auto& row : stored) {
        SCOPED_TRACE(row.rule);
        // Rows 900 and 903 keep the two cases apart. The scan mode is derived from kordsus alone:
        // 0 gives triple scan, and any other value gives multiscan.
        execSql(path_, QStringLiteral("insert into pattern (pattern_id, nimetus, kordsus) values "
                                      "(%1, 'Stored', %2)")
                           .arg(900 + row.storedQuantity)
                           .arg(row.storedQuantity));
        composer_.Open(ComposerMode::Edit, 900 + row.storedQuantity);
        EXPECT_EQ(composer_.Scan(), row.opened);
        EXPECT_EQ(composer_.Pattern().tapQuantity, row.storedQuantity);
    }
}

TEST_F(Composer, SaveChecksNameAndEntries) {
    const struct {
        const char* rule;
        ComposerMode mode;
        qint64 pattern;
        QString name;
        bool withEntries;
        SaveProblem problem;
        QStringList shown;
    } cases[] = {
        {"blank name",
         ComposerMode::New,
         0,
         QStringLiteral("  "),
         true,
         SaveProblem::NoName,
         {QStringLiteral("Please enter pattern name.")}},
        {"no entries",
         ComposerMode::New,
         0,
         QStringLiteral("Empty"),
         false,
         SaveProblem::NoEntries,
         {QStringLiteral("Please select Mode and Objects!")}},
        {"new with a taken name",
         ComposerMode::New,
         0,
         QStringLiteral("Back"),
         true,
         SaveProblem::NameTaken,
         {QStringLiteral("This Pattern name already exists. Please insert new Pattern name!")}},
        {"a deleted pattern's name is free",
         ComposerMode::New,
         0,
         QStringLiteral("Old pattern"),
         true,
         SaveProblem::None,
         {}},
        {"copy without renaming",
         ComposerMode::Copy,
         kLockedPattern,
         QString(),
         true,
         SaveProblem::NameTaken,
         {QStringLiteral("This Pattern name already exists. Please insert new Pattern name!")}},
        {"edit renamed to a taken name",
         ComposerMode::Edit,
         kLockedPattern,
         QStringLiteral("Old pattern"),
         true,
         SaveProblem::None,
         {}},
    };
    // The cases share one database in order, so the fourth case's save of "Old pattern" makes that
    // name taken for the sixth. In Edit mode Save still returns None for it.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        composer_.Open(row.mode, row.pattern);
        // A null name keeps what Open loaded, so the copy keeps "Back", the name of pattern 130.
        if (!row.name.isNull()) {
            composer_.SetName(row.name);
        }
        // Copy and Edit of pattern 130 already bring its two entries, so only new patterns get one
        // added.
        if (row.withEntries && composer_.EntryCount() == 0) {
            composer_.AddProfiles(kLongisCap, choice({0}, {1}), -1);
        }
        RecordingSink sink;
        EXPECT_EQ(composer_.Save(), row.problem);
        EXPECT_EQ(sink.shown, row.shown);
        // A successful Save switches the composer to Edit mode, and a refused one leaves New or
        // Copy as it was.
        EXPECT_EQ(composer_.Mode() == ComposerMode::Edit,
                  row.problem == SaveProblem::None || row.mode == ComposerMode::Edit);
    }
}

TEST_F(Composer, ACopyIsNewUntilSavedUnderANewName) {
    execSql(path_, QStringLiteral("update pattern set kordsus = 4, wrnexcessivenoise = 123, "
                                  "wrnplasticdef = 0, wrnprobejump = 9 where pattern_id = 130"));
    WriteSetting(QStringLiteral("meter.SpinProbeJump"), QStringLiteral("777"));
    composer_.Open(ComposerMode::Copy, kLockedPattern);
    EXPECT_EQ(composer_.Caption(), QStringLiteral("Pattern composer - Copy"));
    // The source pattern is locked, but its copy is not.
    EXPECT_FALSE(composer_.Locked()) << "the copy is in no protocol";
    // A copy counts as modified straight after Open.
    EXPECT_TRUE(composer_.Modified());
    EXPECT_EQ(composer_.Scan(), ScanMode::Multiscan);
    // The stored tap quantity 4 is kept as it is.
    EXPECT_EQ(composer_.Pattern().tapQuantity, 4);
    // A stored nonzero threshold only switches the check on. The value is the current setting, so
    // 123 becomes 60000 and 9 becomes 777, while 0 stays 0.
    EXPECT_EQ(composer_.Pattern().excessiveNoise, 60000) << "on: the current setting";
    EXPECT_EQ(composer_.Pattern().plasticDeformation, 0);
    EXPECT_EQ(composer_.Pattern().probeJump, 777);
    ASSERT_EQ(composer_.EntryCount(), 2);
    // The entries are duplicates with fresh ids that still point to the same profiles.
    EXPECT_NE(composer_.Entries()[0].id, 140);
    EXPECT_EQ(composer_.Entries()[0].profile, 601);

    composer_.SetName(QStringLiteral("Back 2"));
    ASSERT_EQ(composer_.Save(), SaveProblem::None);
    EXPECT_EQ(count(QStringLiteral("select count(*) from profiil_patternis where pattern = %1")
                        .arg(composer_.Id())),
              2);
    // Saving the copy adds two entries and leaves pattern 130's two untouched.
    EXPECT_EQ(count(QStringLiteral("select count(*) from profiil_patternis where pattern = 130")),
              2);
}

TEST_F(Composer, APatternUsedInAProtocolKeepsItsEntriesButTakesOtherChanges) {
    composer_.Open(ComposerMode::Edit, kLockedPattern);
    ASSERT_TRUE(composer_.Locked());
    // While locked, AddProfiles returns -1 and adds nothing, and removal and a scan-mode change
    // are refused as well.
    EXPECT_EQ(composer_.AddProfiles(kLongisCap, choice({1}, {1}), 0), -1);
    EXPECT_FALSE(composer_.RemoveEntry(0));
    EXPECT_FALSE(composer_.SetScanMode(ScanMode::Triplescan));
    EXPECT_EQ(composer_.EntryCount(), 2);

    // MoveEntry returns the new row. Row 1 now holds entry 140, so the two edits that follow land
    // on 140: 12 ms becomes 120 tenths. Entry 141 keeps the 15 tenths stored in the fixture.
    EXPECT_EQ(composer_.MoveEntry(0, 1), 1);
    composer_.SetEntryTapTimeMs(1, 12);
    composer_.SetEntryIntervalSeconds(1, 5.0);
    composer_.SetName(QStringLiteral("Back renamed"));
    ASSERT_EQ(composer_.Save(), SaveProblem::None);
    EXPECT_EQ(value(QStringLiteral(
                  "select group_concat(profiil_patternis_id || ':' || indeks || ':' || taptime || "
                  "':' || interval, ' ') from (select * from profiil_patternis where pattern = 130 "
                  "order by indeks)")),
              QStringLiteral("141:1:15:800 140:2:120:1000"))
        << "the tap time in tenths, the interval cut to 1 s";
    EXPECT_EQ(value(QStringLiteral("select nimetus from pattern where pattern_id = 130")),
              QStringLiteral("Back renamed"));
}

// Two patterns made in the same second: changing one leaves the other alone,
// and a pattern saved twice in one window keeps its second change too.
TEST_F(Composer, UpdatesThePatternRowByItsKey) {
    for (const char* name : {"First", "Second"}) {
        compose(choice({0}, {1}));
        composer_.SetName(QString::fromUtf8(name));
        ASSERT_EQ(composer_.Save(), SaveProblem::None);
    }
    // After its Save the composer stays on the second pattern in Edit mode, so the edits below
    // update it.
    const qint64 second = composer_.Id();
    // Both rows get the same loodud value, so only pattern_id can tell them apart.
    execSql(path_, QStringLiteral("update pattern set loodud = '2026-02-02 10:00:00' "
                                  "where nimetus in ('First', 'Second')"));
    composer_.SetName(QStringLiteral("Second edited"));
    composer_.SetScanMode(ScanMode::Triplescan);
    ASSERT_EQ(composer_.Save(), SaveProblem::None);
    // First keeps kordsus 5, and the second now has 0 from triple scan.
    EXPECT_EQ(value(QStringLiteral("select group_concat(nimetus || ':' || kordsus, ' ') from "
                                   "(select * from pattern where loodud = '2026-02-02 10:00:00' "
                                   "order by nimetus)")),
              QStringLiteral("First:5 Second edited:0"));

    // A second composer opens the stored pattern. Both of its saves must update that one row
    // rather than insert another.
    PatternComposer other;
    other.Open(ComposerMode::Edit, second);
    other.SetName(QStringLiteral("Second again"));
    ASSERT_EQ(other.Save(), SaveProblem::None);
    other.SetName(QStringLiteral("Second third time"));
    ASSERT_EQ(other.Save(), SaveProblem::None);
    EXPECT_EQ(
        value(QStringLiteral("select nimetus from pattern where pattern_id = %1").arg(second)),
        QStringLiteral("Second third time"));
    // The update by key leaves First alone and never copies it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from pattern where nimetus = 'First'")), 1);
}

TEST_F(Composer, ASaveThatFailsKeepsTheChangesPendingAndStoresNothing) {
    compose(choice({0, 1}, {1}));
    composer_.SetName(QStringLiteral("Half"));
    // The second entry cannot be written: neither the row nor the first entry may stay.
    execSql(path_, QStringLiteral("create trigger refuse_second before insert on "
                                  "profiil_patternis when new.indeks = 2 begin "
                                  "select raise(abort, 'refused'); end"));
    RecordingSink sink;
    // Save reports SaveProblem::Database, and both earlier writes are undone.
    EXPECT_EQ(composer_.Save(), SaveProblem::Database);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pattern where nimetus = 'Half'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from profiil_patternis where pattern = %1")
                        .arg(composer_.Id())),
              0);
    // The composer keeps its pending changes and New mode, so the same pattern can be saved again.
    EXPECT_TRUE(composer_.Modified());
    EXPECT_EQ(composer_.Mode(), ComposerMode::New);
}

TEST_F(Composer, DeletingAPatternGroupRemovesItFromEveryPattern) {
    compose(choice({0}, {1}));
    composer_.SetName(QStringLiteral("Other"));
    ASSERT_EQ(composer_.Save(), SaveProblem::None);
    // Each call returns the new group's id.
    const qint64 legs = InsertPatternGroup(QStringLiteral("Legs"));
    const qint64 arms = InsertPatternGroup(QStringLiteral("Arms"));
    for (const qint64 pattern : {kLockedPattern, composer_.Id()}) {
        ASSERT_TRUE(AddPatternToGroup(pattern, legs));
        ASSERT_TRUE(AddPatternToGroup(pattern, arms));
    }
    // The names are sorted and joined with "; ", so Arms comes first although Legs was inserted
    // first.
    EXPECT_EQ(PatternGroupsText(kLockedPattern), QStringLiteral("Arms; Legs"));
    // remove deletes the group itself and its memberships for every pattern, not only for 130.
    ASSERT_TRUE(PatternGroupChoice(kLockedPattern).remove(legs));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pattern_grupis where patternidegrupp = %1")
                        .arg(legs)),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from patternidegrupp where "
                                   "patternidegrupp_id = %1")
                        .arg(legs)),
              0);
    EXPECT_EQ(PatternGroupsText(composer_.Id()), QStringLiteral("Arms"));
    const std::vector<GroupChoiceItem> selected = PatternGroupChoice(kLockedPattern).selected();
    ASSERT_EQ(selected.size(), 1U);
    // unselect removes pattern 130 from Arms and leaves the group and the other pattern's
    // membership in place.
    ASSERT_TRUE(PatternGroupChoice(kLockedPattern).unselect(selected.front().id));
    // With no group left, the text is empty.
    EXPECT_EQ(PatternGroupsText(kLockedPattern), QString());
    EXPECT_EQ(PatternGroupsText(composer_.Id()), QStringLiteral("Arms"));
}

}  // namespace
}  // namespace palvex

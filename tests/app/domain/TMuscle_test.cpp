// Objects and pattern entries against the small fixture database.
#include <QSet>

#include "TMuscProfile.h"
#include "fixture_database.h"

namespace palvex {
namespace {

using DomainObjects = test::FixtureDatabase;

// Load returns dbDone for a stored id and dbNothing for an unknown one. It returns dbNothingToDo
// for -1, which is checked here after Clear. Object 30 came with the database, so Initial is set.
// Object 120 shows that the material group is read for each object.
TEST_F(DomainObjects, AnObjectLoadsWithItsMaterialGroup) {
    TMuscle muscle;
    ASSERT_EQ(muscle.Load(30), dbDone);
    EXPECT_EQ(muscle.Name, QStringLiteral("Longis Cap"));
    EXPECT_EQ(muscle.MaterialGroup, QStringLiteral("Muscle"));
    EXPECT_TRUE(muscle.Initial);
    ASSERT_EQ(muscle.Load(120), dbDone);
    EXPECT_EQ(muscle.MaterialGroup, QStringLiteral("Tendon"));
    EXPECT_EQ(muscle.Load(999), dbNothing);
    muscle.Clear();
    EXPECT_EQ(muscle.Load(-1), dbNothingToDo);
}

// A first save stores even a whitespace name. It inserts the object and one profiil row for each
// distinct combination of the four code columns, 120 rows with 120 keys.
TEST_F(DomainObjects, ANewObjectWithoutANameGetsItsHundredTwentyProfiles) {
    TMuscle muscle;
    muscle.Name = QStringLiteral("  ");
    ASSERT_EQ(muscle.Save(), dbDone);
    ASSERT_NE(muscle.MuscleId(), -1);
    const auto rows = test::queryRows(
        path_, QStringLiteral("select profiil_id, kehapool, seisund, asend, asukoht from profiil "
                              "where lihas = %1")
                   .arg(muscle.MuscleId()));
    ASSERT_EQ(rows.size(), 120u);
    QSet<QString> keys;
    QSet<QString> codes;
    for (const QStringList& row : rows) {
        keys << row[0];
        codes << row.mid(1).join(QLatin1Char(','));
    }
    EXPECT_EQ(keys.size(), 120) << "every profile has its own key";
    EXPECT_EQ(codes.size(), 120) << "every combination once";
    EXPECT_TRUE(codes.contains(QStringLiteral("3,1,2,4")));

    // A later save of the same object only updates its row. Text is stored trimmed: ' changed '
    // becomes 'changed'.
    muscle.Description = QStringLiteral(" changed ");
    ASSERT_EQ(muscle.Save(), dbDone);
    EXPECT_EQ(
        value(
            QStringLiteral("select count(*) from profiil where lihas = %1").arg(muscle.MuscleId())),
        QStringLiteral("120"))
        << "saving an existing object adds no profiles";
    EXPECT_EQ(value(QStringLiteral("select kirjeldus from lihas where lihas_id = %1")
                        .arg(muscle.MuscleId())),
              QStringLiteral("changed"));
}

// A profile insert that fails half-way: neither the object nor any profile stays.
TEST_F(DomainObjects, ANewObjectIsSavedWithAllItsProfilesOrNotAtAll) {
    // The trigger aborts every profile insert whose kehapool is 2, so the save fails after the
    // object row and some profiles were already written.
    test::execSql(path_, QStringLiteral("create trigger refuse_profile before insert on profiil "
                                        "when new.kehapool = 2 begin "
                                        "select raise(abort, 'refused'); end;"));
    const QString before = value(QStringLiteral("select count(*) from profiil"));
    TMuscle muscle;
    muscle.Name = QStringLiteral("Half saved");
    // On dbFailed the object and its profiles are rolled back together, and the object's id goes
    // back to -1.
    EXPECT_EQ(muscle.Save(), dbFailed);
    EXPECT_EQ(muscle.MuscleId(), -1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from lihas where nimetus = 'Half saved'")),
              QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from profiil")), before);
}

TEST_F(DomainObjects, AnObjectThatCameWithTheDatabaseIsNotDeleted) {
    TMuscle muscle;
    ASSERT_EQ(muscle.Load(30), dbDone);
    // Delete leaves an object that came with the database in place; one lihas row with id 30
    // remains.
    muscle.Delete();
    EXPECT_EQ(value(QStringLiteral("select count(*) from lihas where lihas_id = 30")),
              QStringLiteral("1"));
}

TEST_F(DomainObjects, AnEntryLoadsWithItsBaseProfileAndCaption) {
    TMuscProfile entry;
    ASSERT_EQ(entry.Load(140), dbDone);
    EXPECT_EQ(entry.GetId(), 140);
    EXPECT_EQ(entry.MuscleId(), 30);
    EXPECT_EQ(entry.ProfileId, 601);
    EXPECT_EQ(entry.PatternId, 130);
    EXPECT_EQ(entry.Position, 0);
    EXPECT_EQ(entry.Interval, 800);
    EXPECT_EQ(entry.Delay, 700);
    // Caption gives the name with a (g) mark, then posture, place, state and side. ShortCaption
    // keeps only the name, with posture and place in brackets.
    EXPECT_EQ(entry.Caption(), QStringLiteral("Longis Cap(g). Lying, Central, Relaxed, Right"));
    EXPECT_EQ(entry.ShortCaption(), QStringLiteral("Longis Cap [Lying, Central]"));
}

// With both ids at -1, Save inserts a new pattern entry and finds the object's base profile
// matching the new side, posture and place. The stored profiil column must equal the ProfileId the
// entry holds afterwards.
TEST_F(DomainObjects, ANewEntryFindsItsBaseProfileAndIsReadBack) {
    TMuscProfile entry;
    ASSERT_EQ(entry.Load(140), dbDone);
    entry.ProfileInPatternId = -1;
    entry.ProfileId = -1;
    entry.Side = bLeft;
    entry.Posture = psStanding;
    entry.Place = mpLateral;
    entry.Position = 2;
    entry.WithGraph = false;
    ASSERT_EQ(entry.Save(), dbDone);
    EXPECT_NE(entry.GetId(), -1);
    EXPECT_EQ(value(QStringLiteral("select profiil from profiil_patternis "
                                   "where profiil_patternis_id = %1")
                        .arg(entry.GetId())),
              QString::number(entry.ProfileId));
    EXPECT_EQ(entry.Position, 2);
    // The caption follows the new codes. It has no (g) mark now that WithGraph is off.
    EXPECT_EQ(entry.Caption(), QStringLiteral("Longis Cap. Standing, Lateral, Relaxed, Left"));
}

TEST_F(DomainObjects, AnEntryWithoutABaseProfileIsNotSaved) {
    TMuscProfile entry;
    // Object 120 has no profiles, so no base profile matches. Save returns dbNothing, and the
    // fixture's two pattern entries stay two.
    entry.SetValues(120, QStringLiteral("Own tendon"), 1, 0, 0, 0, -1);  // no profiles
    entry.PatternId = 130;
    EXPECT_EQ(entry.Save(), dbNothing);
    EXPECT_EQ(value(QStringLiteral("select count(*) from profiil_patternis")), QStringLiteral("2"));
}

}  // namespace
}  // namespace palvex

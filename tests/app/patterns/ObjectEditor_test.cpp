// Objects on the small fixture database: object 30 ("Longis Cap", head and
// neck) came with the database and is measured by pattern 130.
#include <gtest/gtest.h>

#include "ObjectEditor.h"
#include "PatternComposer.h"
#include "fixture_database.h"

namespace palvex {
namespace {

using test::execSql;

// Each test runs on the fixture database reached through path_ and value(). count reads the first
// value a query returns as an int, and select count(*) always returns exactly one row.
class Objects : public test::FixtureDatabase {
protected:
    int count(const QString& sql) const { return value(sql).toInt(); }
};

// 120 is every combination of 4 kehapool codes (0..3), 2 seisund codes (0..1), 3 asend codes
// (0..2) and 5 asukoht codes (0..4): 4 × 2 × 3 × 5 = 120, all written by the first Save.
TEST_F(Objects, ANewObjectIsStoredWithItsHundredTwentyProfilesAtOnce) {
    ObjectEditor editor;
    // Open(0) starts a new object and reserves a nonzero id at once, but no lihas row exists under
    // it until a Save succeeds.
    editor.Open(0);
    const qint64 id = editor.Id();
    ASSERT_NE(id, 0);
    EXPECT_TRUE(editor.IsNew());
    // The name is judged after trimming, so a name of only spaces counts as blank and Save refuses
    // it.
    editor.SetName(QStringLiteral("   "));
    EXPECT_FALSE(editor.Save()) << "a blank name stores nothing";
    EXPECT_EQ(count(QStringLiteral("select count(*) from lihas where lihas_id = %1").arg(id)), 0);

    // The region chosen under tissue 2 does not survive a change to tissue 3: bodyRegion drops to
    // 0, and Save stores that 0 as a NULL lihasgrupp.
    editor.SetTissue(2);
    editor.SetBodyRegion(6);
    editor.SetTissue(3);
    EXPECT_EQ(editor.Object().bodyRegion, 0) << "another tissue clears the region";
    // Leading and trailing spaces are trimmed before storing, as the expected "Own ligament" below
    // shows.
    editor.SetName(QStringLiteral(" Own ligament "));
    editor.SetFavourite(true);
    ASSERT_TRUE(editor.Save());
    // The expected row traced from the calls above: trimmed name, materjaligrupp 3, lihasgrupp
    // NULL from region 0, lemmik 1 from SetFavourite, esialgne 0.
    EXPECT_EQ(value(QStringLiteral("select nimetus || '|' || materjaligrupp || '|' || "
                                   "coalesce(lihasgrupp, 'NULL') || '|' || lemmik || '|' || "
                                   "esialgne from lihas where lihas_id = %1")
                        .arg(id)),
              QStringLiteral("Own ligament|3|NULL|1|0"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from profiil where lihas = %1").arg(id)), 120);
    // Counting distinct tuples inside the allowed ranges also gives 120, so each combination is
    // stored once, with no duplicate and no code out of range.
    EXPECT_EQ(count(QStringLiteral("select count(*) from (select distinct kehapool, seisund, "
                                   "asend, asukoht from profiil where lihas = %1 and kehapool "
                                   "between 0 and 3 and seisund between 0 and 1 and asend between "
                                   "0 and 2 and asukoht between 0 and 4)")
                        .arg(id)),
              120);

    // A second Save updates the existing lihas row and leaves the profile set from the first Save
    // as it is.
    editor.SetBodyRegion(9);
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(value(QStringLiteral("select lihasgrupp from lihas where lihas_id = %1").arg(id)),
              QStringLiteral("9"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from profiil where lihas = %1").arg(id)), 120)
        << "an update adds no profiles";
}

TEST_F(Objects, AnObjectWhoseProfilesCannotAllBeWrittenIsNotStored) {
    // The trigger lets 59 profiles in and aborts the 60th, halfway through the 120. Save must then
    // undo both the lihas row and the 59 profiles already written.
    execSql(path_, QStringLiteral("create trigger refuse_sixtieth before insert on profiil when "
                                  "(select count(*) from profiil where lihas = new.lihas) >= 59 "
                                  "begin select raise(abort, 'refused'); end"));
    ObjectEditor editor;
    editor.Open(0);
    editor.SetName(QStringLiteral("Half"));
    EXPECT_FALSE(editor.Save());
    // After the failed Save the editor still counts as new.
    EXPECT_TRUE(editor.IsNew());
    EXPECT_EQ(count(QStringLiteral("select count(*) from lihas where nimetus = 'Half'")), 0);
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from profiil where lihas = %1").arg(editor.Id())), 0);
}

TEST_F(Objects, AnObjectInUseCannotBeDeleted) {
    ObjectEditor editor;
    editor.Open(0);
    editor.SetName(QStringLiteral("Fresh"));
    ASSERT_TRUE(editor.Save());
    const qint64 fresh = editor.Id();

    // The composer is opened empty, so before AddProfiles it holds neither object.
    PatternComposer composer;
    composer.Open(ComposerMode::New, 0);
    const struct {
        const char* rule;
        qint64 object;
        bool inUse;
    } cases[] = {
        {"measured by a live pattern", 30, true},
        {"measured by no pattern", fresh, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        // ObjectInUse takes the composer's answer as its second argument. An object counts as in
        // use if a stored pattern measures it or the open composer holds it.
        EXPECT_EQ(ObjectInUse(row.object, composer.HoldsObject(row.object)), row.inUse);
    }
    // Only the pattern being composed (not saved) holds it.
    composer.AddProfiles({fresh, QStringLiteral("Fresh"), QStringLiteral("Muscle")},
                         {{0}, {1}, {0}, {0}, false}, -1);
    EXPECT_TRUE(ObjectInUse(fresh, composer.HoldsObject(fresh)));

    // MarkObjectDeleted returns true for object 30, yet kustutatud stays NULL, which coalesce
    // reads back as 'live'.
    EXPECT_TRUE(MarkObjectDeleted(30));
    EXPECT_EQ(value(QStringLiteral("select coalesce(kustutatud, 'live') from lihas where "
                                   "lihas_id = 30")),
              QStringLiteral("live"))
        << "an object that came with the database stays";
}

TEST_F(Objects, TheTreeShowsRegionsWithTheirObjectsAndUnspecifiedLast) {
    // Object 500 has no region and is a favourite. The norm row refers to profile 541 and
    // profesioon 1, the same 1 that is passed to ObjectTree below.
    execSql(path_, QStringLiteral(
                       "insert into lihas (lihas_id, lihasgrupp, nimetus, esialgne, "
                       "materjaligrupp, lemmik) values (500, NULL, 'Loose', 0, 1, 1);"
                       "insert into vanusegrupp (vanusegrupp_id, nimetus) values (77, 'Any');"
                       "insert into kaalugrupp (kaalugrupp_id, nimetus) values (77, 'Any');"
                       "insert into norm (norm_id, profiil, vanusegrupp, kaalugrupp, profesioon) "
                       "values (1, 541, 77, 77, 1)"));
    // Region rows and object rows come in one flat list. An object's parent is its region id, an
    // object without a region has parent -1, and the Unspecified row with id -1 comes last.
    const std::vector<ObjectTreeRow> rows = ObjectTree(1, false);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().name, QStringLiteral("Unspecified"));
    EXPECT_EQ(rows.back().id, -1);
    // find dereferences the find_if result, so every id it looks up must be present in rows.
    const auto find = [&rows](qint64 id) {
        return *std::find_if(rows.begin(), rows.end(),
                             [id](const ObjectTreeRow& r) { return r.id == id; });
    };
    // The "[*]" suffix is added to the name because a norm row exists.
    EXPECT_EQ(find(30).name, QStringLiteral("Longis Cap[*]")) << "norms exist";
    EXPECT_EQ(find(30).parent, 1);
    EXPECT_EQ(find(500).parent, -1);
    EXPECT_FALSE(find(1).isObject());
    EXPECT_EQ(
        std::count_if(rows.begin(), rows.end(), [](const ObjectTreeRow& r) { return r.id == 120; }),
        0)
        << "deleted objects are hidden";

    // With the second argument true only favourites remain. isObject keeps region rows out of the
    // count, and exactly one object row is left.
    const std::vector<ObjectTreeRow> favourites = ObjectTree(1, true);
    EXPECT_EQ(std::count_if(favourites.begin(), favourites.end(),
                            [](const ObjectTreeRow& r) { return r.isObject(); }),
              1);
}

}  // namespace
}  // namespace palvex

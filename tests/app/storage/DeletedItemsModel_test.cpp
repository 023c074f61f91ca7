// The lists of deleted rows and their restore.

#include <gtest/gtest.h>

#include "DeletedItemsModel.h"
#include "RecordingSink.h"
#include "fixture_database.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

using DeletedItems = test::FixtureDatabase;

// Each kind lists the fixture's one deleted row, with its name in column 1 and its check box in
// column 0 unchecked after Reload.
TEST_F(DeletedItems, EachListShowsItsDeletedRows) {
    const struct {
        DeletedItemsModel::Kind kind;
        int column;
        const char* shown;
    } cases[] = {
        {DeletedItemsModel::Subjects, 1, "Jaan"},
        {DeletedItemsModel::Objects, 1, "Own tendon"},
        {DeletedItemsModel::Patterns, 1, "Old pattern"},
        {DeletedItemsModel::Measurements, 1, "Mari"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.shown);
        DeletedItemsModel model(row.kind);
        model.Reload();
        ASSERT_EQ(model.rowCount(), 1);
        EXPECT_EQ(model.data(model.index(0, row.column)).toString(), QString::fromUtf8(row.shown));
        EXPECT_EQ(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    }
}

TEST_F(DeletedItems, RestoreClearsTheDeletionOfCheckedRowsOnly) {
    // Patient 100 gets a deletion time, so the subject list holds two rows.
    test::execSql(path_, QStringLiteral("update patsient set kustutatud = '2026-01-09 10:00:00' "
                                        "where patsient_id = 100"));
    DeletedItemsModel model(DeletedItemsModel::Subjects);
    model.Reload();
    ASSERT_EQ(model.rowCount(), 2);
    // Patient 100, deleted here with the newest time, comes first. Row 1 is the fixture's earlier
    // deletion.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Mari"))
        << "newest deletion first";
    // Restore returns how many rows it restored, so 0 when no row is checked.
    EXPECT_EQ(model.Restore(), 0) << "nothing checked, nothing restored";

    // Checks row 1 through column 0 with CheckStateRole.
    ASSERT_TRUE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.Restore(), 1);
    // Only the checked row lost its deletion, so patient 100 stays deleted.
    EXPECT_EQ(test::queryRows(path_, QStringLiteral("select patsient_id from patsient "
                                                    "where kustutatud is null order by 1")),
              (std::vector<QStringList>{{QStringLiteral("101")}}));
    // Restore reloads the list, leaving only the still deleted row.
    EXPECT_EQ(model.rowCount(), 1) << "the list is read again";
}

// A reference checked only at the end of the transaction makes the commit
// itself fail: nothing is restored and the user is told.
TEST_F(DeletedItems, AFailedCommitIsReportedAndRestoresNothing) {
    // The trigger inserts -1, which matches no patsient_id. The deferred reference is checked only
    // at commit, so the update itself runs and the commit then fails.
    test::execSql(path_,
                  QStringLiteral("create table restore_guard (subject bigint references "
                                 "patsient (patsient_id) deferrable initially deferred);"
                                 "create trigger restore_guard_ref after update of kustutatud on "
                                 "patsient begin insert into restore_guard values (-1); end;"));
    test::RecordingSink sink;
    DeletedItemsModel model(DeletedItemsModel::Subjects);
    model.Reload();
    ASSERT_EQ(model.rowCount(), 1);
    ASSERT_TRUE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));

    // -1 marks the failure, apart from any count of restored rows.
    EXPECT_EQ(model.Restore(), -1);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.shown[0].startsWith(QStringLiteral("Restoring deleted items failed: ")));
    // The subject still has its deletion time after the failed commit.
    EXPECT_EQ(test::queryRows(path_, QStringLiteral("select count(*) from patsient "
                                                    "where kustutatud is not null"))[0][0],
              QStringLiteral("1"));
}

}  // namespace
}  // namespace palvex

// The library's database access on real SQLite files.
#include "download/Database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace palvex {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder named by process id and test name, with a fresh SQLite file
// holding two tables linked by a foreign key; TearDown removes the folder and everything in it.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("palvex-db-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        // The apostrophe and semicolon in the file name would break any code that puts the path
        // into SQL text.
        path = (folder / "it's; a test.sdf").string();
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // The schema is made with the raw SQLite API rather than Database, so the tests check
        // Database against a file it did not create.
        sqlite3_exec(db,
                     "create table patsient (patsient_id bigint NOT NULL PRIMARY KEY, "
                     "eesnimi nvarchar(50));"
                     "create table seeria (seeria_id bigint NOT NULL PRIMARY KEY, "
                     "patsient bigint, CONSTRAINT fk_patsient FOREIGN KEY (patsient) "
                     "REFERENCES patsient (patsient_id));",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::string path;
};

// Opening a path that does not exist must throw DatabaseError and leave no empty file behind.
TEST_F(DatabaseTest, MissingFileIsReportedNotCreated) {
    const fs::path missing = folder / "missing.sdf";
    EXPECT_THROW(Database(missing.string()), DatabaseError);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(DatabaseTest, FileThatIsNoDatabaseIsRefused) {
    const fs::path text = folder / "notes.sdf";
    // The file holds plain text instead of a SQLite header, and Database must report that as
    // DatabaseError.
    std::ofstream(text) << "these are not the rows you are looking for, padded to a page....";
    EXPECT_THROW(Database(text.string()), DatabaseError);
}

TEST_F(DatabaseTest, PathWithApostropheAndSemicolonOpensAsItIs) {
    Database db(path);
    // The program's connection script is in effect: checked references, a writer that waits.
    EXPECT_EQ(db.queryInt64("PRAGMA foreign_keys"), 1);
    EXPECT_EQ(db.queryInt64("PRAGMA busy_timeout"), 10000);
    Statement mode = db.prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.textAt(0), "wal");
}

TEST_F(DatabaseTest, TextsAreBoundNeverSpliced) {
    Database db(path);
    // The quote, closing parenthesis and drop statement in the name come back unchanged only if
    // the values go in as bound parameters.
    const std::string name = "O'Brien'); drop table patsient; --";
    db.execute("insert into patsient (patsient_id, eesnimi) values (?, ?)", int64_t{1}, name);
    Statement read = db.prepare("select eesnimi from patsient where patsient_id = ?");
    read.bind(int64_t{1});
    ASSERT_TRUE(read.step());
    EXPECT_EQ(read.textAt(0), name);
}

TEST_F(DatabaseTest, ForeignKeysAreEnforced) {
    Database db(path);
    // No patient 99 exists, so this insert throws only because foreign keys are enforced on this
    // connection.
    EXPECT_THROW(db.execute("insert into seeria (seeria_id, patsient) values (1, 99)"),
                 DatabaseError);
}

TEST_F(DatabaseTest, UncommittedTransactionLeavesNothing) {
    Database db(path);
    // The second insert names patient 6, which does not exist, so it throws before commit and the
    // Transaction is destroyed uncommitted, which must undo the first insert.
    try {
        Transaction transaction(db);
        db.execute("insert into patsient (patsient_id) values (?)", int64_t{5});
        db.execute("insert into seeria (seeria_id, patsient) values (?, ?)", int64_t{1},
                   int64_t{6});
        transaction.commit();
    } catch (const DatabaseError&) {
    }
    // queryInt64 gives an empty optional when no row matches, so EXPECT_FALSE checks that patient
    // 5 is gone.
    EXPECT_FALSE(db.queryInt64("select patsient_id from patsient where patsient_id = 5"));

    {
        Transaction transaction(db);
        db.execute("insert into patsient (patsient_id) values (?)", int64_t{5});
        transaction.commit();
    }
    // Id 5 can be inserted again after the rollback, and a count of 1 shows that commit keeps the
    // row.
    EXPECT_EQ(db.queryInt64("select count(*) from patsient"), 1);
}

TEST_F(DatabaseTest, NullAndOptionalValues) {
    Database db(path);
    // An empty optional is bound as SQL NULL.
    std::optional<std::string> none;
    db.execute("insert into patsient (patsient_id, eesnimi) values (?, ?)", int64_t{2}, none);
    Statement read = db.prepare("select eesnimi from patsient");
    ASSERT_TRUE(read.step());
    EXPECT_TRUE(read.isNullAt(0));
}

}  // namespace
}  // namespace palvex

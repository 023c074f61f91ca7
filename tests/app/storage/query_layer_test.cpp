/*
 * Exercises the query layer on a freshly created database. TTissue, a TDBObject over
 * materjaligrupp, drives save, load and delete, while other tests call TMyUpdateQuery and
 * TMySelectQuery directly. SetUp creates the file, opens a TMyBase on it and installs it as the
 * global PalvexDBConn, which queries made without a connection fall back to; TearDown clears the
 * pointer. Results are read back from the file by path through test::queryRows. Further cases
 * cover execute outcome codes, stored time text, log contents, NewId uniqueness, per-thread
 * connections, missing files, foreign keys, WAL mode and newer databases that are read but not
 * written.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "TDBObjectList.h"
#include "TMyBase.h"
#include "database_creation.h"
#include "log_message.h"
#include "new_id.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// A small persistent object over the tissue kinds table.
class TTissue : public TDBObject {
public:
    // With no connection given, the object works through the global connection; the thread and
    // newer-database tests pass their own TMyBase.
    explicit TTissue(TMyBase* connection = nullptr)
        : TDBObject(QStringLiteral("materjaligrupp"), {}, connection, "TTissue") {}

    QString name;
    qint64 order = 0;

    QString Caption() const override { return name; }
    // Reads the key through SetId as well, so a Load leaves the object pointing at the loaded row.
    void LoadFromFields(const TMyFieldset& fields) override {
        SetId(fields.Item(QStringLiteral("materjaligrupp_id")).AsInt64());
        name = fields.Item(QStringLiteral("nimetus")).AsString();
        order = fields.Item(QStringLiteral("indeks")).AsInt64();
    }
    int Load(qint64 id) override { return LoadByKey(QStringLiteral("materjaligrupp_id"), id); }
    // Parameters are cleared on every save so none from an earlier save linger; true marks the
    // key, and the first test shows a first save inserts a new key while a later save updates that
    // same row.
    int Save() override {
        TMyParameterSet& params = UpdateQuery().Params();
        params.RemoveAll(false);
        params.Add(QStringLiteral("materjaligrupp_id"), GetId(), true);
        params.Add(QStringLiteral("nimetus"), name);
        params.Add(QStringLiteral("indeks"), order);
        return SaveStatement();
    }
    // Only the key is set, so the base Delete identifies the row by it alone.
    int Delete() override {
        UpdateQuery().Params().RemoveAll(false);
        UpdateQuery().Params().Add(QStringLiteral("materjaligrupp_id"), GetId(), true);
        return TDBObject::Delete();
    }
};

class QueryLayerTest : public testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(CreateNewDatabase(path_, &error)) << error.toStdString();
        connection_ = std::make_unique<TMyBase>();
        ASSERT_TRUE(connection_->OpenFile(path_));
        PalvexDBConn = connection_.get();
    }
    void TearDown() override { PalvexDBConn = nullptr; }
    QString value(const QString& sql) { return test::queryRows(path_, sql)[0][0]; }

    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("query.sdf"));
    std::unique_ptr<TMyBase> connection_;
};

TEST_F(QueryLayerTest, SaveInsertsWithANewKeyThenUpdatesThatRow) {
    TTissue tissue;
    // The quote, semicolon and comment marker must be stored as text; the lihas table keeping its
    // 59 seeded rows shows nothing was executed.
    tissue.name = QStringLiteral("O'Brien; drop table lihas; --");
    ASSERT_EQ(tissue.Save(), dbDone);
    const qint64 id = tissue.GetId();
    EXPECT_NE(id, -1);
    // The upper 32 bits of a new key hold the Unix seconds at creation, checked here to within 5
    // seconds.
    EXPECT_NEAR(static_cast<double>(id >> 32),
                static_cast<double>(QDateTime::currentSecsSinceEpoch()), 5);

    tissue.name = QStringLiteral("Sõrmelihas, ülemine");
    tissue.order = 9;
    ASSERT_EQ(tissue.Save(), dbDone);
    EXPECT_EQ(tissue.GetId(), id);

    TTissue loaded;
    ASSERT_EQ(loaded.Load(id), dbDone);
    EXPECT_EQ(loaded.name, tissue.name);
    EXPECT_EQ(loaded.order, 9);
    EXPECT_EQ(value(QStringLiteral("select count(*) from lihas")), QStringLiteral("59"));
}

// Reloading one object shows that each Load replaces its fields; a key absent from the table gives
// dbNothing.
TEST_F(QueryLayerTest, EachLoadReadsTheRowAskedFor) {
    TTissue tissue;
    ASSERT_EQ(tissue.Load(1), dbDone);
    EXPECT_EQ(tissue.name, QStringLiteral("Muscle"));
    ASSERT_EQ(tissue.Load(2), dbDone);
    EXPECT_EQ(tissue.name, QStringLiteral("Tendon"));
    EXPECT_EQ(tissue.Load(99), dbNothing);
}

TEST_F(QueryLayerTest, ListRemovesByIdOnlyAKnownItem) {
    TDBObjectList list(QStringLiteral("materjaligrupp"));
    auto tissue = std::make_unique<TTissue>();
    tissue->name = QStringLiteral("Cartilage");
    ASSERT_EQ(tissue->Save(), dbDone);
    const qint64 id = tissue->GetId();
    list.Add(std::move(tissue));

    // An unknown key returns -1 and leaves the list as it was; a known key returns 0, deletes the
    // row from the table and empties slot 0.
    EXPECT_EQ(list.RemoveById(12345), -1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.RemoveById(id), 0);
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from materjaligrupp where materjaligrupp_id = %1")
                  .arg(id)),
        QStringLiteral("0"));
    EXPECT_EQ(list.Item(0), nullptr);
}

TEST_F(QueryLayerTest, ExecuteReportsEachOutcome) {
    TMyBase closed;
    TMyUpdateQuery noConnection(QStringLiteral("materjaligrupp"), &closed);
    EXPECT_EQ(noConnection.Execute(QStringLiteral("delete from materjaligrupp"), {}),
              execNoConnection);

    TMyUpdateQuery query(QStringLiteral("materjaligrupp"));
    EXPECT_EQ(query.Execute(), execNoStatement);
    // A key with a value and nothing else gives an UPDATE with an empty SET list.
    query.Params().Add(QStringLiteral("materjaligrupp_id"), 1, true);
    query.ComposeStatement();
    EXPECT_EQ(query.Execute(), execFailed);
    // The bound values stand in for the two placeholders, and 2 rows match, so 2 is returned.
    EXPECT_EQ(query.Execute(QStringLiteral(
                                "update materjaligrupp set indeks = ? where materjaligrupp_id < ?"),
                            {7, 3}),
              2);
    EXPECT_EQ(query.Execute(QStringLiteral("update materjaligrupp set indeks = 1 where 0"), {}), 0);
}

TEST_F(QueryLayerTest, SelectWalksRowsAndReadsTypedValues) {
    TMySelectQuery empty(QStringLiteral("lihas"));
    // An empty result: Eof is true at once, Next returns false and the count is 0.
    ASSERT_TRUE(empty.Open(QStringLiteral("select * from lihas where lihas_id = ?"), {-5}));
    EXPECT_TRUE(empty.Eof());
    EXPECT_FALSE(empty.Next());
    EXPECT_EQ(empty.RecordCount(), 0);

    TMySelectQuery query(QStringLiteral("lihas"));
    ASSERT_TRUE(
        query.Open(QStringLiteral("select lihas_id, lyhend, esialgne, kustutatud from lihas "
                                  "where lihasgrupp = ? order by lihas_id"),
                   {2}));
    // Position is -1 before the first Next.
    EXPECT_EQ(query.Position(), -1);
    QStringList abbreviations;
    while (query.Next()) {
        abbreviations << query.Field(QStringLiteral("lyhend")).AsString();
        EXPECT_TRUE(query.Field(QStringLiteral("esialgne")).AsBoolean());
        EXPECT_TRUE(query.Field(QStringLiteral("kustutatud")).IsNull());
        // An unknown column name reads as null instead of failing.
        EXPECT_TRUE(query.Field(QStringLiteral("no_such_column")).IsNull());
    }
    EXPECT_EQ(query.RecordCount(), 7);
    EXPECT_EQ(abbreviations.count(QStringLiteral("ere")), 1);
    query.Close();
    // After Close the count goes back to -1.
    EXPECT_EQ(query.RecordCount(), -1);
}

TEST_F(QueryLayerTest, TimesAreStoredAsZeroPaddedText) {
    TMyUpdateQuery query(QStringLiteral("myomeeter"));
    const QDateTime time(QDate(2014, 3, 5), QTime(9, 7, 2));
    // The QDateTime is bound as a parameter and stored as zero-padded text without milliseconds;
    // AsDateTime reads it back as the same time.
    ASSERT_EQ(
        query.Execute(QStringLiteral("insert into myomeeter (myomeeter_id, regnr, registreeritud) "
                                     "values (?, ?, ?)"),
                      {NewId(), QStringLiteral("Ü-1"), time}),
        1);
    EXPECT_EQ(value(QStringLiteral("select registreeritud || '|' || regnr from myomeeter")),
              QStringLiteral("2014-03-05 09:07:02|Ü-1"));
    TMySelectQuery read(QStringLiteral("myomeeter"));
    ASSERT_TRUE(read.Open(QStringLiteral("select registreeritud from myomeeter"), {}));
    ASSERT_TRUE(read.Next());
    EXPECT_EQ(read.Fields().Item(0).AsDateTime(), time);
}

// The data and read logs are on by default, so they must never carry the values.
TEST_F(QueryLayerTest, LogsShowStatementsButNotTheirValues) {
    QTemporaryDir logs;
    // Points logging at an empty temporary folder, so every file read below was written by this
    // save and load.
    setLogFolder(logs.path());
    TTissue tissue;
    tissue.name = QStringLiteral("Secret Ülle");
    ASSERT_EQ(tissue.Save(), dbDone);
    ASSERT_EQ(tissue.Load(tissue.GetId()), dbDone);

    QString written;
    for (const QFileInfo& file : QDir(logs.path()).entryInfoList(QDir::Files)) {
        written += QString::fromUtf8(test::fileBytes(file.filePath()));
    }
    EXPECT_TRUE(
        written.contains(QStringLiteral("[mlData] [mmNth] SQL-data: INSERT INTO materjaligrupp "
                                        "(materjaligrupp_id, nimetus, indeks) "
                                        "VALUES (?, ?, ?)")));
    EXPECT_TRUE(written.contains(QStringLiteral("[mlRead] [mmNth] SQL read: \"SELECT * FROM")));
    EXPECT_FALSE(written.contains(QStringLiteral("Secret")));
}

// Keys made within one second share their upper 32 bits, so uniqueness here rests on the lower
// bits.
TEST(NewId, KeysMadeInOneLoopAllDiffer) {
    std::set<qint64> keys;
    for (int i = 0; i < 5000; ++i) {
        keys.insert(NewId());
    }
    EXPECT_EQ(keys.size(), 5000u);
}

// A query made on a worker thread without a connection gets execNoConnection even though
// PalvexDBConn is set on the main thread; a TMyBase opened on the worker itself saves normally.
TEST_F(QueryLayerTest, AConnectionServesOnlyItsOwnThread) {
    int foreignResult = 0;
    bool workerSaved = false;
    std::thread worker([&] {
        TMyUpdateQuery foreign(QStringLiteral("materjaligrupp"));
        foreignResult = foreign.Execute(QStringLiteral("delete from materjaligrupp"), {});
        TMyBase own;
        TTissue tissue(&own);
        tissue.name = QStringLiteral("From a worker");
        workerSaved = own.OpenFile(path_) && tissue.Save() == dbDone;
    });
    worker.join();
    EXPECT_EQ(foreignResult, execNoConnection);
    EXPECT_TRUE(workerSaved);
    // 5 = the four seeded tissue kinds plus the worker's row, so the foreign delete removed
    // nothing.
    EXPECT_EQ(value(QStringLiteral("select count(*) from materjaligrupp")), QStringLiteral("5"));
}

TEST_F(QueryLayerTest, OpeningNeverCreatesAMissingFile) {
    TMyBase missing;
    const QString path = folder_.filePath(QStringLiteral("missing.sdf"));
    // Opening a missing path fails and creates no file.
    EXPECT_FALSE(missing.OpenFile(path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(QueryLayerTest, ConnectionsCheckReferencesAndUseWal) {
    // Group 999 does not exist, so a failed insert shows references are checked on the connection.
    EXPECT_EQ(TMyUpdateQuery(QStringLiteral("lihas"))
                  .Execute(QStringLiteral("insert into lihas (lihas_id, lihasgrupp) values (?, ?)"),
                           {NewId(), 999}),
              execFailed);
    TMySelectQuery mode(QStringLiteral("lihas"));
    ASSERT_TRUE(mode.Open(QStringLiteral("pragma journal_mode"), {}));
    ASSERT_TRUE(mode.Next());
    EXPECT_EQ(mode.Fields().Item(0).AsString(), QStringLiteral("wal"));
}

TEST_F(QueryLayerTest, ANewerDatabaseIsReadButNotWritten) {
    // Sets the stored version above the program's: the file still opens and loads, a save returns
    // dbFailed, and the stored name stays 'Muscle'.
    test::execSql(
        path_,
        QStringLiteral("update valik set sisemine_vaartus = '1.0.47' where liik = 'versioon'"));
    TMyBase newer;
    ASSERT_TRUE(newer.OpenFile(path_));
    TTissue tissue(&newer);
    ASSERT_EQ(tissue.Load(1), dbDone);
    tissue.name = QStringLiteral("Changed");
    EXPECT_EQ(tissue.Save(), dbFailed);
    EXPECT_EQ(
        value(QStringLiteral("select nimetus from materjaligrupp where materjaligrupp_id = 1")),
        QStringLiteral("Muscle"));
}

}  // namespace
}  // namespace palvex

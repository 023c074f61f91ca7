// Measuring sets end to end: built by `palvex protocol new` or in the window,
// sent by palvexctl or the program through the real library to palvex-emulator,
// whose store dump must hold what the database holds.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "DeviceConnection.h"
#include "EmulatorProcess.h"
#include "PalvexDeviceLibrary.h"
#include "RecordingSink.h"
#include "TMyBase.h"
#include "TfUploadPreparation.h"
#include "ToolRun.h"
#include "database_choice.h"
#include "protocol_fixture.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

using test::RunTool;
using test::ToolRun;

// Each test gets a fresh database file in a temporary folder and an emulator that starts from a
// store with no protocol and dumps its store when stopped; the port setting points the program and
// the tools at it, and expectDeviceHolds compares that dump with the database rows.
class ProtocolOnDevice : public testing::Test {
protected:
    void SetUp() override {
        // The global connection must point at this fixture's database before ChooseDatabase opens
        // path_; TearDown resets it because database_ goes away with the fixture.
        PalvexDBConn = &database_;
        ASSERT_TRUE(ChooseDatabase(path_));
        test::SeedProtocolData(3, 2);
        // The emulator's starting store, in which "protocol" is null.
        QFile fixture(folder_.filePath(QStringLiteral("empty.json")));
        ASSERT_TRUE(fixture.open(QIODevice::WriteOnly));
        fixture.write(R"({"protocol": null})");
        fixture.close();
        emulator_ = std::make_unique<test::Emulator>(
            fixture.fileName(), QStringList{QStringLiteral("--dump"), dumpPath_});
        // An empty port means no emulator is listening, so nothing below could reach a device.
        ASSERT_FALSE(emulator_->Port().isEmpty());
        WriteSetting(keys::ComPort::Port, emulator_->Port());
        WriteSetting(keys::DeviceSettingsUpgrade, DefaultSettingOf(keys::DeviceSettingsUpgrade));
    }
    void TearDown() override { PalvexDBConn = nullptr; }

    // Stops the emulator and reads the store it dumped.
    QJsonObject stopAndDump() {
        // Destroying the Emulator stops it, after which the dump is read; if the file cannot be
        // opened the result is an empty object and the checks fail.
        emulator_.reset();
        QFile dump(dumpPath_);
        EXPECT_TRUE(dump.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(dump.readAll()).object();
    }

    // The device's protocol, persons and patterns against the database's rows.
    void expectDeviceHolds(const QJsonObject& store, qint64 key) {
        const QJsonObject protocol = store.value(QStringLiteral("protocol")).toObject();
        // The device's uid is the set's key as text.
        EXPECT_EQ(protocol.value(QStringLiteral("uid")).toString(), QString::number(key));
        const QStringList header =
            test::Rows(QStringLiteral("select nimetus, operaator, koht from protokoll where "
                                      "protokoll_id = %1")
                           .arg(key));
        ASSERT_EQ(header.size(), 1);
        // Joined as name|operator|[address] to match the database row nimetus|operaator|koht.
        EXPECT_EQ(protocol.value(QStringLiteral("name")).toString() + '|' +
                      protocol.value(QStringLiteral("operator")).toString() + '|' +
                      protocol.value(QStringLiteral("[address]")).toString(),
                  header.front());

        QStringList devicePersons;
        for (const QJsonValue uid : protocol.value(QStringLiteral("persons")).toArray()) {
            devicePersons << uid.toString();
        }
        // Persons reach the device as patient ids, found through each stored property snapshot, in
        // the set's indeks order.
        EXPECT_EQ(devicePersons,
                  test::Rows(QStringLiteral("select o.patsient from patsient_protokollis pp join "
                                            "patsiendiomadused o on o.patsiendiomadused_id = "
                                            "pp.patsiendiomadused where pp.protokoll = %1 "
                                            "order by pp.indeks")
                                 .arg(key)));
        QStringList devicePatterns;
        for (const QJsonValue uid : protocol.value(QStringLiteral("patterns")).toArray()) {
            devicePatterns << uid.toString();
        }
        EXPECT_EQ(devicePatterns,
                  test::Rows(QStringLiteral("select pattern from pattern_protokollis where "
                                            "protokoll = %1 order by indeks")
                                 .arg(key)));

        // Every position with its tap settings, as the database holds them.
        QStringList devicePositions;
        for (const QJsonValue pattern : store.value(QStringLiteral("patterns")).toArray()) {
            const QJsonObject object = pattern.toObject();
            for (const QJsonValue profile : object.value(QStringLiteral("profile")).toArray()) {
                const QJsonObject p = profile.toObject();
                devicePositions << QStringLiteral("%1|%2|%3|%4|%5")
                                       .arg(object.value(QStringLiteral("uid")).toString(),
                                            p.value(QStringLiteral("uid")).toString())
                                       .arg(p.value(QStringLiteral("taptime")).toInt())
                                       .arg(p.value(QStringLiteral("delay")).toInt())
                                       .arg(p.value(QStringLiteral("interval")).toInt());
            }
        }
        // Neither the store nor the query below has a fixed order, so both lists are sorted before
        // the comparison.
        devicePositions.sort();
        QStringList stored = test::Rows(
            QStringLiteral("select pp.pattern, pp.profiil, pp.taptime, pp.delay, pp.interval "
                           "from profiil_patternis pp join pattern_protokollis x on x.pattern = "
                           "pp.pattern where x.protokoll = %1")
                .arg(key));
        stored.sort();
        EXPECT_EQ(devicePositions, stored);
        // The seed gives every pattern two positions.
        EXPECT_EQ(stored.size(), 2 * devicePatterns.size());
        for (const QString& row : stored) {
            // Each position's taptime, delay and interval must be 150, 700 and 800.
            EXPECT_TRUE(row.endsWith(QLatin1String("|150|700|800"))) << row.toStdString();
        }
    }

    QTemporaryDir folder_;
    // path_ and dumpPath_ call folder_ in their initializers, so folder_ must stay declared above
    // them.
    QString path_ = folder_.filePath(QStringLiteral("lab.sdf"));
    QString dumpPath_ = folder_.filePath(QStringLiteral("dump.json"));
    TMyBase database_;
    // Declared after folder_ and database_, so it is destroyed first and the emulator stops before
    // the folder is removed.
    std::unique_ptr<test::Emulator> emulator_;
    test::RecordingSink sink_;
};

TEST_F(ProtocolOnDevice, ASetMadeByPalvexProtocolNewUploadsWithPalvexctl) {
    // The operator holds an apostrophe, and the place a semicolon and a non-ASCII letter;
    // expectDeviceHolds later compares both with the device's copy.
    const ToolRun made = RunTool(
        QStringLiteral(PALVEX_TOOL),
        {"--settings", folder_.filePath("tool.ini"), "protocol", "new", "--db", path_, "--operator",
         "Dr. O'Neil", "--place", "Tartu; Ülikooli", "--subject",
         QString::number(test::SubjectKey(3)), "--subject", QString::number(test::SubjectKey(1)),
         "--pattern", QString::number(test::PatternKey(2)), "--pattern",
         QString::number(test::PatternKey(1))});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    // The tool prints the new set's key on stdout; output that is not a number gives 0 and fails
    // the next check.
    const qint64 key = made.out.trimmed().toLongLong();
    ASSERT_GT(key, 0) << made.out.toStdString();
    // Subject 3 was given first, so its snapshot row comes first; the first subject is linked
    // through its newest snapshot.
    EXPECT_EQ(test::Rows(QStringLiteral("select patsiendiomadused from patsient_protokollis "
                                        "where protokoll = %1 order by indeks")
                             .arg(key)),
              QStringList({"2003", QString::number(test::kNewestSnapshotOfFirst)}));

    // palvexctl sends the stored set by its key over the emulator's port.
    const ToolRun sent = RunTool(
        QStringLiteral(PALVEXCTL),
        {"--port", emulator_->Port(), "--db", path_, "upload", "--protocol", QString::number(key)});
    ASSERT_EQ(sent.exitCode, 0) << sent.out.toStdString() << sent.err.toStdString();
    expectDeviceHolds(stopAndDump(), key);
}

TEST_F(ProtocolOnDevice, PalvexProtocolNewRefusesWhatCannotBeSent) {
    struct Row {
        const char* name;
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    const QString subject = QString::number(test::SubjectKey(1));
    const QString pattern = QString::number(test::PatternKey(1));
    // A missing pattern exits with 2 and a usage message; every other refusal exits with 1 and a
    // message naming the problem.
    const Row rows[] = {
        {"no operator", {"--subject", subject, "--pattern", pattern}, 1, "operator"},
        {"operator not specified",
         {"--operator", "Not specified", "--subject", subject, "--pattern", pattern},
         1,
         "operator"},
        {"no pattern", {"--operator", "X", "--subject", subject}, 2, "usage"},
        {"unknown subject",
         {"--operator", "X", "--subject", "77", "--pattern", pattern},
         1,
         "The subject 77 can not be added"},
        {"a subject twice",
         {"--operator", "X", "--subject", subject, "--subject", subject, "--pattern", pattern},
         1,
         "can not be added"},
        {"a key that is no number",
         {"--operator", "X", "--subject", "x1", "--pattern", pattern},
         1,
         "not a key"},
    };
    // Counted before all runs and compared after them, so no refused run may leave a protocol row
    // behind.
    const int before =
        test::Rows(QStringLiteral("select count(*) from protokoll")).value(0).toInt();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ToolRun run = RunTool(QStringLiteral(PALVEX_TOOL),
                                    QStringList{"--settings", folder_.filePath("tool.ini"),
                                                "protocol", "new", "--db", path_} +
                                        row.arguments);
        EXPECT_EQ(run.exitCode, row.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(row.message))) << run.err.toStdString();
    }
    EXPECT_EQ(test::Rows(QStringLiteral("select count(*) from protokoll")).value(0).toInt(),
              before);
}

TEST_F(ProtocolOnDevice, ASetMadeInTheWindowUploadsThroughTheRealLibrary) {
    // Cleared so the window starts a new set rather than resuming one.
    WriteSetting(keys::uitweaks::LastUnfinishedProtocol, QString());
    PalvexDeviceLibrary library;
    DeviceConnection device(library);
    UploadHooks hooks;
    // Obtains the device through the real library without asking the user.
    hooks.obtain = [&device] { return device.ObtainSilently(); };
    hooks.askWarning = [] { return UploadWarningChoice::Cancel; };
    hooks.download = [] { return false; };
    TfUploadPreparation window(device, hooks);
    window.show();
    auto& subjects = window.Subjects();
    auto& patterns = window.Patterns();
    subjects.addAll->trigger();
    patterns.source->setCurrentIndex(patterns.sourceModel->index(1, 0));
    patterns.add->trigger();
    window.PlaceBox()->setEditText(QStringLiteral("Tartu"));
    window.OperatorBox()->setEditText(QStringLiteral("Dr. Kask"));
    const qint64 key = window.Builder().Key();
    ASSERT_GT(key, 0);
    window.UploadAction()->trigger();
    // The key drops to 0 only if the device accepted the set; on failure the shown messages are
    // printed.
    EXPECT_EQ(window.Builder().Key(), 0) << sink_.shown.join('\n').toStdString();
    EXPECT_NE(
        test::Rows(QStringLiteral("select yles from protokoll where protokoll_id = %1").arg(key))
            .value(0),
        QStringLiteral("NULL"));
    const QJsonObject store = stopAndDump();
    expectDeviceHolds(store, key);
    // All three seeded subjects, added with addAll, reached the device.
    EXPECT_EQ(store.value(QStringLiteral("protocol")).toObject().value("persons").toArray().size(),
              3);
}

}  // namespace
}  // namespace palvex

// The Locations page: the workbook next to the database, and Apply.
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "TMyBase.h"
#include "TfLocationsPage.h"
#include "analytics_file.h"
#include "database_choice.h"
#include "settings.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Only the last suffix is replaced by .xlsx, and .xlsx is added when there is no suffix. Dots in
// the folder name or earlier in the base name stay, as the lab.2026 and data.d cases show.
TEST(WorkbookPath, TakesTheDatabaseBaseNameWhateverItsExtension) {
    const struct {
        const char* database;
        const char* workbook;
    } cases[] = {
        {"/data/lab.sdf", "/data/lab.xlsx"},
        {"/data/lab.db3", "/data/lab.xlsx"},
        {"/data/lab", "/data/lab.xlsx"},
        {"/data/lab.2026.sdf", "/data/lab.2026.xlsx"},
        {"/data.d/lab.sqlite", "/data.d/lab.xlsx"},
    };
    for (const auto& row : cases) {
        // Names the failing database path in the test output.
        SCOPED_TRACE(row.database);
        EXPECT_EQ(WorkbookPathFor(QString::fromUtf8(row.database)),
                  QString::fromUtf8(row.workbook));
    }
}

// lab.sdf is the chosen database on database_, the workbook setting is empty and the page is
// loaded from settings.
class LocationsPage : public testing::Test {
protected:
    void SetUp() override {
        // PalvexDBConn points at this fixture's connection and is reset in TearDown, so it never
        // points at the destroyed member.
        PalvexDBConn = &database_;
        ASSERT_TRUE(ChooseDatabase(path_));
        // Emptied so the workbook field starts blank whatever an earlier test stored.
        WriteSetting(QStringLiteral("report.AnalyticsFile"), QString());
        page_.Load();
    }
    void TearDown() override { PalvexDBConn = nullptr; }
    // Fields are found by object name, which equals their setting key.
    QLineEdit* field(const char* key) {
        return page_.findChild<QLineEdit*>(QString::fromUtf8(key));
    }

    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("lab.sdf"));
    TMyBase database_;
    test::RecordingSink sink_;
    TfLocationsPage page_;
};

TEST_F(LocationsPage, OfferedWorkbookIsTakenOnlyOnOk) {
    // Answers are used in call order: the first offer is declined and the second is accepted.
    sink_.answers = {false, true};
    page_.OfferWorkbookPath();
    EXPECT_TRUE(field("report.AnalyticsFile")->text().isEmpty());
    page_.OfferWorkbookPath();
    // The offered path is the database's base name with .xlsx, in the database's folder.
    EXPECT_EQ(field("report.AnalyticsFile")->text(), folder_.filePath(QStringLiteral("lab.xlsx")));
}

TEST_F(LocationsPage, ApplyStoresThePathsAndRecordsTheWorkbookInTheDatabase) {
    QSignalSpy chosen(&page_, &TfLocationsPage::databaseChosen);
    // Surrounding spaces are trimmed before the value is stored, as the checks below show.
    field("report.AnalyticsFile")->setText(QStringLiteral(" /data/first.xlsm "));
    field("log.data")->setText(QStringLiteral(" data.log "));
    page_.Apply();
    // An unchanged database path does not emit databaseChosen.
    EXPECT_EQ(chosen.count(), 0) << "the database in use is not applied again";
    EXPECT_EQ(ReadSetting(QStringLiteral("report.AnalyticsFile")),
              QStringLiteral("/data/first.xlsm"));
    EXPECT_EQ(ReadSetting(QStringLiteral("log.data")), QStringLiteral("data.log"));
    // The workbook path is recorded in the database as well as in the setting.
    EXPECT_EQ(ReadAnalyticsFile(), QStringLiteral("/data/first.xlsm"));

    field("report.AnalyticsFile")->setText(QStringLiteral("/data/second.xlsm"));
    page_.Apply();
    // A second Apply replaces the recorded value: one valik row of liik analytics_file holds the
    // newer path.
    EXPECT_EQ(test::queryRows(path_, QStringLiteral("select sisemine_vaartus from valik "
                                                    "where liik = 'analytics_file'")),
              (std::vector<QStringList>{{QStringLiteral("/data/second.xlsm")}}));

    field("storage.SQLCompactFile")->setText(folder_.filePath(QStringLiteral("other.sdf")));
    page_.Apply();
    // Only a changed database path emits databaseChosen, carrying that new path as its first
    // argument.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), folder_.filePath(QStringLiteral("other.sdf")));
    // Put back to its default so later tests do not read data.log.
    WriteSetting(QStringLiteral("log.data"),
                 DefaultSetting(QStringLiteral("log"), QStringLiteral("data")));
}

}  // namespace
}  // namespace palvex

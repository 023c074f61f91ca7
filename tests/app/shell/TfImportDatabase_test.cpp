// The import window offscreen: the overview of a chosen file, the gauges
// during an import, Cancel at a known point and the final message.
#include "TfImportDatabase.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "settings.h"
#include "settings_keys.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

// Bounds the wait for the worker on a small database.
constexpr int kImportBudgetMs = 30000;

// Makes two small fixture databases in one temporary folder. target_ is made the database in use,
// and source_ gets one extra patsient row, so an import has exactly one row to add.
class ImportWindow : public testing::Test {
protected:
    void SetUp() override {
        test::makeSmallFixtureDatabase(target_);
        test::makeSmallFixtureDatabase(source_);
        // Patient 102 exists only in the source. The "Rows added : 1" check and the final query on
        // the target both depend on it.
        test::execSql(
            source_,
            QStringLiteral("insert into patsient (patsient_id, eesnimi) values (102, 'Uus')"));
        // Makes target_ the database in use, so a window created in a test imports into it.
        // TheDatabaseInUseHasNothingToImport relies on this when it chooses target_ itself.
        WriteSetting(keys::storage::SQLCompactFile, target_);
    }

    // Runs the import to its end, recording every "n of N" the table gauge showed.
    bool runImport(TfImportDatabase& window, QStringList* tableTexts) {
        // Connected before StartImport so the first gauge step is not missed. Each value change
        // appends the gauge's format text, and the window as context object drops the connection
        // when the window is destroyed.
        QObject::connect(window.TablesGauge(), &QProgressBar::valueChanged, &window,
                         [&window, tableTexts] { *tableTexts << window.TablesGauge()->format(); });
        // The spy exists before the start, so an importFinished emitted quickly is still counted.
        QSignalSpy finished(&window, &TfImportDatabase::importFinished);
        // A refused start returns false at once, without waiting for a signal that will not come.
        if (!window.StartImport()) {
            return false;
        }
        // These checks run right after the start, while the worker is still going: the gauge panel
        // shows and the close button reads Cancel.
        EXPECT_TRUE(window.GaugePanel()->isVisibleTo(&window));
        EXPECT_EQ(window.CloseButton()->text(), QStringLiteral("C&ancel"));
        return finished.wait(kImportBudgetMs);
    }

    // Declared before the two paths because they are built from it in member order. The folder and
    // both files are removed when the fixture is destroyed.
    QTemporaryDir folder_;
    QString target_ = folder_.filePath(QStringLiteral("target.sdf"));
    QString source_ = folder_.filePath(QStringLiteral("source.sdf"));
    test::RecordingSink sink_;
};

TEST_F(ImportWindow, ImportsWithMovingGaugesAndEndsWithTheVerdict) {
    TfImportDatabase window;
    window.ChooseFile(source_);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Import data"));
    // The whole status list must match in this order, and it is filled from the chosen file before
    // any import begins.
    EXPECT_EQ(window.StatusLines(),
              (QStringList{QStringLiteral("Database subjects : 3"),
                           QStringLiteral("Database results : 3"),
                           QStringLiteral("Database patterns : 2"),
                           QStringLiteral("Database acceleration graphs : 1")}));
    ASSERT_TRUE(window.ImportButton()->isEnabled());

    QStringList tableTexts;
    ASSERT_TRUE(runImport(window, &tableTexts));

    // The table gauge counts 24 tables. Seeing both its first and its last step shows it moved
    // through the whole run.
    EXPECT_TRUE(tableTexts.contains(QStringLiteral("1 of 24")));
    EXPECT_TRUE(tableTexts.contains(QStringLiteral("24 of 24")));
    const QStringList lines = window.StatusLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Importing data...")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Data import phase : Measurements info")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Import of data successfully completed.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Rows added : 1")));
    // After the import the source has nothing the target lacks, so Import is disabled.
    EXPECT_FALSE(window.ImportButton()->isEnabled()) << "nothing left to import";
    EXPECT_FALSE(window.GaugePanel()->isVisibleTo(&window));
    EXPECT_EQ(window.CloseButton()->text(), QStringLiteral("Close"));
    // The extra source row reached the target with its eesnimi intact.
    EXPECT_EQ(test::queryRows(target_, QStringLiteral("select eesnimi from patsient where "
                                                      "patsient_id = 102")),
              (std::vector<QStringList>{{QStringLiteral("Uus")}}));
}

TEST_F(ImportWindow, CancelStopsTheImportAndImportCanRunAgain) {
    TfImportDatabase window;
    window.ChooseFile(source_);
    // Asked on the worker's thread as the results table begins, so the stop comes at a known point.
    window.Worker().SetObserver([&window](const ImportProgress& state) {
        if (state.table == QLatin1String("tulemus")) {
            window.Cancel();
        }
    });
    QStringList tableTexts;
    ASSERT_TRUE(runImport(window, &tableTexts));

    EXPECT_TRUE(tableTexts.contains(QStringLiteral("20 of 24")));
    EXPECT_FALSE(tableTexts.contains(QStringLiteral("21 of 24")));
    const QStringList lines = window.StatusLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Import of data failed!")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Import of data successfully completed.")));
    // A cancelled import leaves the row still missing, so Import stays enabled for a second run.
    EXPECT_TRUE(window.ImportButton()->isEnabled());

    // Cleared so the second run is not cancelled at the same table.
    window.Worker().SetObserver({});
    // Emptied so only the second run's gauge texts are collected.
    tableTexts.clear();
    ASSERT_TRUE(runImport(window, &tableTexts));
    EXPECT_TRUE(
        window.StatusLines().contains(QStringLiteral("Import of data successfully completed.")));
}

TEST_F(ImportWindow, TheDatabaseInUseHasNothingToImport) {
    TfImportDatabase window;
    // Choosing the file that the setting names as the database in use gives the single explanatory
    // line instead of counts.
    window.ChooseFile(target_);
    EXPECT_EQ(window.StatusLines(),
              QStringList{QStringLiteral(
                  "There is nothing to import: the chosen file is the database in use.")});
    EXPECT_FALSE(window.ImportButton()->isEnabled());
    // StartImport refuses here as well, not only the disabled button.
    EXPECT_FALSE(window.StartImport());
}

}  // namespace
}  // namespace palvex

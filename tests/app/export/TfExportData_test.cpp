/*
 * Tests the TfExportData export dialog. Each test drives it through child widgets found by object
 * name, its named actions, TypeAhead, and the askSetName and chooseFile hooks, which replace the
 * name prompt and the save dialog. The fixture points the global PalvexDBConn at its own
 * connection and writes the settings the dialog reads. It does this before any dialog is built and
 * clears the global again afterwards. A RecordingSink supplies yes/no answers from its answers
 * list and records each question in asked. The last test calls the workbook helpers WorkbookTarget
 * and RunWorkbookExport directly.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "TfExportData.h"
#include "analytics_file.h"
#include "export_fixture.h"
#include "settings.h"
#include "workbook_command.h"

namespace palvex {
namespace {

class TfExportDataTest : public test::ExportFixture {
protected:
    // Every test starts from the same settings: the fixture database, no remembered export set,
    // diagnostics off and ';' as the CSV separator.
    void SetUp() override {
        ExportFixture::SetUp();
        PalvexDBConn = connection_.get();
        WriteSetting(QStringLiteral("storage.SQLCompactFile"), databasePath_);
        WriteSetting(QStringLiteral("uitweaks.LastExportSet"), QString());
        WriteSetting(QStringLiteral("uitweaks.DiagnosticsMode"), QStringLiteral("0"));
        WriteSetting(QStringLiteral("fntweaks.CSVFieldSeparator"), QStringLiteral(";"));
    }
    void TearDown() override {
        // The global is cleared before the base teardown runs, so it never outlives this test's
        // connection.
        PalvexDBConn = nullptr;
        ExportFixture::TearDown();
    }

    // Returns the column-0 text of each top-level item in the named tree widget; the name must
    // match an existing child.
    static QStringList items(const TfExportData& window, const char* list) {
        QStringList labels;
        const auto* tree = window.findChild<QTreeWidget*>(QString::fromLatin1(list));
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            labels << tree->topLevelItem(row)->text(0);
        }
        return labels;
    }
    // Qt's setCurrentIndex emits currentIndexChanged but not activated, which only user picks
    // send, so the signal is emitted by hand to reach the dialog's handler.
    static void choose(TfExportData& window, int index) {
        auto* sets = window.findChild<QComboBox*>(QStringLiteral("cbExportSet"));
        sets->setCurrentIndex(index);
        emit sets->activated(index);
    }
    static QString currentSet(const TfExportData& window) {
        return window.findChild<QComboBox*>(QStringLiteral("cbExportSet"))->currentText();
    }
    static void selectRow(TfExportData& window, const char* list, int row) {
        auto* tree = window.findChild<QTreeWidget*>(QString::fromLatin1(list));
        tree->setCurrentItem(tree->topLevelItem(row));
    }
};

// Empty conditions give no selection or filter, so the scope checkbox and the filtered-export
// button are both expected to be disabled.
TEST_F(TfExportDataTest, OpensOnTheStandardSetWithSystemSetsLocked) {
    TfExportData window({});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Manual export to CSV"));
    EXPECT_EQ(currentSet(window), QStringLiteral("Standard export"));
    EXPECT_EQ(items(window, "lvSelected").size(), 26);
    EXPECT_EQ(items(window, "lvSelected").value(0), QStringLiteral("Measurement ID"));
    // Outside diagnostics mode the "ShowS2" fields are not offered either.
    EXPECT_FALSE(items(window, "lvAvailable").contains(QStringLiteral("Firmware")));
    // Each editing and deleting action is expected to be off on this set; streaming the name
    // labels any failure.
    for (const char* name :
         {"acnAdd", "acnAddAll", "acnRemove", "acnRemoveAll", "acnUp", "acnDown", "acnDeleteSet"}) {
        EXPECT_FALSE(window.Action(QString::fromLatin1(name))->isEnabled()) << name;
    }
    const auto* selectedRows = window.findChild<QCheckBox*>(QStringLiteral("cbSelectedRows"));
    EXPECT_FALSE(selectedRows->isEnabled());
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("btnExportFiltered"))->isEnabled());
}

TEST_F(TfExportDataTest, NewSetIsNamedEditedAndDeleted) {
    test::RecordingSink sink;
    TfExportData window({});
    // Index 0 is the "(New set)" entry; a prompt returning false cancels it, and the combo moves
    // on to the next entry.
    window.askSetName = [](QWidget*, QString&) { return false; };
    choose(window, 0);
    EXPECT_EQ(currentSet(window), QStringLiteral("All fields")) << "cancel moves past (New set)";

    window.askSetName = [](QWidget*, QString& name) {
        name = QStringLiteral("Knee study");
        return true;
    };
    choose(window, 0);
    ASSERT_EQ(currentSet(window), QStringLiteral("Knee study"));
    EXPECT_TRUE(items(window, "lvSelected").isEmpty());

    // Mixed-case keystrokes accumulate into a prefix that selects Frequency in the available list.
    window.TypeAhead(QStringLiteral("f"));
    window.TypeAhead(QStringLiteral("R"));
    window.Action(QStringLiteral("acnAdd"))->trigger();
    window.TypeAhead(QStringLiteral("e"));  // "fre" still: Frequency is in the set now
    selectRow(window, "lvAvailable", 0);
    window.Action(QStringLiteral("acnAdd"))->trigger();  // "Accel.Graph" after Frequency
    EXPECT_EQ(items(window, "lvSelected"), (QStringList{"Frequency", "Accel.Graph"}));
    // Accel.Graph, the item just added, is the current row in lvSelected, so it is the one that
    // moves up.
    window.Action(QStringLiteral("acnUp"))->trigger();
    EXPECT_EQ(items(window, "lvSelected"), (QStringList{"Accel.Graph", "Frequency"}));
    window.Action(QStringLiteral("acnUp"))->trigger();  // at the top: nothing changes
    EXPECT_EQ(items(window, "lvSelected"), (QStringList{"Accel.Graph", "Frequency"}));
    // Accel.Graph is still current after the moves, so it is the item removed.
    window.Action(QStringLiteral("acnRemove"))->trigger();
    EXPECT_EQ(items(window, "lvSelected"), (QStringList{"Frequency"}));
    // 37 is the 56 labelled catalogue fields less the 19 diagnostics ones listed in
    // csv_export_test.cpp.
    window.Action(QStringLiteral("acnAddAll"))->trigger();
    EXPECT_EQ(items(window, "lvSelected").size(), 37);
    EXPECT_TRUE(items(window, "lvAvailable").isEmpty());
    window.Action(QStringLiteral("acnRemoveAll"))->trigger();
    EXPECT_TRUE(items(window, "lvSelected").isEmpty());

    // The first delete confirmation is declined and the set stays; the second is accepted.
    sink.answers = {false, true};
    window.Action(QStringLiteral("acnDeleteSet"))->trigger();
    EXPECT_EQ(currentSet(window), QStringLiteral("Knee study"));
    window.Action(QStringLiteral("acnDeleteSet"))->trigger();
    EXPECT_EQ(sink.asked.value(1),
              QStringLiteral("Are you sure you want to delete current settings?"));
    EXPECT_EQ(currentSet(window), QStringLiteral("All fields"));
    // The three entries left are "(New set)", "All fields" and "Standard export".
    EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("cbExportSet"))->count(), 3);
}

// Line counts include the header: 2 is one selected result (503), 4 is the three filtered ones,
// and 5 is the four results of the whole fixture database.
TEST_F(TfExportDataTest, ExportsTheChosenRowsAndRemembersTheSet) {
    ExportConditions conditions;
    conditions.selected = {ExportScope::Kind::Results, {503}, {}};
    conditions.filtered = {ExportScope::Kind::Results, {500, 501, 503}, {}};
    const struct {
        const char* name;
        bool selectedRows;
        const char* button;
        int lines;
    } rows[] = {
        {"selected rows", true, "btnExportFiltered", 2},
        {"filtered results", false, "btnExportFiltered", 4},
        {"full database", true, "btnExportAll", 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh dialog is built for each row; when the conditions carry a selection, the
        // checkbox starts enabled and checked.
        TfExportData window(conditions);
        auto* selectedRows = window.findChild<QCheckBox*>(QStringLiteral("cbSelectedRows"));
        EXPECT_TRUE(selectedRows->isEnabled());
        EXPECT_TRUE(selectedRows->isChecked());
        selectedRows->setChecked(row.selectedRows);
        const QString path = filePath(QString::fromLatin1(row.name) + QStringLiteral(".csv"));
        // Replaces the save dialog so that the export goes to this row's path.
        window.chooseFile = [path](QWidget*) { return path; };
        window.findChild<QPushButton*>(QString::fromLatin1(row.button))->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(test::fileLines(path).size(), row.lines);
    }
    {
        // The set chosen before a reject is still stored, and the reopened dialog starts on it.
        TfExportData window(conditions);
        choose(window, 1);
        window.reject();
    }
    EXPECT_EQ(ReadSetting(QStringLiteral("uitweaks.LastExportSet")), QStringLiteral("1"));
    TfExportData reopened(conditions);
    EXPECT_EQ(currentSet(reopened), QStringLiteral("All fields"));
}

TEST_F(TfExportDataTest, CancelledFileDialogWritesNothing) {
    TfExportData window({});
    // An empty path stands for a cancelled save dialog, so nothing is exported and the dialog is
    // not accepted.
    window.chooseFile = [](QWidget*) { return QString(); };
    window.findChild<QPushButton*>(QStringLiteral("btnExportAll"))->click();
    EXPECT_NE(window.result(), QDialog::Accepted);
    EXPECT_TRUE(QDir(folder_.path()).entryList({QStringLiteral("*.csv")}).isEmpty());
}

TEST_F(TfExportDataTest, WorkbookCommandWritesTheRecordedWorkbook) {
    const struct {
        const char* stored;
        const char* written;
    } targets[] = {{" /d/lab.xlsm ", "/d/lab.xlsx"},
                   {"/d/lab.XLSM", "/d/lab.xlsx"},
                   {"/d/lab.xlsx", "/d/lab.xlsx"},
                   {"/d/lab.ods", "/d/lab.ods"}};
    for (const auto& row : targets) {
        // Surrounding spaces are trimmed, and an .xlsm extension in any case becomes .xlsx; other
        // extensions are kept.
        EXPECT_EQ(WorkbookTarget(QString::fromUtf8(row.stored)), QString::fromUtf8(row.written))
            << row.stored;
    }
    // The association a database was given for the macro workbook stands for the .xlsx.
    qputenv("PALVEX_NO_OPEN_WORKBOOK", "1");
    // Once the export runs, the setting and the analytics file are both expected to name lab.xlsx
    // instead of lab.xlsm.
    WriteSetting(QStringLiteral("report.AnalyticsFile"), filePath(QStringLiteral("lab.xlsm")));
    ASSERT_TRUE(RunWorkbookExport(nullptr));
    EXPECT_TRUE(QFileInfo::exists(filePath(QStringLiteral("lab.xlsx"))));
    EXPECT_EQ(ReadSetting(QStringLiteral("report.AnalyticsFile")),
              filePath(QStringLiteral("lab.xlsx")));
    EXPECT_EQ(ReadAnalyticsFile(), filePath(QStringLiteral("lab.xlsx")));
}

}  // namespace
}  // namespace palvex

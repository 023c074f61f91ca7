// The results window over the fixture database: what the grid shows against
// palvex results, the enabling of the bottom commands, the refusals and the
// requests the window hands to the graph and report windows.
#include "TFResults.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "TMeasureList.h"
#include "results_database.h"
#include "settings.h"

namespace palvex {
namespace {

// Subject id picked in every SetUp and passed to the tool as --subject.
constexpr qint64 kAnna = 1000;

class ResultsWindow : public test::ResultsDatabase {
protected:
    // The base SetUp runs first so the database is in place before the window opens; the rest
    // fixes one known state: no date filter, no comparison mode, first groups and pattern, subject
    // kAnna, all views, detailed results tab.
    void SetUp() override {
        test::ResultsDatabase::SetUp();
        window_ = new TFResults;
        // ASSERT here stops the test before any check runs against an unusable window.
        ASSERT_TRUE(window_->IsUsable());
        window_->show();
        window_->SetDateFilter(false);
        window_->SetComparisonMode(false);
        window_->SelectSubjectGroup(0);
        window_->SelectSubject(kAnna);
        window_->SelectPatternGroup(0);
        window_->SelectPattern(0);
        window_->SetViewMode(ViewMode::All);
        show(TFResults::ResultsTab, false);
    }
    void TearDown() override {
        window_->close();  // deletes itself
        test::ResultsDatabase::TearDown();
    }
    // Switches the tab, sets the averaged form, then refreshes at once, so the grids hold the new
    // rows before the caller reads them.
    void show(TFResults::Tab tab, bool averaged) {
        window_->Tabs()->setCurrentIndex(tab);
        window_->SetAveraged(averaged);
        window_->RefreshNow();
    }
    // Looks for a push button whose caption is exactly text; with none it records a non-fatal
    // failure and returns nullptr.
    QPushButton* button(const QString& text) const {
        for (QPushButton* b : window_->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    // The first listed row becomes the current row and every listed row is selected as a whole
    // row; the window's command enabling depends on both, as the button tests show. An empty list
    // only clears the selection.
    void selectResultRows(const QList<int>& rows) {
        QTableView* grid = window_->ResultsGrid();
        grid->clearSelection();
        if (!rows.isEmpty()) {
            grid->setCurrentIndex(grid->model()->index(rows.first(), 0));
        }
        for (int row : rows) {
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Runs the tool's results command on the same database file with settings from the test
    // folder, waits up to 30 s, expects exit code 0 (standard error is printed otherwise) and
    // returns standard output as UTF-8.
    QString toolOutput(const QStringList& arguments) {
        QProcess tool;
        tool.start(
            QStringLiteral(PALVEX_TOOL),
            QStringList{QStringLiteral("--settings"), folder_.filePath(QStringLiteral("tool.ini")),
                        QStringLiteral("results"), QStringLiteral("--db"), path_} +
                arguments);
        EXPECT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    // The grid as CSV: only the columns the window shows, every row. The tool's output and the
    // exported file are both compared to this text.
    QString gridText(QTableView* grid) const {
        return GridCsv(*grid->model(), window_->VisibleColumns(grid), AllRows(*grid->model()));
    }

    // The tests read messages from its shown list, questions from asked, and set replies through
    // answers.
    test::RecordingSink sink_;
    TFResults* window_ = nullptr;
};

// Each case sets the window state and the tool arguments that should print the same table.
TEST_F(ResultsWindow, ToolPrintsWhatTheGridShows) {
    const struct {
        const char* name;
        TFResults::Tab tab;
        bool averaged;
        ViewMode view;
        bool dated;
        QStringList arguments;
    } cases[] = {
        {"detailed, all", TFResults::ResultsTab, false, ViewMode::All, false, {}},
        {"averaged, triple-scan",
         TFResults::ResultsTab,
         true,
         ViewMode::Triplescan,
         false,
         {"--view", "triple", "--averaged"}},
        {"detailed, one day",
         TFResults::ResultsTab,
         false,
         ViewMode::All,
         true,
         {"--from", "2026-03-09", "--to", "2026-03-09"}},
        {"series, multi-scan",
         TFResults::MeasurementsTab,
         false,
         ViewMode::Multiscan,
         false,
         {"--view", "multi", "--series"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The range is set on every pass, but only the dated case turns the filter on, matching
        // --from and --to 2026-03-09.
        window_->SetDateRange(QDate(2026, 3, 9), QDate(2026, 3, 9));
        window_->SetDateFilter(row.dated);
        window_->SetViewMode(row.view);
        show(row.tab, row.averaged);
        QTableView* grid =
            row.tab == TFResults::ResultsTab ? window_->ResultsGrid() : window_->SeriesGrid();
        // A non-empty grid keeps an empty tool output from matching an empty table.
        ASSERT_GT(grid->model()->rowCount(), 0);
        EXPECT_EQ(toolOutput(QStringList{"--subject", QString::number(kAnna)} + row.arguments),
                  gridText(grid));
    }
}

TEST_F(ResultsWindow, BottomCommandsFollowTabFormAndRow) {
    const struct {
        const char* name;
        TFResults::Tab tab;
        bool averaged;
        int row;  // current row of the results grid
        bool graph, estimation, signal, report;
    } cases[] = {
        {"averaged results", TFResults::ResultsTab, true, 0, true, true, false, false},
        {"detailed row with graph", TFResults::ResultsTab, false, 0, true, false, true, false},
        {"detailed row without graph", TFResults::ResultsTab, false, 1, true, false, false, false},
        {"measurements tab", TFResults::MeasurementsTab, false, 0, false, false, false, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        show(row.tab, row.averaged);
        // Only the results grid is given a current row here; the measurements tab keeps its own.
        if (row.tab == TFResults::ResultsTab) {
            selectResultRows({row.row});
        }
        EXPECT_EQ(button("Graph")->isEnabled(), row.graph);
        EXPECT_EQ(button("Estim.Graph")->isEnabled(), row.estimation);
        EXPECT_EQ(button("Accel.Signal")->isEnabled(), row.signal);
        EXPECT_EQ(button("Report")->isEnabled(), row.report);
        // The Comparison button stays disabled in all four cases since SetUp turned comparison
        // mode off.
        EXPECT_FALSE(button("Comparison")->isEnabled()) << "only in comparison mode";
    }
    // Multi analysis: averaged form, a multi-scan current row, fewer than three selected.
    show(TFResults::ResultsTab, true);
    selectResultRows({2});
    EXPECT_TRUE(button("Multi analysis")->isEnabled());
    selectResultRows({0});
    EXPECT_FALSE(button("Multi analysis")->isEnabled());
}

TEST_F(ResultsWindow, GraphRequestsNeedOneProfile) {
    QSignalSpy graphs(window_, &TFResults::parameterGraphsRequested);
    selectResultRows({0, 3});  // left and right side of one object: one profile group
    button("Graph")->click();
    // One request carries the two measurements, earlier one first, and the subject caption with
    // the birth date.
    ASSERT_EQ(graphs.size(), 1);
    const auto list = graphs.at(0).at(0).value<std::shared_ptr<TMeasureList>>();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_LT(list->Measure(0)->Time, list->Measure(1)->Time);
    EXPECT_EQ(graphs.at(0).at(1).toString(), QStringLiteral("Anna Kask (01.02.1990)"));

    // Rows of different objects are refused: the spy count stays at 1 and the message is shown.
    selectResultRows({0, 5});  // another object
    button("Graph")->click();
    EXPECT_EQ(graphs.size(), 1);
    // value(0) gives an empty string when nothing was shown, so the check fails instead of reading
    // past the list.
    EXPECT_EQ(sink_.shown.value(0),
              QStringLiteral("For visualizing a graph - please select results from the same "
                             "measurement profile!"));
}

TEST_F(ResultsWindow, RefusalsLeaveNothingRequested) {
    QSignalSpy estimation(window_, &TFResults::estimationGraphRequested);
    QSignalSpy signal(window_, &TFResults::accelerationGraphRequested);
    QSignalSpy comparison(window_, &TFResults::comparisonReportRequested);
    QSignalSpy multi(window_, &TFResults::multiscanReportRequested);
    // The message holds a space, then a newline and a carriage return in that order.
    const QString estimationText = QStringLiteral(
        "For visualizing an Estimation Graph - please select at least 4 results from the same "
        "measurement profile \n\r(results from both relaxed and contracted states of the same "
        "muscle, on both sides of the body)");
    const struct {
        const char* name;
        bool averaged;
        QList<int> rows;
        const char* command;
        QString message;
    } cases[] = {
        {"estimation with too few rows", true, {0, 1}, "Estim.Graph", estimationText},
        {"signal of a tap without graph",
         false,
         {1},
         "Accel.Signal",
         "Selected measurement has no acceleration signal"},
        {"signal of two rows",
         false,
         {0, 1},
         "Accel.Signal",
         "To view acceleration signal - please select only one result!"},
        {"multi analysis of triple-scan rows",
         false,
         {0, 1},
         "Multi analysis",
         "For the Multiscan analysis - please activate only two rows of the Multiscan "
         "measurement results!"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        show(TFResults::ResultsTab, row.averaged);
        selectResultRows(row.rows);
        // Clearing before each click makes the check demand exactly one message, that of this
        // command.
        sink_.shown.clear();
        // Refused commands may be disabled; their handlers refuse all the same.
        QPushButton* command = button(row.command);
        command->setEnabled(true);
        command->click();
        EXPECT_EQ(sink_.shown, QStringList{row.message});
    }
    // Comparison mode enables the Comparison button, whose handler then refuses for want of two
    // selected results.
    window_->SetComparisonMode(true);
    sink_.shown.clear();
    button("Comparison")->click();
    EXPECT_EQ(sink_.shown,
              QStringList{"For Comparison report - please select two measurement results."});
    show(TFResults::MeasurementsTab, false);
    sink_.shown.clear();
    button("Graph")->setEnabled(true);
    button("Graph")->click();
    EXPECT_EQ(sink_.shown, QStringList{"Profiles tab must be activated for graphs."});
    // No refusal in this test may emit any of the four request signals.
    EXPECT_TRUE(estimation.isEmpty() && signal.isEmpty() && comparison.isEmpty() &&
                multi.isEmpty());
}

TEST_F(ResultsWindow, ComparisonShowsDifferencesInTheirColours) {
    window_->SetComparisonMode(true);
    QSignalSpy reports(window_, &TFResults::comparisonReportRequested);
    // Averaged rows: 0 = F 16.0, S 305, D 1.25, C 1.15, R 20.5; 3 = F 18.3 (18.25), S 306, D 1.25.
    show(TFResults::ResultsTab, true);
    window_->MarkReference(0);
    selectResultRows({3});
    window_->CompareWith(3);
    // Each field shows the percent difference to one decimal: the inline fractions times 100, e.g.
    // 0.1341 shows as 13.4. 13.4 only follows from the rounded 18.3; the stored 18.25 would give
    // (18.25 - 16.0) / 17.125 = 13.1.
    const struct {
        const char* parameter;
        const char* text;
        const char* colour;
    } expected[] = {
        {"F", "13.4", "#ffbaba"},  // (18.3 - 16.0) / 17.15
        {"S", "0.3", "#ccffcc"},  {"D", "0.0", "#ccffcc"},
        {"C", "-9.1", "#ffffcc"},  // (1.05 - 1.15) / 1.10
        {"R", "0.0", "#ccffcc"},   // 20.5 against 20.5
    };
    for (const auto& row : expected) {
        SCOPED_TRACE(row.parameter);
        QLineEdit* field = window_->DifferenceField(QLatin1String(row.parameter));
        EXPECT_EQ(field->text(), QLatin1String(row.text));
        EXPECT_TRUE(field->styleSheet().contains(QLatin1String(row.colour)))
            << field->styleSheet().toStdString();
    }
    EXPECT_TRUE(button("Comparison")->isEnabled());
    button("Comparison")->click();
    ASSERT_EQ(reports.size(), 1);
    // Reference first, then the current row, with the values the grid shows.
    const auto reference = reports.at(0).at(0).value<ComparedValues>();
    const auto current = reports.at(0).at(1).value<ComparedValues>();
    EXPECT_EQ(reference.ResultId, window_->ResultsRows().RowAt(0)->resultId);
    EXPECT_EQ(current.ResultId, window_->ResultsRows().RowAt(3)->resultId);
    EXPECT_EQ(reference.Values, (std::array<double, 5>{16.0, 1.25, 305, 1.15, 20.5}));
    // The current F is sent as the grid shows it, 18.3, not the stored 18.25.
    EXPECT_DOUBLE_EQ(current.Values[0], 18.3);
}

TEST_F(ResultsWindow, DeletingAsksThenHidesTheSeries) {
    show(TFResults::MeasurementsTab, false);
    ASSERT_EQ(window_->SeriesRows().rowCount(), 3);
    auto* remove = window_->findChild<QAction*>(QStringLiteral("acnDeleteSeries"));
    ASSERT_TRUE(remove);
    window_->SeriesGrid()->setCurrentIndex(window_->SeriesRows().index(0, 0));
    // The reply to the confirmation is no, so the three series must stay.
    sink_.answers = {false};
    remove->trigger();
    ASSERT_EQ(sink_.asked.size(), 1);
    // The question text starts with a double quote character.
    EXPECT_TRUE(sink_.asked.first().startsWith(QStringLiteral("\"By deleting measurement row(s)")));
    EXPECT_EQ(window_->SeriesRows().rowCount(), 3);
    // Rows 0 and 1 are selected, so a yes leaves only the third series, id 1802.
    window_->SeriesGrid()->selectRow(0);
    window_->SeriesGrid()->selectionModel()->select(
        window_->SeriesRows().index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sink_.answers = {true};
    remove->trigger();
    EXPECT_EQ(window_->SeriesRows().rowCount(), 1);
    EXPECT_EQ(window_->SeriesRows().RowAt(0)->seriesId, 1802);
}

TEST_F(ResultsWindow, DateFilterIsRememberedAndAnnounced) {
    QSignalSpy announced(window_, &TFResults::dateFilterChanged);
    // A one-day filter on 2 March 2026 keeps 8 of the 11 results; the on state is saved as "1" and
    // announced with true.
    window_->SetDateRange(QDate(2026, 3, 2), QDate(2026, 3, 2));
    window_->SetDateFilter(true);
    window_->RefreshNow();
    EXPECT_EQ(window_->ResultsRows().rowCount(), 8);
    EXPECT_EQ(ReadSetting(QStringLiteral("uitweaks.ResultsDateFilterOn")), QStringLiteral("1"));
    ASSERT_FALSE(announced.isEmpty());
    EXPECT_TRUE(announced.last().at(0).toBool());
    // While the filter is on, this button reads Clear, and clicking it turns the filter off, saved
    // as "0".
    auto* button = window_->findChild<QPushButton*>(QStringLiteral("btnDateFilter"));
    EXPECT_EQ(button->text(), QStringLiteral("Clear"));
    button->click();
    window_->RefreshNow();
    EXPECT_EQ(window_->ResultsRows().rowCount(), 11);
    EXPECT_EQ(ReadSetting(QStringLiteral("uitweaks.ResultsDateFilterOn")), QStringLiteral("0"));
}

TEST_F(ResultsWindow, GridKeysAndSortingAreTheWindows) {
    show(TFResults::ResultsTab, false);
    window_->ResultsGrid()->selectAll();
    ASSERT_FALSE(window_->ResultsGrid()->selectionModel()->selectedRows().isEmpty());
    // Ctrl+D clears the grid's selection rather than starting a download.
    QTest::keyClick(window_->ResultsGrid(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(window_->ResultsGrid()->selectionModel()->selectedRows().isEmpty());

    // The column is found by its stored field name, which is also the name saved as the sort
    // field.
    const int frequency = window_->ResultsRows().columnOfField(QStringLiteral("sagedus"));
    window_->ResultsGrid()->sortByColumn(frequency, Qt::DescendingOrder);
    // A descending sort is saved as direction "1", and the highest frequency, 40.0, comes to the
    // top.
    EXPECT_EQ(ReadSetting(QStringLiteral("uitweaks.SGridResultsOrderField")),
              QStringLiteral("sagedus"));
    EXPECT_EQ(ReadSetting(QStringLiteral("uitweaks.SGridResultsOrderFieldDirection")),
              QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(window_->ResultsRows().RowAt(0)->frequency, 40.0);
    // Column 1 is the time column; sorting it saves the field name aeg.
    window_->ResultsGrid()->sortByColumn(1, Qt::AscendingOrder);  // back to time order
    EXPECT_EQ(ReadSetting(QStringLiteral("uitweaks.SGridResultsOrderField")),
              QStringLiteral("aeg"));
}

TEST_F(ResultsWindow, CopyAndExportTakeTheVisibleColumns) {
    show(TFResults::ResultsTab, false);
    selectResultRows({0});
    window_->ResultsGrid()->setFocus();
    window_->findChild<QAction*>(QStringLiteral("acnCopy"))->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);  // header, one row, the empty rest after the last CR LF
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Row\tMeasurement Time\tMode\tIteration\t")));
    // Copied text is tab-separated with CR LF line ends, and each line, header too, begins with
    // the row number column.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1\t02.03.2026 10:00:01\tTriplescan\t1\t")));
    // Each copied row ends with a tab after its last cell.
    EXPECT_TRUE(lines[1].endsWith(QLatin1Char('\t')));

    const QString file = folder_.filePath(QStringLiteral("grid.csv"));
    // The exported file holds the same text as gridText; a path inside a missing folder makes
    // ExportGridTo return false and show "Export failed!".
    ASSERT_TRUE(window_->ExportGridTo(file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), gridText(window_->ResultsGrid()));
    sink_.shown.clear();
    EXPECT_FALSE(window_->ExportGridTo(folder_.filePath(QStringLiteral("no/such/folder.csv"))));
    EXPECT_EQ(sink_.shown, QStringList{"Export failed!"});
}

TEST_F(ResultsWindow, ReportsGetTheirSeries) {
    QSignalSpy multi(window_, &TFResults::multiscanReportRequested);
    selectResultRows({5, 6});  // two taps of the multi-scan series 1801, entry 1402
    // The detailed form leaves the button disabled; its handler is what is checked here.
    button("Multi analysis")->setEnabled(true);
    button("Multi analysis")->click();
    ASSERT_EQ(multi.size(), 1);
    // The four arguments repeat series 1801 and entry 1402 for the two selected taps.
    EXPECT_EQ(multi.first(), (QVariantList{1801, 1402, 1801, 1402}));

    QSignalSpy symmetry(window_, &TFResults::symmetryReportRequested);
    show(TFResults::MeasurementsTab, false);
    // Report takes the current series row: row 2 sends series 1802. With every row selected it
    // refuses, shows the message and sends nothing more.
    window_->SeriesGrid()->setCurrentIndex(window_->SeriesRows().index(2, 0));
    button("Report")->click();
    ASSERT_EQ(symmetry.size(), 1);
    EXPECT_EQ(symmetry.first().at(0).toLongLong(), 1802);
    window_->SeriesGrid()->selectAll();
    sink_.shown.clear();
    button("Report")->click();
    EXPECT_EQ(symmetry.size(), 1);
    EXPECT_EQ(sink_.shown, QStringList{"For creating the Symmetry Report - please activate only 1 "
                                       "row of Measurements!"});
}

TEST(ResultsWindowWithoutDatabase, SaysSoAndIsNotUsable) {
    // The sink is made before the window, so it records the message the constructor shows when no
    // database is open.
    test::RecordingSink sink;
    auto* window = new TFResults;
    EXPECT_FALSE(window->IsUsable());
    EXPECT_EQ(sink.shown, QStringList{"Can not open results window when no database is available"});
    // close() is used here as in TearDown, where the window deletes itself on close.
    window->close();
}

}  // namespace
}  // namespace palvex

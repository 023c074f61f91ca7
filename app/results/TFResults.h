#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "TfBaseForm.h"
#include "compared_values.h"
#include "graph_requests.h"
#include "results_grids.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTimer;
class QWidget;

namespace palvex {
class TMeasureList;
}

// The results browser: the measured series and the measurements of one subject
// under the subject, pattern, view-mode, profile and date filters, with the
// comparison of two results and the commands that start graphs and reports.
// Graphs and reports belong to other windows: this one emits what they need.
class TFResults : public TfBaseForm {
    Q_OBJECT

public:
    enum Tab { MeasurementsTab = 0, ResultsTab = 1 };

    // Without an open database the window reports it and closes at once (check IsUsable()).
    explicit TFResults(QWidget* parent = nullptr);
    ~TFResults() override;

    bool IsUsable() const { return usable_; }
    // Reads the subject and pattern lists again (after new data arrived), keeping the choices.
    void ReloadLists();
    // Runs a pending refresh now (the window otherwise waits for quick filter changes to settle).
    void RefreshNow();
    bool DateFilterOn() const { return dateFilterOn_; }
    const palvex::ResultsFilter& Filter() const { return filter_; }
    bool Averaged() const { return averaged_; }
    QString SubjectName() const;

    // The grids and their models, for the commands and for tests.
    QTableView* ResultsGrid() const { return resultsGrid_; }
    QTableView* SeriesGrid() const { return seriesGrid_; }
    const palvex::ResultsModel& ResultsRows() const { return *results_; }
    const palvex::SeriesModel& SeriesRows() const { return *series_; }
    QTabWidget* Tabs() const { return tabs_; }
    // The comparison panel's field of a parameter ("D", "S", "F", "C", "R").
    QLineEdit* DifferenceField(const QString& parameter) const;
    // The displayed columns of the active grid, in header order.
    QList<int> VisibleColumns(QTableView* grid) const;

    // "Export filtered results" after the file dialog: the active grid's visible
    // columns and rows, semicolon-separated; "Export failed!" when it cannot be written.
    bool ExportGridTo(const QString& path);

    // Filter choices, as the controls set them.
    void SelectSubjectGroup(qint64 groupId);
    void SelectSubject(qint64 subjectId);
    void SelectPatternGroup(qint64 groupId);
    void SelectPattern(qint64 patternId);
    void SelectProfile(int index);
    void SetViewMode(palvex::ViewMode mode);
    void SetAveraged(bool averaged);
    void SetDateRange(const QDate& from, const QDate& to);
    void SetDateFilter(bool on);
    void SetComparisonMode(bool on);
    // Double-click: makes the row the reference (again: clears it). Click: compares with it.
    void MarkReference(int row);
    void CompareWith(int row);

signals:
    void parameterGraphsRequested(std::shared_ptr<palvex::TMeasureList> list, QString subjectName);
    void estimationGraphRequested(std::shared_ptr<palvex::TMeasureList> list, QString subjectName);
    void accelerationGraphRequested(palvex::AccelerationGraphRequest request);
    void accelerationExportRequested(palvex::AccelerationGraphRequest request);
    void symmetryReportRequested(qint64 seriesId);
    // Series and entry of A, then of B.
    void multiscanReportRequested(qint64 seriesA, qint64 entryA, qint64 seriesB, qint64 entryB);
    // The reference and the current row, with their values as the grid shows them.
    void comparisonReportRequested(palvex::ComparedValues reference,
                                   palvex::ComparedValues current);
    // The date filter is on while this window is the active one.
    void dateFilterChanged(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Ctrl+D in a grid clears its selection, before the main window's "Download (Ctrl+D)".
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Reference {
        qint64 resultId = 0;
        qint64 seriesId = 0;
        qint64 entryId = 0;
        double d = 0, s = 0, f = 0, c = 0, r = 0;
        int patternRepetition = 0;
    };

    void buildControls();
    void buildActions();
    QAction* addCommand(const QString& name, const QString& text, const QKeySequence& shortcut,
                        void (TFResults::*slot)());
    void restoreFilters();
    void fillSubjectGroups();
    void fillSubjects();
    void fillPatternGroups();
    void fillPatterns();
    void fillProfiles();
    void scheduleRefresh();
    void refresh();
    void updateActions();
    void clearReference();
    void paintReference();
    QTableView* activeGrid() const;
    QList<int> selectedRows(QTableView* grid) const;
    std::vector<palvex::ResultRow> selectedResultRows();
    const palvex::ResultRow* currentResultRow() const;

    void showGraph();
    void showEstimationGraph();
    void showAccelerationSignal();
    void composeSymmetryReport();
    void composeMultiscanReport();
    void composeComparisonReport();
    void selectAll();
    void invertSelection();
    void clearSelection();
    void exportGrid();
    void copySelection();
    void deleteSeries();
    void chooseFields();
    void restoreFieldSize();

    bool usable_ = false;
    bool loading_ = false;
    palvex::ResultsFilter filter_;
    bool averaged_ = true;
    bool dateFilterOn_ = false;
    bool comparison_ = false;
    std::optional<Reference> reference_;
    Reference lastReferenceValues_;
    qint64 referenceSeriesId_ = 0;
    QString profileText_;

    palvex::ResultsModel* results_;
    palvex::SeriesModel* series_;
    QTimer* refreshTimer_;
    QComboBox* subjectGroups_ = nullptr;
    QComboBox* subjects_ = nullptr;
    QComboBox* patternGroups_ = nullptr;
    QComboBox* patterns_ = nullptr;
    QComboBox* profiles_ = nullptr;
    QRadioButton* viewButtons_[3] = {};
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QPushButton* filterButton_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableView* seriesGrid_ = nullptr;
    QTableView* resultsGrid_ = nullptr;
    QCheckBox* comparisonBox_ = nullptr;
    QRadioButton* detailedButton_ = nullptr;
    QRadioButton* averagedButton_ = nullptr;
    QWidget* differencePanel_ = nullptr;
    QLineEdit* differenceFields_[5] = {};
    QWidget* referenceValuesBox_ = nullptr;
    QCheckBox* exportBox_ = nullptr;
    QPushButton* graphButton_ = nullptr;
    QPushButton* estimationButton_ = nullptr;
    QPushButton* accelerationButton_ = nullptr;
    QPushButton* multiButton_ = nullptr;
    QPushButton* reportButton_ = nullptr;
    QPushButton* comparisonButton_ = nullptr;
    std::vector<palvex::SubjectEntry> subjectList_;
    std::vector<palvex::ListEntry> patternGroupList_;
    std::vector<palvex::ListEntry> patternList_;
    std::vector<palvex::ProfileFilterEntry> profileList_;
};

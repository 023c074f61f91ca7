/*
 * Shows measured series and their results in two tabbed grids, filtered by a chain of combo boxes:
 * subject group, subject, pattern group, pattern and measurement profile. Each fill method
 * rebuilds its list, keeps the previous choice when it is still present and calls the next, so the
 * chain ends in fillProfiles, which completes filter_ and schedules a refresh. A single-shot timer
 * merges quick changes, and loading_ suppresses refreshes while settings are restored. A refresh
 * loads only the visible tab. A double-clicked result becomes the comparison reference; graph and
 * report commands check the selection, then emit signals.
 */
#include "TFResults.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "TMeasureList.h"
#include "TMyBase.h"
#include "log_message.h"
#include "number_format.h"
#include "result_readings.h"
#include "settings.h"
#include "settings_keys.h"

using namespace palvex;

namespace {

// Filter changes in quick succession cause one refresh.
constexpr int kRefreshDelayMs = 500;
// The background of the reference row in the results grid and of its series in the measurements
// grid.
const QColor kActiveCaption(153, 180, 209);
// The order D, S, F, C, R is the order of differenceFields_, of the pairs in CompareWith and of
// the lookup in DifferenceField.
const char* const kParameterNames[] = {"D", "S", "F", "C", "R"};

// One refusal text for every failed check in showEstimationGraph.
QString estimationMessage() {
    return QStringLiteral(
               "For visualizing an Estimation Graph - please select at least 4 results from the "
               "same measurement profile ") +
           QStringLiteral("\n\r") +
           QStringLiteral(
               "(results from both relaxed and contracted states of the same muscle, on both "
               "sides of the body)");
}

void warn(const QString& text) {
    LogMessage(text, mlApp, mmWrn);
}

// Without a connection object the loaders get a default QSqlDatabase.
QSqlDatabase database() {
    return PalvexDBConn ? PalvexDBConn->database() : QSqlDatabase();
}

// The value is trimmed first, so " 14 " gives 14; an empty or non-numeric setting gives the
// fallback.
int settingInt(const char* key, int fallback) {
    bool ok = false;
    const int value = ReadSetting(QLatin1String(key)).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// A missing or non-numeric setting gives 0.
qint64 settingId(const char* key) {
    return ReadSetting(QLatin1String(key)).trimmed().toLongLong();
}

// Marks the column the rows are sorted by without sorting them again.
void showSortIndicator(QTableView* grid, int column, bool descending) {
    // A model with no recorded sort field reports column -1; the indicator is then left as it is.
    if (column < 0) {
        return;
    }
    QHeaderView* header = grid->horizontalHeader();
    // Blocking the header keeps sortIndicatorChanged from firing, so the view does not sort again
    // and the order is not stored again.
    const QSignalBlocker block(header);
    header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The repaint is requested by hand because the blocked signals no longer trigger one.
    header->viewport()->update();
}

void storeId(const char* key, qint64 id) {
    WriteSetting(QLatin1String(key), QString::number(id));
}

}  // namespace

// Both models and the timer exist before any control is built, because buildControls attaches the
// models and the timer is used by every filter change.
TFResults::TFResults(QWidget* parent)
    : TfBaseForm(QStringLiteral("FResults"), parent),
      results_(new ResultsModel(ResultColumns(false), this)),
      series_(new SeriesModel(SeriesColumns(), this)),
      refreshTimer_(new QTimer(this)) {
    // An MDI child of the main window, made for each opening.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Results"));
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(kRefreshDelayMs);
    // Each scheduleRefresh restarts this timer, so a burst of changes within 500 ms ends in a
    // single refresh.
    connect(refreshTimer_, &QTimer::timeout, this, &TFResults::refresh);
    if (!PalvexDBConn || !PalvexDBConn->Connected()) {
        LogMessage(QStringLiteral("Can not open results window when no database is available"),
                   mlApp, mmWrn);
        // The close is queued so that it runs after the constructor has returned; usable_ stays
        // false, so closeEvent then stores no settings.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    usable_ = true;
    // Controls come before actions because addCommand also adds every action to both grids.
    buildControls();
    buildActions();
    KeepGridLayout(seriesGrid_, QStringLiteral("SGridMeasurings"));
    KeepGridLayout(resultsGrid_, QStringLiteral("SGridResults"));
    LogMessage(QStringLiteral("A results window was created"), mlApp);
    // Restoring the filters comes last, since it drives the combo boxes and grids built above.
    restoreFilters();
}

TFResults::~TFResults() = default;

void TFResults::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    layout->addLayout(filters);

    auto* subjectBox = new QGroupBox(QStringLiteral(" Subject "), this);
    auto* subjectLayout = new QGridLayout(subjectBox);
    subjectGroups_ = new QComboBox(subjectBox);
    subjectGroups_->setObjectName(QStringLiteral("cmbPersonGroup"));
    subjects_ = new QComboBox(subjectBox);
    subjects_->setObjectName(QStringLiteral("cmbPerson"));
    subjects_->setMinimumContentsLength(24);
    auto* subjectLabel = new QLabel(QStringLiteral("&Name && Birth"), subjectBox);
    subjectLabel->setBuddy(subjects_);
    subjectLayout->addWidget(new QLabel(QStringLiteral("Group"), subjectBox), 0, 0);
    subjectLayout->addWidget(subjectGroups_, 0, 1);
    subjectLayout->addWidget(subjectLabel, 1, 0);
    subjectLayout->addWidget(subjects_, 1, 1);
    filters->addWidget(subjectBox);

    auto* patternBox = new QGroupBox(QStringLiteral(" Pattern "), this);
    auto* patternLayout = new QGridLayout(patternBox);
    patternGroups_ = new QComboBox(patternBox);
    patternGroups_->setObjectName(QStringLiteral("cmbPatternGroup"));
    patterns_ = new QComboBox(patternBox);
    patterns_->setObjectName(QStringLiteral("cmbPattern"));
    patternLayout->addWidget(new QLabel(QStringLiteral("Group"), patternBox), 0, 0);
    patternLayout->addWidget(patternGroups_, 0, 1);
    patternLayout->addWidget(new QLabel(QStringLiteral("Pattern"), patternBox), 1, 0);
    patternLayout->addWidget(patterns_, 1, 1);
    filters->addWidget(patternBox);

    auto* viewBox = new QGroupBox(QStringLiteral("View mode"), this);
    auto* viewLayout = new QVBoxLayout(viewBox);
    const QString viewTexts[] = {QStringLiteral("&All"), QStringLiteral("&Triplescan"),
                                 QStringLiteral("&Multiscan")};
    // Button i maps to ViewMode i by cast; only the newly checked button reports toggled with
    // true, so each change calls SetViewMode once.
    for (int i = 0; i < 3; ++i) {
        viewButtons_[i] = new QRadioButton(viewTexts[i], viewBox);
        viewLayout->addWidget(viewButtons_[i]);
        connect(viewButtons_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                SetViewMode(static_cast<ViewMode>(i));
            }
        });
    }
    filters->addWidget(viewBox);

    auto* dateBox = new QGroupBox(QStringLiteral(" Date filter "), this);
    auto* dateLayout = new QGridLayout(dateBox);
    from_ = new QDateEdit(dateBox);
    to_ = new QDateEdit(dateBox);
    for (QDateEdit* edit : {from_, to_}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    filterButton_ = new QPushButton(QStringLiteral("Filter"), dateBox);
    filterButton_->setObjectName(QStringLiteral("btnDateFilter"));
    dateLayout->addWidget(new QLabel(QStringLiteral("From"), dateBox), 0, 0);
    dateLayout->addWidget(from_, 0, 1);
    dateLayout->addWidget(new QLabel(QStringLiteral("To"), dateBox), 1, 0);
    dateLayout->addWidget(to_, 1, 1);
    dateLayout->addWidget(filterButton_, 0, 2, 2, 1);
    filters->addWidget(dateBox);
    filters->addStretch();
    // The button toggles the date filter; while it is on it reads "Clear".
    connect(filterButton_, &QPushButton::clicked, this, [this] { SetDateFilter(!dateFilterOn_); });

    tabs_ = new QTabWidget(this);
    seriesGrid_ = new QTableView(tabs_);
    seriesGrid_->setObjectName(QStringLiteral("SGridMeasurings"));
    seriesGrid_->setModel(series_);
    // The results grid gets its parent when it is added to the results page layout below.
    resultsGrid_ = new QTableView;
    resultsGrid_->setObjectName(QStringLiteral("SGridResults"));
    resultsGrid_->setModel(results_);
    for (QTableView* grid : {seriesGrid_, resultsGrid_}) {
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // With sorting enabled a header click calls the model's sort, which goes through
        // sortByField.
        grid->setSortingEnabled(true);
        grid->horizontalHeader()->setSortIndicatorShown(true);
        grid->verticalHeader()->hide();
        // The context menu lists the actions that addCommand adds to each grid.
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        // The filter catches Ctrl+D before the grid or a shortcut handles it.
        grid->installEventFilter(this);
    }
    // Initial column visibility comes from each GridColumn's visible flag.
    for (size_t i = 0; i < results_->Columns().size(); ++i) {
        resultsGrid_->setColumnHidden(static_cast<int>(i), !results_->Columns()[i].visible);
    }
    for (size_t i = 0; i < series_->Columns().size(); ++i) {
        seriesGrid_->setColumnHidden(static_cast<int>(i), !series_->Columns()[i].visible);
    }
    // A user sort hands the model to the store functions; refresh shows the indicator with signals
    // blocked, so that path stores nothing.
    connect(resultsGrid_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this] { StoreResultsOrder(*results_); });
    connect(seriesGrid_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this] { StoreSeriesOrder(*series_); });
    tabs_->addTab(seriesGrid_, QStringLiteral("Measurements"));

    auto* resultsPage = new QWidget;
    auto* resultsLayout = new QVBoxLayout(resultsPage);
    resultsLayout->addWidget(resultsGrid_);
    auto* belowResults = new QHBoxLayout;
    resultsLayout->addLayout(belowResults);
    belowResults->addWidget(new QLabel(QStringLiteral("Measurement profile filter"), resultsPage));
    profiles_ = new QComboBox(resultsPage);
    profiles_->setObjectName(QStringLiteral("cmbProfile"));
    profiles_->setMinimumContentsLength(30);
    belowResults->addWidget(profiles_);
    comparisonBox_ = new QCheckBox(QStringLiteral("Comparison "), resultsPage);
    comparisonBox_->setToolTip(QStringLiteral(
        "To compare two different rows double-click any first row and then single-click any "
        "second row!"));
    belowResults->addWidget(comparisonBox_);
    auto* formGroup = new QButtonGroup(resultsPage);
    detailedButton_ = new QRadioButton(QStringLiteral("Detailed "), resultsPage);
    averagedButton_ = new QRadioButton(QStringLiteral("Averaged "), resultsPage);
    formGroup->addButton(detailedButton_);
    formGroup->addButton(averagedButton_);
    // Averaged is the default display form.
    averagedButton_->setChecked(true);
    belowResults->addWidget(detailedButton_);
    belowResults->addWidget(averagedButton_);
    // The difference panel appears only in comparison mode.
    differencePanel_ = new QGroupBox(QStringLiteral("Difference %"), resultsPage);
    auto* differenceLayout = new QHBoxLayout(differencePanel_);
    for (int i = 0; i < 5; ++i) {
        differenceLayout->addWidget(
            new QLabel(QLatin1String(kParameterNames[i]) + QLatin1Char(':'), differencePanel_));
        differenceFields_[i] = new QLineEdit(differencePanel_);
        differenceFields_[i]->setReadOnly(true);
        differenceFields_[i]->setMaximumWidth(60);
        differenceLayout->addWidget(differenceFields_[i]);
    }
    differencePanel_->hide();
    belowResults->addWidget(differencePanel_);
    belowResults->addStretch();
    tabs_->addTab(resultsPage, QStringLiteral("     Results     "));
    layout->addWidget(tabs_, 1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    // Auto-default is turned off so that Enter in a field does not click one of these buttons.
    auto button = [this, buttons](const QString& text, void (TFResults::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    graphButton_ = button(QStringLiteral("Graph"), &TFResults::showGraph);
    estimationButton_ = button(QStringLiteral("Estim.Graph"), &TFResults::showEstimationGraph);
    accelerationButton_ =
        button(QStringLiteral("Accel.Signal"), &TFResults::showAccelerationSignal);
    exportBox_ = new QCheckBox(QStringLiteral("Export"), this);
    buttons->addWidget(exportBox_);
    multiButton_ = button(QStringLiteral("Multi analysis"), &TFResults::composeMultiscanReport);
    reportButton_ = button(QStringLiteral("Report"), &TFResults::composeSymmetryReport);
    comparisonButton_ = button(QStringLiteral("Comparison"), &TFResults::composeComparisonReport);
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);

    // activated fires only on a user's choice, not on the programmatic setCurrentIndex calls of
    // the fill methods, so each handler stores the choice and refills the combo boxes below it.
    connect(subjectGroups_, &QComboBox::activated, this, [this] {
        storeId(keys::uitweaks::LastUsedPersonGroup, subjectGroups_->currentData().toLongLong());
        fillSubjects();
    });
    connect(subjects_, &QComboBox::activated, this, [this] {
        storeId(keys::uitweaks::LastUsedPerson, subjects_->currentData().toLongLong());
        fillPatternGroups();
    });
    connect(patternGroups_, &QComboBox::activated, this, [this] {
        storeId(keys::uitweaks::LastfResultsPatternGroup,
                patternGroups_->currentData().toLongLong());
        fillPatterns();
    });
    connect(patterns_, &QComboBox::activated, this, [this] {
        storeId(keys::uitweaks::LastfResultsPattern, patterns_->currentData().toLongLong());
        // The pattern is copied into the filter here because fillProfiles starts from filter_ and
        // does not read the pattern combo box.
        filter_.patternId = patterns_->currentData().toLongLong();
        fillProfiles();
    });
    connect(profiles_, &QComboBox::activated, this, [this](int index) { SelectProfile(index); });
    // Only the detailed button is connected: both buttons share an exclusive group, so choosing
    // averaged unchecks detailed, and its toggled(false) calls SetAveraged(true).
    connect(detailedButton_, &QRadioButton::toggled, this, [this](bool on) { SetAveraged(!on); });
    connect(comparisonBox_, &QCheckBox::toggled, this, &TFResults::SetComparisonMode);
    // While restoreFilters sets the saved tab, loading_ suppresses this refresh; the final
    // scheduleRefresh covers it.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (!loading_) {
            refresh();
        }
    });
    // Double-clicking marks or unmarks the reference, and a single click compares with it while
    // comparison mode is on.
    connect(resultsGrid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { MarkReference(index.row()); });
    connect(resultsGrid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (comparison_) {
            CompareWith(index.row());
        }
    });
    // Comparing on current-row changes also updates the differences when the row is moved with the
    // keyboard.
    connect(resultsGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (comparison_ && current.isValid()) {
                    CompareWith(current.row());
                }
                updateActions();
            });
    connect(resultsGrid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFResults::updateActions);
    connect(seriesGrid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFResults::updateActions);
}

QAction* TFResults::addCommand(const QString& name, const QString& text,
                               const QKeySequence& shortcut, void (TFResults::*slot)()) {
    // WidgetWithChildrenShortcut lets the shortcut work while focus is anywhere inside this
    // window, and only there.
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
    // Adding the action to both grids puts it in their context menus.
    for (QTableView* grid : {seriesGrid_, resultsGrid_}) {
        grid->addAction(action);
    }
    return action;
}

void TFResults::buildActions() {
    addCommand(QStringLiteral("acnSelectAll"), QStringLiteral("Select &all"),
               QKeySequence(Qt::CTRL | Qt::Key_A), &TFResults::selectAll);
    addCommand(QStringLiteral("acnInvertSelection"), QStringLiteral("&Invert selection"),
               QKeySequence(Qt::CTRL | Qt::Key_I), &TFResults::invertSelection)
        ->setVisible(false);
    addCommand(QStringLiteral("acnClearSelection"), QStringLiteral("&Clear selection"),
               QKeySequence(Qt::CTRL | Qt::Key_D), &TFResults::clearSelection);
    addCommand(QStringLiteral("acnExport"), QStringLiteral("Export filtered results"), {},
               &TFResults::exportGrid);
    addCommand(QStringLiteral("acnCopy"), QStringLiteral("Copy selection"),
               QKeySequence(Qt::CTRL | Qt::Key_C), &TFResults::copySelection);
    addCommand(QStringLiteral("acnDeleteSeries"), QStringLiteral("Delete measurements row(s)"), {},
               &TFResults::deleteSeries);
    addCommand(QStringLiteral("acnFieldChooser"), QStringLiteral("Field chooser"), {},
               &TFResults::chooseFields);
    addCommand(QStringLiteral("acnRestoreFieldSize"), QStringLiteral("Restore field size"), {},
               &TFResults::restoreFieldSize);
    // Present but hidden: the browser changes no result's validity.
    auto* valid = new QAction(QStringLiteral("&Valid"), this);
    valid->setObjectName(QStringLiteral("acnValid"));
    valid->setVisible(false);
    resultsGrid_->addAction(valid);
}

void TFResults::restoreFilters() {
    // loading_ stops the tab change, the view mode and each fill step from refreshing; one
    // scheduleRefresh at the end replaces them all.
    loading_ = true;
    const int page = settingInt(keys::uitweaks::PgMeasuringsActivePageIndex, ResultsTab);
    // Any stored page other than the measurements tab, including a missing value, opens the
    // results tab.
    tabs_->setCurrentIndex(page == MeasurementsTab ? MeasurementsTab : ResultsTab);
    const QDate today = QDate::currentDate();
    // The range is today minus DateFilterDays (7 when unset) up to today; the filter itself takes
    // it only when it is already on.
    SetDateRange(today.addDays(-settingInt(keys::uitweaks::DateFilterDays, 7)), today);
    const QString view = ReadSetting(keys::uitweaks::DefaultResultsViewMode).trimmed();
    // "triple" gives 1, "multi" gives 2, and anything else, compared without case, gives All.
    int viewIndex = 0;
    if (view.compare(QLatin1String("triple"), Qt::CaseInsensitive) == 0) {
        viewIndex = 1;
    } else if (view.compare(QLatin1String("multi"), Qt::CaseInsensitive) == 0) {
        viewIndex = 2;
    }
    viewButtons_[viewIndex]->setChecked(true);
    // Set directly as well, because checking a button that is already checked emits no toggled and
    // so never reaches SetViewMode.
    filter_.viewMode = static_cast<ViewMode>(viewIndex);
    // Any value other than "0", including a missing one, counts as storing the filters, and only
    // then are the date filter and pattern choices restored.
    const bool storeFilters =
        ReadSetting(keys::uitweaks::StoreResultsFilters).trimmed() != QLatin1String("0");
    if (storeFilters &&
        ReadSetting(keys::uitweaks::ResultsDateFilterOn).trimmed() == QLatin1String("1")) {
        SetDateFilter(true);
    }
    fillSubjectGroups();
    subjectGroups_->setCurrentIndex(
        std::max(0, subjectGroups_->findData(settingId(keys::uitweaks::LastUsedPersonGroup))));
    fillSubjects();
    const int subject = subjects_->findData(settingId(keys::uitweaks::LastUsedPerson));
    if (subject >= 0) {
        subjects_->setCurrentIndex(subject);
    }
    // Called again because fillSubjects already ran the chain for the kept subject before the
    // stored subject was selected.
    fillPatternGroups();
    if (storeFilters) {
        SelectPatternGroup(settingId(keys::uitweaks::LastfResultsPatternGroup));
        SelectPattern(settingId(keys::uitweaks::LastfResultsPattern));
    }
    loading_ = false;
    scheduleRefresh();
}

void TFResults::ReloadLists() {
    // The group id is kept by value, so the group stays selected if it is still in the reloaded
    // list.
    const qint64 group = subjectGroups_->currentData().toLongLong();
    fillSubjectGroups();
    subjectGroups_->setCurrentIndex(std::max(0, subjectGroups_->findData(group)));
    fillSubjects();
    // The refresh runs at once rather than through the timer.
    refresh();
}

void TFResults::fillSubjectGroups() {
    const QSignalBlocker block(subjectGroups_);
    subjectGroups_->clear();
    for (const ListEntry& group : LoadSubjectGroups(database())) {
        subjectGroups_->addItem(group.name, group.id);
    }
}

void TFResults::fillSubjects() {
    // The list is ordered by the person-order setting before it is shown.
    subjectList_ = LoadSubjects(database(), subjectGroups_->currentData().toLongLong());
    OrderEntries(subjectList_, ReadSetting(keys::uitweaks::UploadPreparationPersonOrder), 0,
                 [](const SubjectEntry& e) { return e.wholeName; });
    // The subject of the previous filter stays selected when it is in the new group; otherwise the
    // first subject is chosen.
    const qint64 kept = filter_.subjectId;
    {
        const QSignalBlocker block(subjects_);
        subjects_->clear();
        for (const SubjectEntry& subject : subjectList_) {
            subjects_->addItem(subject.wholeName, subject.id);
        }
        const int index = subjects_->findData(kept);
        subjects_->setCurrentIndex(index >= 0 ? index : 0);
    }
    fillPatternGroups();
}

void TFResults::fillPatternGroups() {
    // No subjects means subject id 0 in the filter.
    filter_.subjectId = subjects_->currentIndex() >= 0 ? subjects_->currentData().toLongLong() : 0;
    patternGroupList_ = LoadPatternGroups(database(), filter_.subjectId);
    {
        const QSignalBlocker block(patternGroups_);
        patternGroups_->clear();
        for (const ListEntry& group : patternGroupList_) {
            patternGroups_->addItem(group.name, group.id);
        }
        // The previous pattern group stays selected when the new subject has it; otherwise the
        // first is chosen.
        const int index = patternGroups_->findData(filter_.patternGroupId);
        patternGroups_->setCurrentIndex(index >= 0 ? index : 0);
    }
    fillPatterns();
}

void TFResults::fillPatterns() {
    // An empty combo box has no current data, so the group id becomes 0.
    filter_.patternGroupId = patternGroups_->currentData().toLongLong();
    patternList_ = LoadPatterns(database(), filter_.subjectId, filter_.patternGroupId);
    OrderEntries(patternList_, ReadSetting(keys::uitweaks::UploadPreparationPatternOrder), 1,
                 [](const ListEntry& e) { return e.name; });
    {
        const QSignalBlocker block(patterns_);
        patterns_->clear();
        for (const ListEntry& pattern : patternList_) {
            patterns_->addItem(pattern.name, pattern.id);
        }
        const int index = patterns_->findData(filter_.patternId);
        patterns_->setCurrentIndex(index >= 0 ? index : 0);
    }
    // Read back because the kept pattern may be missing from the new list, in which case the first
    // pattern replaces it.
    filter_.patternId = patterns_->currentData().toLongLong();
    fillProfiles();
}

void TFResults::fillProfiles() {
    // The profile list is loaded from the whole filter, so it depends on the view mode, dates,
    // subject and pattern.
    profileList_ = LoadProfileFilters(database(), filter_);
    const QSignalBlocker block(profiles_);
    profiles_->clear();
    // The profile the user last picked, remembered by its text, is kept when the new list still
    // has it; otherwise the first entry is used.
    int chosen = 0;
    for (size_t i = 0; i < profileList_.size(); ++i) {
        profiles_->addItem(profileList_[i].text);
        if (profileList_[i].text == profileText_) {
            chosen = static_cast<int>(i);
        }
    }
    profiles_->setCurrentIndex(chosen);
    // The chosen profile's object, posture and position complete the filter.
    const ProfileFilterEntry& profile = profileList_[static_cast<size_t>(chosen)];
    filter_.objectId = profile.objectId;
    filter_.posture = profile.posture;
    filter_.position = profile.position;
    scheduleRefresh();
}

void TFResults::SelectSubjectGroup(qint64 groupId) {
    subjectGroups_->setCurrentIndex(std::max(0, subjectGroups_->findData(groupId)));
    // The given id is stored even when the list does not contain it and the first group is shown.
    storeId(keys::uitweaks::LastUsedPersonGroup, groupId);
    fillSubjects();
}

void TFResults::SelectSubject(qint64 subjectId) {
    const int index = subjects_->findData(subjectId);
    // An unknown subject leaves the current choice as it is, but the given id is still stored.
    if (index >= 0) {
        subjects_->setCurrentIndex(index);
    }
    storeId(keys::uitweaks::LastUsedPerson, subjectId);
    fillPatternGroups();
}

void TFResults::SelectPatternGroup(qint64 groupId) {
    patternGroups_->setCurrentIndex(std::max(0, patternGroups_->findData(groupId)));
    // The stored id is the one actually selected, which is the first group's when groupId is not
    // in the list.
    storeId(keys::uitweaks::LastfResultsPatternGroup, patternGroups_->currentData().toLongLong());
    fillPatterns();
}

void TFResults::SelectPattern(qint64 patternId) {
    patterns_->setCurrentIndex(std::max(0, patterns_->findData(patternId)));
    filter_.patternId = patterns_->currentData().toLongLong();
    storeId(keys::uitweaks::LastfResultsPattern, filter_.patternId);
    fillProfiles();
}

void TFResults::SelectProfile(int index) {
    if (index < 0 || index >= static_cast<int>(profileList_.size())) {
        return;
    }
    // Only this method updates profileText_, so only a profile the user picked is kept across
    // refills.
    profiles_->setCurrentIndex(index);
    const ProfileFilterEntry& profile = profileList_[static_cast<size_t>(index)];
    profileText_ = profile.text;
    filter_.objectId = profile.objectId;
    filter_.posture = profile.posture;
    filter_.position = profile.position;
    scheduleRefresh();
}

void TFResults::SetViewMode(ViewMode mode) {
    const int index = static_cast<int>(mode);
    // Checking the button emits toggled, which re-enters this method with the button checked;
    // returning here prevents doing the work twice.
    if (!viewButtons_[index]->isChecked()) {
        viewButtons_[index]->setChecked(true);  // calls back here
        return;
    }
    filter_.viewMode = mode;
    // While loading, restoreFilters fills the profiles itself later in its chain.
    if (!loading_) {
        fillProfiles();
    }
}

void TFResults::SetAveraged(bool averaged) {
    (averaged ? averagedButton_ : detailedButton_)->setChecked(true);
    if (averaged_ == averaged) {
        return;
    }
    averaged_ = averaged;
    // Only the detailed form shows the "kordsus" column.
    resultsGrid_->setColumnHidden(results_->columnOfField(QStringLiteral("kordsus")), averaged);
    // A reference taken in one form does not match values shown in the other, so it is dropped.
    clearReference();
    scheduleRefresh();
}

void TFResults::SetDateRange(const QDate& from, const QDate& to) {
    from_->setDate(from);
    to_->setDate(to);
    // While the filter is off, only the edits change; the range is taken when the filter is
    // switched on.
    if (dateFilterOn_) {
        filter_.from = from;
        filter_.to = to;
        scheduleRefresh();
    }
}

void TFResults::SetDateFilter(bool on) {
    dateFilterOn_ = on;
    // The edits are locked while the filter is on, so the shown range always matches the one in
    // filter_.
    from_->setEnabled(!on);
    to_->setEnabled(!on);
    filterButton_->setText(on ? QStringLiteral("Clear") : QStringLiteral("Filter"));
    filterButton_->setStyleSheet(on ? QStringLiteral("background-color: rgb(255, 213, 213);")
                                    : QString());
    WriteSetting(keys::uitweaks::ResultsDateFilterOn,
                 on ? QStringLiteral("1") : QStringLiteral("0"));
    if (on) {
        filter_.from = from_->date();
        filter_.to = to_->date();
    } else {
        // Switching off removes both limits rather than keeping the dates.
        filter_.from.reset();
        filter_.to.reset();
    }
    emit dateFilterChanged(on);
    scheduleRefresh();
}

void TFResults::scheduleRefresh() {
    // While loading, nothing is scheduled; restoreFilters schedules one refresh at its end.
    if (!loading_) {
        refreshTimer_->start();
    }
}

void TFResults::RefreshNow() {
    // Runs only a refresh that is pending; with none pending it does nothing.
    if (refreshTimer_->isActive()) {
        refreshTimer_->stop();
        refresh();
    }
}

void TFResults::refresh() {
    // Stopped because refresh is also called directly, for example on a tab change, and a pending
    // timer would otherwise load the grid a second time.
    refreshTimer_->stop();
    // Only the visible tab is loaded; the other grid is emptied and is loaded when its tab becomes
    // current.
    if (tabs_->currentIndex() == ResultsTab) {
        LoadResults(*results_, database(), filter_, averaged_);
        series_->SetRows({});
    } else {
        LoadSeries(*series_, database(), filter_);
        results_->SetRows({});
    }
    // New rows invalidate the reference and the marked series.
    clearReference();
    referenceSeriesId_ = 0;
    paintReference();
    // The sort indicators are shown again from the models' recorded sort state, with header
    // signals blocked.
    showSortIndicator(resultsGrid_, results_->columnOfField(results_->SortField()),
                      results_->SortDescending());
    showSortIndicator(seriesGrid_, series_->columnOfField(series_->SortField()),
                      series_->SortDescending());
    QTableView* grid = activeGrid();
    // The first row becomes current so that the commands and updateActions have a row to work
    // with.
    if (grid->model()->rowCount() > 0) {
        grid->setCurrentIndex(grid->model()->index(0, 0));
    }
    updateActions();
}

QTableView* TFResults::activeGrid() const {
    return tabs_->currentIndex() == ResultsTab ? resultsGrid_ : seriesGrid_;
}

QList<int> TFResults::selectedRows(QTableView* grid) const {
    QList<int> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows()) {
        rows << index.row();
    }
    // The rows come back in ascending view order, so the first selected row is the topmost.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Columns come in the header's visual order, which the user may have changed by dragging, as
// logical indexes for the model; hidden ones are left out.
QList<int> TFResults::VisibleColumns(QTableView* grid) const {
    QList<int> columns;
    const QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            columns << logical;
        }
    }
    return columns;
}

// Null when the grid has no current index.
const ResultRow* TFResults::currentResultRow() const {
    return results_->RowAt(resultsGrid_->currentIndex().row());
}

std::vector<ResultRow> TFResults::selectedResultRows() {
    // With nothing selected but a current row present, that row is selected in the grid too, so
    // the command and the grid show the same rows.
    if (selectedRows(resultsGrid_).isEmpty() && resultsGrid_->currentIndex().isValid()) {
        resultsGrid_->selectRow(resultsGrid_->currentIndex().row());
    }
    std::vector<ResultRow> rows;
    for (int row : selectedRows(resultsGrid_)) {
        rows.push_back(*results_->RowAt(row));
    }
    return rows;
}

QString TFResults::SubjectName() const {
    for (const SubjectEntry& subject : subjectList_) {
        if (subject.id == filter_.subjectId) {
            return subject.wholeName;
        }
    }
    // Empty when the filter's subject is not in the loaded list.
    return {};
}

QLineEdit* TFResults::DifferenceField(const QString& parameter) const {
    for (int i = 0; i < 5; ++i) {
        if (parameter == QLatin1String(kParameterNames[i])) {
            return differenceFields_[i];
        }
    }
    return nullptr;
}

void TFResults::updateActions() {
    const bool resultsTab = tabs_->currentIndex() == ResultsTab;
    const ResultRow* current = currentResultRow();
    const int selected = static_cast<int>(selectedRows(resultsGrid_).size());
    graphButton_->setEnabled(resultsTab);
    estimationButton_->setEnabled(resultsTab && averaged_);
    reportButton_->setEnabled(!resultsTab);
    // Multi analysis is enabled either for up to two selected averaged results with a current row
    // from a repeated pattern, or for exactly one selected row once a reference is set.
    multiButton_->setEnabled(
        (averaged_ && selected < 3 && current && current->patternRepetition != 0 && resultsTab) ||
        (reference_.has_value() && selected == 1));
    // Acceleration signal and export need the detailed form and a current result that has a graph.
    const bool signal = resultsTab && !averaged_ && current && current->hasGraph;
    accelerationButton_->setEnabled(signal);
    exportBox_->setEnabled(signal);
    comparisonButton_->setEnabled(comparison_ && resultsTab);
}

void TFResults::clearReference() {
    // Only the active reference is dropped; lastReferenceValues_ and the marked series stay.
    reference_.reset();
    for (QLineEdit* field : differenceFields_) {
        field->clear();
        field->setStyleSheet(QString());
    }
    paintReference();
}

void TFResults::paintReference() {
    // An id of 0 marks no row. The ids are captured by value, so any change of reference needs
    // another call to repaint.
    const qint64 resultId = reference_ ? reference_->resultId : 0;
    results_->SetMarked(
        [resultId](const ResultRow& r) { return resultId != 0 && r.resultId == resultId; },
        kActiveCaption);
    const qint64 seriesId = referenceSeriesId_;
    series_->SetMarked(
        [seriesId](const SeriesRow& r) { return seriesId != 0 && r.seriesId == seriesId; },
        kActiveCaption);
}

void TFResults::SetComparisonMode(bool on) {
    comparison_ = on;
    if (comparisonBox_->isChecked() != on) {
        // Checking the box emits toggled, which calls this method again with the same value.
        comparisonBox_->setChecked(on);
    }
    // Comparison mode allows one selected row at a time, the row compared with the reference.
    resultsGrid_->setSelectionMode(on ? QAbstractItemView::SingleSelection
                                      : QAbstractItemView::ExtendedSelection);
    differencePanel_->setVisible(on);
    clearReference();
    // On leaving comparison mode, the current row is selected again so that the multi-row commands
    // have a selection.
    if (!on && selectedRows(resultsGrid_).isEmpty() && resultsGrid_->currentIndex().isValid()) {
        resultsGrid_->selectRow(resultsGrid_->currentIndex().row());
    }
    updateActions();
}

void TFResults::MarkReference(int row) {
    const ResultRow* r = results_->RowAt(row);
    if (!r) {
        return;
    }
    // Double-clicking the reference again unmarks it.
    if (reference_ && reference_->resultId == r->resultId) {
        reference_.reset();  // the stored values stay for the comparison
        referenceSeriesId_ = 0;
    } else {
        Reference reference;
        reference.resultId = r->resultId;
        reference.seriesId = r->seriesId;
        reference.entryId = r->entryId;
        // The values as the grid shows them.
        const ComparedValues shown = ShownValues(*r);
        // ShownValues lists the values in the order F, D, S, C, R.
        reference.f = shown.Values[0];
        reference.d = shown.Values[1];
        reference.s = shown.Values[2];
        reference.c = shown.Values[3];
        reference.r = shown.Values[4];
        reference.patternRepetition = r->patternRepetition;
        reference_ = reference;
        // The copy outlives the reference, so CompareWith keeps comparing with the last marked
        // values after unmarking.
        lastReferenceValues_ = reference;
        referenceSeriesId_ = r->seriesId;
    }
    paintReference();
    updateActions();
}

void TFResults::CompareWith(int row) {
    const ResultRow* r = results_->RowAt(row);
    if (!r || !comparison_) {
        return;
    }
    const Reference& ref = lastReferenceValues_;
    // The current row is rounded to display precision so that it matches the reference values,
    // which were taken as shown. The pairs follow the D, S, F, C, R order of kParameterNames.
    const std::pair<double, double> values[] = {
        {RoundHalfAway(r->decrement, DisplayDecimals(TissueParameter::Decrement)), ref.d},
        {RoundHalfAway(r->stiffness, DisplayDecimals(TissueParameter::Stiffness)), ref.s},
        {RoundHalfAway(r->frequency, DisplayDecimals(TissueParameter::Frequency)), ref.f},
        {RoundHalfAway(r->creep, DisplayDecimals(TissueParameter::Creep)), ref.c},
        {RoundHalfAway(r->relaxation, DisplayDecimals(TissueParameter::Relaxation)), ref.r}};
    for (int i = 0; i < 5; ++i) {
        const std::optional<double> difference =
            ComparisonDifference(values[i].first, values[i].second);
        // A missing difference leaves the field empty, but it still gets the colour
        // ComparisonColour gives for no value.
        differenceFields_[i]->setText(difference ? FormatFixed(*difference, 1) : QString());
        differenceFields_[i]->setStyleSheet(
            QStringLiteral("background-color: %1;").arg(ComparisonColour(difference).name()));
    }
}

void TFResults::showGraph() {
    if (tabs_->currentIndex() != ResultsTab) {
        warn(QStringLiteral("Profiles tab must be activated for graphs."));
        return;
    }
    std::vector<ResultRow> rows = selectedResultRows();
    if (rows.empty()) {
        return;
    }
    // Every selected row must share the first row's profile group, or nothing is shown.
    const QString group = ProfileGroup(rows.front());
    for (const ResultRow& row : rows) {
        if (ProfileGroup(row) != group) {
            warn(QStringLiteral(
                "For visualizing a graph - please select results from the same measurement "
                "profile!"));
            return;
        }
    }
    // The reference row is added once when it is among the loaded rows but not selected, so the
    // graph also shows it.
    if (reference_) {
        for (const ResultRow& row : results_->Rows()) {
            const bool chosen = std::any_of(rows.begin(), rows.end(), [&](const ResultRow& r) {
                return r.resultId == row.resultId;
            });
            if (row.resultId == reference_->resultId && !chosen) {
                rows.push_back(row);
            }
        }
    }
    emit parameterGraphsRequested(MeasureListOfRows(rows), SubjectName());
}

void TFResults::showEstimationGraph() {
    if (tabs_->currentIndex() != ResultsTab) {
        warn(QStringLiteral("Results tab must be opened for estimations"));
        return;
    }
    bool ok = false;
    // The same minimum, 6 when unset or not a number, applies to the number of selected rows and
    // to each side and state below.
    int minimum = ReadSetting(keys::fntweaks::MinCountOnEstimation).trimmed().toInt(&ok);
    if (!ok) {
        minimum = 6;
    }
    const std::vector<ResultRow> rows = selectedResultRows();
    if (static_cast<int>(rows.size()) < minimum) {
        warn(estimationMessage());
        return;
    }
    for (const ResultRow& row : rows) {
        if (ProfileGroup(row) != ProfileGroup(rows.front())) {
            warn(estimationMessage());
            return;
        }
    }
    auto list = std::make_shared<TMeasureList>();
    bool first = true;
    for (const ResultRow& row : rows) {
        // Only the first call gets true.
        list->LoadSeries(first, row.entryId, row.seriesId);
        first = false;
    }
    // Example with minimum 6: loaded measurements split 6, 6, 6, 6 across left and right and
    // relaxed and contracted pass, while 7, 5, 6, 6 are refused. Sides other than left and right
    // are not counted.
    int counts[2][2] = {};  // [left/right][relaxed/contracted]
    for (int i = 0; i < list->Count(); ++i) {
        const TMuscProfile& profile = *list->Measure(i)->Profile;
        if (profile.Side == bLeft || profile.Side == bRight) {
            ++counts[profile.Side == bRight ? 1 : 0][profile.State == msContracted ? 1 : 0];
        }
    }
    for (const auto& side : counts) {
        for (int count : side) {
            if (count < minimum) {
                warn(estimationMessage());
                return;
            }
        }
    }
    emit estimationGraphRequested(list, SubjectName());
}

void TFResults::showAccelerationSignal() {
    if (tabs_->currentIndex() != ResultsTab) {
        warn(QStringLiteral("Acceleration signal can be seen only in the Profiles tab."));
        return;
    }
    // More than one selected row is refused; with none selected, selectedResultRows selects the
    // current row.
    if (selectedRows(resultsGrid_).size() > 1) {
        warn(QStringLiteral("To view acceleration signal - please select only one result!"));
        return;
    }
    const std::vector<ResultRow> rows = selectedResultRows();
    if (rows.empty()) {
        return;
    }
    if (!rows.front().hasGraph) {
        LogMessage(QStringLiteral("Selected measurement has no acceleration signal"), mlApp, mmErr);
        return;
    }
    QString name;
    for (const SubjectEntry& subject : subjectList_) {
        if (subject.id == filter_.subjectId) {
            // The name is first and last name, unlike the whole name SubjectName gives.
            name = subject.firstName + QLatin1Char(' ') + subject.lastName;
        }
    }
    const AccelerationGraphRequest request = AccelerationRequestOfRow(rows.front(), name);
    // The Export box decides whether the signal is exported or shown.
    if (exportBox_->isChecked()) {
        emit accelerationExportRequested(request);
    } else {
        emit accelerationGraphRequested(request);
    }
}

void TFResults::composeSymmetryReport() {
    if (tabs_->currentIndex() != MeasurementsTab) {
        LogMessage(QStringLiteral("Please open results tab before composing the report!"), mlApp,
                   mmInf);
        return;
    }
    // The report uses the current row, so at most one selected row is allowed.
    if (selectedRows(seriesGrid_).size() >= 2) {
        LogMessage(
            QStringLiteral("For creating the Symmetry Report - please activate only 1 row of "
                           "Measurements!"),
            mlApp, mmInf);
        return;
    }
    if (const SeriesRow* row = series_->RowAt(seriesGrid_->currentIndex().row())) {
        emit symmetryReportRequested(row->seriesId);
    }
}

void TFResults::composeMultiscanReport() {
    if (tabs_->currentIndex() != ResultsTab) {
        LogMessage(QStringLiteral("Please open results tab before composing the report!"), mlApp,
                   mmInf);
        return;
    }
    const QString refusal = QStringLiteral(
        "For the Multiscan analysis - please activate only two rows of the Multiscan measurement "
        "results!");
    const QList<int> selected = selectedRows(resultsGrid_);
    const ResultRow* current = currentResultRow();
    const bool multiReference = reference_ && reference_->patternRepetition != 0;
    // Refused when there is no current row, when the current row is the reference's own series and
    // entry, when neither exactly two rows are selected nor a repeated-pattern reference is set,
    // or when a reference is set and more than one row is selected.
    bool refused = !current ||
                   (reference_ && current->seriesId == reference_->seriesId &&
                    current->entryId == reference_->entryId) ||
                   (selected.size() != 2 && !multiReference) || (reference_ && selected.size() > 1);
    // Every selected row must come from a repeated pattern.
    for (int row : selected) {
        refused = refused || results_->RowAt(row)->patternRepetition == 0;
    }
    if (refused) {
        warn(refusal);
        return;
    }
    // With a reference, the current row is compared with it regardless of the selection.
    if (reference_) {
        emit multiscanReportRequested(current->seriesId, current->entryId, reference_->seriesId,
                                      reference_->entryId);
        return;
    }
    // Without a reference, exactly two rows are selected and are passed topmost first.
    const ResultRow* a = results_->RowAt(selected[0]);
    const ResultRow* b = results_->RowAt(selected[1]);
    emit multiscanReportRequested(a->seriesId, a->entryId, b->seriesId, b->entryId);
}

void TFResults::composeComparisonReport() {
    const ResultRow* current = currentResultRow();
    // A reference and a different current row are needed.
    if (!reference_ || !current || current->resultId == reference_->resultId) {
        warn(QStringLiteral("For Comparison report - please select two measurement results."));
        return;
    }
    const Reference& ref = *reference_;
    emit comparisonReportRequested(
        ComparedValues{ref.resultId, {ref.f, ref.d, ref.s, ref.c, ref.r}}, ShownValues(*current));
}

void TFResults::selectAll() {
    activeGrid()->selectAll();
}

void TFResults::invertSelection() {
    QTableView* grid = activeGrid();
    const QAbstractItemModel* model = grid->model();
    if (model->rowCount() == 0) {
        return;
    }
    const QItemSelection all(model->index(0, 0),
                             model->index(model->rowCount() - 1, model->columnCount() - 1));
    // Toggling the whole table's rectangle selects every unselected cell and deselects every
    // selected one.
    grid->selectionModel()->select(all, QItemSelectionModel::Toggle);
}

void TFResults::clearSelection() {
    activeGrid()->clearSelection();
    // On the measurements tab the marked series is also cleared.
    if (tabs_->currentIndex() == MeasurementsTab) {
        referenceSeriesId_ = 0;
        paintReference();
    }
}

void TFResults::exportGrid() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export file"), QString(),
        QStringLiteral("Text files (*.txt);;CSV (*.csv);;All files (*.*)"), nullptr);
    if (path.isEmpty()) {
        return;
    }
    QString file = path;
    // A name without a suffix gets ".csv", so "results" becomes "results.csv"; the content is the
    // same whichever file type is chosen.
    if (QFileInfo(file).suffix().isEmpty()) {
        file += QStringLiteral(".csv");
    }
    ExportGridTo(file);
}

bool TFResults::ExportGridTo(const QString& path) {
    QTableView* grid = activeGrid();
    // Every row is exported, not just the selection, with the visible columns in their shown
    // order, encoded as UTF-8.
    const QByteArray text =
        GridCsv(*grid->model(), VisibleColumns(grid), AllRows(*grid->model())).toUtf8();
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves any existing file unchanged.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        LogMessage(QStringLiteral("Export failed!"), mlApp, mmErr);
        return false;
    }
    return true;
}

void TFResults::copySelection() {
    // The focused grid is copied when focus is in either grid; otherwise the active tab's grid is
    // used.
    auto* grid = qobject_cast<QTableView*>(QApplication::focusWidget());
    if (grid != seriesGrid_ && grid != resultsGrid_) {
        grid = activeGrid();
    }
    QApplication::clipboard()->setText(
        GridClipboardText(*grid->model(), VisibleColumns(grid), selectedRows(grid)));
}

void TFResults::deleteSeries() {
    const SeriesRow* current = series_->RowAt(seriesGrid_->currentIndex().row());
    if (tabs_->currentIndex() != MeasurementsTab || !current || current->seriesId <= 0) {
        return;
    }
    if (!ConfirmMessage(QStringLiteral("\"By deleting measurement row(s), also measurement results "
                                       "will be deleted automatically from the Results tab. Are "
                                       "you sure you want to continue?"),
                        mlApp, mmWrn)) {
        return;
    }
    QList<qint64> ids;
    for (int row : selectedRows(seriesGrid_)) {
        ids << series_->RowAt(row)->seriesId;
    }
    // With no selected rows, only the current row's series is marked deleted.
    if (ids.isEmpty()) {
        ids << current->seriesId;
    }
    if (MarkSeriesDeleted(database(), ids)) {
        LogMessage(QStringLiteral("Measured series deleted: %1").arg(ids.size()), mlData);
    }
    // The profiles are refilled because deleting can remove a profile from the list; the direct
    // refresh also stops the timer that fillProfiles has just started.
    fillProfiles();
    refresh();
}

void TFResults::chooseFields() {
    ChooseFields(activeGrid());
}

void TFResults::restoreFieldSize() {
    RestoreFieldSize(activeGrid());
}

bool TFResults::eventFilter(QObject* watched, QEvent* event) {
    const bool grid = watched == seriesGrid_ || watched == resultsGrid_;
    if (grid && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the ShortcutOverride claims Ctrl+D for the grid, so the window's Clear
        // selection shortcut does not fire as well; the following KeyPress then clears the
        // selection once.
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_D)) {
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                clearSelection();
            }
            return true;
        }
    }
    return TfBaseForm::eventFilter(watched, event);
}

void TFResults::showEvent(QShowEvent* event) {
    TfBaseForm::showEvent(event);
    // The current date-filter state is sent again each time the window is shown.
    emit dateFilterChanged(dateFilterOn_);
}

void TFResults::closeEvent(QCloseEvent* event) {
    // Without a database, the window never built its controls, so no settings are written.
    if (usable_) {
        WriteSetting(keys::uitweaks::PgMeasuringsActivePageIndex,
                     QString::number(tabs_->currentIndex()));
        const auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        // The maximized state is read from the MDI sub-window when there is one, otherwise from
        // this widget.
        WriteSetting(
            keys::uitweaks::MaximizeBrowserOnOpen,
            (sub ? sub->isMaximized() : isMaximized()) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Sent on every close so that listeners drop this window's date filter.
    emit dateFilterChanged(false);
    TfBaseForm::closeEvent(event);
}

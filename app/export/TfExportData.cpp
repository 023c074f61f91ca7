/*
 * Runs the manual CSV export window: a box of export sets above two field lists, with actions that
 * move fields between the lists. The ExportSetEditor holds every set and field row. Each edit asks
 * the editor to change them and, when it reports a change, rebuilds the box or the lists from it
 * through showSets and showFields, which then refresh the enabled actions and buttons. The export
 * buttons pass the selected-rows, filtered-rows or an empty scope to ExportCsv with the current
 * set, and a written file closes the window as accepted. The current set is saved in the settings
 * on every close and opened again next time.
 */
#include "TfExportData.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "TfExportSetName.h"
#include "csv_export.h"
#include "export_progress.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

using namespace palvex;

namespace palvex {

// A scope of kind All never counts as a condition, even when it carries keys. Any other kind
// counts only when it has keys or pairs, so an empty filter leaves its export button disabled.
bool HasCondition(const ExportScope& scope) {
    return scope.kind != ExportScope::Kind::All && (!scope.keys.empty() || !scope.pairs.empty());
}

}  // namespace palvex

namespace {

// Characters typed into the available list less than this many milliseconds apart build one search
// text. A pause this long starts a new one.
constexpr int kTypeAheadResetMs = 1000;

QTreeWidget* fieldList(const QString& name, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels({QObject::tr("Field")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->header()->setStretchLastSection(true);
    return list;
}

// Only the exact text "1", after trimming, turns expert mode on, so "true" leaves it off. The
// setting is read again on each call, so every export sees its current value.
bool expertMode() {
    return ReadSetting(keys::uitweaks::DiagnosticsMode).trimmed() == QLatin1String("1");
}

// Runs the work with the hourglass cursor.
template <class Work>
auto withHourglass(Work&& work) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The work must return a value, which is handed back. The cursor is restored only after the
    // work returns.
    auto result = work();
    QGuiApplication::restoreOverrideCursor();
    return result;
}

}  // namespace

TfExportData::TfExportData(const ExportConditions& conditions, QWidget* parent)
    : TfBaseForm(QStringLiteral("fExportData"), parent),
      conditions_(conditions),
      editor_(expertMode()),
      sets_(new QComboBox(this)),
      available_(fieldList(QStringLiteral("lvAvailable"), this)),
      selected_(fieldList(QStringLiteral("lvSelected"), this)),
      selectedRows_(new QCheckBox(tr("Selected rows"), this)),
      exportFiltered_(new QPushButton(tr("Export data of filtered results"), this)),
      exportAll_(new QPushButton(tr("Export full database"), this)) {
    setWindowTitle(tr("Manual export to CSV"));
    // The default file question preselects the CSV filter and adds the csv suffix to a bare name.
    // A cancelled dialog gives an empty path, which exportData treats as no export.
    chooseFile = [](QWidget* owner) {
        QString selectedFilter = tr("CSV (*.csv)");
        QFileDialog dialog(owner, tr("Export file"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({tr("Text files (*.txt)"), selectedFilter, tr("All files (*.*)")});
        dialog.selectNameFilter(selectedFilter);
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    askSetName = [](QWidget* owner, QString& name) {
        return TfExportSetName::Ask(tr("Export set"), name, owner);
    };
    sets_->setObjectName(QStringLiteral("cbExportSet"));
    selectedRows_->setObjectName(QStringLiteral("cbSelectedRows"));
    exportFiltered_->setObjectName(QStringLiteral("btnExportFiltered"));
    exportAll_->setObjectName(QStringLiteral("btnExportAll"));
    // This must run before the tool buttons below are built, because they look up their actions by
    // object name and would otherwise find none.
    buildActions();

    auto* setBox = new QGroupBox(tr(" Export set"), this);
    auto* setLayout = new QHBoxLayout(setBox);
    setLayout->addWidget(sets_, 1);
    auto* deleteButton = new QToolButton(setBox);
    deleteButton->setDefaultAction(Action(QStringLiteral("acnDeleteSet")));
    setLayout->addWidget(deleteButton);

    auto* availableBox = new QGroupBox(tr(" Available fields"), this);
    (new QVBoxLayout(availableBox))->addWidget(available_);
    auto* selectedBox = new QGroupBox(tr(" Selected fields"), this);
    (new QVBoxLayout(selectedBox))->addWidget(selected_);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (const char* name :
         {"acnAdd", "acnAddAll", "acnRemove", "acnRemoveAll", "acnUp", "acnDown"}) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(Action(QString::fromLatin1(name)));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumWidth(56);
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto* fields = new QHBoxLayout;
    // The two lists share the width the button column leaves.
    fields->addWidget(availableBox, 1);
    fields->addLayout(buttons);
    fields->addWidget(selectedBox, 1);

    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(selectedRows_);
    bottom->addWidget(exportFiltered_);
    bottom->addStretch();
    bottom->addWidget(exportAll_);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(setBox);
    layout->addLayout(fields, 1);
    layout->addLayout(bottom);
    resize(720, 520);

    // Selected rows starts checked and can be used only when the results window has a selection
    // condition. When it is unchecked, the filtered-results button exports the filtered condition
    // instead.
    const bool hasSelected = HasCondition(conditions_.selected);
    selectedRows_->setChecked(hasSelected);
    selectedRows_->setEnabled(hasSelected);
    exportFiltered_->setEnabled(HasCondition(conditions_.filtered));
    connect(exportFiltered_, &QPushButton::clicked, this, [this] {
        exportData(selectedRows_->isChecked() ? conditions_.selected : conditions_.filtered);
    });
    connect(exportAll_, &QPushButton::clicked, this, [this] { exportData({}); });
    // activated is emitted only for a user's choice, so programmatic refills of the box do not
    // reach onSetActivated through this connection.
    connect(sets_, &QComboBox::activated, this, &TfExportData::onSetActivated);
    connect(available_, &QTreeWidget::itemDoubleClicked, this, [this] { addField(); });
    connect(selected_, &QTreeWidget::itemDoubleClicked, this, [this] { removeField(); });
    connect(available_, &QTreeWidget::currentItemChanged, this, [this] { updateActions(); });
    connect(selected_, &QTreeWidget::currentItemChanged, this, [this] { updateActions(); });
    available_->installEventFilter(this);
    // The single-shot timer restarts on each typed character, so it fires only after a full second
    // without typing and then clears the search.
    searchReset_.setSingleShot(true);
    searchReset_.setInterval(kTypeAheadResetMs);
    connect(&searchReset_, &QTimer::timeout, this, [this] { search_.clear(); });

    bool ok = false;
    // A missing or non-numeric saved id makes toLongLong fail, and the editor then opens the
    // new-set placeholder id.
    const qint64 last = ReadSetting(keys::uitweaks::LastExportSet).toLongLong(&ok);
    editor_.Open(ok ? last : ExportSetEditor::kNewSetId);
    showSets();
    showFields(0, 0);
}

// Close, Escape and cancelled or failed exports all end in reject and return false. The window is
// destroyed on return, after done has saved the set.
bool TfExportData::Execute(const ExportConditions& conditions, QWidget* parent) {
    TfExportData window(conditions, parent);
    return window.exec() == QDialog::Accepted;
}

// Each action is parented to the window and added to it, so its shortcut works while the window
// has focus. Later lookups find it by the name given here, so these names must match those used
// for the buttons and in updateActions.
void TfExportData::buildActions() {
    const struct {
        const char* name;
        QString text;
        QString tip;
        std::function<void()> run;
    } actions[] = {
        {"acnAdd", QStringLiteral(">"), tr("Add the field"), [this] { addField(); }},
        {"acnAddAll", QStringLiteral(">>"), tr("Add all fields"), [this] { addAll(); }},
        {"acnRemove", QStringLiteral("<"), tr("Remove the field"), [this] { removeField(); }},
        {"acnRemoveAll", QStringLiteral("<<"), tr("Remove all fields"), [this] { removeAll(); }},
        {"acnUp", tr("Up"), tr("Move the field up"), [this] { moveField(-1); }},
        {"acnDown", tr("Down"), tr("Move the field down"), [this] { moveField(1); }},
        {"acnDeleteSet", tr("Delete"), tr("Delete"), [this] { deleteSet(); }},
    };
    for (const auto& row : actions) {
        auto* action = new QAction(row.text, this);
        action->setObjectName(QString::fromLatin1(row.name));
        action->setToolTip(row.tip);
        action->setStatusTip(row.tip);
        connect(action, &QAction::triggered, this, row.run);
        addAction(action);
    }
    Action(QStringLiteral("acnUp"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    Action(QStringLiteral("acnDown"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    Action(QStringLiteral("acnDeleteSet"))->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
}

// findChild searches recursively by object name, and the callers use the result without checking
// it, so every name passed here must be one that buildActions creates.
QAction* TfExportData::Action(const QString& name) const {
    return findChild<QAction*>(name);
}

// showing_ marks the refill so that onSetActivated ignores any activation raised meanwhile. The
// current index comes from the editor, not from the box's old position.
void TfExportData::showSets() {
    showing_ = true;
    sets_->clear();
    for (const ExportSetRow& set : editor_.Sets()) {
        sets_->addItem(set.name, set.id);
    }
    sets_->setCurrentIndex(editor_.CurrentIndex());
    showing_ = false;
}

// Both lists are rebuilt from the editor's rows, so they hold no state of their own. The row
// arguments choose which items become current.
void TfExportData::showFields(int selectedRow, int availableRow) {
    const auto fill = [](QTreeWidget* list, const std::vector<ExportFieldRow>& rows, int current) {
        // Signals are blocked during the refill, because clearing and refilling would otherwise
        // fire currentItemChanged and run updateActions on a half-built list.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const ExportFieldRow& field : rows) {
            list->addTopLevelItem(new QTreeWidgetItem(list, {field.label}));
        }
        const int count = list->topLevelItemCount();
        if (count > 0) {
            // The wanted row is clamped into the list. With 3 rows, 5 becomes 2 and the default -1
            // becomes 0. An empty list gets no current item.
            list->setCurrentItem(list->topLevelItem(std::clamp(current, 0, count - 1)));
        }
    };
    fill(selected_, editor_.Selected(), selectedRow);
    fill(available_, editor_.Available(), availableRow);
    updateActions();
}

int TfExportData::currentRow(const QTreeWidget* list) const {
    QTreeWidgetItem* item = list->currentItem();
    return item ? list->indexOfTopLevelItem(item) : -1;
}

// A system set allows no edits at all. Add and Remove need a current row whose field has an
// expression, and both export buttons need at least one selected field.
void TfExportData::updateActions() {
    const bool editable = !editor_.CurrentIsSystem();
    const auto& available = editor_.Available();
    const auto& selected = editor_.Selected();
    // A row of the lists, or -1 when the lists are being refilled.
    const auto rowIn = [this](const QTreeWidget* list, size_t count) {
        const int row = currentRow(list);
        return row >= 0 && static_cast<size_t>(row) < count ? row : -1;
    };
    const int availableRow = rowIn(available_, available.size());
    const int selectedRow = rowIn(selected_, selected.size());
    Action(QStringLiteral("acnAdd"))
        ->setEnabled(editable && availableRow >= 0 &&
                     !available[static_cast<size_t>(availableRow)].expression.isEmpty());
    Action(QStringLiteral("acnAddAll"))->setEnabled(editable && !available.empty());
    Action(QStringLiteral("acnRemove"))
        ->setEnabled(editable && selectedRow >= 0 &&
                     !selected[static_cast<size_t>(selectedRow)].expression.isEmpty());
    Action(QStringLiteral("acnRemoveAll"))->setEnabled(editable && !selected.empty());
    Action(QStringLiteral("acnUp"))->setEnabled(editable && !selected.empty());
    Action(QStringLiteral("acnDown"))->setEnabled(editable && !selected.empty());
    Action(QStringLiteral("acnDeleteSet"))->setEnabled(editable);
    exportAll_->setEnabled(!selected.empty());
    exportFiltered_->setEnabled(!selected.empty() && HasCondition(conditions_.filtered));
}

// Choosing the entry with the new-set id asks for a name and creates a set. On success the rebuilt
// box shows the editor's current set, with both lists at their first rows.
void TfExportData::onSetActivated(int index) {
    if (showing_) {
        return;
    }
    if (editor_.Sets().at(static_cast<size_t>(index)).id == ExportSetEditor::kNewSetId) {
        QString name;
        if (askSetName(this, name) && !name.trimmed().isEmpty() && editor_.CreateSet(name)) {
            showSets();
            showFields(0, 0);
            return;
        }
        // When no set was created (question cancelled, blank name or CreateSet failing), the
        // choice falls back to the second entry, or to the first when it is the only one. With 4
        // entries the index becomes 1; with 1 entry it becomes 0.
        index = std::min<int>(1, static_cast<int>(editor_.Sets().size()) - 1);
    }
    editor_.ChooseSet(index);
    showSets();
    showFields(0, 0);
}

// AddField returns the added field's row in the selected list, or -1 when nothing was added. The
// selection moves to the new field, and the available row keeps its index, which showFields clamps
// if that list got shorter.
void TfExportData::addField() {
    const int row = withHourglass(
        [this] { return editor_.AddField(currentRow(available_), currentRow(selected_)); });
    if (row >= 0) {
        showFields(row, currentRow(available_));
    }
}

void TfExportData::addAll() {
    if (withHourglass([this] { return editor_.AddAll(); })) {
        showFields(currentRow(selected_), 0);
    }
}

void TfExportData::removeField() {
    // The row is read before the removal, so the selected list stays at the same position
    // afterwards, clamped to the new last row when the last field was removed.
    const int row = currentRow(selected_);
    if (withHourglass([this, row] { return editor_.RemoveField(row); })) {
        showFields(row, currentRow(available_));
    }
}

void TfExportData::removeAll() {
    if (withHourglass([this] { return editor_.RemoveAll(); })) {
        showFields(0, 0);
    }
}

void TfExportData::moveField(int offset) {
    // The offset is -1 for Up and 1 for Down. MoveField returns the field's new row so the
    // selection follows the field, or -1, in which case the lists stay as they are.
    const int row = editor_.MoveField(currentRow(selected_), offset);
    if (row >= 0) {
        showFields(row, currentRow(available_));
    }
}

// A system set is refused before any question is asked. Any other set is deleted only after the
// user confirms, and only a successful deletion rebuilds the box and lists.
void TfExportData::deleteSet() {
    if (editor_.CurrentIsSystem() ||
        !ConfirmMessage(tr("Are you sure you want to delete current settings?"), mlApp, mmWrn)) {
        return;
    }
    if (editor_.DeleteCurrent()) {
        showSets();
        showFields(0, 0);
    }
}

// Typed characters accumulate: "b" then "o" within a second searches for "bo". FindAvailable
// returns a row or -1, and no match leaves the current row where it was.
void TfExportData::TypeAhead(const QString& text) {
    search_ += text;
    searchReset_.start();
    const int row = editor_.FindAvailable(search_);
    if (row >= 0) {
        available_->setCurrentItem(available_->topLevelItem(row));
    }
}

// Printable characters without Ctrl or Alt feed the search and are consumed; Shift is allowed, so
// capitals count. Arrows, Enter and shortcuts such as Ctrl+Up go on to the base handler and the
// list.
bool TfExportData::eventFilter(QObject* watched, QEvent* event) {
    if (watched == available_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty() && key->text().front().isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            TypeAhead(key->text());
            return true;
        }
    }
    return TfBaseForm::eventFilter(watched, event);
}

// The file question comes first, so cancelling it changes nothing. The database path, expert flag
// and separator are read from the settings at this moment, together with the current set's id.
void TfExportData::exportData(const ExportScope& scope) {
    const QString path = chooseFile(this);
    if (path.isEmpty()) {
        return;
    }
    CsvExportRequest request;
    request.databasePath = ReadSetting(keys::storage::SQLCompactFile);
    request.setId = editor_.CurrentSetId();
    request.expert = expertMode();
    request.separator = SeparatorFrom(ReadSetting(keys::fntweaks::CSVFieldSeparator));
    request.scope = scope;
    request.outputPath = path;
    // The progress dialog lives until this method ends, so its callback stays valid during the
    // whole of ExportCsv.
    ExportProgressDialog progress(this);
    request.progress = progress.Callback();
    const ExportOutcome outcome = withHourglass([&] { return ExportCsv(request); });
    // A cancel is not an error: nothing is logged and the window stays open.
    if (outcome.cancelled) {
        return;
    }
    // A failure is logged and the window stays open for another attempt. Only a written file
    // accepts the window.
    if (!outcome.ok) {
        LogMessage(tr("The export to %1 failed: %2").arg(path, outcome.error), mlApp, mmErr);
        return;
    }
    accept();
}

// Every close passes through here, whether by accept, Close or Escape. The current set is saved
// unless it is the new-set placeholder.
void TfExportData::done(int result) {
    if (editor_.CurrentSetId() != ExportSetEditor::kNewSetId) {
        WriteSetting(keys::uitweaks::LastExportSet, QString::number(editor_.CurrentSetId()));
    }
    TfBaseForm::done(result);
}

/*
 * Window that composes a pattern around a PatternComposer, which holds the pattern and its
 * entries, and a PatternEntryModel that shows them in the grid. The object tree on the left is
 * filled from ObjectTree() for the chosen tissue and the favourites box, and it names the object.
 * The checked profile boxes give the combinations that addProfiles() turns into entries through
 * the composer. The composer's changed signal, and current-item changes in the tree and grid, all
 * run updateState(), which enables widgets from the lock, the regular or advanced mode and the
 * current rows. Open() must run before use.
 */
#include "TfPatternComposer.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "ObjectEditor.h"
#include "PatternEntryModel.h"
#include "log_message.h"
#include "object_store.h"
#include "pattern_groups.h"
#include "pattern_windows.h"
#include "settings.h"
#include "settings_keys.h"
#include "window_parts.h"

using namespace palvex;

namespace {

// Item data roles of the object tree: the row id, whether the row is an object, and the row's
// initial flag. updateState() allows Edit and Delete only for objects without that flag.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kObjectRole = Qt::UserRole + 2;
constexpr int kInitialRole = Qt::UserRole + 3;
// The mark an object with population norms carries in the tree.
const QString kNormsMark = QStringLiteral("[*]");

// One profile check box: its group, the code it adds to a ProfileChoice, its caption (passed to
// tr) and its object name, by which ProfileBox() finds it.
struct BoxSpec {
    TfPatternComposer::BoxGroup group;
    int code;
    const char* text;
    const char* name;
};

// The profile boxes of each group in walking order, with their codes.
constexpr BoxSpec kBoxes[] = {
    {TfPatternComposer::BoxGroup::Posture, 0, "Lying", "chkLying"},
    {TfPatternComposer::BoxGroup::Posture, 1, "Sitting", "chkSitting"},
    {TfPatternComposer::BoxGroup::Posture, 2, "Standing", "chkStanding"},
    {TfPatternComposer::BoxGroup::Side, 1, "Left", "chkLeft"},
    {TfPatternComposer::BoxGroup::Side, 2, "Right", "chkRight"},
    {TfPatternComposer::BoxGroup::Side, 3, "Center", "chkCenter"},
    {TfPatternComposer::BoxGroup::Location, 0, "Central", "chkCentral"},
    {TfPatternComposer::BoxGroup::Location, 1, "Superior", "chkSuperior"},
    {TfPatternComposer::BoxGroup::Location, 2, "Inferior", "chkInferior"},
    {TfPatternComposer::BoxGroup::Location, 3, "Medial", "chkMedial"},
    {TfPatternComposer::BoxGroup::Location, 4, "Lateral", "chkLateral"},
    {TfPatternComposer::BoxGroup::State, 0, "Relaxed", "chkRelaxed"},
    {TfPatternComposer::BoxGroup::State, 1, "Contracted", "chkContracted"},
};

// Spin editors in the tap cells: whole milliseconds and seconds with one decimal,
// within the composer's ranges.
class EntryEditors : public QStyledItemDelegate {
public:
    EntryEditors(const PatternComposer& composer, QObject* parent)
        : QStyledItemDelegate(parent), composer_(composer) {}

    // The ranges are read each time an editor opens, not when the delegate is made.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const EntryRanges& ranges = composer_.Ranges();
        if (index.column() == PatternEntryModel::TapTime) {
            auto* spin = new QSpinBox(parent);
            spin->setRange(ranges.tapTimeMinMs, ranges.tapTimeMaxMs);
            spin->setSingleStep(1);
            return spin;
        }
        if (index.column() == PatternEntryModel::Interval) {
            auto* spin = new QDoubleSpinBox(parent);
            spin->setDecimals(1);
            spin->setSingleStep(0.1);
            spin->setRange(ranges.intervalMinSeconds, ranges.intervalMaxSeconds);
            return spin;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

private:
    const PatternComposer& composer_;
};

// Tree names of objects with population norms end in the mark, and the entry gets the name without
// it: "Biceps[*]" becomes "Biceps".
QString plainObjectName(QString treeName) {
    if (treeName.endsWith(kNormsMark)) {
        treeName.chop(kNormsMark.size());
    }
    return treeName;
}

QStandardItem* treeItem(const ObjectTreeRow& row) {
    auto* item = new QStandardItem(row.name);
    item->setEditable(false);
    item->setData(row.id, kIdRole);
    item->setData(row.isObject(), kObjectRole);
    item->setData(row.initial, kInitialRole);
    return item;
}

// Depth-first search through every level below parent. The first item with the id wins.
QStandardItem* findItem(QStandardItem* parent, qint64 id) {
    for (int row = 0; row < parent->rowCount(); ++row) {
        QStandardItem* child = parent->child(row);
        if (child->data(kIdRole).toLongLong() == id) {
            return child;
        }
        if (QStandardItem* found = findItem(child, id)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

TfPatternComposer::TfPatternComposer(QWidget* parent)
    : TfBaseForm(QStringLiteral("fPatternComposer"), parent),
      entries_(new PatternEntryModel(&composer_, this)),
      treeModel_(new QStandardItemModel(this)),
      add_(NamedAction(this, QStringLiteral(">"), "acnAddProfiles")),
      remove_(NamedAction(this, QStringLiteral("<"), "acnRemoveEntry")),
      up_(NamedAction(this, tr("Up"), "acnUp")),
      down_(NamedAction(this, tr("Down"), "acnDown")),
      save_(NamedAction(this, tr("Save"), "acnSave")),
      ok_(NamedAction(this, tr("OK"), "acnOk")),
      cancel_(NamedAction(this, tr("Cancel"), "acnCancel")),
      editGroups_(NamedAction(this, QStringLiteral("..."), "acnPatternGroups")),
      newObject_(NamedAction(this, tr("New Object"), "acnNewObject")),
      editObject_(NamedAction(this, tr("Edit Object"), "acnEditObject")),
      deleteObject_(NamedAction(this, tr("Delete Object"), "acnDeleteObject")),
      selectObject_(NamedAction(this, tr("Select Object"), "acnSelectObject")) {
    // The callers read the pattern's id after the window closed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // reject() asks this question and treats Yes and No as answers; anything else keeps the window
    // open.
    closeQuestion_ = [this](const QString& text) {
        return QMessageBox::warning(this, windowTitle(), text,
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    };
    save_->setShortcut(QKeySequence::Save);
    // Ctrl+Delete fires only while focus is in a widget holding remove_, which buildEntries() adds
    // to the grid. So the key cannot remove an entry while typing in the name field.
    remove_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    remove_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    up_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    down_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    add_->setToolTip(tr("Select Object"));
    // A tool button would drop the dots of "..." as an ellipsis.
    editGroups_->setIconText(QStringLiteral("..."));
    editGroups_->setToolTip(tr("Pattern groups"));
    remove_->setToolTip(tr("Remove the entry"));

    auto* middle = new QHBoxLayout;
    middle->addWidget(buildObjects(), 1);
    middle->addWidget(buildProfiles());
    middle->addWidget(buildEntries(), 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QAction* action : {save_, ok_, cancel_}) {
        buttons->addWidget(CommandButton(action, this, Qt::StrongFocus));
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildPatternFields());
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    // Save, Up and Down are added to the window itself, so their shortcuts work wherever the focus
    // is.
    for (QAction* action : {save_, up_, down_}) {
        addAction(action);
    }

    connect(add_, &QAction::triggered, this, &TfPatternComposer::addProfiles);
    // The arrow button, the tree's menu item and a double-click in the tree all add the checked
    // profiles for the current object.
    connect(selectObject_, &QAction::triggered, this, &TfPatternComposer::addProfiles);
    connect(remove_, &QAction::triggered, this, &TfPatternComposer::removeEntry);
    connect(up_, &QAction::triggered, this, [this] { moveEntry(-1); });
    connect(down_, &QAction::triggered, this, [this] { moveEntry(1); });
    connect(save_, &QAction::triggered, this, &TfPatternComposer::Save);
    // OK closes only when Save() succeeds.
    connect(ok_, &QAction::triggered, this, [this] {
        if (Save()) {
            TfBaseForm::accept();
        }
    });
    // Cancel goes straight to the base reject, without the unsaved-changes question that reject()
    // asks.
    connect(cancel_, &QAction::triggered, this, [this] { TfBaseForm::reject(); });
    connect(editGroups_, &QAction::triggered, this, &TfPatternComposer::editGroups);
    connect(newObject_, &QAction::triggered, this, &TfPatternComposer::newObject);
    connect(editObject_, &QAction::triggered, this, &TfPatternComposer::editObject);
    connect(deleteObject_, &QAction::triggered, this, &TfPatternComposer::deleteObject);
    connect(&composer_, &PatternComposer::changed, this, &TfPatternComposer::updateState);
    resize(1200, 640);
}

QWidget* TfPatternComposer::buildPatternFields() {
    auto* panel = new QWidget(this);
    name_ = new QLineEdit(panel);
    name_->setObjectName(QStringLiteral("edtName"));
    groups_ = new QLineEdit(panel);
    groups_->setObjectName(QStringLiteral("edtPatternGroups"));
    groups_->setReadOnly(true);
    // Only user edits reach the composer here. Text set by code (showPattern(), Save()) emits no
    // textEdited, and Save() copies the field once more before saving.
    connect(name_, &QLineEdit::textEdited, &composer_, &PatternComposer::SetName);

    auto* mode = new QGroupBox(tr(" Mode "), panel);
    modeBox_ = mode;
    triplescan_ = new QRadioButton(tr("Triplescan"), mode);
    multiscan_ = new QRadioButton(tr("Multiscan"), mode);
    triplescan_->setObjectName(QStringLiteral("rbTriplescan"));
    multiscan_->setObjectName(QStringLiteral("rbMultiscan"));
    tapQuantity_ = new QSpinBox(mode);
    tapQuantity_->setObjectName(QStringLiteral("seTapQty"));
    auto* modeLayout = new QHBoxLayout(mode);
    modeLayout->addWidget(triplescan_);
    modeLayout->addWidget(multiscan_);
    modeLayout->addWidget(new QLabel(tr("Tap Qty"), mode));
    modeLayout->addWidget(tapQuantity_);
    // The composer refuses the change while the pattern is locked. applyMode(false) leaves the
    // profile boxes as they are and refreshes the tap quantity through updateState().
    connect(triplescan_, &QRadioButton::clicked, this, [this] {
        composer_.SetScanMode(ScanMode::Triplescan);
        applyMode(false);
    });
    connect(multiscan_, &QRadioButton::clicked, this, [this] {
        composer_.SetScanMode(ScanMode::Multiscan);
        applyMode(false);
    });
    // updateState() sets this box under a signal blocker, so only user changes reach
    // SetTapQuantity.
    connect(tapQuantity_, &QSpinBox::valueChanged, &composer_, &PatternComposer::SetTapQuantity);

    regular_ = new QPushButton(tr("Regular"), panel);
    advanced_ = new QPushButton(tr("Advanced"), panel);
    regular_->setObjectName(QStringLiteral("btnRegular"));
    advanced_->setObjectName(QStringLiteral("btnAdvanced"));
    // Regular and Advanced are checkable buttons in one exclusive group, so one of them is always
    // checked.
    auto* kind = new QButtonGroup(panel);
    for (QPushButton* button : {regular_, advanced_}) {
        button->setCheckable(true);
        kind->addButton(button);
        connect(button, &QPushButton::clicked, this, [this, button] {
            const bool advanced = button == advanced_;
            composer_.SetAdvanced(advanced);
            // The mode is stored so Open() starts in it next time. applyMode(true) resets the
            // regular boxes when Regular is chosen.
            WriteSetting(QString::fromLatin1(keys::uitweaks::PatternComposerAdvancedMode),
                         advanced ? QStringLiteral("1") : QStringLiteral("0"));
            applyMode(true);
        });
    }

    auto* layout = new QGridLayout(panel);
    layout->addWidget(new QLabel(tr("Name"), panel), 0, 0);
    layout->addWidget(name_, 0, 1);
    layout->addWidget(new QLabel(tr("Pattern groups"), panel), 1, 0);
    auto* groupsRow = new QHBoxLayout;
    groupsRow->addWidget(groups_, 1);
    groupsRow->addWidget(CommandButton(editGroups_, panel));
    layout->addLayout(groupsRow, 1, 1);
    layout->addWidget(mode, 0, 2, 2, 1);
    auto* kindColumn = new QVBoxLayout;
    kindColumn->addWidget(regular_);
    kindColumn->addWidget(advanced_);
    layout->addLayout(kindColumn, 0, 3, 2, 1);
    layout->setColumnStretch(1, 1);
    return panel;
}

QWidget* TfPatternComposer::buildProfiles() {
    auto* profiles = new QGroupBox(tr(" Profiles "), this);
    auto* layout = new QVBoxLayout(profiles);
    const std::pair<BoxGroup, QString> captions[] = {
        {BoxGroup::Posture, tr(" Position ")},
        {BoxGroup::Side, tr(" Side ")},
        {BoxGroup::Location, tr(" Location ")},
        {BoxGroup::State, tr(" State ")},
    };
    for (const auto& [group, caption] : captions) {
        auto* box = new QGroupBox(caption, profiles);
        auto* boxLayout = new QVBoxLayout(box);
        // The first box of each group starts checked: Lying, Left, Central and Relaxed.
        bool first = true;
        for (const BoxSpec& spec : kBoxes) {
            if (spec.group != group) {
                continue;
            }
            auto* check = new QCheckBox(tr(spec.text), box);
            check->setObjectName(QString::fromLatin1(spec.name));
            check->setChecked(first);
            first = false;
            boxLayout->addWidget(check);
            // profileBoxes_ keeps the group with each box, so updateState() can enable the boxes
            // by group.
            profileBoxes_.emplace_back(group, check);
        }
        layout->addWidget(box);
    }
    signal_ = new QCheckBox(tr("Accel.Signal"), profiles);
    signal_->setObjectName(QStringLiteral("chkAccelSignal"));
    layout->addWidget(signal_);
    layout->addStretch();
    auto* moves = new QHBoxLayout;
    moves->addWidget(CommandButton(add_, profiles));
    moves->addWidget(CommandButton(remove_, profiles));
    layout->addLayout(moves);
    return profiles;
}

QWidget* TfPatternComposer::buildObjects() {
    auto* objects = new QGroupBox(tr(" Objects "), this);
    tissue_ = new QComboBox(objects);
    tissue_->setObjectName(QStringLiteral("cbxTissue"));
    favourites_ = new QCheckBox(tr("Show only favorites"), objects);
    favourites_->setObjectName(QStringLiteral("chkFavorites"));
    tree_ = new QTreeView(objects);
    tree_->setObjectName(QStringLiteral("tvObjects"));
    tree_->setModel(treeModel_);
    tree_->setHeaderHidden(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setContextMenuPolicy(Qt::ActionsContextMenu);
    tree_->addActions({selectObject_, newObject_, editObject_, deleteObject_});
    // The buttons show the short texts, the tree's menu the long ones.
    newObject_->setIconText(tr("New"));
    editObject_->setIconText(tr("Edit"));
    deleteObject_->setIconText(tr("Delete"));
    auto* newButton = CommandButton(newObject_, objects);
    auto* editButton = CommandButton(editObject_, objects);
    auto* deleteButton = CommandButton(deleteObject_, objects);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Tissue"), objects));
    top->addWidget(tissue_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newButton);
    buttons->addWidget(editButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(objects);
    layout->addLayout(top);
    layout->addWidget(favourites_);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);

    // While showing_ is set, the box is being filled or moved by code, and that caller reloads the
    // tree once itself.
    connect(tissue_, &QComboBox::currentIndexChanged, this, [this] {
        if (showing_) {
            return;
        }
        reloadTree();
    });
    connect(favourites_, &QCheckBox::toggled, this, &TfPatternComposer::reloadTree);
    connect(tree_, &QTreeView::doubleClicked, this, &TfPatternComposer::addProfiles);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfPatternComposer::updateState);
    return objects;
}

QWidget* TfPatternComposer::buildEntries() {
    auto* panel = new QWidget(this);
    hint_ = new QLabel(tr("  Tap time and Interval can be changed below:"), panel);
    grid_ = new QTableView(panel);
    grid_->setObjectName(QStringLiteral("grdEntries"));
    grid_->setModel(entries_);
    grid_->setItemDelegate(new EntryEditors(composer_, grid_));
    grid_->verticalHeader()->hide();
    grid_->addAction(remove_);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(CommandButton(up_, panel));
    moves->addWidget(CommandButton(down_, panel));
    moves->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(grid_, 1);
    row->addLayout(moves);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hint_);
    layout->addLayout(row, 1);
    // A double-click on a cell that cannot be edited removes the current entry. In regular mode
    // that is every cell; in advanced mode it is every column but the two tap columns.
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!(entries_->flags(index) & Qt::ItemIsEditable)) {
            removeEntry();
        }
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfPatternComposer::updateState);
    KeepGridLayout(grid_, QStringLiteral("grdEntries"));
    return panel;
}

// Any stored value other than "0", after trimming, starts the window in advanced mode.
void TfPatternComposer::Open(ComposerMode mode, qint64 patternId) {
    composer_.SetAdvanced(
        ReadSetting(QString::fromLatin1(keys::uitweaks::PatternComposerAdvancedMode)).trimmed() !=
        QStringLiteral("0"));
    // showing_ stops the tissue box's signal from reloading the tree for each item added.
    // reloadTree() runs once afterwards.
    showing_ = true;
    composer_.Open(mode, patternId);
    tissue_->clear();
    for (const NamedKey& tissue : Tissues(false)) {
        tissue_->addItem(tissue.name, tissue.id);
    }
    tissue_->setCurrentIndex(0);
    showing_ = false;
    reloadTree();
    showPattern();
    // The stored column layout, or columns fitted to the pattern's entries.
    RestoreGridLayout(grid_);
    // applyMode(true) resets the location, state and Standing boxes when the mode is regular, then
    // updateState() enables the widgets.
    applyMode(true);
    // selectRow() ignores row 0 when the pattern has no entries.
    selectRow(0);
    name_->setFocus(Qt::OtherFocusReason);
}

void TfPatternComposer::showPattern() {
    setWindowTitle(composer_.Caption());
    name_->setText(composer_.Pattern().name);
    groups_->setText(PatternGroupsText(composer_.Id()));
    (composer_.Scan() == ScanMode::Triplescan ? triplescan_ : multiscan_)->setChecked(true);
    (composer_.Advanced() ? advanced_ : regular_)->setChecked(true);
    // The tap quantity's upper bound follows the composer's editor ranges.
    tapQuantity_->setMaximum(composer_.Ranges().tapQuantityMax);
}

// Finds the box by the object name given in kBoxes. A group and code not listed there give
// nullptr.
QCheckBox* TfPatternComposer::ProfileBox(BoxGroup group, int code) const {
    for (const BoxSpec& spec : kBoxes) {
        if (spec.group == group && spec.code == code) {
            return findChild<QCheckBox*>(QString::fromLatin1(spec.name));
        }
    }
    return nullptr;
}

void TfPatternComposer::applyMode(bool resetRegularBoxes) {
    const bool advanced = composer_.Advanced();
    // Regular mode measures Central and Relaxed, never Standing. So switching to it, or opening in
    // it, checks only code 0 in the location and state groups and clears Standing. A scan-mode
    // click passes false and leaves the boxes alone.
    if (!advanced && resetRegularBoxes) {
        for (const BoxSpec& spec : kBoxes) {
            if (spec.group == BoxGroup::Location || spec.group == BoxGroup::State) {
                ProfileBox(spec.group, spec.code)->setChecked(spec.code == 0);
            }
        }
        ProfileBox(BoxGroup::Posture, 2)->setChecked(false);
    }
    // Advanced mode selects single cells so that a tap cell can be edited. Regular mode selects
    // whole rows and allows no editing.
    grid_->setSelectionBehavior(advanced ? QAbstractItemView::SelectItems
                                         : QAbstractItemView::SelectRows);
    grid_->setEditTriggers(advanced ? QAbstractItemView::SelectedClicked |
                                          QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
    // The tap columns and the hint above the grid are shown only in advanced mode.
    grid_->setColumnHidden(PatternEntryModel::TapTime, !advanced);
    grid_->setColumnHidden(PatternEntryModel::Interval, !advanced);
    hint_->setVisible(advanced);
    updateState();
}

void TfPatternComposer::updateState() {
    const bool locked = composer_.Locked();
    const bool advanced = composer_.Advanced();
    // A locked pattern keeps its scan mode, profile boxes, signal box and entry count. Up and Down
    // do not depend on the lock here.
    modeBox_->setEnabled(!locked);
    for (const auto& [group, box] : profileBoxes_) {
        // Posture and side boxes are enabled in both modes, except Standing. Standing, location
        // and state boxes are enabled only in advanced mode. In regular mode, for example, only
        // Lying, Sitting, Left, Right and Center can be changed.
        const bool always = group == BoxGroup::Posture || group == BoxGroup::Side;
        const bool standing = box == ProfileBox(BoxGroup::Posture, 2);
        box->setEnabled(!locked && ((always && !standing) || advanced));
    }
    signal_->setEnabled(!locked && advanced);
    {
        // The blocker keeps setMinimum() and setValue() from calling SetTapQuantity. In multi-scan
        // the minimum of 1 rules out the 0 that triple scan uses.
        const QSignalBlocker blocker(tapQuantity_);
        const bool multi = composer_.Scan() == ScanMode::Multiscan;
        tapQuantity_->setMinimum(multi ? 1 : 0);
        tapQuantity_->setValue(composer_.Pattern().tapQuantity);
        tapQuantity_->setEnabled(!locked && multi);
    }
    const QStandardItem* item = currentTreeItem();
    const bool isObject = item && item->data(kObjectRole).toBool();
    // Initial objects can be picked for entries but cannot be edited or deleted.
    const bool ownObject = isObject && !item->data(kInitialRole).toBool();
    add_->setEnabled(isObject && !locked);
    // The tree's Select item depends only on the current row. addProfiles() itself returns early
    // when the pattern is locked.
    selectObject_->setEnabled(isObject);
    editObject_->setEnabled(ownObject);
    deleteObject_->setEnabled(ownObject);
    const bool hasEntries = composer_.EntryCount() > 0;
    remove_->setEnabled(hasEntries && !locked);
    up_->setEnabled(hasEntries);
    down_->setEnabled(hasEntries);
    // Save is offered only while the pattern differs from what is stored.
    save_->setEnabled(composer_.Modified());
}

void TfPatternComposer::reloadTree() {
    const std::vector<ObjectTreeRow> rows =
        palvex::ObjectTree(tissue_->currentData().toLongLong(), favourites_->isChecked());
    // Clearing the model deletes every item. deleteObject() therefore reads what it needs from its
    // item before calling this.
    treeModel_->clear();
    QStandardItem* root = treeModel_->invisibleRootItem();
    // First pass: each non-object row becomes a top-level item.
    for (const ObjectTreeRow& row : rows) {
        if (!row.isObject()) {
            root->appendRow(treeItem(row));
        }
    }
    // Second pass: each object goes under the top-level item whose id equals its parent. An object
    // with no such item is not shown, and objects never nest under objects.
    for (const ObjectTreeRow& row : rows) {
        if (!row.isObject()) {
            continue;
        }
        for (int top = 0; top < root->rowCount(); ++top) {
            if (root->child(top)->data(kIdRole).toLongLong() == row.parent) {
                root->child(top)->appendRow(treeItem(row));
                break;
            }
        }
    }
    // A favourites-only tree is expanded fully; otherwise every row starts collapsed.
    if (favourites_->isChecked()) {
        tree_->expandAll();
    } else {
        tree_->collapseAll();
    }
    updateState();
}

// Makes the item with this id current and scrolls to it. Returns false when no tree row has that
// id.
bool TfPatternComposer::LocateInTree(qint64 id) {
    QStandardItem* item = findItem(treeModel_->invisibleRootItem(), id);
    if (!item) {
        return false;
    }
    tree_->setCurrentIndex(item->index());
    tree_->scrollTo(item->index());
    return true;
}

QStandardItem* TfPatternComposer::currentTreeItem() const {
    return treeModel_->itemFromIndex(tree_->currentIndex());
}

int TfPatternComposer::currentRow() const {
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TfPatternComposer::selectRow(int row) {
    // Rows outside the list are ignored. So the -1 that AddProfiles() returns when nothing was
    // added, or row 0 of an empty list, selects nothing.
    if (row < 0 || row >= composer_.EntryCount()) {
        return;
    }
    const QModelIndex current = grid_->currentIndex();
    // The current column is kept unless it is hidden (a tap column after leaving advanced mode).
    // In that case Tissue is used.
    const int column = current.isValid() && !grid_->isColumnHidden(current.column())
                           ? current.column()
                           : int{PatternEntryModel::Tissue};
    grid_->setCurrentIndex(entries_->index(row, column));
}

ProfileChoice TfPatternComposer::checkedChoice() const {
    ProfileChoice choice;
    // kBoxes is walked in order, so each list follows the box order that Combinations() walks.
    for (const BoxSpec& spec : kBoxes) {
        if (!ProfileBox(spec.group, spec.code)->isChecked()) {
            continue;
        }
        switch (spec.group) {
            case BoxGroup::Posture:
                choice.postures.push_back(spec.code);
                break;
            case BoxGroup::Side:
                choice.sides.push_back(spec.code);
                break;
            case BoxGroup::Location:
                choice.locations.push_back(spec.code);
                break;
            case BoxGroup::State:
                choice.states.push_back(spec.code);
                break;
        }
    }
    choice.withGraph = signal_->isChecked();
    return choice;
}

void TfPatternComposer::addProfiles() {
    // This check also covers the tree's double-click and Select item, which stay enabled while the
    // pattern is locked.
    if (composer_.Locked()) {
        return;
    }
    const QStandardItem* item = currentTreeItem();
    ChosenObject object;
    // A non-object tree row leaves object.id at 0.
    if (item && item->data(kObjectRole).toBool()) {
        object.id = item->data(kIdRole).toLongLong();
        object.name = plainObjectName(item->text());
        // The tissue comes from the box, since the tree lists objects of the tissue chosen there.
        object.tissue = tissue_->currentText();
    }
    // The wait cursor covers AddProfiles(), which may create missing base profiles in the store.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // currentRow() is -1 when the grid has no current cell.
    const int last = composer_.AddProfiles(object, checkedChoice(), currentRow());
    QGuiApplication::restoreOverrideCursor();
    selectRow(last);
}

void TfPatternComposer::removeEntry() {
    const int row = currentRow();
    if (composer_.RemoveEntry(row)) {
        // The previous row becomes current. Removing row 3 selects row 2; removing row 0 selects
        // the new row 0, if there is one.
        selectRow(std::max(row - 1, 0));
    }
}

void TfPatternComposer::moveEntry(int step) {
    // MoveEntry() returns the entry's new row, so the moved entry stays current.
    selectRow(composer_.MoveEntry(currentRow(), step));
}

bool TfPatternComposer::Save() {
    // The field is read again because SetName is wired only to user edits.
    composer_.SetName(name_->text());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const SaveProblem problem = composer_.Save();
    QGuiApplication::restoreOverrideCursor();
    // Name problems move the focus to the name field. Other problems just return false.
    if (problem == SaveProblem::NoName || problem == SaveProblem::NameTaken) {
        name_->setFocus(Qt::OtherFocusReason);
    }
    if (problem != SaveProblem::None) {
        return false;
    }
    const int row = currentRow();
    // After a successful save the composer is in Edit mode, so the caption changes. selectRow()
    // puts the current cell back on the same row, or on row 0.
    setWindowTitle(composer_.Caption());
    name_->setText(composer_.Pattern().name);
    selectRow(std::max(row, 0));
    return true;
}

void TfPatternComposer::reject() {
    if (!composer_.Modified()) {
        TfBaseForm::reject();
        return;
    }
    // Yes closes only if the save succeeds. No closes without saving. Cancel, or dismissing the
    // box, keeps the window open.
    switch (closeQuestion_(tr("Pattern is not saved.") + QLatin1Char('\r') +
                           tr("Would you like to save it?"))) {
        case QMessageBox::Yes:
            if (Save()) {
                TfBaseForm::accept();
            }
            break;
        case QMessageBox::No:
            TfBaseForm::reject();
            break;
        default:
            break;
    }
}

void TfPatternComposer::editGroups() {
    // Groups are edited for a stored pattern id, so the pattern is saved first. If the save fails,
    // the groups dialog does not open.
    if (!Save()) {
        return;
    }
    EditPatternGroups(composer_.Id(), this);
    // The groups dialog may change the pattern row, so the row is read again before the groups
    // text is refreshed.
    composer_.Reload();
    groups_->setText(PatternGroupsText(composer_.Id()));
}

void TfPatternComposer::newObject() {
    LogMessage(QStringLiteral("Creating new muscle"), mlApp);
    openObject(0);
}

void TfPatternComposer::editObject() {
    const QStandardItem* item = currentTreeItem();
    if (item && item->data(kObjectRole).toBool()) {
        LogMessage(QStringLiteral("Creating new muscle"), mlApp);
        openObject(item->data(kIdRole).toLongLong());
    }
}

void TfPatternComposer::openObject(qint64 objectId) {
    // EditObject() returns the id the dialog ended on. When that object belongs to another tissue,
    // the tissue box is switched so the tree can show it.
    const qint64 result = EditObject(objectId, this);
    if (const std::optional<ObjectRow> object = LoadObject(result);
        object && object->tissue != tissue_->currentData().toLongLong()) {
        chooseTissue(object->tissue);
    }
    reloadTree();
    // Makes the edited or new object current when the tree shows it.
    LocateInTree(result);
}

void TfPatternComposer::chooseTissue(qint64 tissue) {
    const int row = tissue_->findData(tissue);
    if (row >= 0) {
        // showing_ keeps the box's signal from reloading the tree; openObject() reloads it once
        // itself.
        showing_ = true;
        tissue_->setCurrentIndex(row);
        showing_ = false;
    }
}

void TfPatternComposer::deleteObject() {
    QStandardItem* item = currentTreeItem();
    if (!item || !item->data(kObjectRole).toBool()) {
        return;
    }
    const qint64 id = item->data(kIdRole).toLongLong();
    // The composer's in-memory entries are passed along with the id, since they may not be stored
    // yet.
    if (ObjectInUse(id, composer_.HoldsObject(id))) {
        LogMessage(tr("Object used in existing Pattern(s) cannot be deleted!"), mlApp, mmInf);
        return;
    }
    if (!ConfirmMessage(tr("Are you sure you want to delete this object?"), mlApp, mmWrn)) {
        return;
    }
    // The parent id is read now because reloadTree() deletes this item. It is 0 for a top-level
    // object.
    const qint64 region = item->parent() ? item->parent()->data(kIdRole).toLongLong() : 0;
    // Initial objects are never marked deleted; only other objects go to MarkObjectDeleted().
    if (!item->data(kInitialRole).toBool() && !MarkObjectDeleted(id)) {
        LogMessage(tr("The object could not be deleted (see the data log)."), mlData, mmErr);
    }
    reloadTree();
    // The object's former parent is made current and expanded, so the user sees where the object
    // was.
    if (LocateInTree(region)) {
        tree_->expand(tree_->currentIndex());
    }
}

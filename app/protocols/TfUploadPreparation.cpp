/*
 * Drives the upload preparation window, which has one side for subjects and one for patterns. Each
 * side has a source list (items outside the protocol, filtered by a group combo and sorted by an
 * order combo) and a selected list (the builder's entries in protocol order). Every add, remove or
 * move goes through builder_, which writes to the database; the changed models are then read back
 * with rereadSource and rereadSelected. The rereading_ flag mutes the combo handlers while code
 * fills them. Settings keep each side's order and group, the last shown items, the maximize state
 * and the last address and operator. Upload is handed to ProtocolUpload.
 */
#include "TfUploadPreparation.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "DeviceConnection.h"
#include "TfMergePersons.h"
#include "TfPerson.h"
#include "TfPersonGroups.h"
#include "log_message.h"
#include "number_format.h"
#include "person_store.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// Captions are passed through tr in buildSide. ListOrder::Query has no entry here, so a stored
// order that reads as Query is not found by findData, and openProtocol falls back to the last
// entry, "Sort Manually".
const std::pair<const char*, ListOrder> kOrders[] = {
    {"Sort A->Z", ListOrder::AtoZ},
    {"Sort Z->A", ListOrder::ZtoA},
    {"Sort Oldest to Newest", ListOrder::CreationDate},
    {"Sort Newest to Oldest", ListOrder::CreationDateDesc},
    {"Sort Manually", ListOrder::Custom},
};

// Each list keeps its own sort order in the settings.
const char* orderKey(ProtocolList list) {
    return list == ProtocolList::Subjects ? keys::uitweaks::UploadPreparationPersonOrder
                                          : keys::uitweaks::UploadPreparationPatternOrder;
}

// The group keys are written by storeFilters and read by fillGroups.
const char* groupSettingKey(ProtocolList list) {
    return list == ProtocolList::Subjects ? keys::uitweaks::LastuUploadPreparationSubjectGroup
                                          : keys::uitweaks::LastuUploadPreparationPatternGroup;
}

// The key goes into Qt::UserRole only when nonzero. For a key of 0 the role stays unset, and
// toLongLong reads it as 0, which the key lookups below treat as "no item".
QStandardItem* item(const QString& text, qint64 key = 0) {
    auto* cell = new QStandardItem(text);
    cell->setEditable(false);
    if (key != 0) {
        cell->setData(key, Qt::UserRole);
    }
    return cell;
}

// Zero is shown as an empty cell. Whole values get no decimals and others get one, so 72.0 shows
// as "72", 72.5 as "72.5" and 0 as "".
QString number(double value) {
    return value == 0 ? QString() : FormatFixed(value, value == std::floor(value) ? 0 : 1);
}

// The first cell carries the person key used by every lookup. The Position column exists only in
// the source model's headers, so it is added only when withPosition is set.
QList<QStandardItem*> subjectCells(const ProtocolSubjectRow& row, bool withPosition) {
    QList<QStandardItem*> cells{
        item(row.FullName(), row.personId),
        item(row.genderText),
        item(row.personalId),
        item(row.birthDate.isValid() ? FormatDate(row.birthDate) : QString()),
        item(number(row.weight)),
        item(number(row.height)),
        item(row.description),
        item(row.profession),
        item(row.dominantSide)};
    if (withPosition) {
        cells << item(row.customPosition > 0 ? QString::number(row.customPosition) : QString());
    }
    return cells;
}

// The row the information panel shows: of the selected list when it was used
// last (selectedRow >= 0), else of the source list; null when none.
template <class Row>
const Row* shownRow(int selectedRow, const std::vector<Row>& selected, int sourceRow,
                    const std::vector<Row>& source) {
    const bool fromSelected = selectedRow >= 0;
    const int row = fromSelected ? selectedRow : sourceRow;
    const std::vector<Row>& rows = fromSelected ? selected : source;
    // An out-of-range row gives null rather than falling back to the other list. For example,
    // selectedRow 3 with two selected entries shows nothing.
    return row >= 0 && row < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(row)]
                                                           : nullptr;
}

// Read-only grids that select a single whole row, which currentRow and selectRow rely on.
QTableView* makeGrid(QStandardItemModel* model, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The button takes its text and enabled state from the action, so updateState only needs to enable
// or disable actions.
QToolButton* button(QAction* action, QWidget* parent) {
    auto* tool = new QToolButton(parent);
    tool->setDefaultAction(action);
    tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tool->setMinimumWidth(44);
    return tool;
}

}  // namespace

// The order of construction matters: the models must exist before buildSide attaches grids to
// them, the actions must exist before buildSide places buttons and menus for them, and
// openProtocol comes last because it fills widgets created here.
TfUploadPreparation::TfUploadPreparation(DeviceConnection& device, UploadHooks hooks,
                                         QWidget* parent)
    : TfBaseForm(QStringLiteral("fUploadPreparation"), parent),
      device_(device),
      hooks_(std::move(hooks)) {
    setWindowTitle(tr("Upload preparation"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const QStringList subjectHeaders{tr("Name"),          tr("Gender"),     tr("Personal ID"),
                                     tr("Date of birth"), tr("Weight"),     tr("Height"),
                                     tr("Description"),   tr("Profession"), tr("Dominant side")};
    subjects_.sourceModel = new QStandardItemModel(this);
    // The source header gets an extra Position column to match subjectCells(row, true); the
    // selected list has none.
    subjects_.sourceModel->setHorizontalHeaderLabels(subjectHeaders + QStringList{tr("Position")});
    subjects_.selectedModel = new QStandardItemModel(this);
    subjects_.selectedModel->setHorizontalHeaderLabels(subjectHeaders);
    patterns_.sourceModel = new QStandardItemModel(this);
    patterns_.sourceModel->setHorizontalHeaderLabels({tr("Pattern"), tr("Position")});
    patterns_.selectedModel = new QStandardItemModel(this);
    patterns_.selectedModel->setHorizontalHeaderLabels({tr("Selected patterns")});
    profilesModel_ = new QStandardItemModel(this);
    profilesModel_->setHorizontalHeaderLabels(
        {tr("Object"), tr("Description"), tr("Body side"), tr("State"), tr("Posture"),
         tr("Position"), tr("Graph"), tr("Tap time (ms)"), tr("Delay (s)"), tr("Interval (s)")});

    createActions(subjects_);
    createActions(patterns_);
    upload_ = new QAction(tr("Upload"), this);
    upload_->setObjectName(QStringLiteral("acnUpload"));
    connect(upload_, &QAction::triggered, this, &TfUploadPreparation::uploadProtocol);
    clear_ = new QAction(tr("Clear"), this);
    clear_->setObjectName(QStringLiteral("acnClear"));
    connect(clear_, &QAction::triggered, this, &TfUploadPreparation::clearProtocol);
    close_ = new QAction(tr("Close"), this);
    connect(close_, &QAction::triggered, this, &QWidget::close);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(buildSide(subjects_));
    splitter->addWidget(buildSide(patterns_));

    subjectInfo_ = new QLabel(this);
    subjectInfo_->setTextFormat(Qt::PlainText);
    subjectInfo_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    subjectInfo_->setWordWrap(true);
    auto* subjectBox = new QGroupBox(tr(" Subject info "), this);
    (new QVBoxLayout(subjectBox))->addWidget(subjectInfo_);
    patternInfo_ = new QLabel(this);
    patternInfo_->setTextFormat(Qt::PlainText);
    patternInfo_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    patternInfo_->setWordWrap(true);
    auto* profiles = makeGrid(profilesModel_, this);
    profiles->setObjectName(QStringLiteral("Profiles"));
    profiles->setSelectionMode(QAbstractItemView::NoSelection);
    auto* patternBox = new QGroupBox(tr(" Pattern info "), this);
    auto* patternLayout = new QVBoxLayout(patternBox);
    patternLayout->addWidget(patternInfo_);
    patternLayout->addWidget(profiles, 1);
    auto* infoColumn = new QSplitter(Qt::Vertical, this);
    infoColumn->addWidget(subjectBox);
    infoColumn->addWidget(patternBox);

    auto* body = new QSplitter(Qt::Horizontal, this);
    body->addWidget(splitter);
    body->addWidget(infoColumn);
    body->setStretchFactor(0, 4);
    body->setStretchFactor(1, 1);
    infoColumn->setMinimumWidth(220);

    place_ = new QComboBox(this);
    place_->setObjectName(QStringLiteral("Address"));
    place_->setEditable(true);
    operator_ = new QComboBox(this);
    operator_->setObjectName(QStringLiteral("Operator"));
    operator_->setEditable(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(tr("Address"), this));
    bottom->addWidget(place_, 1);
    bottom->addWidget(new QLabel(tr("Operator"), this));
    bottom->addWidget(operator_, 1);
    // Each push button triggers its action, so the button and the action share one handler; the
    // button text is copied once, here.
    for (QAction* action : {upload_, clear_, close_}) {
        auto* push = new QPushButton(action->text(), this);
        connect(push, &QPushButton::clicked, action, &QAction::trigger);
        bottom->addWidget(push);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(body, 1);
    layout->addLayout(bottom);

    // Typed text only updates the builder in memory; it is written with the next change of the
    // protocol.
    connect(place_, &QComboBox::editTextChanged, this,
            [this](const QString& text) { builder_.SetPlace(text.trimmed()); });
    connect(operator_, &QComboBox::editTextChanged, this,
            [this](const QString& text) { builder_.SetOperator(text.trimmed()); });
    // A choice from the list is written to the database at once through ChoosePlace. It is ignored
    // while rereading_ is set because fillPlaces is changing the items.
    connect(place_, &QComboBox::activated, this, [this](int index) {
        if (!rereading_) {
            builder_.ChoosePlace(place_->itemText(index).trimmed());
        }
    });
    connect(operator_, &QComboBox::activated, this, [this](int index) {
        if (!rereading_) {
            builder_.ChooseOperator(operator_->itemText(index).trimmed());
        }
    });

    // The size of a first opening; a stored geometry replaces it.
    resize(1180, 760);
    // Only the source grids keep a stored column layout.
    KeepGridLayout(subjects_.source, QStringLiteral("Subjects"));
    KeepGridLayout(patterns_.source, QStringLiteral("Patterns"));
    openProtocol();
}

// The last source keys are stored only when an item is current, so closing with an empty list
// keeps the previous setting.
TfUploadPreparation::~TfUploadPreparation() {
    if (const qint64 subject = CurrentSubject(); subject > 0) {
        WriteSetting(keys::uitweaks::LastUploadPreparationPerson, QString::number(subject));
    }
    if (const qint64 pattern = CurrentPattern(); pattern > 0) {
        WriteSetting(keys::uitweaks::LastUploadPreparationPattern, QString::number(pattern));
    }
}

// The lambdas capture side by reference; side is a member, so it lives as long as the window and
// the actions.
void TfUploadPreparation::createActions(Side& side) {
    const bool isSubjects = side.list == ProtocolList::Subjects;
    const QString prefix = isSubjects ? QStringLiteral("acnSubject") : QStringLiteral("acnPattern");
    auto make = [&](const QString& text, const char* name) {
        auto* action = new QAction(text, this);
        action->setObjectName(prefix + QLatin1String(name));
        addAction(action);
        return action;
    };
    side.add = make(QStringLiteral(">"), "Add");
    side.addAll = make(QStringLiteral(">>"), "AddAll");
    side.remove = make(QStringLiteral("<"), "Remove");
    side.removeAll = make(QStringLiteral("<<"), "RemoveAll");
    side.up = make(tr("Up"), "Up");
    side.down = make(tr("Down"), "Down");
    side.sourceUp = make(tr("Up"), "SourceUp");
    side.sourceDown = make(tr("Down"), "SourceDown");
    side.newItem = make(tr("New"), "New");
    side.edit = make(tr("Edit"), "Edit");
    // The third command is Merge for subjects and Copy for patterns.
    side.third = make(isSubjects ? tr("Merge") : tr("Copy"), isSubjects ? "Merge" : "Copy");
    side.groupsAction = make(tr("Change groups"), "Groups");
    side.deleteItem = make(tr("Delete"), "Delete");
    side.add->setToolTip(isSubjects ? tr("Select subject") : tr("Select pattern"));
    connect(side.add, &QAction::triggered, this, [this, &side] { add(side, false); });
    connect(side.addAll, &QAction::triggered, this, [this, &side] { add(side, true); });
    connect(side.remove, &QAction::triggered, this, [this, &side] { remove(side, false); });
    connect(side.removeAll, &QAction::triggered, this, [this, &side] { remove(side, true); });
    connect(side.up, &QAction::triggered, this, [this, &side] { move(side, -1); });
    connect(side.down, &QAction::triggered, this, [this, &side] { move(side, 1); });
    connect(side.sourceUp, &QAction::triggered, this, [this, &side] { moveSource(side, -1); });
    connect(side.sourceDown, &QAction::triggered, this, [this, &side] { moveSource(side, 1); });
    connect(side.deleteItem, &QAction::triggered, this, [this, &side] { deleteCurrent(side); });
    if (isSubjects) {
        // Subject commands open dialogs here and then reread the lists. Pattern commands are only
        // emitted as signals for the rest of the program to handle.
        connect(side.newItem, &QAction::triggered, this, [this] {
            TfPerson::CreateNew(this);
            RereadLists();
        });
        connect(side.edit, &QAction::triggered, this, [this] {
            if (const qint64 key = currentItemKey(subjects_); key > 0) {
                TfPerson::Edit(QString(), key, this);
                RereadLists();
                rereadSelected(subjects_);
            }
        });
        connect(side.third, &QAction::triggered, this, [this] {
            // The merge dialog gets the list's stored order mapped to PersonOrder; Query and
            // Custom both map to PersonOrder::Custom.
            const ListOrder order = ListOrderFromSetting(ReadSetting(orderKey(subjects_.list)));
            const PersonOrder personOrder =
                order == ListOrder::AtoZ               ? PersonOrder::AtoZ
                : order == ListOrder::ZtoA             ? PersonOrder::ZtoA
                : order == ListOrder::CreationDate     ? PersonOrder::CreationDate
                : order == ListOrder::CreationDateDesc ? PersonOrder::CreationDateDesc
                                                       : PersonOrder::Custom;
            // Merge needs no current subject, which is why updateState always enables it for
            // subjects.
            TfMergePersons::Merge(personOrder, groupKey(subjects_), this);
            RereadLists();
            rereadSelected(subjects_);
        });
        connect(side.groupsAction, &QAction::triggered, this, [this] {
            if (const qint64 key = currentItemKey(subjects_); key > 0) {
                TfPersonGroups::Edit(key, this);
                fillGroups(subjects_);
                RereadLists();
            }
        });
    } else {
        connect(side.newItem, &QAction::triggered, this, &TfUploadPreparation::newPatternRequested);
        connect(side.edit, &QAction::triggered, this, [this] {
            if (const qint64 key = currentItemKey(patterns_); key > 0) {
                emit editPatternRequested(key);
            }
        });
        connect(side.third, &QAction::triggered, this, [this] {
            if (const qint64 key = currentItemKey(patterns_); key > 0) {
                emit copyPatternRequested(key);
            }
        });
        connect(side.groupsAction, &QAction::triggered, this, [this] {
            if (const qint64 key = currentItemKey(patterns_); key > 0) {
                emit patternGroupsRequested(key);
            }
        });
    }
    // The type-ahead text is cleared after kTypeAheadPauseMs without a key, so a later key starts
    // a new search.
    side.searchTimer.setSingleShot(true);
    side.searchTimer.setInterval(kTypeAheadPauseMs);
    connect(&side.searchTimer, &QTimer::timeout, this, [&side] { side.search.clear(); });
}

QWidget* TfUploadPreparation::buildSide(Side& side) {
    const bool isSubjects = side.list == ProtocolList::Subjects;
    auto* panel = new QGroupBox(isSubjects ? tr("Subjects") : tr("Patterns"), this);
    side.groups = new QComboBox(panel);
    side.groups->setObjectName(isSubjects ? QStringLiteral("SubjectGroups")
                                          : QStringLiteral("PatternGroups"));
    side.order = new QComboBox(panel);
    side.order->setObjectName(isSubjects ? QStringLiteral("SubjectOrder")
                                         : QStringLiteral("PatternOrder"));
    // Each entry's data is the ListOrder as an int; rereadSource, chooseOrder and openProtocol
    // read it back by casting.
    for (const auto& [caption, order] : kOrders) {
        side.order->addItem(tr(caption), static_cast<int>(order));
    }
    side.source = makeGrid(side.sourceModel, panel);
    side.source->setObjectName(isSubjects ? QStringLiteral("Subjects")
                                          : QStringLiteral("Patterns"));
    side.selected = makeGrid(side.selectedModel, panel);
    side.selected->setObjectName(isSubjects ? QStringLiteral("SelectedSubjects")
                                            : QStringLiteral("SelectedPatterns"));
    // The source grid's key presses go through eventFilter for Enter, Escape and type-ahead.
    side.source->installEventFilter(this);

    // The menu of the source list: adding, the sort orders, groups and delete.
    side.source->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        side.source, &QWidget::customContextMenuRequested, this, [this, &side](const QPoint& at) {
            QMenu menu;
            menu.addAction(side.add->toolTip(), side.add, &QAction::trigger);
            QMenu* sort = menu.addMenu(tr("Sort order"));
            for (const auto& [caption, order] : kOrders) {
                sort->addAction(tr(caption), this,
                                [this, &side, order = order] { chooseOrder(side, order); });
            }
            menu.addAction(side.groupsAction);
            menu.addAction(
                side.list == ProtocolList::Subjects ? tr("Delete subject") : tr("Delete pattern"),
                side.deleteItem, &QAction::trigger);
            menu.exec(side.source->viewport()->mapToGlobal(at));
        });

    // A change of group rereads only the source list; the protocol's entries do not depend on the
    // filter.
    connect(side.groups, &QComboBox::currentIndexChanged, this, [this, &side] {
        if (!rereading_) {
            rereadSource(side);
            updateState();
        }
    });
    // A user change of order goes through chooseOrder, which also stores it in the settings.
    connect(side.order, &QComboBox::currentIndexChanged, this, [this, &side] {
        if (!rereading_) {
            chooseOrder(side, static_cast<ListOrder>(side.order->currentData().toInt()));
        }
    });
    // A double click adds from the source list and removes from the selected list.
    connect(side.source, &QAbstractItemView::doubleClicked, side.add, &QAction::trigger);
    connect(side.selected, &QAbstractItemView::doubleClicked, side.remove, &QAction::trigger);
    // selectedUsedLast decides which list showInfo and currentItemKey follow. clicked is connected
    // as well as currentRowChanged because clicking the row that is already current changes no row
    // but should still switch lists.
    auto follow = [this, &side](bool selectedList) {
        side.selectedUsedLast = selectedList;
        showInfo();
        updateState();
    };
    connect(side.source->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [follow] { follow(false); });
    connect(side.source, &QAbstractItemView::clicked, this, [follow] { follow(false); });
    connect(side.selected->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [follow] { follow(true); });
    connect(side.selected, &QAbstractItemView::clicked, this, [follow] { follow(true); });

    auto* sourceColumn = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(side.groups, 1);
    head->addWidget(side.order);
    sourceColumn->addLayout(head);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(side.source, 1);
    auto* sourceMoves = new QVBoxLayout;
    sourceMoves->addWidget(button(side.sourceUp, panel));
    sourceMoves->addWidget(button(side.sourceDown, panel));
    sourceMoves->addStretch();
    sourceRow->addLayout(sourceMoves);
    sourceColumn->addLayout(sourceRow, 1);
    auto* commands = new QHBoxLayout;
    for (QAction* action : {side.newItem, side.edit, side.third, side.deleteItem}) {
        commands->addWidget(button(action, panel));
    }
    commands->addStretch();
    sourceColumn->addLayout(commands);

    auto* transfer = new QVBoxLayout;
    transfer->addStretch();
    for (QAction* action : {side.add, side.addAll, side.remove, side.removeAll}) {
        transfer->addWidget(button(action, panel));
    }
    transfer->addStretch();

    auto* selectedRow = new QHBoxLayout;
    selectedRow->addWidget(side.selected, 1);
    auto* selectedMoves = new QVBoxLayout;
    selectedMoves->addWidget(button(side.up, panel));
    selectedMoves->addWidget(button(side.down, panel));
    selectedMoves->addStretch();
    selectedRow->addLayout(selectedMoves);

    auto* layout = new QHBoxLayout(panel);
    layout->addLayout(sourceColumn, 3);
    layout->addLayout(transfer);
    layout->addLayout(selectedRow, 2);
    return panel;
}

// Fills the combos with rereading_ set so their handlers do not reread halfway; the lists are then
// read once with the final group and order.
void TfUploadPreparation::openProtocol() {
    rereading_ = true;
    if (ReadSetting(keys::uitweaks::MaximizeBrowserOnOpen).trimmed() == QLatin1String("1")) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    fillPlaces();
    for (Side* side : {&subjects_, &patterns_}) {
        fillGroups(*side);
        const ListOrder order = ListOrderFromSetting(ReadSetting(orderKey(side->list)));
        const int index = side->order->findData(static_cast<int>(order));
        // When the stored order is not among the entries, the last entry ("Sort Manually") is
        // used.
        side->order->setCurrentIndex(index >= 0 ? index : side->order->count() - 1);
    }
    rereading_ = false;
    for (Side* side : {&subjects_, &patterns_}) {
        rereadSource(*side);
        rereadSelected(*side);
    }
    // Go to the subject and pattern the window showed last.
    const qint64 lastSubject =
        ReadSetting(keys::uitweaks::LastUploadPreparationPerson).toLongLong();
    const qint64 lastPattern =
        ReadSetting(keys::uitweaks::LastUploadPreparationPattern).toLongLong();
    const std::pair<Side*, qint64> lastShown[] = {{&subjects_, lastSubject},
                                                  {&patterns_, lastPattern}};
    for (const auto& [side, key] : lastShown) {
        // Only the source lists are searched. A key of 0 skips the loop, and the current row set
        // by rereadSource stays.
        for (int row = 0; key > 0 && row < side->sourceModel->rowCount(); ++row) {
            if (side->sourceModel->item(row, 0)->data(Qt::UserRole).toLongLong() == key) {
                selectRow(side->source, row);
            }
        }
    }
    showInfo();
    updateState();
}

void TfUploadPreparation::fillPlaces() {
    // The flag is saved and restored rather than cleared, so a call from openProtocol, which
    // already set it, leaves it set.
    const bool was = rereading_;
    rereading_ = true;
    for (auto [box, items, text] :
         {std::tuple{place_, ProtocolPlaces(), builder_.Place()},
          std::tuple{operator_, ProtocolOperators(), builder_.Operator()}}) {
        box->clear();
        // An empty first item lets the user pick "nothing" from each combo.
        box->addItem(QString());
        box->addItems(items);
        box->setEditText(text);
    }
    rereading_ = was;
}

void TfUploadPreparation::fillGroups(Side& side) {
    const bool was = rereading_;
    rereading_ = true;
    // When the combo is already filled, its current group is kept. On the first fill, the stored
    // group is used only when StoreUploadPrepFilters is "1"; otherwise 0, the "all" entry, is
    // used.
    const qint64 previous =
        side.groups->count() > 0
            ? groupKey(side)
            : (ReadSetting(keys::uitweaks::StoreUploadPrepFilters).trimmed() == QLatin1String("1")
                   ? ReadSetting(groupSettingKey(side.list)).toLongLong()
                   : 0);
    side.groups->clear();
    const bool isSubjects = side.list == ProtocolList::Subjects;
    side.groups->addItem(isSubjects ? tr("(All subjects)") : tr("(All patterns)"), qint64(0));
    for (const NamedKey& group : isSubjects ? SubjectGroups() : PatternGroups()) {
        side.groups->addItem(group.name, group.id);
    }
    const int index = side.groups->findData(previous);
    // A group that no longer exists falls back to index 0, the "all" entry.
    side.groups->setCurrentIndex(index >= 0 ? index : 0);
    rereading_ = was;
}

qint64 TfUploadPreparation::groupKey(const Side& side) const {
    return side.groups->currentData().toLongLong();
}

// -1 when the grid has no current index.
int TfUploadPreparation::currentRow(const QTableView* view) const {
    const QModelIndex current = view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// The row is clamped into range, so 5 in a three-row list selects row 2 and -1 selects row 0; an
// empty list is left alone.
void TfUploadPreparation::selectRow(QTableView* view, int row) {
    const int count = view->model()->rowCount();
    if (count == 0) {
        return;
    }
    row = std::clamp(row, 0, count - 1);
    view->setCurrentIndex(view->model()->index(row, 0));
    view->selectRow(row);
}

qint64 TfUploadPreparation::currentSourceKey(const Side& side) const {
    const int row = currentRow(side.source);
    return row >= 0 ? side.sourceModel->item(row, 0)->data(Qt::UserRole).toLongLong() : 0;
}

// Edit, Groups, Copy and updateState act on this key: the selected list's current row when that
// list was used last and has one, otherwise the source list's current row.
qint64 TfUploadPreparation::currentItemKey(const Side& side) const {
    if (side.selectedUsedLast) {
        const int row = currentRow(side.selected);
        if (row >= 0) {
            return side.selectedModel->item(row, 0)->data(Qt::UserRole).toLongLong();
        }
    }
    return currentSourceKey(side);
}

// Only the source lists count here, which is what the destructor stores as the last shown item.
qint64 TfUploadPreparation::CurrentSubject() const {
    return currentSourceKey(subjects_);
}

qint64 TfUploadPreparation::CurrentPattern() const {
    return currentSourceKey(patterns_);
}

// Rebuilds the source list from the database, leaving out the protocol's entries. sourceSubjects_
// and sourcePatterns_ are filled in the same order as the model rows, so a row number is also an
// index into them for showInfo, updateState and moveSource.
void TfUploadPreparation::rereadSource(Side& side) {
    const qint64 key = currentSourceKey(side);
    const int previousRow = currentRow(side.source);
    side.sourceModel->removeRows(0, side.sourceModel->rowCount());
    const ListOrder order = static_cast<ListOrder>(side.order->currentData().toInt());
    if (side.list == ProtocolList::Subjects) {
        sourceSubjects_ = SubjectsOutsideProtocol(builder_.Key(), groupKey(side));
        SortSubjects(sourceSubjects_, order);
        for (const ProtocolSubjectRow& row : sourceSubjects_) {
            side.sourceModel->appendRow(subjectCells(row, true));
        }
    } else {
        sourcePatterns_ = PatternsOutsideProtocol(builder_.Key(), groupKey(side));
        SortPatterns(sourcePatterns_, order);
        for (const ProtocolPatternRow& row : sourcePatterns_) {
            side.sourceModel->appendRow(
                {item(PatternDisplayName(row, false), row.patternId),
                 item(row.customPosition > 0 ? QString::number(row.customPosition) : QString())});
        }
    }
    // The previously current key is selected again when it is still listed. Otherwise the previous
    // row number stays: after an add removes row 2, the item that moved up into row 2 is selected,
    // and past the end selectRow clamps to the last row.
    int row = previousRow;
    for (int i = 0; key != 0 && i < side.sourceModel->rowCount(); ++i) {
        if (side.sourceModel->item(i, 0)->data(Qt::UserRole).toLongLong() == key) {
            row = i;
        }
    }
    // std::max covers previousRow -1, when nothing was current before.
    selectRow(side.source, std::max(row, 0));
}

// The selected list is always in protocol order and keeps its previous row number, clamped by
// selectRow.
void TfUploadPreparation::rereadSelected(Side& side) {
    const int previousRow = currentRow(side.selected);
    side.selectedModel->removeRows(0, side.selectedModel->rowCount());
    if (side.list == ProtocolList::Subjects) {
        selectedSubjects_ = builder_.Subjects();
        for (const ProtocolSubjectRow& row : selectedSubjects_) {
            side.selectedModel->appendRow(subjectCells(row, false));
        }
    } else {
        selectedPatterns_ = builder_.Patterns();
        for (const ProtocolPatternRow& row : selectedPatterns_) {
            side.selectedModel->appendRow(item(PatternDisplayName(row, true), row.patternId));
        }
    }
    selectRow(side.selected, std::max(previousRow, 0));
}

// The early return stops a nested reread, for example one set off by the group combos while they
// are filled here.
void TfUploadPreparation::RereadLists() {
    if (rereading_) {
        return;
    }
    rereading_ = true;
    fillGroups(subjects_);
    fillGroups(patterns_);
    rereading_ = false;
    for (Side* side : {&subjects_, &patterns_}) {
        rereadSource(*side);
        rereadSelected(*side);
    }
    showInfo();
    updateState();
}

// Manual source order may be changed only under the Custom order. With nothing in the protocol it
// is always allowed; with entries in the protocol it is refused under the "all" group.
bool TfUploadPreparation::customOrderAllowed(const Side& side) const {
    if (static_cast<ListOrder>(side.order->currentData().toInt()) != ListOrder::Custom) {
        return false;
    }
    const qint64 group = groupKey(side);
    const bool selectedEmpty = side.selectedModel->rowCount() == 0;
    if (selectedEmpty) {
        return true;
    }
    if (group == 0) {
        return false;
    }
    // Within a group: only while none of the group's members is in the protocol.
    const std::size_t listed = side.sourceModel->rowCount();
    const std::size_t members = side.list == ProtocolList::Subjects
                                    ? SubjectsOutsideProtocol(0, group).size()
                                    : PatternsOutsideProtocol(0, group).size();
    return listed == members;
}

// Sets every command's enabled state from the current rows. For example, Up needs a selected row
// above 0, and Down needs a row below the current one.
void TfUploadPreparation::updateState() {
    for (Side* side : {&subjects_, &patterns_}) {
        const bool hasSource = side->sourceModel->rowCount() > 0;
        const int selectedRow = currentRow(side->selected);
        const int selectedCount = side->selectedModel->rowCount();
        side->add->setEnabled(hasSource);
        side->addAll->setEnabled(hasSource);
        side->remove->setEnabled(selectedRow >= 0);
        side->removeAll->setEnabled(selectedCount > 0);
        side->up->setEnabled(selectedRow > 0);
        side->down->setEnabled(selectedRow >= 0 && selectedRow + 1 < selectedCount);
        const bool custom = customOrderAllowed(*side);
        const int sourceRow = currentRow(side->source);
        side->sourceUp->setEnabled(custom && sourceRow > 0);
        side->sourceDown->setEnabled(custom && sourceRow >= 0 &&
                                     sourceRow + 1 < side->sourceModel->rowCount());
        const bool hasItem = currentItemKey(*side) > 0;
        side->edit->setEnabled(hasItem);
        // Merge needs no current subject; the pattern commands need a current pattern.
        side->third->setEnabled(side->list == ProtocolList::Subjects || hasItem);
        side->groupsAction->setEnabled(hasItem);
        // Delete works only on the source list's current item, matching deleteCurrent.
        side->deleteItem->setEnabled(currentSourceKey(*side) > 0);
    }
    // A pattern is editable only while no protocol uses it and it may be changed.
    const int row = currentRow(patterns_.source);
    // After the loop, Edit for patterns is narrowed further. A source pattern needs changeable set
    // and usedInProtocol clear, and a pattern in the selected list is never editable. Without a
    // valid source row the loop's value stays.
    if (!patterns_.selectedUsedLast && row >= 0 && row < static_cast<int>(sourcePatterns_.size())) {
        const ProtocolPatternRow& pattern = sourcePatterns_[static_cast<std::size_t>(row)];
        patterns_.edit->setEnabled(pattern.changeable && !pattern.usedInProtocol);
    } else if (patterns_.selectedUsedLast) {
        patterns_.edit->setEnabled(false);
    }
}

void TfUploadPreparation::showInfo() {
    const ProtocolSubjectRow* subject =
        shownRow(subjects_.selectedUsedLast ? currentRow(subjects_.selected) : -1,
                 selectedSubjects_, currentRow(subjects_.source), sourceSubjects_);
    // The group names are read from the database on each call, joined with "; ", and the
    // description is appended after the last line.
    if (subject) {
        QStringList groups;
        for (const PersonGroup& group : GroupsOfPerson(subject->personId)) {
            groups << group.name;
        }
        subjectInfo_->setText(
            tr("Name: %1\nGender: %2\nDate of birth: %3\nPersonal ID: %4\nDominant side: %5\n"
               "Height: %6\nWeight: %7\nProfession: %8\nGroups: %9\n")
                .arg(subject->FullName(), subject->genderText,
                     subject->birthDate.isValid() ? FormatDate(subject->birthDate) : QString(),
                     subject->personalId, subject->dominantSide, number(subject->height),
                     number(subject->weight), subject->profession,
                     groups.join(QStringLiteral("; "))) +
            subject->description);
    } else {
        subjectInfo_->clear();
    }

    const ProtocolPatternRow* pattern =
        shownRow(patterns_.selectedUsedLast ? currentRow(patterns_.selected) : -1,
                 selectedPatterns_, currentRow(patterns_.source), sourcePatterns_);
    // The profile grid is emptied first, so it is also empty when no pattern is shown.
    profilesModel_->removeRows(0, profilesModel_->rowCount());
    if (!pattern) {
        patternInfo_->clear();
        return;
    }
    // Multiplicity 0 shows "Triplescan"; any other value n shows as "Multiscan(n)", e.g.
    // "Multiscan(3)".
    const QString mode = pattern->multiplicity == 0
                             ? tr("Triplescan")
                             : tr("Multiscan") + QStringLiteral("(%1)").arg(pattern->multiplicity);
    patternInfo_->setText(
        tr("Pattern: %1\nCreated: %2\nGroups: %3\nMode: %4")
            .arg(pattern->name, FormatDateTime(pattern->created, DateStyle::Minutes),
                 PatternGroupNames(pattern->patternId).join(QStringLiteral("; ")), mode));
    // The stored values are scaled for display with one decimal: tapTime 125 shows as 12.5, and
    // delay or interval 1500 shows as 1.5.
    for (const PatternProfileRow& profile : ProfilesOfPattern(pattern->patternId)) {
        profilesModel_->appendRow(
            {item(profile.object), item(profile.description), item(profile.side),
             item(profile.state), item(profile.posture), item(profile.location),
             item(profile.withGraph ? QStringLiteral("+") : QStringLiteral("--")),
             item(FormatFixed(profile.tapTime / 10.0, 1)),
             item(FormatFixed(profile.delay / 1000.0, 1)),
             item(FormatFixed(profile.interval / 1000.0, 1))});
    }
}

QString TfUploadPreparation::SubjectInfoText() const {
    return subjectInfo_->text();
}

QString TfUploadPreparation::PatternInfoText() const {
    return patternInfo_->text();
}

// A single add takes the source list's current row; an add of all takes every listed key in list
// order. The builder reports its own refusals, so a false result just returns.
void TfUploadPreparation::add(Side& side, bool all) {
    const int row = currentRow(side.source);
    if (side.sourceModel->rowCount() == 0 || (!all && row < 0)) {
        return;
    }
    std::vector<qint64> keys;
    for (int i = all ? 0 : row; i < (all ? side.sourceModel->rowCount() : row + 1); ++i) {
        keys.push_back(side.sourceModel->item(i, 0)->data(Qt::UserRole).toLongLong());
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The selected list's current row is where a single entry goes in; -1 means at the end.
    const int after = currentRow(side.selected);
    bool added = false;
    if (side.list == ProtocolList::Subjects) {
        added = all ? builder_.AddSubjects(keys) : builder_.AddSubject(keys.front(), after);
    } else {
        added = all ? builder_.AddPatterns(keys) : builder_.AddPattern(keys.front(), after);
    }
    // The cursor is restored before the result is checked, so a refused add does not leave the
    // wait cursor on.
    QApplication::restoreOverrideCursor();
    if (!added) {
        return;
    }
    rereadSource(side);
    rereadSelected(side);
    // After adding all, the last row is selected; after a single add, the row after the insertion
    // point is selected.
    selectRow(side.selected, all ? side.selectedModel->rowCount() - 1 : after + 1);
    // The info panel and the commands follow the selected list after an add.
    side.selectedUsedLast = true;
    side.selected->setFocus();
    showInfo();
    updateState();
}

void TfUploadPreparation::remove(Side& side, bool all) {
    const int row = currentRow(side.selected);
    const bool isSubjects = side.list == ProtocolList::Subjects;
    bool removed = false;
    // The builder checks the row; -1 is never passed, so nothing is removed without a current row.
    if (all) {
        removed = isSubjects ? builder_.RemoveAllSubjects() : builder_.RemoveAllPatterns();
    } else if (row >= 0) {
        removed = isSubjects ? builder_.RemoveSubject(row) : builder_.RemovePattern(row);
    }
    if (!removed) {
        return;
    }
    // The removed entries reappear in the source list when it is read again. The panels then
    // follow the source list.
    rereadSelected(side);
    rereadSource(side);
    side.selectedUsedLast = false;
    showInfo();
    updateState();
}

void TfUploadPreparation::move(Side& side, int step) {
    const int row = currentRow(side.selected);
    // The builder refuses a move past either end, so the selection moves only when the swap
    // happened.
    const bool moved = side.list == ProtocolList::Subjects ? builder_.MoveSubject(row, step)
                                                           : builder_.MovePattern(row, step);
    if (moved) {
        rereadSelected(side);
        selectRow(side.selected, row + step);
        updateState();
    }
}

void TfUploadPreparation::moveSource(Side& side, int step) {
    const int row = currentRow(side.source);
    const int other = row + step;
    // The same rule as updateState applies, checked again because the action can be triggered
    // while its button is out of date.
    if (!customOrderAllowed(side) || row < 0 || other < 0 ||
        other >= side.sourceModel->rowCount()) {
        return;
    }
    // Within a group the positions belong to the group memberships; under the "all" group they
    // belong to the persons or patterns themselves.
    const bool withinGroup = groupKey(side) != 0;
    std::vector<std::pair<qint64, int>> positions;
    const int count = side.sourceModel->rowCount();
    for (int i = 0; i < count; ++i) {
        qint64 key = 0;
        if (side.list == ProtocolList::Subjects) {
            const auto& subject = sourceSubjects_[static_cast<std::size_t>(i)];
            key = withinGroup ? subject.membershipId : subject.personId;
        } else {
            const auto& pattern = sourcePatterns_[static_cast<std::size_t>(i)];
            key = withinGroup ? pattern.membershipId : pattern.patternId;
        }
        // Positions are numbered from 1 in the current list order.
        positions.emplace_back(key, i + 1);
    }
    // Moving row 2 up swaps the numbers of rows 1 and 2: the entry at row 2 gets position 2 and
    // the one at row 1 gets 3.
    std::swap(positions[static_cast<std::size_t>(row)].second,
              positions[static_cast<std::size_t>(other)].second);
    if (StoreCustomPositions(side.list, withinGroup, positions)) {
        rereadSource(side);
        selectRow(side.source, other);
        updateState();
    }
}

// The order is stored first. The combo is then set with rereading_ on, so its currentIndexChanged
// handler does not call chooseOrder a second time.
void TfUploadPreparation::chooseOrder(Side& side, ListOrder order) {
    WriteSetting(orderKey(side.list), ListOrderSetting(order));
    const int index = side.order->findData(static_cast<int>(order));
    if (index != side.order->currentIndex()) {
        const bool was = rereading_;
        rereading_ = true;
        side.order->setCurrentIndex(index);
        rereading_ = was;
    }
    rereadSource(side);
    updateState();
}

// On a source grid, Enter adds the current row, Escape clears the type-ahead text, and printable
// text searches; other keys, such as arrows, go on to the base class.
bool TfUploadPreparation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        for (Side* side : {&subjects_, &patterns_}) {
            if (watched != side->source) {
                continue;
            }
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                side->add->trigger();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                side->search.clear();
                return true;
            }
            const QString text = key->text();
            if (!text.isEmpty() && text.at(0).isPrint()) {
                typeAhead(*side, text);
                return true;
            }
        }
    }
    return TfBaseForm::eventFilter(watched, event);
}

// Keys add up into one search until the timer clears it, so "m", "a", "r" typed quickly searches
// "mar". The first row whose name starts with it, ignoring case, is selected; without a match the
// selection stays.
void TfUploadPreparation::typeAhead(Side& side, const QString& text) {
    side.search += text;
    side.searchTimer.start();
    for (int row = 0; row < side.sourceModel->rowCount(); ++row) {
        if (side.sourceModel->item(row, 0)->text().startsWith(side.search, Qt::CaseInsensitive)) {
            selectRow(side.source, row);
            return;
        }
    }
}

// Deletion needs a current source item and the user's confirmation. Only the source list is
// reread, because an item in the protocol is not in the source list.
void TfUploadPreparation::deleteCurrent(Side& side) {
    const qint64 key = currentSourceKey(side);
    if (key <= 0) {
        return;
    }
    const bool isSubjects = side.list == ProtocolList::Subjects;
    const QString question =
        isSubjects ? tr("By deleting the Subject, all Measurement results of the Subject will be "
                        "also deleted! Are you sure you want to continue?")
                   : tr("By deleting the Pattern, all Measurement results collected with that "
                        "Pattern will be also deleted! Are you sure you want to continue?");
    if (!ConfirmMessage(question, mlApp, mmWrn)) {
        return;
    }
    if (isSubjects ? MarkSubjectDeleted(key) : MarkPatternDeleted(key)) {
        rereadSource(side);
        showInfo();
        updateState();
    }
}

void TfUploadPreparation::uploadProtocol() {
    // The combos' current text is pushed into the builder before the upload, so it holds what the
    // fields show.
    builder_.SetPlace(place_->currentText().trimmed());
    builder_.SetOperator(operator_->currentText().trimmed());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A new ProtocolUpload is made for each attempt from the window's device and hooks.
    const UploadOutcome outcome = ProtocolUpload(device_, hooks_).Upload(builder_);
    QApplication::restoreOverrideCursor();
    if (outcome == UploadOutcome::MissingOperator) {
        operator_->setFocus();
    } else if (outcome == UploadOutcome::Uploaded) {
        // A successful upload has already started a new protocol in the builder, so the window
        // reads everything again.
        openProtocol();
    }
}

// Both groups are always written; fillGroups uses them only while StoreUploadPrepFilters is "1".
void TfUploadPreparation::storeFilters() {
    WriteSetting(keys::uitweaks::LastuUploadPreparationSubjectGroup,
                 QString::number(groupKey(subjects_)));
    WriteSetting(keys::uitweaks::LastuUploadPreparationPatternGroup,
                 QString::number(groupKey(patterns_)));
}

void TfUploadPreparation::storeMaximized() {
    // Inside an MDI area the sub-window's state is stored, not the form's.
    const auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    WriteSetting(
        keys::uitweaks::MaximizeBrowserOnOpen,
        (frame ? frame->isMaximized() : isMaximized()) ? QStringLiteral("1") : QStringLiteral("0"));
}

// The builder starts a new protocol, the window state is stored, and the window is filled again
// for the empty protocol.
void TfUploadPreparation::clearProtocol() {
    builder_.Clear();
    storeFilters();
    storeMaximized();
    StoreWindowState();
    openProtocol();
}

bool TfUploadPreparation::event(QEvent* event) {
    // Each activation of a visible window rereads the lists, so changes written while another
    // window was active are shown.
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        RereadLists();
    }
    return TfBaseForm::event(event);
}

void TfUploadPreparation::closeEvent(QCloseEvent* event) {
    // The address and operator in the fields are stored as last used even when nothing was
    // uploaded.
    WriteSetting(keys::uitweaks::LastUsedLocation, place_->currentText().trimmed());
    WriteSetting(keys::uitweaks::LastUsedOperator, operator_->currentText().trimmed());
    storeFilters();
    storeMaximized();
    TfBaseForm::closeEvent(event);
}

}  // namespace palvex

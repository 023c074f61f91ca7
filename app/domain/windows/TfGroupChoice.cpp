/*
 * Group window that lists the store's available and selected groups in two models and writes each
 * move, creation, rename and deletion straight through the GroupChoiceStore callables. Each
 * command takes the group id from the current row of a list and calls the store. It logs the
 * store's failure text when the store returns false, then rebuilds both models, so the lists show
 * what the store reads back. Nothing is listed until a subclass calls OpenStore. The enabled state
 * of the actions follows the current rows and the keyboard focus.
 */
#include "TfGroupChoice.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListView>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "TfExportSetName.h"
#include "log_message.h"
#include "window_parts.h"

using namespace palvex;

namespace {

// Each row carries its group id under this role, so the id stays apart from the shown name and 0
// can stand for no row.
constexpr int kGroupIdRole = Qt::UserRole + 1;

void fill(QStandardItemModel* model, const std::vector<GroupChoiceItem>& groups) {
    // Clearing the model also drops the view's current index, so reload reselects afterwards when
    // it is asked to.
    model->clear();
    for (const GroupChoiceItem& group : groups) {
        auto* item = new QStandardItem(group.name);
        item->setData(group.id, kGroupIdRole);
        item->setEditable(false);
        model->appendRow(item);
    }
}

QListView* groupList(QStandardItemModel* model, const char* name, QWidget* parent) {
    auto* list = new QListView(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setModel(model);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

}  // namespace

TfGroupChoice::TfGroupChoice(const QString& formName, const QString& caption, QWidget* parent)
    : QDialog(parent),
      available_(new QStandardItemModel(this)),
      selected_(new QStandardItemModel(this)),
      availableList_(groupList(available_, "AvailableGroups", this)),
      selectedList_(groupList(selected_, "SelectedGroups", this)),
      select_(NamedAction(this, QStringLiteral(">"), "acnSelectGroup")),
      unselect_(NamedAction(this, QStringLiteral("<"), "acnUnselectGroup")),
      new_(NamedAction(this, tr("New"), "acnNewGroup")),
      edit_(NamedAction(this, tr("Edit group"), "acnEditGroup")),
      delete_(NamedAction(this, tr("Delete"), "acnDeleteGroup")) {
    setObjectName(formName);
    setWindowTitle(caption);
    select_->setToolTip(tr("Select group"));
    unselect_->setToolTip(tr("Unselect group"));
    new_->setShortcut(QKeySequence::New);
    delete_->setShortcut(QKeySequence::Delete);
    // With this context and the addAction below, the Delete key works anywhere inside the dialog
    // but not in other windows.
    delete_->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    QBoxLayout* lists = ChoiceLists(this, tr(" Available groups"), availableList_,
                                    tr(" Selected groups"), selectedList_, select_, unselect_);

    auto* ok = NamedAction(this, tr("OK"), "acnOk");
    auto* exit = NamedAction(this, tr("Exit"), "acnExit");
    connect(ok, &QAction::triggered, this, &QDialog::accept);
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    for (QAction* action : {new_, edit_, delete_}) {
        buttons->addWidget(CommandButton(action, this));
    }
    buttons->addStretch();
    buttons->addWidget(CommandButton(ok, this));
    buttons->addWidget(CommandButton(exit, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    addAction(delete_);

    connect(select_, &QAction::triggered, this, &TfGroupChoice::selectGroup);
    connect(unselect_, &QAction::triggered, this, &TfGroupChoice::unselectGroup);
    connect(new_, &QAction::triggered, this, &TfGroupChoice::newGroup);
    connect(edit_, &QAction::triggered, this, &TfGroupChoice::editGroup);
    connect(delete_, &QAction::triggered, this, &TfGroupChoice::deleteGroup);
    connect(availableList_, &QListView::doubleClicked, this, &TfGroupChoice::selectGroup);
    connect(selectedList_, &QListView::doubleClicked, this, &TfGroupChoice::unselectGroup);
    for (QListView* list : {availableList_, selectedList_}) {
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &TfGroupChoice::updateActions);
    }
    // Delete depends on which list has focus, so the actions are refreshed on every focus change,
    // not only when a current row changes.
    connect(qApp, &QApplication::focusChanged, this, &TfGroupChoice::updateActions);
    resize(520, 360);
}

void TfGroupChoice::OpenStore(GroupChoiceStore store) {
    store_ = std::move(store);
    reload();
}

// The store logs the database's error; the user learns that the change failed.
bool TfGroupChoice::reported(bool done) {
    if (!done) {
        LogMessage(store_.failureText, mlData, mmErr);
    }
    return done;
}

void TfGroupChoice::reload(qint64 locateGroup) {
    // A store without a reader shows an empty list instead of calling an empty function.
    fill(available_, store_.available ? store_.available() : std::vector<GroupChoiceItem>{});
    fill(selected_, store_.selected ? store_.selected() : std::vector<GroupChoiceItem>{});
    // After a create or rename, the group's row in the available list becomes current again. With
    // 0 no row is current, and the actions that need one turn off.
    if (locateGroup != 0) {
        for (int row = 0; row < available_->rowCount(); ++row) {
            if (available_->item(row)->data(kGroupIdRole).toLongLong() == locateGroup) {
                availableList_->setCurrentIndex(available_->index(row, 0));
            }
        }
    }
    updateActions();
}

qint64 TfGroupChoice::chosen(const QListView* list) const {
    const QModelIndex current = list->currentIndex();
    // 0 means there is no current row; every caller treats it as nothing to act on.
    return current.isValid() ? current.data(kGroupIdRole).toLongLong() : 0;
}

void TfGroupChoice::updateActions() {
    select_->setEnabled(chosen(availableList_) != 0);
    unselect_->setEnabled(chosen(selectedList_) != 0);
    edit_->setEnabled(chosen(availableList_) != 0);
    // Delete is offered only while the available list has focus, so the Delete key pressed in the
    // selected list does nothing.
    delete_->setEnabled(availableList_->hasFocus() && chosen(availableList_) != 0);
}

void TfGroupChoice::selectGroup() {
    if (const qint64 group = chosen(availableList_)) {
        reported(store_.select(group));
        // The reload runs even after a failed write, so the lists show what the store actually
        // holds.
        reload();
    }
}

void TfGroupChoice::unselectGroup() {
    if (const qint64 group = chosen(selectedList_)) {
        reported(store_.unselect(group));
        reload();
    }
}

void TfGroupChoice::newGroup() {
    QString name;
    // A cancelled name dialog or a blank name does nothing; a name that passes is handed to the
    // store untrimmed.
    if (TfExportSetName::Ask(tr("Group name"), name, this) && !name.trimmed().isEmpty()) {
        const qint64 group = store_.insert(name);
        // insert returns 0 when it fails; reload(0) then leaves no row current.
        reported(group != 0);
        reload(group);
    }
}

void TfGroupChoice::editGroup() {
    const qint64 group = chosen(availableList_);
    if (group == 0) {
        return;
    }
    // The rename dialog starts with the row's shown name.
    QString name = availableList_->currentIndex().data().toString();
    if (TfExportSetName::Ask(tr("Group name"), name, this) && !name.trimmed().isEmpty()) {
        reported(store_.rename(group, name));
        reload(group);
    }
}

void TfGroupChoice::deleteGroup() {
    const qint64 group = chosen(availableList_);
    if (group != 0 &&
        ConfirmMessage(tr("Are you sure you want to delete this group?"), mlApp, mmWrn)) {
        reported(store_.remove(group));
        reload();
    }
}

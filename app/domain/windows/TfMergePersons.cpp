/*
 * Two-step merge of subjects. TfMergePersons lists a group's subjects in an available and a
 * selected list and moves rows between them while keeping their loaded order. It enables Next once
 * at least two subjects are selected. Next fills the window-modal TfMergeWarning with the
 * selection, and the user must click the subject to keep. The warning's result comes back through
 * finished, and only Merge runs MergeSelection. A successful merge closes the open results
 * browsers and accepts the window; Back returns to the selection unchanged, and Cancel closes
 * everything.
 */
#include "TfMergePersons.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "log_message.h"
#include "new_id.h"
#include "number_format.h"
#include "person_editor.h"
#include "window_parts.h"

using namespace palvex;

namespace {

constexpr int kPersonIdRole = Qt::UserRole + 1;
// The place in the list as loaded, so that a subject moved back returns to it.
constexpr int kPlaceRole = Qt::UserRole + 2;

// Two columns, name and creation time; the same layout serves both choice lists and the warning's
// list.
QStandardItemModel* subjectModel(QObject* parent) {
    auto* model = new QStandardItemModel(0, 2, parent);
    model->setHorizontalHeaderLabels({QObject::tr(" Name"), QObject::tr(" Created")});
    return model;
}

void appendSubject(QStandardItemModel* model, const PersonListEntry& person, int place) {
    auto* name =
        new QStandardItem((person.firstName + QLatin1Char(' ') + person.surname).trimmed());
    name->setData(person.id, kPersonIdRole);
    name->setData(place, kPlaceRole);
    auto* created =
        new QStandardItem(FormatDateTime(CreationTimeOfKey(person.id), DateStyle::Seconds));
    for (QStandardItem* item : {name, created}) {
        item->setEditable(false);
    }
    model->appendRow({name, created});
}

QTreeView* subjectList(QStandardItemModel* model, const char* name, QWidget* parent) {
    auto* list = new QTreeView(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Without this the last column would take the spare width; the name column stretches instead.
    list->header()->setStretchLastSection(false);
    return list;
}

PersonListEntry entryOf(const QStandardItemModel* model, int row) {
    const QStandardItem* item = model->item(row, 0);
    PersonListEntry entry;
    // Only the id and the shown full name are read back. The name lands in firstName and surname
    // stays empty, which is all the warning's list shows.
    entry.id = item->data(kPersonIdRole).toLongLong();
    entry.firstName = item->text();
    return entry;
}

}  // namespace

TfMergeWarning::TfMergeWarning(QWidget* parent)
    : QDialog(parent),
      model_(subjectModel(this)),
      list_(subjectList(model_, "MergeSubjects", this)),
      merge_(NamedAction(this, tr("Merge"), "acnMerge")),
      back_(NamedAction(this, tr("Back"), "acnBack")),
      cancel_(NamedAction(this, tr("Cancel"), "acnCancel")) {
    setObjectName(QStringLiteral("fMergeWarning"));
    setWindowTitle(tr("Warning"));
    auto* text = new QLabel(
        tr("Selected subjects and their measurement results will be merged under one subject. "
           "\r\nPlease select one subject name you'd like to preserve. \r\nOther non-selected "
           "subject(s) will be deleted permanently!"),
        this);
    text->setWordWrap(true);
    auto* permanent =
        new QLabel(tr("NB! The merge function is permanent and can not be undone!"), this);
    QFont bold = permanent->font();
    bold.setBold(true);
    permanent->setFont(bold);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QAction* action : {back_, merge_, cancel_}) {
        buttons->addWidget(CommandButton(action, this));
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(permanent);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    merge_->setEnabled(false);
    // Merge waits for the user's own pick in the list.
    connect(list_, &QTreeView::clicked, this, [this] { merge_->setEnabled(Kept() != 0); });
    connect(merge_, &QAction::triggered, this, &QDialog::accept);
    // done(Back) closes the warning with its own result code, which onWarningFinished tells apart
    // from accept and reject.
    connect(back_, &QAction::triggered, this, [this] { done(Back); });
    connect(cancel_, &QAction::triggered, this, &QDialog::reject);
    resize(520, 340);
}

void TfMergeWarning::SetSubjects(const std::vector<PersonListEntry>& subjects) {
    model_->removeRows(0, model_->rowCount());
    int place = 0;
    for (const PersonListEntry& person : subjects) {
        appendSubject(model_, person, place++);
    }
    // Clearing the current row makes Kept 0 again, so a pick made before Back does not carry over
    // to the next showing.
    list_->setCurrentIndex({});
    list_->clearSelection();
    merge_->setEnabled(false);
}

qint64 TfMergeWarning::Kept() const {
    const QModelIndex current = list_->currentIndex();
    // The id is read from column 0, whichever column the user clicked.
    return current.isValid() ? model_->item(current.row(), 0)->data(kPersonIdRole).toLongLong() : 0;
}

TfMergePersons::TfMergePersons(QWidget* parent)
    : QDialog(parent),
      available_(subjectModel(this)),
      selected_(subjectModel(this)),
      availableList_(subjectList(available_, "AvailableSubjects", this)),
      selectedList_(subjectList(selected_, "SelectedSubjects", this)),
      select_(NamedAction(this, QStringLiteral(">"), "acnSelectSubject")),
      unselect_(NamedAction(this, QStringLiteral("<"), "acnUnselectSubject")),
      next_(NamedAction(this, tr("Next"), "acnNext")),
      warning_(new TfMergeWarning(this)) {
    setObjectName(QStringLiteral("fMergePersons"));
    setWindowTitle(tr("Merge Subjects"));
    auto* text = new QLabel(tr("Two or more Subjects, including their measurement results, can "
                               "be merged. Please select Subjects to merge!"),
                            this);
    text->setWordWrap(true);
    QBoxLayout* lists = ChoiceLists(this, tr(" Available subjects"), availableList_,
                                    tr(" Selected subjects"), selectedList_, select_, unselect_);
    auto* cancel = NamedAction(this, tr("Cancel"), "acnCancel");
    connect(cancel, &QAction::triggered, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandButton(next_, this));
    buttons->addWidget(CommandButton(cancel, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    connect(select_, &QAction::triggered, this, [this] { move(availableList_, selected_); });
    connect(unselect_, &QAction::triggered, this, [this] { move(selectedList_, available_); });
    connect(availableList_, &QTreeView::doubleClicked, select_, &QAction::trigger);
    connect(selectedList_, &QTreeView::doubleClicked, unselect_, &QAction::trigger);
    connect(next_, &QAction::triggered, this, &TfMergePersons::showWarning);
    connect(warning_, &QDialog::finished, this, &TfMergePersons::onWarningFinished);
    for (QTreeView* list : {availableList_, selectedList_}) {
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &TfMergePersons::updateActions);
    }
    resize(720, 420);
}

// Runs the window modally and returns its exec result: Accepted after a successful merge, Rejected
// after a cancel.
int TfMergePersons::Merge(PersonOrder order, qint64 groupId, QWidget* parent) {
    TfMergePersons window(parent);
    window.Open(order, groupId);
    return window.exec();
}

void TfMergePersons::Open(PersonOrder order, qint64 groupId) {
    available_->removeRows(0, available_->rowCount());
    selected_->removeRows(0, selected_->rowCount());
    int place = 0;
    // Places count up in load order; move uses them to put a returning row back where it was.
    for (const PersonListEntry& person : ListPersons(groupId, order)) {
        appendSubject(available_, person, place++);
    }
    updateActions();
}

void TfMergePersons::move(QTreeView* from, QStandardItemModel* to) {
    const QModelIndex current = from->currentIndex();
    if (!current.isValid()) {
        return;
    }
    auto* source = static_cast<QStandardItemModel*>(from->model());
    // takeRow removes the row's items without deleting them, so they can be inserted into the
    // other model.
    const QList<QStandardItem*> row = source->takeRow(current.row());
    const int place = row.at(0)->data(kPlaceRole).toInt();
    int target = 0;
    // The row goes before the first row that was loaded after it. Example: with places 0 and 2 in
    // the target, moving place 1 stops at target 1 and lands between them.
    while (target < to->rowCount() && to->item(target, 0)->data(kPlaceRole).toInt() < place) {
        ++target;
    }
    to->insertRow(target, row);
    updateActions();
}

void TfMergePersons::updateActions() {
    select_->setEnabled(availableList_->currentIndex().isValid());
    unselect_->setEnabled(selectedList_->currentIndex().isValid());
    // A merge needs at least two subjects.
    next_->setEnabled(selected_->rowCount() >= 2);
}

void TfMergePersons::showWarning() {
    std::vector<PersonListEntry> subjects;
    for (int row = 0; row < selected_->rowCount(); ++row) {
        subjects.push_back(entryOf(selected_, row));
    }
    warning_->SetSubjects(subjects);
    // open() shows the warning window-modally and returns at once; the outcome arrives in
    // onWarningFinished.
    warning_->open();
}

void TfMergePersons::onWarningFinished(int result) {
    // Back keeps this window open with the selection unchanged.
    if (result == TfMergeWarning::Back) {
        return;
    }
    // Any other result than Merge, such as Cancel or closing the warning, closes the merge window
    // too.
    if (result != QDialog::Accepted) {
        reject();
        return;
    }
    std::vector<qint64> ids;
    for (int row = 0; row < selected_->rowCount(); ++row) {
        ids.push_back(entryOf(selected_, row).id);
    }
    // Kept is one of the selected ids, because the warning's list was filled from these same rows.
    const QString error = MergeSelection(ids, warning_->Kept());
    if (!error.isEmpty()) {
        LogMessage(error, mlData, mmErr);
        // On failure the window stays open; MergeSelection has changed nothing, so the user can
        // retry or cancel.
        return;
    }
    // The results browser shows subjects that no longer exist.
    for (QWidget* window : QApplication::allWidgets()) {
        // A results browser inside an MDI area is closed through its frame so the subwindow goes
        // away with it; otherwise the widget itself is closed.
        if (window->objectName() == QLatin1String("FResults")) {
            auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
            frame ? frame->close() : window->close();
        }
    }
    LogMessage(tr("Merge of the subjects is successfully completed"), mlApp, mmInf);
    accept();
}

#pragma once

#include <QDialog>

#include <vector>

#include "person_store.h"

class QAction;
class QStandardItemModel;
class QTreeView;

// "Warning": the last look at the subjects to merge; the user picks the one
// whose name is kept. Finishes with Accepted (merge), Rejected (cancel) or Back.
class TfMergeWarning : public QDialog {
    Q_OBJECT

public:
    static constexpr int Back = 2;

    explicit TfMergeWarning(QWidget* parent = nullptr);

    void SetSubjects(const std::vector<palvex::PersonListEntry>& subjects);
    // The subject picked in the list, 0 before a pick.
    qint64 Kept() const;

    QTreeView* List() const { return list_; }
    QAction* MergeAction() const { return merge_; }
    QAction* BackAction() const { return back_; }
    QAction* CancelAction() const { return cancel_; }

private:
    QStandardItemModel* model_;
    QTreeView* list_;
    QAction* merge_;
    QAction* back_;
    QAction* cancel_;
};

// "Merge Subjects": subjects are moved from the available list to the
// selected one; Next asks which one to keep, then merges them into it.
class TfMergePersons : public QDialog {
    Q_OBJECT

public:
    explicit TfMergePersons(QWidget* parent = nullptr);

    // Shows the merge modally for the subjects of a group (0: all) in the
    // given order; QDialog::Accepted once subjects were merged.
    static int Merge(palvex::PersonOrder order, qint64 groupId, QWidget* parent = nullptr);

    void Open(palvex::PersonOrder order, qint64 groupId);

    QTreeView* AvailableList() const { return availableList_; }
    QTreeView* SelectedList() const { return selectedList_; }
    QAction* SelectAction() const { return select_; }
    QAction* UnselectAction() const { return unselect_; }
    QAction* NextAction() const { return next_; }
    TfMergeWarning* Warning() const { return warning_; }

private:
    void move(QTreeView* from, QStandardItemModel* to);
    void showWarning();
    void onWarningFinished(int result);
    void updateActions();

    QStandardItemModel* available_;
    QStandardItemModel* selected_;
    QTreeView* availableList_;
    QTreeView* selectedList_;
    QAction* select_;
    QAction* unselect_;
    QAction* next_;
    TfMergeWarning* warning_;
};

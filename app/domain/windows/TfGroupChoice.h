#pragma once

#include <QDialog>

#include "group_choice.h"

class QAction;
class QListView;
class QStandardItemModel;

// A group window: the groups an item (subject or pattern) is not in beside the
// groups it is in, with commands to move it between them and to create,
// rename and delete groups. Every change is written at once; OK and Exit only close.
class TfGroupChoice : public QDialog {
    Q_OBJECT

public:
    TfGroupChoice(const QString& formName, const QString& caption, QWidget* parent = nullptr);

    QStandardItemModel* AvailableModel() const { return available_; }
    QStandardItemModel* SelectedModel() const { return selected_; }
    QListView* AvailableList() const { return availableList_; }
    QListView* SelectedList() const { return selectedList_; }
    QAction* SelectAction() const { return select_; }
    QAction* UnselectAction() const { return unselect_; }
    QAction* NewAction() const { return new_; }
    QAction* EditAction() const { return edit_; }
    QAction* DeleteAction() const { return delete_; }

protected:
    // Shows the groups the store reads.
    void OpenStore(palvex::GroupChoiceStore store);

private:
    void reload(qint64 locateGroup = 0);
    qint64 chosen(const QListView* list) const;
    bool reported(bool done);
    void selectGroup();
    void unselectGroup();
    void newGroup();
    void editGroup();
    void deleteGroup();
    void updateActions();

    palvex::GroupChoiceStore store_;
    QStandardItemModel* available_;
    QStandardItemModel* selected_;
    QListView* availableList_;
    QListView* selectedList_;
    QAction* select_;
    QAction* unselect_;
    QAction* new_;
    QAction* edit_;
    QAction* delete_;
};

#pragma once

#include <QDialog>

class QAction;
class QListView;
class QStandardItemModel;

// "Subject groups": the public groups a subject is not in beside the groups it
// is in. Every change is written at once; OK and Exit only close.
class TfPersonGroups : public QDialog {
    Q_OBJECT

public:
    explicit TfPersonGroups(QWidget* parent = nullptr);

    // Shows the groups of the subject modally.
    static void Edit(qint64 personId, QWidget* parent = nullptr);

    void Open(qint64 personId);

    QStandardItemModel* AvailableModel() const { return available_; }
    QStandardItemModel* SelectedModel() const { return selected_; }
    QListView* AvailableList() const { return availableList_; }
    QListView* SelectedList() const { return selectedList_; }
    QAction* SelectAction() const { return select_; }
    QAction* UnselectAction() const { return unselect_; }
    QAction* NewAction() const { return new_; }
    QAction* EditAction() const { return edit_; }
    QAction* DeleteAction() const { return delete_; }

private:
    void reload(qint64 locateGroup = 0);
    qint64 chosen(const QListView* list) const;
    void selectGroup();
    void unselectGroup();
    void newGroup();
    void editGroup();
    void deleteGroup();
    void updateActions();

    qint64 personId_ = 0;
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

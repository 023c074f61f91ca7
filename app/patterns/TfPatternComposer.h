#pragma once

#include <QMessageBox>

#include <functional>

#include "PatternComposer.h"
#include "TfBaseForm.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTreeView;

namespace palvex {
class PatternEntryModel;
}

// "Pattern composer": a pattern's name, groups and mode, the objects tree with
// the profile boxes, and the entry list with its tap settings. The rules live
// in PatternComposer; nothing is stored before Save or OK.
class TfPatternComposer : public TfBaseForm {
    Q_OBJECT

public:
    // The profile box groups, in the order they are walked.
    enum class BoxGroup { Posture, Side, Location, State };
    using CloseQuestion = std::function<QMessageBox::StandardButton(const QString& text)>;

    explicit TfPatternComposer(QWidget* parent = nullptr);

    // Prepares the window for a new pattern, a stored one or a copy of one.
    void Open(palvex::ComposerMode mode, qint64 patternId);
    palvex::PatternComposer& Composer() { return composer_; }

    // The box of a profile code; null for an unknown one.
    QCheckBox* ProfileBox(BoxGroup group, int code) const;
    QCheckBox* SignalBox() const { return signal_; }
    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* GroupsEdit() const { return groups_; }
    QRadioButton* TriplescanButton() const { return triplescan_; }
    QRadioButton* MultiscanButton() const { return multiscan_; }
    QPushButton* RegularButton() const { return regular_; }
    QPushButton* AdvancedButton() const { return advanced_; }
    QSpinBox* TapQuantityBox() const { return tapQuantity_; }
    QComboBox* TissueBox() const { return tissue_; }
    QCheckBox* FavouritesBox() const { return favourites_; }
    QTreeView* ObjectTree() const { return tree_; }
    QTableView* EntryGrid() const { return grid_; }
    QAction* AddAction() const { return add_; }
    QAction* RemoveAction() const { return remove_; }
    QAction* UpAction() const { return up_; }
    QAction* DownAction() const { return down_; }
    QAction* SaveAction() const { return save_; }
    QAction* OkAction() const { return ok_; }
    QAction* CancelAction() const { return cancel_; }
    QAction* GroupsAction() const { return editGroups_; }
    QAction* NewObjectAction() const { return newObject_; }
    QAction* EditObjectAction() const { return editObject_; }
    QAction* DeleteObjectAction() const { return deleteObject_; }
    QAction* SelectObjectAction() const { return selectObject_; }

    // Selects the tree row of the object (or body region); false when not shown.
    bool LocateInTree(qint64 id);
    // Asks the close question; a test answers it instead of a box.
    void SetCloseQuestion(CloseQuestion question) { closeQuestion_ = std::move(question); }
    // Save with the checks; the window stays open.
    bool Save();

public slots:
    // Closing by the window's frame or Escape: unsaved changes are asked about.
    void reject() override;

private:
    QWidget* buildPatternFields();
    QWidget* buildProfiles();
    QWidget* buildObjects();
    QWidget* buildEntries();
    void applyMode(bool resetRegularBoxes);
    void updateState();
    void showPattern();
    void reloadTree();
    QStandardItem* currentTreeItem() const;
    int currentRow() const;
    void selectRow(int row);
    palvex::ProfileChoice checkedChoice() const;
    void addProfiles();
    void removeEntry();
    void moveEntry(int step);
    void editGroups();
    void newObject();
    void editObject();
    void deleteObject();
    void openObject(qint64 objectId);
    void chooseTissue(qint64 tissue);

    palvex::PatternComposer composer_;
    palvex::PatternEntryModel* entries_;
    QStandardItemModel* treeModel_;
    CloseQuestion closeQuestion_;
    bool showing_ = false;

    QLineEdit* name_ = nullptr;
    QLineEdit* groups_ = nullptr;
    QRadioButton* triplescan_ = nullptr;
    QRadioButton* multiscan_ = nullptr;
    QSpinBox* tapQuantity_ = nullptr;
    QPushButton* regular_ = nullptr;
    QPushButton* advanced_ = nullptr;
    QWidget* modeBox_ = nullptr;
    std::vector<std::pair<BoxGroup, QCheckBox*>> profileBoxes_;
    QCheckBox* signal_ = nullptr;
    QLabel* hint_ = nullptr;
    QComboBox* tissue_ = nullptr;
    QCheckBox* favourites_ = nullptr;
    QTreeView* tree_ = nullptr;
    QTableView* grid_ = nullptr;
    QAction* add_;
    QAction* remove_;
    QAction* up_;
    QAction* down_;
    QAction* save_;
    QAction* ok_;
    QAction* cancel_;
    QAction* editGroups_;
    QAction* newObject_;
    QAction* editObject_;
    QAction* deleteObject_;
    QAction* selectObject_;
};

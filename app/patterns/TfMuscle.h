#pragma once

#include <QDialog>

#include "ObjectEditor.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "Object": name, tissue, body region and favourite flag of an object. A new
// object is stored with its 120 base profiles.
class TfMuscle : public QDialog {
    Q_OBJECT

public:
    explicit TfMuscle(QWidget* parent = nullptr);

    // Reads the object (0: a new one) into the dialog.
    void Open(qint64 objectId);
    const palvex::ObjectEditor& Editor() const { return editor_; }

    QLineEdit* NameEdit() const { return name_; }
    QComboBox* TissueBox() const { return tissue_; }
    QComboBox* RegionBox() const { return region_; }
    QCheckBox* FavouriteBox() const { return favourite_; }
    QAction* SaveAction() const { return save_; }
    QAction* CloseAction() const { return close_; }

private:
    void fillRegions();
    void save();

    palvex::ObjectEditor editor_;
    bool loading_ = false;
    QLineEdit* name_;
    QComboBox* tissue_;
    QComboBox* region_;
    QCheckBox* favourite_;
    QAction* save_;
    QAction* close_;
};

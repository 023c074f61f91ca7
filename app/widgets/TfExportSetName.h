#pragma once

#include <QDialog>

class QLineEdit;

// The name dialog of subject groups, pattern groups and export sets: one
// "Name" field with OK and Cancel.
class TfExportSetName : public QDialog {
    Q_OBJECT

public:
    TfExportSetName(const QString& caption, const QString& name, QWidget* parent = nullptr);

    QString Name() const;

    // Shows the dialog with the name; on OK the name holds the text entered.
    static bool Ask(QWidget* parent, const QString& caption, QString& name);

private:
    QLineEdit* name_;
};

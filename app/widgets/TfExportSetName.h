#pragma once

#include <QDialog>

class QLineEdit;

// The name dialog of subject groups, pattern groups and export sets: one edit
// box under the label "Name", with OK and Cancel.
class TfExportSetName : public QDialog {
    Q_OBJECT

public:
    explicit TfExportSetName(QWidget* parent = nullptr);

    // Shows the dialog with the caption and the name; on OK the name holds the
    // text as entered and the result is true.
    static bool Ask(const QString& caption, QString& name, QWidget* parent = nullptr);

    void SetName(const QString& name);
    QString Name() const;

private:
    QLineEdit* name_;
};

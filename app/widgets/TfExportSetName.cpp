/*
 * A small modal dialog that edits one name, with OK as the default button so Enter accepts.
 */
#include "TfExportSetName.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TfExportSetName::TfExportSetName(const QString& caption, const QString& name, QWidget* parent)
    : QDialog(parent), name_(new QLineEdit(name, this)) {
    setObjectName(QStringLiteral("fExportSetName"));
    setWindowTitle(caption);
    name_->setObjectName(QStringLiteral("edName"));
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Name"), name_);
    layout->addRow(buttons);
    // The suggested name is selected so that typing replaces it.
    name_->selectAll();
}

QString TfExportSetName::Name() const {
    return name_->text();
}

// The dialog lives on the stack for one modal run. On Cancel or close the caller's name is left
// unchanged; on OK it takes the text as typed, even when empty.
bool TfExportSetName::Ask(QWidget* parent, const QString& caption, QString& name) {
    TfExportSetName dialog(caption, name, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    name = dialog.Name();
    return true;
}

#include "TfExportSetName.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfExportSetName::TfExportSetName(QWidget* parent) : QDialog(parent), name_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("fExportSetName"));
    name_->setObjectName(QStringLiteral("Name"));
    name_->setMinimumWidth(280);
    auto* label = new QLabel(tr("Name"), this);
    label->setBuddy(name_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(name_);
    layout->addWidget(buttons);
}

bool TfExportSetName::Ask(const QString& caption, QString& name, QWidget* parent) {
    TfExportSetName dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.SetName(name);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    name = dialog.Name();
    return true;
}

void TfExportSetName::SetName(const QString& name) {
    name_->setText(name);
    name_->selectAll();
}

QString TfExportSetName::Name() const {
    return name_->text();
}

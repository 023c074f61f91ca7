/*
 * Asks whether to create and connect a new .xlsx export file; Ask returns true only when the user
 * presses Yes.
 */
#include "TfAnalyticsInfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfAnalyticsInfo::TfAnalyticsInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fAnalyticsInfo"));
    setWindowTitle(tr("Automatic export info"));
    auto* layout = new QVBoxLayout(this);
    // The empty string becomes a blank label that separates the warning from the question.
    const QString lines[] = {
        tr("By switching or generating a new database file (*.sdf), the Microsoft Excel file "
           "(*.xlsx) for automatic data export may be disconnected!"),
        tr("It is recommended every database file (*.sdf) be connected to its own unique (*.xlsx) "
           "file to enable data export and automatic refresh of pre-prepared reports (Pivot "
           "tables & charts) for results analysis."),
        QString(),
        tr("New (*.xlsx) file will be saved to the same location of the database file!"),
        tr("Do you want new (*.xlsx) file to be created and connected?"),
    };
    for (const QString& line : lines) {
        auto* label = new QLabel(line, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(this);
    auto* yes = buttons->addButton(tr("Yes"), QDialogButtonBox::YesRole);
    yes->setObjectName(QStringLiteral("btnYes"));
    // Yes is the default button, so pressing Enter accepts.
    yes->setDefault(true);
    auto* no = buttons->addButton(tr("No"), QDialogButtonBox::NoRole);
    no->setObjectName(QStringLiteral("btnNo"));
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(520);
}

bool TfAnalyticsInfo::Ask(QWidget* parent) {
    TfAnalyticsInfo dialog(parent);
    // No, Escape and closing the window all reject the dialog, so Ask returns false.
    return dialog.exec() == QDialog::Accepted;
}

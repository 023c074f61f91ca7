/*
 * Dialog that shows a subject's display name read-only and its description in an editable memo.
 * Open loads the subject through LoadNoteSubject, and Confirm hands the memo's text to
 * ConfirmNote, which stores a changed note. Ask runs both around a modal exec, so a cancelled
 * dialog stores nothing.
 */
#include "TPersonNote.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace palvex;

TPersonNote::TPersonNote(QWidget* parent)
    : QDialog(parent), name_(new QLineEdit(this)), memo_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("PersonNote"));
    setWindowTitle(tr("Description"));
    name_->setObjectName(QStringLiteral("Name"));
    name_->setReadOnly(true);
    memo_->setObjectName(QStringLiteral("Memo"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name_);
    layout->addWidget(memo_, 1);
    layout->addWidget(buttons);
    resize(420, 260);
}

bool TPersonNote::Ask(qint64 personId, QString& note, QWidget* parent) {
    TPersonNote dialog(parent);
    dialog.Open(personId);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Confirm runs only after OK; ConfirmNote compares the memo against the subject_ loaded by
    // Open.
    note = dialog.Confirm();
    return true;
}

void TPersonNote::Open(qint64 personId) {
    subject_ = LoadNoteSubject(personId);
    name_->setText(subject_.displayName);
    memo_->setPlainText(subject_.description);
    // Focus goes to the memo so the user can type the note at once.
    memo_->setFocus();
}

QString TPersonNote::Confirm() {
    return ConfirmNote(subject_, memo_->toPlainText());
}

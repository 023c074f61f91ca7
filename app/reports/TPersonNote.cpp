/*
 * Shows a subject's name and lets the user edit the subject's stored description, which becomes
 * the note printed on a report. The constructor loads the stored note, builds the name from a
 * caption template read from settings, and puts the description in the memo. Ask runs the dialog
 * modally and returns the text captured in accept. accept writes the text back only when it is
 * non-empty and differs from what was loaded; if that write fails, the failure is logged and the
 * dialog stays open.
 */
#include "TPersonNote.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "caption_template.h"
#include "log_message.h"
#include "person_note.h"
#include "settings.h"

TPersonNote::TPersonNote(qint64 subjectId, QWidget* parent)
    : QDialog(parent), subjectId_(subjectId), name_(new QLineEdit), memo_(new QPlainTextEdit) {
    setObjectName(QStringLiteral("TPersonNote"));
    setWindowTitle(QStringLiteral("Description"));
    const palvex::PersonNote loaded = palvex::LoadPersonNote(subjectId);
    description_ = loaded.description;
    name_->setReadOnly(true);
    // The caption template from settings gets the first name under 's' and the surname under 'f';
    // the result is trimmed of surrounding whitespace.
    name_->setText(palvex::ApplyCaptionTemplate(
                       palvex::ReadSetting(QStringLiteral("uitweaks.PatientObjectCaption")),
                       {{QLatin1Char('s'), loaded.firstName}, {QLatin1Char('f'), loaded.surname}})
                       .trimmed());
    memo_->setPlainText(description_);
    memo_->setTabChangesFocus(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPersonNote::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPersonNote::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), name_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(memo_);
    layout->addWidget(buttons);
    resize(520, 320);
    memo_->setFocus();
}

void TPersonNote::accept() {
    const QString typed = memo_->toPlainText().trimmed();
    note_ = typed;
    // An empty or unchanged note is not written but is still returned through Note(): clearing the
    // memo returns an empty note and leaves the stored description as it was.
    if (!typed.isEmpty() && typed != description_ && !palvex::SavePersonNote(subjectId_, typed)) {
        palvex::LogMessage(QStringLiteral("The description could not be saved."), palvex::mlApp,
                           palvex::mmErr);
        // Skipping QDialog::accept keeps the dialog open, so the user can retry or cancel; Ask
        // only reads the note after Accepted.
        return;
    }
    QDialog::accept();
}

bool TPersonNote::Ask(qint64 subjectId, QString& note, QWidget* parent) {
    TPersonNote dialog(subjectId, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    note = dialog.Note();
    return true;
}

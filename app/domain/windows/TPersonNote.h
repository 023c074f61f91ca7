#pragma once

#include <QDialog>

#include "person_editor.h"

class QLineEdit;
class QPlainTextEdit;

// "Description": the note on a subject printed on its report; a changed note
// becomes the subject's new description.
class TPersonNote : public QDialog {
    Q_OBJECT

public:
    explicit TPersonNote(QWidget* parent = nullptr);

    // Asks for the note of the subject: true when confirmed, the note then
    // holds the text (possibly empty); false when cancelled.
    static bool Ask(qint64 personId, QString& note, QWidget* parent = nullptr);

    void Open(qint64 personId);
    // Stores a changed note and returns it, as OK does.
    QString Confirm();

    QPlainTextEdit* Memo() const { return memo_; }

private:
    palvex::NoteSubject subject_;
    QLineEdit* name_;
    QPlainTextEdit* memo_;
};

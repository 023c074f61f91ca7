#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

// "Description": the diagnosis note printed on a report, shown with the
// subject's name and the description of the subject's current properties.
class TPersonNote : public QDialog {
    Q_OBJECT

public:
    TPersonNote(qint64 subjectId, QWidget* parent = nullptr);

    // Asks for the note: true when confirmed (note then holds it, possibly
    // empty), false when cancelled.
    static bool Ask(qint64 subjectId, QString& note, QWidget* parent);

    QPlainTextEdit* memo() const { return memo_; }
    // The note after OK; a changed, non-empty note is stored as the subject's description.
    QString Note() const { return note_; }

    void accept() override;

private:
    qint64 subjectId_;
    QString description_;
    QString note_;
    QLineEdit* name_;
    QPlainTextEdit* memo_;
};

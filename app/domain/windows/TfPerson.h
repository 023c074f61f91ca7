#pragma once

#include "TfBaseForm.h"
#include "person_editor.h"

class QAction;
class QButtonGroup;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QStringListModel;

// "Subject info": a subject's names, birth date, gender and its current
// properties, the history of earlier properties and its groups. The rules
// live in PersonEditor; the window shows them.
class TfPerson : public TfBaseForm {
    Q_OBJECT

public:
    explicit TfPerson(QWidget* parent = nullptr);

    // Opens the window for the subject (0: a new one) and waits for the user:
    // the subject's key once saved, 0 when cancelled without saving. A
    // non-empty information text is shown in a panel at the top; closing
    // without saving then asks first (a subject the device created is being named).
    static qint64 Edit(const QString& information, qint64 personId, QWidget* parent = nullptr);
    static qint64 CreateNew(QWidget* parent = nullptr) { return Edit({}, 0, parent); }

    // Loads the subject into the window without showing it.
    void Open(const QString& information, qint64 personId);

    // The subject in the window, for callers and tests.
    const palvex::PersonEditor& Editor() const { return editor_; }
    QAction* SaveAction() const { return save_; }
    QAction* OkAction() const { return ok_; }
    QAction* CancelAction() const { return cancel_; }
    // The values of the fields.
    palvex::PersonInput Input() const;
    void SetInput(const palvex::PersonInput& input);
    // Save with the checks; the window stays open.
    bool Save();

public slots:
    void reject() override;

private:
    void buildFields();
    void showSubject();
    void showHistoryRow(int row);
    void updateActions();
    void focusField(palvex::PersonField field);
    void editGroups();
    bool mayClose();

    palvex::PersonEditor editor_;
    QString information_;
    bool saved_ = false;
    bool loading_ = false;

    QLabel* informationPanel_ = nullptr;
    QLineEdit* firstName_ = nullptr;
    QLineEdit* surname_ = nullptr;
    QLineEdit* personalId_ = nullptr;
    QLineEdit* profession_ = nullptr;
    QLineEdit* groups_ = nullptr;
    QDateEdit* birthDate_ = nullptr;
    QDoubleSpinBox* height_ = nullptr;
    QDoubleSpinBox* weight_ = nullptr;
    QButtonGroup* gender_ = nullptr;
    QButtonGroup* side_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QStringListModel* historyModel_ = nullptr;
    QListView* history_ = nullptr;
    QLabel* historyDetails_ = nullptr;
    QLabel* surnameLabel_ = nullptr;
    QLabel* birthLabel_ = nullptr;
    QLabel* heightLabel_ = nullptr;
    QLabel* weightLabel_ = nullptr;
    QGroupBox* genderBox_ = nullptr;

    QAction* save_ = nullptr;
    QAction* ok_ = nullptr;
    QAction* cancel_ = nullptr;
    QAction* groupsAction_ = nullptr;
};

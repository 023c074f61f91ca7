/*
 * Shows one subject in an editable window and sends every rule to PersonEditor. Edit or Open loads
 * the subject into editor_, and showSubject copies it into the fields through SetInput, which sets
 * loading_ so that the many change signals do not run updateActions halfway through. After that,
 * each field change runs updateActions, which builds a PersonInput from the fields and enables
 * Save only when the editor reports a difference. Save passes the same PersonInput to editor_.Save
 * and then shows the stored subject again. Cancel and OK both close through reject or accept, and
 * reject asks mayClose first.
 */
#include "TfPerson.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "TfPersonGroups.h"
#include "log_message.h"
#include "number_format.h"
#include "settings.h"
#include "window_parts.h"

using namespace palvex;

namespace {

// The date edit shows its minimum as empty: that value stands for "no date".
const QDate kNoDate(1899, 12, 31);

// The window opened by Edit, so that a second call only brings it forward.
QPointer<TfPerson> openWindow;

// Adds a radio button whose group id is the stored code, so a code is read back with checkedId.
QRadioButton* addChoice(QButtonGroup* group, QLayout* layout, const QString& caption, int code) {
    auto* radio = new QRadioButton(caption);
    group->addButton(radio, code);
    layout->addWidget(radio);
    return radio;
}

// Checks the button of the code, or none for a code without a button.
void setChoice(QButtonGroup* group, int code) {
    // An exclusive group will not uncheck its checked button, so exclusivity is switched off while
    // every button is set and switched back on afterwards.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) {
        button->setChecked(group->id(button) == code);
    }
    group->setExclusive(true);
}

// checkedId is -1 when no button is checked; this maps it to 0, so an unpicked gender or side is
// stored as 0.
int choice(const QButtonGroup* group) {
    return std::max(group->checkedId(), 0);
}

}  // namespace

// The form name is passed to TfBaseForm.
TfPerson::TfPerson(QWidget* parent) : TfBaseForm(QStringLiteral("fPerson"), parent) {
    // The callers read the result after the window closed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(tr("Subject info"));
    save_ = new QAction(tr("Save"), this);
    save_->setObjectName(QStringLiteral("acnSave"));
    save_->setShortcut(QKeySequence::Save);
    ok_ = new QAction(tr("OK"), this);
    ok_->setObjectName(QStringLiteral("acnOk"));
    cancel_ = new QAction(tr("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("acnCancel"));
    groupsAction_ = new QAction(QStringLiteral("..."), this);
    groupsAction_->setObjectName(QStringLiteral("acnGroups"));
    // Tool buttons drop a trailing "..." from the text, but not from the icon text.
    groupsAction_->setIconText(QStringLiteral("..."));
    groupsAction_->setToolTip(tr("Subject groups"));
    connect(save_, &QAction::triggered, this, &TfPerson::Save);
    // OK closes the window only when the save succeeded, so a failed check leaves the window open
    // on the field that failed.
    connect(ok_, &QAction::triggered, this, [this] {
        if (Save()) {
            accept();
        }
    });
    // Goes through the reject override below, so Cancel gets the same close question as Escape.
    connect(cancel_, &QAction::triggered, this, &TfPerson::reject);
    connect(groupsAction_, &QAction::triggered, this, &TfPerson::editGroups);
    // Runs after the actions exist, because the buttons built there take these actions.
    buildFields();
}

void TfPerson::buildFields() {
    auto* layout = new QVBoxLayout(this);
    informationPanel_ = new QLabel(this);
    informationPanel_->setObjectName(QStringLiteral("InformationPanel"));
    informationPanel_->setWordWrap(true);
    informationPanel_->setFrameShape(QFrame::StyledPanel);
    informationPanel_->setMargin(6);
    // Hidden until Open gets a non-empty information text.
    informationPanel_->hide();
    layout->addWidget(informationPanel_);

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Every line edit made here reports its changes to updateActions; the read-only groups field
    // is built separately and does not.
    auto lineEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        connect(edit, &QLineEdit::textChanged, this, &TfPerson::updateActions);
        return edit;
    };
    auto spin = [this](const char* name) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setDecimals(1);
        // One decimal place from 0 to 999, so the box shows 0.0 for a height or weight that was
        // never entered.
        box->setRange(0, 999);
        connect(box, &QDoubleSpinBox::valueChanged, this, &TfPerson::updateActions);
        return box;
    };
    firstName_ = lineEdit("FirstName");
    surname_ = lineEdit("Surname");
    personalId_ = lineEdit("PersonalId");
    personalId_->setMaxLength(11);
    profession_ = lineEdit("Profession");
    groups_ = new QLineEdit(this);
    groups_->setObjectName(QStringLiteral("Groups"));
    groups_->setReadOnly(true);
    birthDate_ = new QDateEdit(this);
    birthDate_->setObjectName(QStringLiteral("BirthDate"));
    birthDate_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    birthDate_->setCalendarPopup(true);
    // The date edit shows its special value text at its minimum, so kNoDate appears as a blank
    // field.
    birthDate_->setMinimumDate(kNoDate);
    birthDate_->setSpecialValueText(QStringLiteral(" "));
    connect(birthDate_, &QDateEdit::dateChanged, this, &TfPerson::updateActions);
    auto* noDate = new QToolButton(this);
    noDate->setText(QStringLiteral("x"));
    noDate->setToolTip(tr("No date"));
    // Clears the date by setting it to kNoDate, which Input then leaves out of the PersonInput.
    connect(noDate, &QToolButton::clicked, birthDate_, [this] { birthDate_->setDate(kNoDate); });
    height_ = spin("Height");
    weight_ = spin("Weight");

    // These labels are created without text; Open fills in the text and adds " *" when all data is
    // required.
    surnameLabel_ = new QLabel(this);
    birthLabel_ = new QLabel(this);
    heightLabel_ = new QLabel(this);
    weightLabel_ = new QLabel(this);
    // Columns 0–1 hold the left label and field pairs and columns 2–3 hold the right ones; the
    // buddy lets a label's mnemonic focus its field.
    auto addRow = [grid](int row, int column, QLabel* label, QWidget* field) {
        label->setBuddy(field);
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
    };
    addRow(0, 0, new QLabel(tr("First name *"), this), firstName_);
    addRow(1, 0, surnameLabel_, surname_);
    addRow(2, 0, new QLabel(tr("Personal ID"), this), personalId_);
    addRow(3, 0, new QLabel(tr("Profession"), this), profession_);
    auto* groupsRow = new QHBoxLayout;
    groupsRow->addWidget(groups_, 1);
    auto* groupsButton = new QToolButton(this);
    groupsButton->setDefaultAction(groupsAction_);
    groupsButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    groupsRow->addWidget(groupsButton);
    grid->addWidget(new QLabel(tr("Groups"), this), 4, 0);
    grid->addLayout(groupsRow, 4, 1);
    auto* birthRow = new QHBoxLayout;
    birthRow->addWidget(birthDate_, 1);
    birthRow->addWidget(noDate);
    birthLabel_->setBuddy(birthDate_);
    grid->addWidget(birthLabel_, 0, 2);
    grid->addLayout(birthRow, 0, 3);
    addRow(1, 2, heightLabel_, height_);
    addRow(2, 2, weightLabel_, weight_);

    genderBox_ = new QGroupBox(this);
    genderBox_->setObjectName(QStringLiteral("Gender"));
    auto* genderLayout = new QHBoxLayout(genderBox_);
    gender_ = new QButtonGroup(this);
    // Codes 1 and 2 are the stored gender values that setChoice and choice match against.
    addChoice(gender_, genderLayout, tr("Male"), 1);
    addChoice(gender_, genderLayout, tr("Female"), 2);
    grid->addWidget(genderBox_, 3, 2, 1, 2);
    auto* sideBox = new QGroupBox(tr(" Dominant side "), this);
    sideBox->setObjectName(QStringLiteral("DominantSide"));
    auto* sideLayout = new QHBoxLayout(sideBox);
    side_ = new QButtonGroup(this);
    // Right is listed first but stored as code 2, and Left as code 1.
    addChoice(side_, sideLayout, tr("Right"), 2);
    addChoice(side_, sideLayout, tr("Left"), 1);
    grid->addWidget(sideBox, 4, 2, 1, 2);
    connect(gender_, &QButtonGroup::idToggled, this, &TfPerson::updateActions);
    connect(side_, &QButtonGroup::idToggled, this, &TfPerson::updateActions);

    layout->addWidget(new QLabel(tr("Description"), this));
    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("Description"));
    description_->setMaximumHeight(80);
    connect(description_, &QPlainTextEdit::textChanged, this, &TfPerson::updateActions);
    layout->addWidget(description_);

    auto* historyBox = new QGroupBox(tr(" Subject history "), this);
    auto* historyLayout = new QHBoxLayout(historyBox);
    auto* periods = new QVBoxLayout;
    periods->addWidget(new QLabel(tr("Period"), historyBox));
    historyModel_ = new QStringListModel(this);
    history_ = new QListView(historyBox);
    history_->setObjectName(QStringLiteral("History"));
    history_->setModel(historyModel_);
    history_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    periods->addWidget(history_);
    historyLayout->addLayout(periods, 1);
    historyDetails_ = new QLabel(historyBox);
    historyDetails_->setObjectName(QStringLiteral("HistoryDetails"));
    historyDetails_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    historyDetails_->setWordWrap(true);
    historyDetails_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    historyLayout->addWidget(historyDetails_, 1);
    // Selecting a period in the list shows that period's stored properties on the right.
    connect(history_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showHistoryRow(current.row()); });
    layout->addWidget(historyBox, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // TabFocus overrides CommandButton's default NoFocus, so the dialog buttons can be reached
    // with the keyboard.
    buttons->addWidget(CommandButton(save_, this, Qt::TabFocus));
    buttons->addWidget(CommandButton(ok_, this, Qt::TabFocus));
    buttons->addWidget(CommandButton(cancel_, this, Qt::TabFocus));
    layout->addLayout(buttons);
    resize(680, 620);
}

// openWindow is a QPointer, so it becomes null once the earlier window is destroyed. While exec
// runs, a second call finds the open window, brings it forward and returns 0.
qint64 TfPerson::Edit(const QString& information, qint64 personId, QWidget* parent) {
    if (openWindow && openWindow->isVisible()) {
        openWindow->raise();
        openWindow->activateWindow();
        return 0;
    }
    // The window lives on the stack, and WA_DeleteOnClose is off, so editor_ can still be read
    // after exec returns.
    TfPerson window(parent);
    openWindow = &window;
    window.Open(information, personId);
    const bool accepted = window.exec() == QDialog::Accepted;
    // A subject saved with the Save button and then cancelled still returns its key, because
    // saved_ stays true.
    return accepted || window.saved_ ? window.editor_.Id() : 0;
}

void TfPerson::Open(const QString& information, qint64 personId) {
    information_ = information;
    informationPanel_->setText(information);
    informationPanel_->setVisible(!information.isEmpty());
    // Reset here so that a window opened again does not report an earlier save.
    saved_ = false;
    // The mark depends on FullDataRequired; when it is true, surname, birth date, height, weight
    // and gender are all marked as required.
    const QString mark = FullDataRequired() ? QStringLiteral(" *") : QString();
    surnameLabel_->setText(tr("Surname") + mark);
    birthLabel_->setText(tr("Date of birth") + mark);
    heightLabel_->setText(tr("Height (cm)") + mark);
    weightLabel_->setText(tr("Weight (kg)") + mark);
    genderBox_->setTitle(tr(" Gender") + mark + QLatin1Char(' '));
    editor_.Load(personId);
    showSubject();
}

void TfPerson::showSubject() {
    SetInput(editor_.Loaded());
    groups_->setText(editor_.GroupsText());
    QStringList periods;
    for (const HistoryLine& line : editor_.History()) {
        periods << line.period;
    }
    // The history list shows only the period names; the details are read from editor_.History() by
    // row.
    historyModel_->setStringList(periods);
    // Called directly so that an empty history clears the details; with one or more periods, row 0
    // is shown and also made current in the list.
    showHistoryRow(periods.isEmpty() ? -1 : 0);
    if (!periods.isEmpty()) {
        history_->setCurrentIndex(historyModel_->index(0));
    }
    updateActions();
}

void TfPerson::showHistoryRow(int row) {
    const auto& history = editor_.History();
    // Any row outside the history, including -1 for no selection, clears the details.
    if (row < 0 || row >= static_cast<int>(history.size())) {
        historyDetails_->clear();
        return;
    }
    const HistoryLine& line = history[static_cast<std::size_t>(row)];
    const PropertiesRow& p = line.properties;
    historyDetails_->setText(tr("Profession: %1\nWeight (kg): %2\nHeight (cm): %3\n"
                                "Dominant side: %4\nDescription: %5")
                                 .arg(p.profession, FormatFixed(p.weight, 1),
                                      FormatFixed(p.height, 1), line.sideWord, p.description));
}

PersonInput TfPerson::Input() const {
    PersonInput input;
    input.firstName = firstName_->text();
    input.surname = surname_->text();
    input.personalId = personalId_->text();
    input.profession = profession_->text();
    input.description = description_->toPlainText();
    // A date equal to kNoDate leaves birthDate as it was in the default PersonInput.
    if (birthDate_->date() != kNoDate) {
        input.birthDate = birthDate_->date();
    }
    input.height = height_->value();
    input.weight = weight_->value();
    input.gender = choice(gender_);
    input.dominantSide = choice(side_);
    return input;
}

void TfPerson::SetInput(const PersonInput& input) {
    // While loading_ is set, each setter's change signal returns early from updateActions, so no
    // check runs on a mix of old and new values; one check runs at the end.
    loading_ = true;
    firstName_->setText(input.firstName);
    surname_->setText(input.surname);
    personalId_->setText(input.personalId);
    profession_->setText(input.profession);
    description_->setPlainText(input.description);
    // An invalid birth date is shown as kNoDate, the blank value.
    birthDate_->setDate(input.birthDate.isValid() ? input.birthDate : kNoDate);
    height_->setValue(input.height);
    weight_->setValue(input.weight);
    setChoice(gender_, input.gender);
    setChoice(side_, input.dominantSide);
    loading_ = false;
    updateActions();
}

void TfPerson::updateActions() {
    if (loading_) {
        return;
    }
    const PersonInput input = Input();
    // Save is enabled only when the fields differ from the loaded subject, either in the subject
    // itself or in its properties.
    save_->setEnabled(editor_.PersonChanged(input) || editor_.PropertiesChanged(input));
}

bool TfPerson::Save() {
    const PersonEditor::SaveOutcome outcome = editor_.Save(Input());
    // A failed check logs its message as information and moves focus to the field named by the
    // failure.
    if (outcome.failure) {
        LogMessage(outcome.failure->message, mlApp, mmInf);
        focusField(outcome.failure->field);
        return false;
    }
    // The input passed the checks but was not stored, which is logged as a data error.
    if (!outcome.stored) {
        LogMessage(tr("The subject could not be saved."), mlData, mmErr);
        return false;
    }
    saved_ = true;
    // Reloads the fields, history and groups from the editor after a successful store.
    showSubject();
    return true;
}

void TfPerson::focusField(PersonField field) {
    QWidget* widget = nullptr;
    switch (field) {
        case PersonField::FirstName:
            widget = firstName_;
            break;
        case PersonField::Surname:
            widget = surname_;
            break;
        case PersonField::BirthDate:
            widget = birthDate_;
            break;
        case PersonField::Weight:
            widget = weight_;
            break;
        case PersonField::Height:
            widget = height_;
            break;
        case PersonField::Gender:
            // Gender has no single widget, so the first radio button of the group takes the focus.
            widget = gender_->buttons().constFirst();
            break;
    }
    widget->setFocus(Qt::OtherFocusReason);
}

void TfPerson::editGroups() {
    // The subject is saved first, so the groups window gets the stored subject's key. If the save
    // fails, the groups window is not opened.
    if (!Save()) {
        return;
    }
    TfPersonGroups::Edit(editor_.Id(), this);
    // The groups window is modal, so when it returns its changes are already stored and the text
    // can be read again.
    groups_->setText(editor_.GroupsText());
}

bool TfPerson::mayClose() {
    // Without an information text the window closes without asking.
    if (information_.isEmpty()) {
        return true;
    }
    const PersonInput input = Input();
    // An existing subject with no unsaved change closes without asking; a subject that was never
    // stored, or one with pending edits, needs confirmation.
    if (editor_.Exists() && !editor_.PersonChanged(input) && !editor_.PropertiesChanged(input)) {
        return true;
    }
    return ConfirmMessage(tr("By closing the window all measurement results of %1 will be lost. "
                             "Are you sure you want to close the window?")
                              .arg(information_),
                          mlApp, mmWrn);
}

// Overrides QDialog::reject so that Cancel and Escape both pass through mayClose.
void TfPerson::reject() {
    if (mayClose()) {
        TfBaseForm::reject();
    }
}

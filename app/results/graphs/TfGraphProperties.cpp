/*
 * A dialog that loads the stored graph choice into six check boxes, reads them back through
 * Choice, and stores them on accept. Only the five parameter boxes drive updateActions, so the OK
 * button follows Choice().AnyParameter() while the real-time box plays no part in it. accept
 * checks the same test again before storing anything.
 */
#include "TfGraphProperties.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace palvex;

TfGraphProperties::TfGraphProperties(QWidget* parent)
    : QDialog(parent),
      decrement_(new QCheckBox(QStringLiteral("&Decrement"))),
      frequency_(new QCheckBox(QStringLiteral("&Frequency"))),
      stiffness_(new QCheckBox(QStringLiteral("&Stiffness"))),
      relaxation_(new QCheckBox(QStringLiteral("&Relaxation"))),
      creep_(new QCheckBox(QStringLiteral("&Creep"))),
      realTime_(new QCheckBox(QStringLiteral("&Real time scale"))) {
    setObjectName(QStringLiteral("FGraphProperties"));
    setWindowTitle(QStringLiteral("Measuring graph"));

    auto* show = new QGroupBox(QStringLiteral(" Show "));
    auto* showLayout = new QVBoxLayout(show);
    // The real-time box is left out of this loop, so ticking it never changes whether OK is
    // enabled.
    for (QCheckBox* box : {decrement_, frequency_, stiffness_, relaxation_, creep_}) {
        showLayout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &TfGraphProperties::updateActions);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // ok_ must be assigned before the stored choice is loaded below. Each setChecked that changes
    // a box emits toggled, which runs updateActions, and that uses ok_.
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TfGraphProperties::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfGraphProperties::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(show);
    layout->addWidget(realTime_);
    layout->addWidget(buttons);

    const GraphChoice stored = ReadGraphChoice();
    decrement_->setChecked(stored.decrement);
    frequency_->setChecked(stored.frequency);
    stiffness_->setChecked(stored.stiffness);
    relaxation_->setChecked(stored.relaxation);
    creep_->setChecked(stored.creep);
    realTime_->setChecked(stored.realTime);
    // This is called explicitly because setChecked emits nothing when a box's state is unchanged.
    // If no stored parameter is ticked, no signal fires at all.
    updateActions();
}

GraphChoice TfGraphProperties::Choice() const {
    GraphChoice choice;
    choice.decrement = decrement_->isChecked();
    choice.frequency = frequency_->isChecked();
    choice.stiffness = stiffness_->isChecked();
    choice.relaxation = relaxation_->isChecked();
    choice.creep = creep_->isChecked();
    choice.realTime = realTime_->isChecked();
    return choice;
}

// The match is on the exact text, including the ampersand, such as "&Decrement". The search covers
// every check box, the real-time one included, and returns nullptr when none matches.
QCheckBox* TfGraphProperties::Box(const QString& text) const {
    for (QCheckBox* box : findChildren<QCheckBox*>()) {
        if (box->text() == text) {
            return box;
        }
    }
    return nullptr;
}

void TfGraphProperties::accept() {
    // The guard also covers calls that do not come through the OK button. While no parameter is
    // ticked, nothing is stored and the dialog stays open.
    if (!Choice().AnyParameter()) {
        return;
    }
    WriteGraphChoice(Choice());
    QDialog::accept();
}

void TfGraphProperties::updateActions() {
    ok_->setEnabled(Choice().AnyParameter());
}

/*
 * Shows one translatable tip at a time in a modal dialog, starting from a tip picked by today's
 * date and stepping through the list on "Next Tip". The check box starts from the ShowTips
 * setting, and done() writes "0" when it is cleared, so RunAtStartup skips the dialog from then
 * on; a checked box writes nothing.
 */
#include "TfTipOfTheDay.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings.h"
#include "settings_keys.h"

namespace {

// QT_TRANSLATE_NOOP only marks the texts for extraction under the "TfTipOfTheDay" context; they
// are translated when shown, by tr() in the same class context.
const char* const kTips[] = {
    QT_TRANSLATE_NOOP("TfTipOfTheDay",
                      "Press Ctrl+D to download the results of the connected device."),
    QT_TRANSLATE_NOOP("TfTipOfTheDay",
                      "Press Ctrl+R to open the results window; its filters can be remembered "
                      "on the Preferences page."),
    QT_TRANSLATE_NOOP("TfTipOfTheDay",
                      "Deactivate downloaded results in the device to speed up the next "
                      "download."),
    QT_TRANSLATE_NOOP("TfTipOfTheDay",
                      "Press Ctrl+S to export the shown results to a CSV file, Ctrl+A to fill "
                      "the analysis workbook."),
    QT_TRANSLATE_NOOP("TfTipOfTheDay",
                      "Press Ctrl+B to choose another database; a new name creates an empty "
                      "database."),
    QT_TRANSLATE_NOOP("TfTipOfTheDay",
                      "Deleted subjects, objects, patterns and measurements can be restored on "
                      "the Deleted items page of the settings menu."),
};
// Derived from the array, so adding or removing a tip also changes the wrap-around in the
// constructor and in NextTip.
constexpr int kTipCount = static_cast<int>(std::size(kTips));

}  // namespace

// The start index is the Julian day modulo the tip count: with six tips, day 2460000 gives 0 and
// the next day gives 1, so consecutive days start on consecutive tips.
TfTipOfTheDay::TfTipOfTheDay(QWidget* parent)
    : QDialog(parent),
      tip_(new QLabel(this)),
      showOnStartup_(new QCheckBox(tr("&Show Tips on Startup"), this)),
      // A different tip each day.
      index_(static_cast<int>(QDate::currentDate().toJulianDay() % kTipCount)) {
    setObjectName(QStringLiteral("TipOfTheDay"));
    setWindowTitle(tr("Tips and Tricks"));
    auto* header = new QLabel(QStringLiteral("PalvexPRO"), this);
    QFont font = header->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    header->setFont(font);
    tip_->setWordWrap(true);
    tip_->setMinimumSize(360, 90);
    tip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The box reflects the stored setting, which counts only the exact text "1" as on.
    showOnStartup_->setChecked(WantedAtStartup());

    auto* next = new QPushButton(tr("&Next Tip"), this);
    auto* close = new QPushButton(tr("&Close"), this);
    // Close is the default button, so Enter closes the dialog.
    close->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(showOnStartup_);
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    // The stretch factor gives any extra height to the tip, not to the header or the buttons.
    layout->addWidget(tip_, 1);
    layout->addLayout(buttons);
    connect(next, &QPushButton::clicked, this, &TfTipOfTheDay::NextTip);
    // accept() passes through done(), where the check box is saved.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    tip_->setText(tr(kTips[index_]));
}

bool TfTipOfTheDay::WantedAtStartup() {
    // Any stored text other than exactly "1" reads as not wanted.
    return palvex::ReadSetting(palvex::keys::uitweaks::ShowTips) == QLatin1String("1");
}

void TfTipOfTheDay::RunAtStartup(QWidget* parent) {
    if (WantedAtStartup()) {
        TfTipOfTheDay dialog(parent);
        // exec() blocks until the dialog is closed, so the dialog can live on the stack.
        dialog.exec();
    }
}

QString TfTipOfTheDay::TipText() const {
    return tip_->text();
}

void TfTipOfTheDay::NextTip() {
    // Wraps after the last tip: with six tips, index 5 goes back to 0.
    index_ = (index_ + 1) % kTipCount;
    tip_->setText(tr(kTips[index_]));
}

// done() is reached by Close, by Escape and by closing the window, so the choice is saved
// whichever way the dialog ends.
void TfTipOfTheDay::done(int result) {
    if (!showOnStartup_->isChecked()) {
        palvex::WriteSetting(palvex::keys::uitweaks::ShowTips, QStringLiteral("0"));
    }
    QDialog::done(result);
}

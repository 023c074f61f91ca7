/*
 * A modal warning shown before a measurement set is uploaded while the device holds results. The
 * Desktop layout offers Download, Upload and Cancel. The Onboard layout offers a large round
 * Download button and Cancel. Each button records its Choice through choose, which rejects for
 * Cancel and accepts otherwise. Ask runs the window and returns the recorded choice.
 */
#include "TfUploadWarning.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace palvex {

namespace {

QString desktopText() {
    // The empty entry becomes a blank line between the two paragraphs.
    return QStringList{
        TfUploadWarning::tr("Device contains active results ready for download."),
        TfUploadWarning::tr("Upload of the new Measurement set will deactivate these results."),
        QString(), TfUploadWarning::tr("Do you want to download active results first?")}
        .join(QLatin1Char('\n'));
}

QString onboardText() {
    return TfUploadWarning::tr(
        "Device contains results to be downloaded before upload of the new Measurement "
        "set.\nNew Measurement set will be automatically uploaded upon download.\n\nPlease "
        "click Download.");
}

}  // namespace

TfUploadWarning::TfUploadWarning(Layout layout, QWidget* parent)
    : QDialog(parent),
      download_(new QPushButton(tr("Download"), this)),
      cancel_(new QPushButton(tr("Cancel"), this)),
      text_(new QLabel(layout == Layout::Onboard ? onboardText() : desktopText(), this)) {
    setObjectName(QStringLiteral("fUploadWarning"));
    setWindowTitle(layout == Layout::Onboard ? tr("Alert") : tr("Warning"));
    setModal(true);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(download_, QDialogButtonBox::AcceptRole);
    if (layout == Layout::Desktop) {
        // The Upload button exists only in the Desktop layout.
        upload_ = new QPushButton(tr("Upload"), this);
        buttons->addButton(upload_, QDialogButtonBox::ActionRole);
        connect(upload_, &QPushButton::clicked, this, [this] { choose(Choice::Upload); });
    } else {
        // The border radius is half the 120-pixel minimum size, which draws the button as a
        // circle.
        download_->setMinimumSize(120, 120);
        download_->setStyleSheet(QStringLiteral("border-radius: 60px; font-size: 16pt;"));
    }
    buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
    download_->setDefault(true);
    connect(download_, &QPushButton::clicked, this, [this] { choose(Choice::Download); });
    connect(cancel_, &QPushButton::clicked, this, [this] { choose(Choice::Cancel); });

    auto* layoutBox = new QVBoxLayout(this);
    text_->setWordWrap(true);
    layoutBox->addWidget(text_);
    layoutBox->addWidget(buttons);
}

// The caller gets the recorded choice from Chosen; exec's return value is not used.
TfUploadWarning::Choice TfUploadWarning::Ask(Layout layout, QWidget* parent) {
    TfUploadWarning window(layout, parent);
    window.exec();
    return window.Chosen();
}

QString TfUploadWarning::Text() const {
    return text_->text();
}

// The choice is stored before the window closes, so Chosen reads it after exec returns.
void TfUploadWarning::choose(Choice choice) {
    chosen_ = choice;
    if (choice == Choice::Cancel)
        reject();
    else
        accept();
}

}  // namespace palvex

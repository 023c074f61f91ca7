/*
 * Builds the About dialog and ties its two asynchronous actions to one busy state. Opening the web
 * site and checking for updates each disable both buttons. Each then re-enables them from the
 * completion callback it hands to OpenWebPage or UpdateCenter. Busy reads this state back from the
 * check button.
 */
#include "TAboutBox.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "UpdateCenter.h"
#include "settings.h"
#include "settings_keys.h"
#include "update_version.h"
#include "web_pages.h"

namespace palvex {

TAboutBox::TAboutBox(UpdateCenter& updates, QWidget* parent)
    : QDialog(parent),
      updates_(updates),
      version_(new QLabel(QStringLiteral("VERSION ") + ProgramVersion(), this)),
      state_(new QLabel(this)),
      check_(new QPushButton(tr("Check for Updates"), this)),
      webSite_(new QPushButton(this)),
      close_(new QPushButton(tr("OK"), this)) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About"));

    auto* product = new QLabel(QStringLiteral("PalvexPRO"), this);
    QFont large = product->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 2);
    product->setFont(large);
    auto* notes =
        new QLabel(QStringLiteral("<a href=\"notes\">%1</a>").arg(tr("Release notes")), this);
    notes->setObjectName(QStringLiteral("ReleaseNotesLink"));
    // The link target is read from the settings at click time, so a changed setting applies
    // without rebuilding the dialog.
    connect(notes, &QLabel::linkActivated, this, [] {
        QDesktopServices::openUrl(QUrl(ReadSetting(keys::uitweaks::ReleaseNotes).trimmed()));
    });
    const QUrl site(ReadSetting(keys::update::WebSiteUrl).trimmed());
    // The button shows only the host of the configured address, or the generic text when no host
    // can be parsed from it.
    webSite_->setText(site.host().isEmpty() ? tr("Web site") : site.host());
    webSite_->setFlat(true);
    webSite_->setStyleSheet(QStringLiteral("color: palette(link); text-decoration: underline;"));
    webSite_->setCursor(Qt::PointingHandCursor);
    connect(webSite_, &QPushButton::clicked, this, [this] {
        // Both buttons stay disabled until OpenWebPage calls back, so neither action can start a
        // second time meanwhile.
        setBusy(true);
        OpenWebPage(keys::update::WebSiteUrl, this, [this] { setBusy(false); });
    });
    connect(check_, &QPushButton::clicked, this, &TAboutBox::checkForUpdates);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    state_->setObjectName(QStringLiteral("AboutState"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addWidget(version_);
    layout->addWidget(new QLabel(tr("Myometry software for the PalvexPRO device"), this));
    layout->addWidget(notes);
    layout->addSpacing(12);
    layout->addWidget(webSite_, 0, Qt::AlignLeft);
    layout->addWidget(state_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(check_);
    buttons->addStretch();
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

QString TAboutBox::VersionText() const {
    return version_->text();
}

// The check button is disabled exactly while setBusy(true) is in force, so its enabled state
// serves as the busy flag.
bool TAboutBox::Busy() const {
    return !check_->isEnabled();
}

// Accepting every key event also stops QDialog's default handling, such as Escape closing the
// dialog and Enter pressing the default button.
void TAboutBox::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

// The status text is cleared when none is given, so ending a busy phase removes its message.
void TAboutBox::setBusy(bool busy, const QString& text) {
    check_->setEnabled(!busy);
    webSite_->setEnabled(!busy);
    state_->setText(text);
}

void TAboutBox::checkForUpdates() {
    setBusy(true, tr("Checking for updates..."));
    // UpdateCenter calls this when the check ends. checkEnded follows the re-enabling, so
    // receivers find the dialog no longer busy.
    updates_.CheckForUpdates([this] {
        setBusy(false);
        emit checkEnded();
    });
}

}  // namespace palvex

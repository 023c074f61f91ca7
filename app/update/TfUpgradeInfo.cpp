/*
 * Lays out the update offer form and fills it from a PendingUpdate. Fill sets the texts, renders
 * the service's notes as escaped HTML and labels the first button. That button accepts the dialog
 * and then emits startRequested, while Later only rejects it.
 */
#include "TfUpgradeInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "update_offer.h"

namespace palvex {

TfUpgradeInfo::TfUpgradeInfo(QWidget* parent)
    : TfBaseForm(QStringLiteral("fUpgradeInfo"), parent),
      header_(new QLabel(this)),
      current_(new QLabel(this)),
      offered_(new QLabel(this)),
      recommendation_(new QLabel(this)),
      info_(new QTextBrowser(this)),
      first_(new QPushButton(tr("&Download"), this)),
      later_(new QPushButton(tr("&Later"), this)) {
    QFont bold = header_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    header_->setFont(bold);
    header_->setWordWrap(true);
    recommendation_->setWordWrap(true);
    auto* band = new QLabel(tr("What's new in the software?"), this);
    band->setAutoFillBackground(true);
    band->setBackgroundRole(QPalette::Highlight);
    band->setForegroundRole(QPalette::HighlightedText);
    band->setContentsMargins(6, 3, 6, 3);
    info_->setReadOnly(true);
    // Links in the notes are not handed to the system browser.
    info_->setOpenExternalLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(first_);
    buttons->addWidget(later_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header_);
    layout->addWidget(current_);
    layout->addWidget(offered_);
    layout->addWidget(recommendation_);
    layout->addWidget(band);
    layout->addWidget(info_, 1);
    layout->addLayout(buttons);
    first_->setDefault(true);
    connect(first_, &QPushButton::clicked, this, [this] {
        // accept runs before startRequested, so the dialog already has its Accepted result when a
        // receiver starts the work.
        accept();
        emit startRequested();
    });
    connect(later_, &QPushButton::clicked, this, &QDialog::reject);
    resize(480, 380);
}

void TfUpgradeInfo::Fill(const PendingUpdate& update, bool install) {
    setWindowTitle(update.title);
    header_->setText(update.header);
    current_->setText(tr("Current version") + QStringLiteral(": ") + update.currentVersion);
    offered_->setText(tr("Update version") + QStringLiteral(": ") + update.offeredVersion);
    recommendation_->setText(update.recommendation);
    // The service marks line breaks with "<br>"; everything else is plain text.
    QStringList lines =
        update.info.split(QStringLiteral("<br>"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    for (QString& line : lines) {
        line = line.toHtmlEscaped();
    }
    info_->setHtml(lines.join(QStringLiteral("<br>")));
    // install changes only the label. Both labels emit the same startRequested.
    first_->setText(install ? tr("&Update") : tr("&Download"));
}

QString TfUpgradeInfo::HeaderText() const {
    return header_->text();
}

QString TfUpgradeInfo::InfoText() const {
    // Returns the notes as displayed, with breaks as line ends and escapes resolved to their
    // characters.
    return info_->toPlainText();
}

}  // namespace palvex

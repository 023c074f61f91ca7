/*
 * Provides the frame shared by the graph windows: a chart view and a footer label stacked in a
 * white picture widget, below a toolbar of copy, save and print commands. The clipboard, the JPEG
 * file and the printer all get their picture from ChartImage, which renders that picture widget,
 * so the footer appears in every output. Subclasses fill the chart and call SetFooter. They may
 * also add text marks, which placeMarks moves again whenever the plot area or the window size
 * changes.
 */
#include "TfChartWindow.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFileDialog>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QToolBar>
#include <QVBoxLayout>
#include <QXYSeries>

#include "log_message.h"

namespace {

constexpr double kPrintMarginShare = 0.04;

}  // namespace

TfChartWindow::TfChartWindow(const QString& formName, QWidget* parent)
    : QWidget(parent),
      chart_(new QChart),
      view_(new QChartView(chart_)),
      footer_(new QLabel),
      picture_(new QWidget),
      copy_(new QAction(QStringLiteral("Copy"), this)),
      save_(new QAction(QStringLiteral("Save"), this)),
      print_(new QAction(QStringLiteral("&Print"), this)) {
    setObjectName(formName);
    // When the window closes it is deleted, which also drops any data its subclasses hold.
    setAttribute(Qt::WA_DeleteOnClose);

    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(420, 280);
    footer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    footer_->setContentsMargins(8, 2, 8, 6);
    auto* pictureLayout = new QVBoxLayout(picture_);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->setSpacing(0);
    pictureLayout->addWidget(view_, 1);
    pictureLayout->addWidget(footer_);
    // The white window background is what the chart and footer are drawn on, both on screen and in
    // ChartImage.
    picture_->setAutoFillBackground(true);
    QPalette white = picture_->palette();
    white.setColor(QPalette::Window, Qt::white);
    picture_->setPalette(white);

    copy_->setShortcut(QKeySequence::Copy);
    copy_->setStatusTip(QStringLiteral("Copy the graph to the clipboard"));
    save_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    save_->setStatusTip(QStringLiteral("Save the graph as a JPEG picture"));
    print_->setShortcut(QKeySequence::Print);
    print_->setStatusTip(QStringLiteral("Print the graph"));
    connect(copy_, &QAction::triggered, this, &TfChartWindow::copyChart);
    connect(save_, &QAction::triggered, this, &TfChartWindow::saveChart);
    connect(print_, &QAction::triggered, this, &TfChartWindow::printChart);

    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : {copy_, save_, print_}) {
        // Each shortcut works only while focus is inside this window, so several open graph
        // windows do not compete for the same keys. Adding the action to the window itself keeps
        // the shortcut live when the toolbar has no focus.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        tools->addAction(action);
        addAction(action);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(picture_, 1);

    // The plot area moves when titles, axes or the legend change size, and the marks must follow
    // it.
    connect(chart_, &QChart::plotAreaChanged, this, &TfChartWindow::placeMarks);
    resize(sizeHint());
}

QString TfChartWindow::FooterText() const {
    return footer_->text();
}

void TfChartWindow::SetFooter(const QStringList& lines, bool fixedPitch) {
    if (fixedPitch) {
        // The TypeWriter hint steers font matching to a fixed-pitch face even where no family of
        // this name exists, which keeps the columns of the footer lines aligned.
        QFont font(QStringLiteral("Monospace"));
        font.setStyleHint(QFont::TypeWriter);
        footer_->setFont(font);
    }
    footer_->setText(lines.join(QLatin1Char('\n')));
}

QImage TfChartWindow::ChartImage() const {
    // The image takes the picture widget's current size, so a resized window gives a picture of a
    // different size.
    QImage image(picture_->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Only DrawChildren is passed, so the window background is not painted and the white fill
    // above shows through.
    picture_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool TfChartWindow::SaveChartTo(const QString& path, QString* error) const {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. The first step
    // that fails stops the chain, and the target is then left untouched. The error pointer must
    // not be null.
    if (!file.open(QIODevice::WriteOnly) || !ChartImage().save(&file, "JPG") || !file.commit()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void TfChartWindow::PrintChart(QPrinter& printer) const {
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    // Each margin is 4 % of its own page dimension. On a page 4800 units wide, for example, that
    // is 192 on each side, leaving 4416. The image is stretched to fill the target, so its aspect
    // ratio is not kept.
    const int marginX = static_cast<int>(page.width() * kPrintMarginShare);
    const int marginY = static_cast<int>(page.height() * kPrintMarginShare);
    const QRect target = page.adjusted(marginX, marginY, -marginX, -marginY);
    painter.drawImage(target, ChartImage());
}

int TfChartWindow::AddMarks(QXYSeries* series, const std::vector<QPointF>& points,
                            const QStringList& labels) {
    int added = 0;
    // Only as many marks are made as the shorter of the two lists allows; 3 points with 2 labels
    // give 2 marks.
    for (std::size_t i = 0; i < points.size() && i < static_cast<std::size_t>(labels.size()); ++i) {
        // The item is a child of the chart, so it is drawn in the chart's scene and deleted with
        // it.
        auto* item = new QGraphicsSimpleTextItem(labels[static_cast<qsizetype>(i)], chart_);
        // The colour is read from the series when this call is made, so a series must get its
        // final colour before its marks are added.
        item->setBrush(series->color().darker(130));
        QFont font = item->font();
        font.setPointSizeF(font.pointSizeF() * 0.8);
        item->setFont(font);
        marks_.push_back({series, points[i], item});
        ++added;
    }
    placeMarks();
    return added;
}

void TfChartWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeMarks();
}

void TfChartWindow::placeMarks() {
    const QRectF plot = chart_->plotArea();
    for (const Mark& mark : marks_) {
        const QPointF at = chart_->mapToPosition(mark.point, mark.series);
        const QRectF box = mark.item->boundingRect();
        // The text is centred on the point horizontally and sits 4 pixels above it.
        mark.item->setPos(at.x() - box.width() / 2, at.y() - box.height() - 4);
        // A mark is hidden while its series is hidden or its point lies outside the plot area, as
        // happens after a zoom.
        mark.item->setVisible(mark.series->isVisible() && plot.contains(at));
    }
}

void TfChartWindow::copyChart() {
    QApplication::clipboard()->setImage(ChartImage());
}

void TfChartWindow::saveChart() {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Export file"), QString(),
                                     QStringLiteral("JPG files (*.jpg);;All files (*.*)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!SaveChartTo(path, &error)) {
        // A failed save is only logged; no message box is shown.
        palvex::LogMessage(error, palvex::mlApp, palvex::mmErr);
    }
}

void TfChartWindow::printChart() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        PrintChart(printer);
    }
}

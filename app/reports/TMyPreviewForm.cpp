/*
 * Shows a report document one page at a time in a scrollable dialog, with page stepping, zoom,
 * saving to PDF or snapshot, opening a snapshot and printing. ReportPageView paints the form's
 * current page, reading the document and page number from the form on every repaint. The form
 * resizes that view whenever the zoom changes. After any page, zoom or document change, showPage
 * refreshes the page box, page total, zoom box, status bar and action states. Arrow and paging
 * keys pressed on the scroll area or the page view go through eventFilter, which scrolls within a
 * page and steps to the neighbouring page at its edges.
 */
#include "TMyPreviewForm.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "log_message.h"

namespace palvex {

// The current page at the preview's zoom.
class ReportPageView : public QWidget {
public:
    // Opaque painting is allowed because paintEvent fills the whole rectangle, so Qt need not
    // clear the background first.
    explicit ReportPageView(const TMyPreviewForm& form) : form_(form) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // The dark fill shows as a frame of kMargin pixels around the page. The form counts pages from
    // 1, so one is subtracted to get the document's page index.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().dark());
        const QRectF page = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
        form_.Document().PaintPage(form_.CurrentPage() - 1, painter, page);
    }

public:
    // The form uses this margin both to size the view and to compute the fit zooms, so changing it
    // changes both.
    static constexpr int kMargin = 12;

private:
    // The view is handed to the scroll area, which is inside the dialog's layout, so the form it
    // refers to outlives it.
    const TMyPreviewForm& form_;
};

}  // namespace palvex

using palvex::ReportPageView;

// view_ receives *this before the body runs, but it reads the form only when painting, which
// happens after construction.
TMyPreviewForm::TMyPreviewForm(palvex::ReportDocument document, QWidget* parent)
    : QDialog(parent),
      document_(std::move(document)),
      scroll_(new QScrollArea),
      view_(new ReportPageView(*this)),
      pageBox_(new QLineEdit),
      pageTotal_(new QLabel),
      zoomBox_(new QLineEdit),
      status_(new QStatusBar) {
    setObjectName(QStringLiteral("TMyPreviewForm"));
    setWindowTitle(QStringLiteral("Report Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    // Must run before the menus and toolbar are built, because they add the action pointers it
    // fills.
    createActions();

    auto* menus = new QMenuBar;
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    file->addActions({open_, save_, print_});
    file->addSeparator();
    file->addAction(exit_);
    QMenu* pages = menus->addMenu(QStringLiteral("&Page"));
    pages->addActions({first_, previous_, next_, last_});
    pages->addSeparator();
    pages->addAction(goTo_);
    QMenu* zoom = menus->addMenu(QStringLiteral("&Zoom"));
    zoom->addActions({zoomIn_, zoomOut_, fitWidth_, fitPage_});

    auto* tools = new QToolBar;
    tools->addActions({save_, print_});
    tools->addSeparator();
    tools->addActions({first_, previous_});
    // The validator accepts 0 up to 99999; GoToPage clamps the value to the real page range.
    pageBox_->setValidator(new QIntValidator(0, 99999, pageBox_));
    pageBox_->setMaximumWidth(60);
    pageBox_->setAlignment(Qt::AlignRight);
    tools->addWidget(pageBox_);
    tools->addWidget(pageTotal_);
    tools->addActions({next_, last_});
    tools->addSeparator();
    tools->addWidget(new QLabel(QStringLiteral("Zoom ")));
    auto* zoomValidator = new QDoubleValidator(1, 1000, 1, zoomBox_);
    zoomValidator->setNotation(QDoubleValidator::StandardNotation);
    zoomValidator->setLocale(QLocale::c());
    zoomBox_->setValidator(zoomValidator);
    zoomBox_->setMaximumWidth(70);
    zoomBox_->setAlignment(Qt::AlignRight);
    tools->addWidget(zoomBox_);
    tools->addWidget(new QLabel(QStringLiteral(" %")));
    tools->addActions({zoomOut_, zoomIn_, fitWidth_, fitPage_});
    connect(pageBox_, &QLineEdit::editingFinished, this, &TMyPreviewForm::applyPageBox);
    connect(zoomBox_, &QLineEdit::editingFinished, this, &TMyPreviewForm::applyZoomBox);

    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Both widgets are filtered so that paging keys are caught whichever of them has focus.
    scroll_->installEventFilter(this);
    view_->installEventFilter(this);
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
    view_->addActions({zoomIn_, zoomOut_, fitWidth_, fitPage_});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    layout->addWidget(tools);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status_);
    resize(1000, 800);
    // Sizes the view for 100% before the first page is shown.
    SetZoom(100);
    showPage();
}

// Each action is added to the dialog with a window-wide shortcut context, so its keys work while
// any widget in the window has focus.
QAction* TMyPreviewForm::makeAction(const QString& text, const QList<QKeySequence>& keys) {
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

void TMyPreviewForm::createActions() {
    open_ = makeAction(QStringLiteral("&Open"), {QKeySequence(Qt::CTRL | Qt::Key_O)});
    save_ = makeAction(QStringLiteral("&Save As"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    print_ = makeAction(QStringLiteral("&Print"), {QKeySequence(Qt::CTRL | Qt::Key_P)});
    exit_ =
        makeAction(QStringLiteral("E&xit"), {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_X),
                                             QKeySequence(Qt::SHIFT | Qt::Key_X)});
    first_ = makeAction(QStringLiteral("&First"),
                        {QKeySequence(Qt::CTRL | Qt::Key_Home), QKeySequence(Qt::Key_B),
                         QKeySequence(Qt::SHIFT | Qt::Key_B)});
    previous_ = makeAction(QStringLiteral("&Previous"),
                           {QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::Key_P),
                            QKeySequence(Qt::SHIFT | Qt::Key_P)});
    next_ = makeAction(QStringLiteral("&Next"),
                       {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::Key_N),
                        QKeySequence(Qt::SHIFT | Qt::Key_N)});
    last_ = makeAction(QStringLiteral("&Last"),
                       {QKeySequence(Qt::CTRL | Qt::Key_End), QKeySequence(Qt::Key_E),
                        QKeySequence(Qt::SHIFT | Qt::Key_E)});
    goTo_ = makeAction(QStringLiteral("&Go to Page #"), {QKeySequence(Qt::CTRL | Qt::Key_G)});
    zoomIn_ = makeAction(QStringLiteral("Zoom &In"), {QKeySequence(Qt::Key_Plus)});
    zoomOut_ = makeAction(QStringLiteral("Zoom &Out"), {QKeySequence(Qt::Key_Minus)});
    fitWidth_ = makeAction(QStringLiteral("Fit to Page &Width"),
                           {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_W),
                            QKeySequence(Qt::SHIFT | Qt::Key_W)});
    fitPage_ = makeAction(QStringLiteral("Fit to &Page"),
                          {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_F),
                           QKeySequence(Qt::SHIFT | Qt::Key_F)});

    connect(open_, &QAction::triggered, this, &TMyPreviewForm::openFile);
    connect(save_, &QAction::triggered, this, &TMyPreviewForm::saveAs);
    connect(print_, &QAction::triggered, this, &TMyPreviewForm::printAll);
    connect(exit_, &QAction::triggered, this, &TMyPreviewForm::close);
    // The lambdas pass unbounded numbers and rely on GoToPage to clamp them; Next on the last page
    // stays on the last page.
    connect(first_, &QAction::triggered, this, [this] { GoToPage(1); });
    connect(previous_, &QAction::triggered, this, [this] { GoToPage(page_ - 1); });
    connect(next_, &QAction::triggered, this, [this] { GoToPage(page_ + 1); });
    connect(last_, &QAction::triggered, this, [this] { GoToPage(PageCount()); });
    connect(goTo_, &QAction::triggered, this, &TMyPreviewForm::askPage);
    // SetZoom ignores results below 1, and updateActions disables Zoom Out once zoom_ is no larger
    // than kZoomStep.
    connect(zoomIn_, &QAction::triggered, this, [this] { SetZoom(zoom_ + kZoomStep); });
    connect(zoomOut_, &QAction::triggered, this, [this] { SetZoom(zoom_ - kZoomStep); });
    connect(fitWidth_, &QAction::triggered, this, [this] {
        // For example, with a 1000-pixel viewport and 12-pixel margins, 976 pixels remain; a page
        // 800 pixels wide at 100% then gives 122%.
        const double available = scroll_->viewport()->width() - 2 * ReportPageView::kMargin;
        SetZoom(available / realPageSize().width() * 100);
    });
    connect(fitPage_, &QAction::triggered, this, [this] {
        // The smaller of the two ratios is taken so that the whole page fits both ways.
        const QSizeF available = QSizeF(scroll_->viewport()->size()) -
                                 QSizeF(2 * ReportPageView::kMargin, 2 * ReportPageView::kMargin);
        SetZoom(std::min(available.width() / realPageSize().width(),
                         available.height() / realPageSize().height()) *
                100);
    });
}

// Page sizes are in units of 254 to the inch, converted to pixels at the widget's logical DPI. For
// example, a width of 2540 is 10 inches, or 960 pixels at 96 DPI.
QSizeF TMyPreviewForm::realPageSize() const {
    constexpr double kTenthsPerInch = 254;
    return {palvex::ReportDocument::kPageWidth / kTenthsPerInch * logicalDpiX(),
            palvex::ReportDocument::kPageHeight / kTenthsPerInch * logicalDpiY()};
}

void TMyPreviewForm::GoToPage(int page) {
    // std::max keeps the upper bound at least 1, so an empty document still shows page 1 and clamp
    // gets a valid range.
    const int bounded = std::clamp(page, 1, std::max(1, PageCount()));
    if (bounded != page_) {
        page_ = bounded;
        // The view scrolls back to the top only when the page actually changes.
        scroll_->verticalScrollBar()->setValue(0);
    }
    // Called even when the page is unchanged, so the page box is reset after an out-of-range
    // entry.
    showPage();
}

void TMyPreviewForm::SetZoom(double percent) {
    // Values below 1 are dropped silently, leaving the zoom and the view unchanged.
    if (percent < 1) {
        return;
    }
    zoom_ = percent;
    // The view gets the scaled page plus a margin on each side; the scroll area shows scroll bars
    // once this exceeds the viewport.
    const QSize size = (realPageSize() * zoom_ / 100).toSize() +
                       QSize(2 * ReportPageView::kMargin, 2 * ReportPageView::kMargin);
    view_->resize(size);
    showPage();
}

QString TMyPreviewForm::StatusText() const {
    return QStringLiteral("Page %1 of %2").arg(page_).arg(PageCount());
}

void TMyPreviewForm::showPage() {
    pageBox_->setText(QString::number(page_));
    pageTotal_->setText(QStringLiteral(" of %1").arg(PageCount()));
    // The label is fixed to its text width plus 8 pixels so the toolbar layout follows the number
    // of digits in the total.
    pageTotal_->setFixedWidth(pageTotal_->fontMetrics().horizontalAdvance(pageTotal_->text()) + 8);
    zoomBox_->setText(QString::number(zoom_, 'f', 1));
    status_->showMessage(StatusText());
    updateActions();
    view_->update();
}

void TMyPreviewForm::updateActions() {
    first_->setEnabled(page_ > 1);
    previous_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < PageCount());
    last_->setEnabled(page_ < PageCount());
    // zoom_ > kZoomStep keeps Zoom Out from producing zero or a negative zoom.
    zoomOut_->setEnabled(zoom_ > kZoomStep);
    const bool hasPages = PageCount() > 0;
    // An empty document cannot be saved or printed.
    save_->setEnabled(hasPages);
    print_->setEnabled(hasPages);
}

// Only a parsed, different number moves the page. Selecting all lets the next typing replace the
// box's text.
void TMyPreviewForm::applyPageBox() {
    bool ok = false;
    const int page = pageBox_->text().toInt(&ok);
    if (ok && page != page_) {
        GoToPage(page);
    }
    pageBox_->selectAll();
}

void TMyPreviewForm::applyZoomBox() {
    bool ok = false;
    const double zoom = zoomBox_->text().toDouble(&ok);
    if (ok && zoom != zoom_) {
        SetZoom(zoom);
    }
    zoomBox_->selectAll();
}

// The dialog allows 0, which GoToPage raises to 1.
void TMyPreviewForm::askPage() {
    bool ok = false;
    const int page = QInputDialog::getInt(this, QStringLiteral("Go to Page"),
                                          QStringLiteral("Enter page to move to:"), page_, 0,
                                          std::max(1, PageCount()), 1, &ok);
    if (ok && page != page_) {
        GoToPage(page);
    }
}

bool TMyPreviewForm::SaveTo(const QString& path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    // A name ending in .ndr, in any letter case, is written as a snapshot; every other name is
    // written as PDF.
    const bool snapshot = path.endsWith(QStringLiteral(".ndr"), Qt::CaseInsensitive);
    const bool written = snapshot ? palvex::WriteReportSnapshot(document_, path, &error)
                                  : palvex::WriteReportPdf(document_, path, &error);
    // The wait cursor is restored before logging, on success and on failure alike.
    QApplication::restoreOverrideCursor();
    if (!written) {
        palvex::LogMessage(QStringLiteral("The report could not be saved to ") + path +
                               QStringLiteral(": ") + error,
                           palvex::mlApp, palvex::mmErr);
    }
    return written;
}

// The file is read into a local document, so a failed read leaves the shown document untouched. On
// success the page returns to 1 and the zoom is kept.
bool TMyPreviewForm::OpenSnapshot(const QString& path) {
    palvex::ReportDocument document;
    QString error;
    if (!palvex::ReadReportSnapshot(path, &document, &error)) {
        palvex::LogMessage(QStringLiteral("The report could not be opened from ") + path +
                               QStringLiteral(": ") + error,
                           palvex::mlApp, palvex::mmErr);
        return false;
    }
    document_ = std::move(document);
    page_ = 1;
    setWindowTitle(QApplication::applicationName() + QStringLiteral(" - [ ") +
                   QFileInfo(path).fileName() + QStringLiteral(" ]"));
    showPage();
    return true;
}

void TMyPreviewForm::saveAs() {
    const QString pdf = QStringLiteral("PDF files (*.pdf)");
    const QString snapshot = QStringLiteral("Rave Snapshot Files (*.ndr)");
    QString chosen = pdf;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save File"), QString(),
                                                snapshot + QStringLiteral(";;") + pdf, &chosen);
    if (path.isEmpty()) {
        return;
    }
    // The chosen filter decides the extension only when the typed name has none; a name with
    // another suffix keeps it and is written as PDF by SaveTo.
    const QString extension = chosen == snapshot ? QStringLiteral(".ndr") : QStringLiteral(".pdf");
    if (QFileInfo(path).suffix().isEmpty()) {
        path += extension;
    }
    SaveTo(path);
}

void TMyPreviewForm::openFile() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), QString(),
                                     QStringLiteral("Rave Snapshot Files (*.ndr);;All Files (*)"));
    if (!path.isEmpty()) {
        OpenSnapshot(path);
    }
}

void TMyPreviewForm::printAll() {
    QPrinter printer(QPrinter::HighResolution);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A high-resolution printer is passed to PrintReport; failure is only logged.
    const bool printed = palvex::PrintReport(document_, printer);
    QApplication::restoreOverrideCursor();
    if (!printed) {
        palvex::LogMessage(QStringLiteral("The report could not be printed."), palvex::mlApp,
                           palvex::mmErr);
    }
}

bool TMyPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the scroll area or the page view are handled here; returning true
    // consumes the key.
    if (event->type() != QEvent::KeyPress || (watched != scroll_ && watched != view_)) {
        return QDialog::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    QScrollBar* vertical = scroll_->verticalScrollBar();
    QScrollBar* horizontal = scroll_->horizontalScrollBar();
    const int height = scroll_->viewport()->height();
    switch (key->key()) {
        case Qt::Key_PageDown:
        case Qt::Key_Down:
            // At the bottom of a page, Down and Page Down move to the next page, which GoToPage
            // shows from its top. Elsewhere they scroll by the viewport height or by one step.
            if (vertical->value() >= vertical->maximum() && page_ < PageCount()) {
                GoToPage(page_ + 1);
            } else {
                vertical->setValue(vertical->value() + (key->key() == Qt::Key_PageDown
                                                            ? height
                                                            : vertical->singleStep()));
            }
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_Up:
            // At the top of a page, Up and Page Up move to the previous page and jump to its
            // bottom, since GoToPage has just scrolled to the top.
            if (vertical->value() <= vertical->minimum() && page_ > 1) {
                GoToPage(page_ - 1);
                vertical->setValue(vertical->maximum());
            } else {
                vertical->setValue(vertical->value() - (key->key() == Qt::Key_PageUp
                                                            ? height
                                                            : vertical->singleStep()));
            }
            return true;
        // Home and End scroll only within the current page; changing the page with the keyboard
        // uses the Ctrl+Home and Ctrl+End shortcuts.
        case Qt::Key_Home:
            vertical->setValue(vertical->minimum());
            return true;
        case Qt::Key_End:
            vertical->setValue(vertical->maximum());
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // Holding Shift scrolls by a whole viewport width instead of one step.
            const int step = key->modifiers() & Qt::ShiftModifier ? scroll_->viewport()->width()
                                                                  : horizontal->singleStep();
            horizontal->setValue(horizontal->value() + (key->key() == Qt::Key_Left ? -step : step));
            return true;
        }
        default:
            return QDialog::eventFilter(watched, event);
    }
}

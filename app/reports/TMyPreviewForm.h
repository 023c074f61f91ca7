#pragma once

#include <QDialog>

#include "report_layout.h"

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStatusBar;

namespace palvex {
class ReportPageView;
}

// "Report Preview": pages through a laid-out report, zooms, prints, saves it as
// PDF or as a snapshot, and opens a saved snapshot again.
class TMyPreviewForm : public QDialog {
    Q_OBJECT

public:
    static constexpr double kZoomStep = 10;  // percentage points per zoom in or out

    explicit TMyPreviewForm(palvex::ReportDocument document, QWidget* parent = nullptr);

    int CurrentPage() const { return page_; }  // from 1
    int PageCount() const { return document_.PageCount(); }
    double Zoom() const { return zoom_; }  // per cent of the page's real size
    const palvex::ReportDocument& Document() const { return document_; }

    void GoToPage(int page);
    void SetZoom(double percent);
    // Writes the report as PDF, or as a snapshot when the name ends in ".ndr".
    bool SaveTo(const QString& path);
    bool OpenSnapshot(const QString& path);

    QAction* openAction() const { return open_; }
    QAction* saveAction() const { return save_; }
    QAction* printAction() const { return print_; }
    QAction* exitAction() const { return exit_; }
    QAction* firstAction() const { return first_; }
    QAction* previousAction() const { return previous_; }
    QAction* nextAction() const { return next_; }
    QAction* lastAction() const { return last_; }
    QAction* goToAction() const { return goTo_; }
    QAction* zoomInAction() const { return zoomIn_; }
    QAction* zoomOutAction() const { return zoomOut_; }
    QAction* fitWidthAction() const { return fitWidth_; }
    QAction* fitPageAction() const { return fitPage_; }
    QLineEdit* pageBox() const { return pageBox_; }
    QLineEdit* zoomBox() const { return zoomBox_; }
    QString StatusText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* makeAction(const QString& text, const QList<QKeySequence>& keys);
    void createActions();
    void updateActions();
    void showPage();
    void saveAs();
    void openFile();
    void printAll();
    void askPage();
    void applyPageBox();
    void applyZoomBox();
    // The page's size on screen at 100 %.
    QSizeF realPageSize() const;

    palvex::ReportDocument document_;
    int page_ = 1;
    double zoom_ = 100;
    QScrollArea* scroll_;
    palvex::ReportPageView* view_;
    QLineEdit* pageBox_;
    QLabel* pageTotal_;
    QLineEdit* zoomBox_;
    QStatusBar* status_;
    QAction* open_ = nullptr;
    QAction* save_ = nullptr;
    QAction* print_ = nullptr;
    QAction* exit_ = nullptr;
    QAction* first_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* next_ = nullptr;
    QAction* last_ = nullptr;
    QAction* goTo_ = nullptr;
    QAction* zoomIn_ = nullptr;
    QAction* zoomOut_ = nullptr;
    QAction* fitWidth_ = nullptr;
    QAction* fitPage_ = nullptr;
};

#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace palvex {

// The question asked before an upload when the device still holds results that
// were never downloaded: an upload deactivates them. The onboard edition asks
// only for the download (the upload follows it).
class TfUploadWarning : public QDialog {
    Q_OBJECT

public:
    enum class Layout { Desktop, Onboard };
    enum class Choice { Download, Upload, Cancel };

    explicit TfUploadWarning(Layout layout, QWidget* parent = nullptr);

    // Shows the window modally and returns the user's choice (Cancel when closed).
    static Choice Ask(Layout layout, QWidget* parent = nullptr);

    Choice Chosen() const { return chosen_; }
    QString Text() const;
    QPushButton* DownloadButton() const { return download_; }
    QPushButton* UploadButton() const { return upload_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    void choose(Choice choice);

    Choice chosen_ = Choice::Cancel;
    QPushButton* download_;
    QPushButton* upload_ = nullptr;
    QPushButton* cancel_;
    QLabel* text_;
};

}  // namespace palvex

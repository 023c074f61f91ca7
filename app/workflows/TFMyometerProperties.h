#pragma once

#include "DownloadController.h"
#include "TfBaseForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace palvex {

// The "Download" window: the attached device, its operator and what it holds,
// then the download with its gauge, Cancel and the status lines of the run.
class TFMyometerProperties : public TfBaseForm {
    Q_OBJECT

public:
    // How the window ended.
    enum Result {
        Cancelled,   // closed before or without a download
        Downloaded,  // every measurement is in the database
        Incomplete,  // the user stopped retrying with measurements missing
    };

    TFMyometerProperties(DeviceConnection& device, DeviceObtainer obtain,
                         QWidget* parent = nullptr);

    DownloadController& Controller() { return controller_; }

    // The onboard edition's layout: "Fetch" instead of "Download", the download
    // starting as soon as the window shows, the operator fixed and the device's
    // downloaded results always deactivated, without the check box.
    void SetOnboardLayout(bool onboard);
    bool OnboardLayout() const { return onboard_; }

    // Refreshes and, when the device holds something, shows the window modally
    // until the download is done or the user closes it.
    Result ShowDownload(DownloadMode mode);
    // The refresh alone: false (with the reason told) when there is nothing to show.
    bool Refresh(DownloadMode mode);

    QPushButton* DownloadButton() const { return downloadButton_; }
    QPushButton* CloseButton() const { return closeButton_; }
    QString StatusText() const;

    void reject() override;

signals:
    // After a download that stored measurements: the subject of the last one.
    void downloadFinished(qint64 lastSubjectId);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void startDownload();
    void appendStatus(const QString& line);
    void onProgress(int done, int total);
    void onFinished(DownloadOutcome outcome);
    void setRunning(bool running);

    DownloadController controller_;
    QLabel* deviceLabel_;
    QWidget* operatorPanel_;
    QComboBox* operatorField_;
    QPlainTextEdit* statusMemo_;
    QProgressBar* gauge_;
    QCheckBox* deactivate_;
    QWidget* deactivateInfo_;
    QWidget* operatorNote_;
    bool onboard_ = false;
    QPushButton* downloadButton_;
    QPushButton* closeButton_;
};

}  // namespace palvex

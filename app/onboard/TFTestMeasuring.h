#pragma once

#include "DeviceRuns.h"
#include "TfBaseForm.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace palvex {

class DeviceConnection;
class TestGraphView;

// The onboard edition's "Test" window: test taps with the program's fixed test
// values, their graphs, footer and warnings while the test runs, and the export
// of the shown tap into the export folder.
class TFTestMeasuring : public TfBaseForm {
    Q_OBJECT

public:
    // The onboard test always taps with these values, stored as the test settings.
    static constexpr int kTapTimeTenths = 150;
    static constexpr int kDelayMs = 700;

    explicit TFTestMeasuring(DeviceConnection& device, QWidget* parent = nullptr);

    // Shows the window modally on its test page.
    void Execute();
    // Prepares the window as Execute shows it, without running it.
    void PrepareToShow();

    // "Test": starts a test, or stops the one running.
    void OnTestClicked();
    // Shows what the library stored for the last tap.
    void ShowResult();
    // "Export" into the folder: the shown tap's rows as CSV and the active graph
    // as a JPEG picture, named after today's date. False (told) when nothing is
    // shown or a file cannot be written.
    bool ExportTo(const QString& folder);
    // The folder Export writes to without asking, when it exists.
    static QString DefaultExportFolder();

    TestMeasuring& Test() { return test_; }
    TestGraphView* Graphs() const { return graphs_; }
    QPushButton* TestButton() const { return testButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QString StatusText() const;
    QString DeviceText() const;
    bool DataPanelShown() const;
    bool WarningShown(int index) const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void stopTest();
    void setRunning(bool running);
    void onFinished();
    void exportClicked();

    DeviceConnection& device_;
    TestMeasuring test_;
    QWidget* dataPanel_;
    TestGraphView* graphs_;
    QLabel* status_;
    QLabel* deviceLabel_;
    QLabel* warnings_[3];
    QWidget* graphButtons_;
    QPushButton* print_;
    QPushButton* save_;
    QCheckBox* showRaw_;
    QDoubleSpinBox* tapTime_;
    QDoubleSpinBox* delay_;
    QSpinBox* spectrumMax_;
    QWidget* fieldLabels_[3];
    QPushButton* testButton_;
    QPushButton* cancelButton_;
};

}  // namespace palvex

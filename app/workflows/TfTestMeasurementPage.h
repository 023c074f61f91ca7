#pragma once

#include <QWidget>

#include "DeviceRuns.h"
#include "TestGraphView.h"

class QPrinter;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace palvex {

// The "Test measurement" page: single test taps with their acceleration signal,
// peaks, spectrum, parameters and warnings; the graph saved as a picture and
// the signal exported as CSV.
class TfTestMeasurementPage : public QWidget {
    Q_OBJECT

public:
    TfTestMeasurementPage(DeviceConnection& device, DeviceObtainer obtain,
                          QWidget* parent = nullptr);

    // The tap time, delay and spectrum limit from the settings.
    void LoadValues();
    void StoreValues();

    TestMeasuring& Test() { return test_; }
    QPushButton* TestButton() const { return testButton_; }
    // The shown tap: its samples, peaks of the smoothed signal, footer lines.
    int SampleCount() const;
    int SpectrumCount() const;
    const std::vector<SignalPeak>& Peaks() const { return graphs_->Peaks(); }
    QString FooterText() const;
    QString StatusText() const;
    // The CSV rows of the shown tap (header first).
    QStringList ExportRows() const;

    // Shows what the library stored for the last tap.
    void ShowResult();
    // The active page's graph: as a JPEG file (false, told to the user, when it
    // cannot be written) and on a printer's page within margins of 4 %.
    bool SaveGraphTo(const QString& path);
    void PrintGraph(QPrinter& printer);

private:
    void onTestClicked();
    void setRunning(bool running);
    void saveImage();
    void printGraph();
    void exportCsv();

    DeviceConnection& device_;
    DeviceObtainer obtain_;
    TestMeasuring test_;
    QDoubleSpinBox* tapTime_;
    QDoubleSpinBox* delay_;
    QSpinBox* spectrumMax_;
    QPushButton* testButton_;
    QCheckBox* showRaw_;
    QCheckBox* showDecoder_;
    TestGraphView* graphs_;
    QLabel* status_;
    QLabel* deviceLabel_;
    QLabel* warnings_[3];
};

}  // namespace palvex

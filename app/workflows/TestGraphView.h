#pragma once

#include <QTabWidget>

#include <vector>

#include "test_signal.h"

class QChartView;
class QLabel;
class QLineSeries;
class QPrinter;
class QScatterSeries;

namespace palvex {

// The graphs of a test tap on two pages, "Test measurement" (raw and smoothed
// signal, peaks of the smoothed signal, optionally the decoder signal) and
// "Spectrum", each with the tap's footer lines below it. The desktop's test
// page and the onboard test window show taps through it.
class TestGraphView : public QTabWidget {
    Q_OBJECT

public:
    struct Titles {
        QString time, acceleration, frequency, magnitude, smooth;
    };

    TestGraphView(bool withDecoder, const Titles& titles, QWidget* parent = nullptr);

    // Reads what the library stored for the last tap and draws it.
    void ShowTap();
    void SetFooter(const QStringList& lines);
    void ClearFooter();

    void SetRawVisible(bool visible);
    void SetDecoderVisible(bool visible);
    void SetPeaksVisible(bool visible);
    bool SignalPageActive() const { return currentIndex() == 0; }

    const std::vector<TestSample>& Samples() const { return samples_; }
    const std::vector<SignalPeak>& Peaks() const { return peaks_; }
    int SpectrumCount() const { return spectrumCount_; }
    QString FooterText() const;

    // The CSV rows of the shown tap (header first), `separator` between cells.
    QStringList SignalRows(const QString& separator, bool decoderColumn) const;
    static QStringList SpectrumRows(const QString& separator);

    // The active page's graph as a JPEG file (false, told to the user, when it
    // cannot be written) and on a printer's page within margins of 4 %.
    bool SaveGraphTo(const QString& path);
    void PrintGraph(QPrinter& printer);

private:
    QWidget* page(QChartView* view, QLabel* footer);
    QChartView* activeView() const;

    QChartView* signalView_;
    QChartView* spectrumView_;
    QLabel* signalFooter_;
    QLabel* spectrumFooter_;
    QLineSeries* raw_;
    QLineSeries* smooth_;
    QLineSeries* decoder_ = nullptr;
    QScatterSeries* peakMarks_;
    QLineSeries* spectrumLinear_;
    QLineSeries* spectrumLog_;
    std::vector<TestSample> samples_;
    std::vector<SignalPeak> peaks_;
    int spectrumCount_ = 0;
};

}  // namespace palvex

/*
 * Shows one test tap as two chart tabs. ShowTap reads the stored signal and spectrum from the
 * library, fills the line and scatter series, keeps the samples and the smoothed-signal peaks, and
 * fits both charts' axes. The kept samples and peaks also back the CSV rows of SignalRows, while
 * SpectrumRows reads the spectrum afresh. Footers are mirrored on both pages, and saving or
 * printing always uses whichever page is active.
 */
#include "TestGraphView.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

#include "log_message.h"
#include "number_format.h"

namespace palvex {
namespace {

// The chart has no parent of its own; the returned view takes it over.
QChartView* chartView(const QString& title, QWidget* parent) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

void addAxes(QChart* chart, const QString& x, const QString& y) {
    auto* horizontal = new QValueAxis;
    horizontal->setTitleText(x);
    auto* vertical = new QValueAxis;
    vertical->setTitleText(y);
    chart->addAxis(horizontal, Qt::AlignBottom);
    chart->addAxis(vertical, Qt::AlignLeft);
}

// Requires addAxes on the chart first: the series is bound to the chart's first horizontal and
// first vertical axis.
void attach(QChart* chart, QAbstractSeries* series) {
    chart->addSeries(series);
    series->attachAxis(chart->axes(Qt::Horizontal).first());
    series->attachAxis(chart->axes(Qt::Vertical).first());
}

}  // namespace

TestGraphView::TestGraphView(bool withDecoder, const Titles& titles, QWidget* parent)
    : QTabWidget(parent),
      signalView_(chartView(tr("Test measurement"), this)),
      spectrumView_(chartView(tr("Spectrum"), this)),
      signalFooter_(new QLabel(this)),
      spectrumFooter_(new QLabel(this)),
      raw_(new QLineSeries),
      smooth_(new QLineSeries),
      peakMarks_(new QScatterSeries),
      spectrumLinear_(new QLineSeries),
      spectrumLog_(new QLineSeries) {
    addTab(page(signalView_, signalFooter_), tr("Test measurement"));
    addTab(page(spectrumView_, spectrumFooter_), tr("Spectrum"));

    raw_->setName(tr("Raw acceleration signal"));
    smooth_->setName(titles.smooth);
    peakMarks_->setName(tr("Peaks"));
    peakMarks_->setMarkerSize(8);
    QChart* chart = signalView_->chart();
    addAxes(chart, titles.time, titles.acceleration);
    attach(chart, raw_);
    attach(chart, smooth_);
    // Without the decoder, decoder_ stays null and every later use checks it.
    if (withDecoder) {
        decoder_ = new QLineSeries;
        decoder_->setName(tr("Tissue displacement signal"));
        attach(chart, decoder_);
    }
    // Peaks are attached after the lines and share the signal chart's axes.
    attach(chart, peakMarks_);

    spectrumLinear_->setName(tr("Linear"));
    spectrumLog_->setName(tr("Logarithmic"));
    QChart* spectrum = spectrumView_->chart();
    addAxes(spectrum, titles.frequency, titles.magnitude);
    attach(spectrum, spectrumLinear_);
    attach(spectrum, spectrumLog_);
}

QWidget* TestGraphView::page(QChartView* view, QLabel* footer) {
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view, 1);
    footer->setWordWrap(true);
    footer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(footer);
    return holder;
}

QChartView* TestGraphView::activeView() const {
    return SignalPageActive() ? signalView_ : spectrumView_;
}

void TestGraphView::SetRawVisible(bool visible) {
    raw_->setVisible(visible);
}

void TestGraphView::SetDecoderVisible(bool visible) {
    if (decoder_) {
        decoder_->setVisible(visible);
    }
}

void TestGraphView::SetPeaksVisible(bool visible) {
    peakMarks_->setVisible(visible);
}

void TestGraphView::ShowTap() {
    samples_ = ReadTestSignal();
    // Decoder points are gathered even without a decoder series and are then dropped.
    QList<QPointF> raw, smooth, decoder;
    for (const TestSample& s : samples_) {
        raw << QPointF(s.timeMs, s.raw);
        smooth << QPointF(s.timeMs, s.smooth);
        decoder << QPointF(s.timeMs, s.decoder);
    }
    raw_->replace(raw);
    smooth_->replace(smooth);
    if (decoder_) {
        decoder_->replace(decoder);
    }
    // Peaks come from the smoothed values only, matching the PeakSmooth export column.
    peaks_ = FindPeaks(samples_, SmoothValue);
    QList<QPointF> marks;
    for (const SignalPeak& peak : peaks_) {
        marks << QPointF(peak.timeMs, peak.value);
    }
    peakMarks_->replace(marks);
    if (!samples_.empty()) {
        // Both drawn signals fit: the smoothed one can swing past the raw one.
        int low = 0, high = 0;
        for (const TestSample& s : samples_) {
            low = std::min({low, s.raw, s.smooth});
            high = std::max({high, s.raw, s.smooth});
        }
        QChart* chart = signalView_->chart();
        // The time axis runs from the first to the last sample's time as stored. With no samples,
        // the axes keep their previous ranges.
        chart->axes(Qt::Horizontal)
            .first()
            ->setRange(samples_.front().timeMs, samples_.back().timeMs);
        chart->axes(Qt::Vertical).first()->setRange(low - 100, high + 100);
    }

    const std::vector<SpectrumLine> spectrum = ReadTestSpectrum();
    // Set even when the spectrum is empty, so SpectrumCount then reads 0.
    spectrumCount_ = static_cast<int>(spectrum.size());
    QList<QPointF> linear, logarithmic;
    // As on the signal chart, the range starts from 0 and so always contains it, but gets no
    // padding.
    double smallest = 0, largest = 0;
    for (const SpectrumLine& line : spectrum) {
        linear << QPointF(line.frequency, line.linear);
        logarithmic << QPointF(line.frequency, line.logarithmic);
        smallest = std::min({smallest, line.linear, line.logarithmic});
        largest = std::max({largest, line.linear, line.logarithmic});
    }
    spectrumLinear_->replace(linear);
    spectrumLog_->replace(logarithmic);
    if (!spectrum.empty()) {
        QChart* chart = spectrumView_->chart();
        chart->axes(Qt::Horizontal)
            .first()
            ->setRange(spectrum.front().frequency, spectrum.back().frequency);
        chart->axes(Qt::Vertical).first()->setRange(smallest, largest);
    }
}

void TestGraphView::SetFooter(const QStringList& lines) {
    signalFooter_->setText(lines.join(QLatin1Char('\n')));
    // Both pages show the same footer text, so FooterText reads it from the signal page alone.
    spectrumFooter_->setText(signalFooter_->text());
}

void TestGraphView::ClearFooter() {
    signalFooter_->clear();
    spectrumFooter_->clear();
}

QString TestGraphView::FooterText() const {
    return signalFooter_->text();
}

QStringList TestGraphView::SignalRows(const QString& separator, bool decoderColumn) const {
    QStringList header{QStringLiteral("SamplingSeq"), QStringLiteral("SamplingTime(ms)"),
                       QStringLiteral("ValueRaw(mG)"), QStringLiteral("ValueSmooth(mG)")};
    if (decoderColumn) {
        header << QStringLiteral("DecoderSignal");
    }
    header << QStringLiteral("PeakSmooth");
    QStringList rows{header.join(separator)};
    for (const TestSample& s : samples_) {
        // A linear search per sample: a row gets the peak's value when a peak sits on that sample
        // number, otherwise 0.
        const auto peak = std::find_if(peaks_.begin(), peaks_.end(),
                                       [&](const SignalPeak& p) { return p.sample == s.sample; });
        QStringList cells{QString::number(s.sample), FormatFixed(s.timeMs, 2),
                          QString::number(s.raw), QString::number(s.smooth)};
        if (decoderColumn) {
            cells << QString::number(s.decoder);
        }
        cells << QString::number(peak != peaks_.end() ? peak->value : 0);
        rows << cells.join(separator);
    }
    return rows;
}

QStringList TestGraphView::SpectrumRows(const QString& separator) {
    QStringList rows{QStringList{QStringLiteral("Frequency"), QStringLiteral("Linear"),
                                 QStringLiteral("Logarithmic")}
                         .join(separator)};
    // Static, so it reads the library's spectrum again instead of the drawn series; after another
    // tap it can differ from the picture on screen.
    for (const SpectrumLine& line : ReadTestSpectrum()) {
        rows << QStringList{QString::number(line.frequency), QString::number(line.linear),
                            QString::number(line.logarithmic)}
                    .join(separator);
    }
    return rows;
}

bool TestGraphView::SaveGraphTo(const QString& path) {
    // Written aside and renamed: a failed write leaves an older picture whole.
    QSaveFile file(path);
    // grab renders the active view at its current on-screen size. Failure to open, encode or
    // commit each counts as failure, and without commit QSaveFile discards the temporary file.
    if (!file.open(QIODevice::WriteOnly) || !activeView()->grab().save(&file, "JPG") ||
        !file.commit()) {
        LogMessage(tr("The file \"%1\" can not be written.").arg(path), mlApp, mmErr);
        return false;
    }
    return true;
}

void TestGraphView::PrintGraph(QPrinter& printer) {
    QPainter painter(&printer);
    const QRect area = painter.viewport();
    // One twenty-fifth of the viewport on each side (4 %). E.g. a 5000 by 7000 viewport leaves
    // margins of 200 and 280 and a 4600 by 6440 target into which the grab is scaled.
    const int marginX = area.width() / 25;
    const int marginY = area.height() / 25;
    painter.drawPixmap(area.adjusted(marginX, marginY, -marginX, -marginY), activeView()->grab());
}

}  // namespace palvex

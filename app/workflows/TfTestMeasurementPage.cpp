#include "TfTestMeasurementPage.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "DeviceConnection.h"
#include "log_message.h"
#include "number_format.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

bool expertMode() {
    return ReadSetting(keys::uitweaks::DiagnosticsMode) == QLatin1String("1");
}

int settingInt(const char* key, int fallback) {
    bool ok = false;
    const int value = ReadSetting(key).toInt(&ok);
    return ok ? value : fallback;
}

QChartView* chartView(const QString& title, QWidget* parent) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

void attach(QChart* chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

}  // namespace

TfTestMeasurementPage::TfTestMeasurementPage(DeviceConnection& device, DeviceObtainer obtain,
                                             QWidget* parent)
    : QWidget(parent),
      device_(device),
      obtain_(obtain),
      test_(device, std::move(obtain)),
      tapTime_(new QDoubleSpinBox(this)),
      delay_(new QDoubleSpinBox(this)),
      spectrumMax_(new QSpinBox(this)),
      testButton_(new QPushButton(tr("Test"), this)),
      showRaw_(new QCheckBox(tr("Raw acceleration signal"), this)),
      showDecoder_(new QCheckBox(tr("Tissue displacement signal"), this)),
      pages_(new QTabWidget(this)),
      signalView_(chartView(tr("Test measurement"), this)),
      spectrumView_(chartView(tr("Spectrum"), this)),
      raw_(new QLineSeries),
      smooth_(new QLineSeries),
      decoder_(new QLineSeries),
      peakMarks_(new QScatterSeries),
      spectrumLinear_(new QLineSeries),
      spectrumLog_(new QLineSeries),
      status_(new QLabel(tr("Waiting for measuring..."), this)),
      deviceLabel_(new QLabel(QStringLiteral("Device: SN000000"), this)),
      footer_(new QLabel(this)) {
    setObjectName(QStringLiteral("TestMeasurementPage"));
    tapTime_->setDecimals(0);
    tapTime_->setRange(5, 30);
    delay_->setDecimals(1);
    delay_->setSingleStep(0.1);
    delay_->setRange(0.1, 5);
    spectrumMax_->setRange(100, 8000);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Tap time (ms)"), tapTime_);
    fields->addRow(tr("Delay (s)"), delay_);
    fields->addRow(tr("Spectrum max (Hz)"), spectrumMax_);
    auto* side = new QVBoxLayout;
    side->addLayout(fields);
    side->addWidget(testButton_);
    side->addWidget(showRaw_);
    side->addWidget(showDecoder_);
    auto* print = new QPushButton(tr("Print"), this);
    auto* save = new QPushButton(tr("Save"), this);
    auto* exportButton = new QPushButton(tr("Export"), this);
    side->addWidget(print);
    side->addWidget(save);
    side->addWidget(exportButton);
    side->addWidget(deviceLabel_);
    side->addWidget(status_);
    const char* warningTexts[] = {"Excessive noise", "Tap time too long", "Probe jump-off"};
    for (int i = 0; i < 3; ++i) {
        warnings_[i] = new QLabel(tr(warningTexts[i]), this);
        warnings_[i]->setStyleSheet(QStringLiteral("color: white; background: #c0392b;"));
        warnings_[i]->hide();
        side->addWidget(warnings_[i]);
    }
    side->addStretch();

    pages_->addTab(signalView_, tr("Test measurement"));
    pages_->addTab(spectrumView_, tr("Spectrum"));
    auto* graphs = new QVBoxLayout;
    graphs->addWidget(pages_, 1);
    footer_->setWordWrap(true);
    footer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    graphs->addWidget(footer_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addLayout(graphs, 1);

    raw_->setName(tr("Raw acceleration signal"));
    smooth_->setName(tr("Smoothed signal"));
    decoder_->setName(tr("Tissue displacement signal"));
    peakMarks_->setName(tr("Peaks"));
    peakMarks_->setMarkerSize(8);
    QChart* chart = signalView_->chart();
    auto* time = new QValueAxis;
    time->setTitleText(tr("ms"));
    auto* acceleration = new QValueAxis;
    acceleration->setTitleText(tr("mG"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(acceleration, Qt::AlignLeft);
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(raw_), static_cast<QAbstractSeries*>(smooth_),
          static_cast<QAbstractSeries*>(decoder_), static_cast<QAbstractSeries*>(peakMarks_)}) {
        attach(chart, series, time, acceleration);
    }
    spectrumLinear_->setName(tr("Linear"));
    spectrumLog_->setName(tr("Logarithmic"));
    QChart* spectrum = spectrumView_->chart();
    auto* frequency = new QValueAxis;
    frequency->setTitleText(tr("Hz"));
    auto* magnitude = new QValueAxis;
    spectrum->addAxis(frequency, Qt::AlignBottom);
    spectrum->addAxis(magnitude, Qt::AlignLeft);
    attach(spectrum, spectrumLinear_, frequency, magnitude);
    attach(spectrum, spectrumLog_, frequency, magnitude);

    showRaw_->setChecked(true);
    showDecoder_->setChecked(false);
    decoder_->setVisible(false);
    connect(showRaw_, &QCheckBox::toggled, raw_, &QLineSeries::setVisible);
    connect(showDecoder_, &QCheckBox::toggled, decoder_, &QLineSeries::setVisible);
    connect(testButton_, &QPushButton::clicked, this, &TfTestMeasurementPage::onTestClicked);
    connect(print, &QPushButton::clicked, this, &TfTestMeasurementPage::printGraph);
    connect(save, &QPushButton::clicked, this, &TfTestMeasurementPage::saveImage);
    connect(exportButton, &QPushButton::clicked, this, &TfTestMeasurementPage::exportCsv);
    connect(spectrumMax_, &QSpinBox::valueChanged, this, [](int value) {
        WriteSetting(keys::uitweaks::MaxSpectrumFrequency, QString::number(value));
    });
    connect(&test_, &TestMeasuring::statusText, status_, &QLabel::setText);
    connect(&test_, &TestMeasuring::tapMeasured, this, &TfTestMeasurementPage::ShowResult);
    connect(&test_, &TestMeasuring::finished, this, [this] { setRunning(false); });
    LoadValues();
}

void TfTestMeasurementPage::LoadValues() {
    if (expertMode()) {
        tapTime_->setMaximum(2147483647);
        delay_->setRange(0.1, 2147483647);
    } else {
        tapTime_->setMaximum(15);
        delay_->setRange(0.7, 1);
    }
    bool ok = false;
    const double tapTime = ReadSetting(keys::meter::TestMeasuringTapTime).toDouble(&ok);
    tapTime_->setValue((ok ? tapTime : 150) / 10);
    delay_->setValue(settingInt(keys::meter::TestMeasuringDelay, 700) / 1000.0);
    const QSignalBlocker quiet(spectrumMax_);
    spectrumMax_->setValue(settingInt(keys::uitweaks::MaxSpectrumFrequency, 300));
}

void TfTestMeasurementPage::StoreValues() {
    WriteSetting(keys::meter::TestMeasuringTapTime,
                 QString::number(static_cast<long>(tapTime_->value()) * 10));
    WriteSetting(keys::meter::TestMeasuringDelay,
                 QString::number(std::lround(delay_->value() * 1000)));
}

void TfTestMeasurementPage::onTestClicked() {
    LogMessage(QStringLiteral("MainFormbtnTestClick"), mlApp);
    if (test_.Running()) {
        test_.Stop();
        return;
    }
    const DeviceHandle device = obtain_();
    if (device == 0) {
        return;
    }
    if (!WaitForHomeScreen(device_.Library(), device)) {
        return;
    }
    deviceLabel_->setText(tr("Device SN") + QStringLiteral(": ") + device_.Serial());
    StoreValues();
    LoadValues();
    device_.Library().GetCalibration(device);
    for (QLabel* warning : warnings_) {
        warning->hide();
    }
    footer_->clear();
    peakMarks_->setVisible(expertMode());
    TestMeasuringValues values;
    values.tapTime = static_cast<int>(std::lround(tapTime_->value())) * 10;
    values.delayMs = static_cast<int>(std::lround(delay_->value() * 1000));
    values.midpointLed = ReadSetting(keys::uitweaks::BlueLed) == QLatin1String("1");
    setRunning(true);
    if (!test_.Start(values, spectrumMax_->value())) {
        setRunning(false);
    }
}

void TfTestMeasurementPage::setRunning(bool running) {
    testButton_->setText(running ? tr("C&ancel") : tr("Test"));
    for (QWidget* field : {static_cast<QWidget*>(tapTime_), static_cast<QWidget*>(delay_),
                           static_cast<QWidget*>(spectrumMax_)}) {
        field->setEnabled(!running);
    }
}

void TfTestMeasurementPage::ShowResult() {
    samples_ = ReadTestSignal();
    QList<QPointF> raw, smooth, decoder;
    for (const TestSample& s : samples_) {
        raw << QPointF(s.timeMs, s.raw);
        smooth << QPointF(s.timeMs, s.smooth);
        decoder << QPointF(s.timeMs, s.decoder);
    }
    raw_->replace(raw);
    smooth_->replace(smooth);
    decoder_->replace(decoder);
    peaks_ = FindPeaks(samples_, SmoothValue);
    QList<QPointF> marks;
    for (const SignalPeak& peak : peaks_) {
        marks << QPointF(peak.timeMs, peak.value);
    }
    peakMarks_->replace(marks);
    if (!samples_.empty()) {
        const auto [low, high] = std::minmax_element(
            samples_.begin(), samples_.end(),
            [](const TestSample& a, const TestSample& b) { return a.raw < b.raw; });
        auto* x = qobject_cast<QValueAxis*>(signalView_->chart()->axes(Qt::Horizontal).first());
        auto* y = qobject_cast<QValueAxis*>(signalView_->chart()->axes(Qt::Vertical).first());
        x->setRange(samples_.front().timeMs, samples_.back().timeMs);
        y->setRange(std::min({low->raw, 0}) - 100, high->raw + 100);
    }

    const std::vector<SpectrumLine> spectrum = ReadTestSpectrum();
    spectrumCount_ = static_cast<int>(spectrum.size());
    QList<QPointF> linear, logarithmic;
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
        spectrumView_->chart()
            ->axes(Qt::Horizontal)
            .first()
            ->setRange(spectrum.front().frequency, spectrum.back().frequency);
        spectrumView_->chart()->axes(Qt::Vertical).first()->setRange(smallest, largest);
    }

    const QVariantMap record = ReadTestRecord();
    footer_->setText(
        TestFooter(record, expertMode(),
                   ReadSetting(keys::uitweaks::TestModeCalibrationInfo) == QLatin1String("1"))
            .join(QLatin1Char('\n')));
    const TestWarnings warnings = WarningsOf(record, settingInt(keys::meter::SpinExcessiveNoise, 0),
                                             settingInt(keys::meter::SpinPlasticDeformation, 0),
                                             settingInt(keys::meter::SpinProbeJump, 0));
    warnings_[0]->setVisible(warnings.excessiveNoise);
    warnings_[1]->setVisible(warnings.tapTimeTooLong);
    warnings_[2]->setVisible(warnings.probeJump);
}

int TfTestMeasurementPage::SampleCount() const {
    return static_cast<int>(samples_.size());
}

int TfTestMeasurementPage::SpectrumCount() const {
    return spectrumCount_;
}

QString TfTestMeasurementPage::FooterText() const {
    return footer_->text();
}

QString TfTestMeasurementPage::StatusText() const {
    return status_->text();
}

QStringList TfTestMeasurementPage::ExportRows() const {
    const QString separator = ReadSetting(keys::fntweaks::CSVFieldSeparator);
    const bool expert = expertMode();
    QStringList header{QStringLiteral("SamplingSeq"), QStringLiteral("SamplingTime(ms)"),
                       QStringLiteral("ValueRaw(mG)"), QStringLiteral("ValueSmooth(mG)")};
    if (expert) {
        header << QStringLiteral("DecoderSignal");
    }
    header << QStringLiteral("PeakSmooth");
    QStringList rows{header.join(separator)};
    for (const TestSample& s : samples_) {
        const auto peak = std::find_if(peaks_.begin(), peaks_.end(),
                                       [&](const SignalPeak& p) { return p.sample == s.sample; });
        QStringList cells{QString::number(s.sample), FormatFixed(s.timeMs, 2),
                          QString::number(s.raw), QString::number(s.smooth)};
        if (expert) {
            cells << QString::number(s.decoder);
        }
        cells << QString::number(peak != peaks_.end() ? peak->value : 0);
        rows << cells.join(separator);
    }
    return rows;
}

void TfTestMeasurementPage::saveImage() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export file"), QString(),
                                                      tr("JPG files (*.jpg);;All files (*.*)"));
    if (path.isEmpty()) {
        return;
    }
    SaveGraphTo(path.contains(QLatin1Char('.')) ? path : path + QStringLiteral(".jpg"));
}

bool TfTestMeasurementPage::SaveGraphTo(const QString& path) {
    auto* view = pages_->currentIndex() == 0 ? signalView_ : spectrumView_;
    // Written aside and renamed: a failed write leaves an older picture whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !view->grab().save(&file, "JPG") || !file.commit()) {
        LogMessage(tr("The file \"%1\" can not be written.").arg(path), mlApp, mmErr);
        return false;
    }
    return true;
}

void TfTestMeasurementPage::printGraph() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        PrintGraph(printer);
    }
}

void TfTestMeasurementPage::PrintGraph(QPrinter& printer) {
    auto* view = pages_->currentIndex() == 0 ? signalView_ : spectrumView_;
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    const int marginX = page.width() / 25;
    const int marginY = page.height() / 25;
    painter.drawPixmap(page.adjusted(marginX, marginY, -marginX, -marginY), view->grab());
}

void TfTestMeasurementPage::exportCsv() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export file"), QString(),
                                                      tr("CSV files (*.csv);;All files (*.*)"));
    if (path.isEmpty()) {
        return;
    }
    QStringList rows;
    if (pages_->currentIndex() == 0) {
        rows = ExportRows();
    } else {
        const QString separator = ReadSetting(keys::fntweaks::CSVFieldSeparator);
        rows << QStringList{QStringLiteral("Frequency"), QStringLiteral("Linear"),
                            QStringLiteral("Logarithmic")}
                    .join(separator);
        for (const SpectrumLine& line : ReadTestSpectrum()) {
            rows << QStringList{QString::number(line.frequency), QString::number(line.linear),
                                QString::number(line.logarithmic)}
                        .join(separator);
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(rows.join(QStringLiteral("\r\n")).toUtf8() + "\r\n") < 0 || !file.commit()) {
        LogMessage(tr("The file \"%1\" can not be written.").arg(path), mlApp, mmErr);
    }
}

}  // namespace palvex

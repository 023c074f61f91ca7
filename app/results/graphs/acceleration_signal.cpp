/*
 * Converts the stored acceleration samples of one measurement into time in ms and acceleration in
 * mG. The graph points and the text export both call SamplingTimeMs and AccelerationMg for each
 * sample, so the graph and the file always agree. WriteAccelerationExport loads the graph and the
 * measurement details. It then builds the whole export text in memory, using the separator taken
 * from the settings, and writes it in one go through QSaveFile. AccelerationFooter only lays out
 * the three footer lines from the request.
 */
#include "acceleration_signal.h"

#include <QSaveFile>

#include "number_format.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// The sample index that maps to 0 ms; any earlier index gives a negative time.
constexpr int kFirstSampleAtZero = 7;
constexpr double kSamplesPerWindow = 1272;
constexpr double kWindowMs = 400;
constexpr double kMgPerUnit = 4;
constexpr int kFooterFirstPartWidth = 60;

const QString kIndent(7, QLatin1Char(' '));

QString footerLine(const QString& first, const QString& second) {
    // The indented first part is padded with blanks to 60 characters so that the second parts line
    // up. leftJustified does not truncate here, so a longer first part pushes its second part to
    // the right instead of being cut.
    return (kIndent + first).leftJustified(kFooterFirstPartWidth, QLatin1Char(' ')) + second;
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

double SamplingTimeMs(int sampleIndex) {
    // Example: index 7 gives 0 ms, and index 1279 gives 1272 × 400 / 1272 = 400 ms. Index 0 gives
    // -7 × 400 / 1272 ≈ -2.20 ms.
    return (sampleIndex - kFirstSampleAtZero) * kWindowMs / kSamplesPerWindow;
}

double AccelerationMg(double rawValue, double zeroLine) {
    // Example: a raw value of 130 on a zero line of 100 gives 30 × 4 = 120 mG. Raw values below
    // the zero line give negative mG.
    return (rawValue - zeroLine) * kMgPerUnit;
}

std::vector<QPointF> AccelerationPoints(const ResultGraph& graph) {
    std::vector<QPointF> points;
    points.reserve(graph.samples.size());
    for (const GraphSample& sample : graph.samples) {
        points.emplace_back(SamplingTimeMs(sample.index),
                            AccelerationMg(sample.value, graph.zeroLine));
    }
    return points;
}

QStringList AccelerationFooter(const AccelerationGraphRequest& request) {
    return {
        footerLine(QStringLiteral("Subject") + QStringLiteral(": ") + request.subjectName,
                   request.parameterLine),
        footerLine(QStringLiteral("Object") + QStringLiteral(": ") + request.profileText,
                   QStringLiteral("Device SN") + QStringLiteral(": ") + request.deviceSerial),
        footerLine(
            QStringLiteral("Measurement time") + QStringLiteral(": ") + request.measurementTimeText,
            QStringLiteral("Tap time") + QStringLiteral(": ") + request.tapTimeText),
    };
}

QChar ExportSeparator(const QString& settingText) {
    const QString trimmed = settingText.trimmed();
    // Only the first character of the trimmed text counts, so " ,x" gives ','. Empty or all-blank
    // text gives ';', and so does a lone tab, because trimming removes it.
    return trimmed.isEmpty() ? QLatin1Char(';') : trimmed.at(0);
}

QString AccelerationExportText(const ResultGraph& graph, const ResultExportDetails& details,
                               QChar separator) {
    // There are 25 column titles. The first data line fills exactly 25 fields: 3 sample fields, 7
    // quoted details, 14 plain details and the BMI. A title added here therefore needs a matching
    // value below, and the reverse.
    static const char* const titles[] = {
        "SamplingSeq", "SamplingTime(ms)", "ValueRaw(mG)", "Name",      "Gender",
        "Birth",       "Height",           "Weight",       "Mode",      "Time",
        "Tissue",      "Object",           "Side",         "State",     "Position",
        "Location",    "Frequency",        "Stiffness",    "Decrement", "Relaxation",
        "Creep",       "Tap time",         "Probe mass",   "Temp.",     "BMI"};
    const QString lineEnd = QStringLiteral("\r\n");
    QStringList header;
    for (const char* title : titles) {
        header << quoted(QLatin1String(title));
    }
    QString text = header.join(separator) + lineEnd;

    bool first = true;
    for (const GraphSample& sample : graph.samples) {
        // Each sample line starts with the index, the time rounded to 2 decimals and the mG value
        // rounded to a whole number, each quoted and followed by a separator. Lines after the
        // first therefore end with a trailing separator.
        QString line = quoted(QString::number(sample.index)) + separator +
                       quoted(FormatFixed(SamplingTimeMs(sample.index), 2)) + separator +
                       quoted(FormatFixed(AccelerationMg(sample.value, graph.zeroLine), 0)) +
                       separator;
        // Only the first sample line carries the measurement details; the later lines stop after
        // the three sample columns.
        if (first) {
            const QStringList quotedDetails = {
                (details.firstName + QLatin1Char(' ') + details.lastName).trimmed(),
                details.genderWord,
                FormatDate(details.birthDate),
                FormatFixed(details.height, 1),
                FormatFixed(details.weight, 1),
                details.multiscan ? QStringLiteral("Multiscan") : QStringLiteral("Triplescan"),
                FormatDateTime(details.time, DateStyle::Seconds)};
            for (const QString& value : quotedDetails) {
                line += quoted(value) + separator;
            }
            // These fields are written without quotes, unlike the details above.
            const QStringList plain = {
                details.tissue,
                details.object,
                details.sideWord,
                details.stateWord,
                details.postureWord,
                details.placeWord,
                FormatParameter(TissueParameter::Frequency, details.frequency),
                FormatParameter(TissueParameter::Stiffness, details.stiffness),
                FormatParameter(TissueParameter::Decrement, details.decrement),
                FormatParameter(TissueParameter::Relaxation, details.relaxation),
                FormatParameter(TissueParameter::Creep, details.creep),
                QString::number(details.duration),
                QString::number(details.probeMass),
                FormatFixed(details.temperature, 1)};
            for (const QString& value : plain) {
                line += value + separator;
            }
            // BMI closes the first line with no trailing separator.
            line += FormatFixed(details.bmi, 1);
            first = false;
        }
        text += line + lineEnd;
    }
    return text;
}

bool WriteAccelerationExport(qint64 resultId, const QString& path, QString* error) {
    // The graph is checked before the details, so a result that lacks both reports the missing
    // signal.
    const auto graph = LoadResultGraph(resultId);
    if (!graph) {
        *error = QStringLiteral("Selected measurement has no acceleration signal");
        return false;
    }
    const auto details = LoadResultExportDetails(resultId);
    if (!details) {
        *error = QStringLiteral("The measurement %1 was not found").arg(resultId);
        return false;
    }
    const QString text = AccelerationExportText(
        *graph, *details, ExportSeparator(ReadSetting(keys::fntweaks::CSVFieldSeparator)));
    QSaveFile file(path);
    // The checks short-circuit: a failed open skips the write, and a failed write skips the
    // commit. Without a commit, QSaveFile discards its temporary file, so an existing target keeps
    // its old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace palvex

#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The oscillation graph of one result (graafik with its points, gpunkt) and the
// details of the result that its export prints.
namespace palvex {

struct GraphSample {
    int index = 0;     // indeks: sample number from 0
    double value = 0;  // vaartus: raw sample value
};

struct ResultGraph {
    qint64 graphId = -1;
    double zeroLine = 0;               // nulltelg: the raw value of zero acceleration
    std::vector<GraphSample> samples;  // in sample order
};

// The graph of the result, or nullopt when the result has none (or on a
// database error, which is logged).
std::optional<ResultGraph> LoadResultGraph(qint64 resultId);

// The subject, profile and parameters of one result. Words come from the
// choice table; a code without a word gives empty text.
struct ResultExportDetails {
    QString firstName;
    QString lastName;
    QString genderWord;
    QDate birthDate;  // invalid when not specified
    double height = 0;
    double weight = 0;
    double bmi = 0;
    bool multiscan = false;  // the pattern's multiplicity is not 0
    QDateTime time;
    QString tissue;
    QString object;
    QString sideWord;
    QString stateWord;
    QString postureWord;
    QString placeWord;
    double frequency = 0;
    double stiffness = 0;
    double decrement = 0;
    double relaxation = 0;
    double creep = 0;
    qint64 duration = 0;  // kestvus
    qint64 probeMass = 0;
    double temperature = 0;
    QString deviceSerial;  // regnr of the protocol's device
};

// Nullopt when the result does not exist or its series is deleted.
std::optional<ResultExportDetails> LoadResultExportDetails(qint64 resultId);

}  // namespace palvex

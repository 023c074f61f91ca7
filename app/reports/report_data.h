#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "number_format.h"
#include "report_statistics.h"

// The printed reports as plain data: what each report shows, compiled from the
// database, painted by the layouts and printed as text by the palvex tool.
namespace palvex {

enum class TReportType : std::uint8_t { Symmetry = 0, Multiscan = 1, Comparison = 2 };
QString ReportTitle(TReportType type);

// A report failure the user is told about (no series, a set without measurements).
class EMyRepError : public std::runtime_error {
public:
    explicit EMyRepError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

// One number with its decimals; "--" when not available.
struct TMyDecNum {
    double Value = 0;
    int Decimals = 0;
    bool Available = false;
    // Set to an empty text: shows nothing (a comparison against a reference of 0).
    bool Blank = false;

    static TMyDecNum Of(double value, int decimals) { return {value, decimals, true, false}; }
    static TMyDecNum Of(std::optional<double> value, int decimals) {
        return value ? Of(*value, decimals) : TMyDecNum{0, decimals, false, false};
    }
    QString Text() const;
};

// The five tissue parameters in report order, and the probe direction code.
struct TMyValTriple {
    static constexpr std::array<TissueParameter, 5> Order{
        TissueParameter::Frequency, TissueParameter::Decrement, TissueParameter::Stiffness,
        TissueParameter::Creep, TissueParameter::Relaxation};

    std::array<TMyDecNum, 5> Values{};
    int Angle = -1;  // -1: none

    // The five values with each parameter's display precision.
    static TMyValTriple OfParameters(const std::array<double, 5>& values, int angle);
};

// The probe direction code as text, by the sector's middle angle ("180°").
QString AngleText(int code);

// The descriptive texts of one profile.
struct TMyStrQuad {
    QString Tissue;
    QString Object;
    QString Posture;  // printed under "Position"
    QString Place;    // printed under "Location"
    QString Side;
    QString State;
    QString TapTime;
    QString Interval;
    QString Delay;
};
// Tap time in ms, interval and delay (stored in ms) in seconds.
QString TapTimeText(double tapTime);
QString SecondsText(double milliseconds);

struct ReportSubject {
    qint64 Id = 0;
    QString FirstName;
    QString Surname;
    QString Name;  // display name of the subject
    QString BirthDate;
    QString Mass;
    QString Height;
    QString Gender;
    QString DominantSide;
    QString Bmi;
    QString Profession;
    QString Groups;
};

struct ReportPattern {
    QString Name;
    QString Multiplicity;
    QString Mode;
    QString Uploaded;
    QString Measured;
    QString Downloaded;
    QString Operator;
    QString Device;
    QString Address;
};

struct ReportHeader {
    TReportType Type = TReportType::Symmetry;
    QString ClientOrgName;
    ReportSubject Subject;
    ReportPattern Pattern;
    std::optional<ReportPattern> Pattern2;  // the second set of a two-set report
    QString Note;                           // completed to eight lines
    QDateTime Printed;
    QString Title() const { return ReportTitle(Type); }
};

// A data row of the symmetry report.
struct TMyRepRowSmr {
    int Group = 0;
    int SideCode = 0;
    TMyStrQuad Texts;
    TMyValTriple Values;
};

struct SymmetryGroup {
    int Number = 0;
    std::vector<TMyRepRowSmr> Rows;  // right, centre, left, then side not specified
    TMyValTriple Difference;         // "Difference (%)"; not available without left and right
};

struct SymmetryReport {
    ReportHeader Header;
    std::vector<SymmetryGroup> Groups;
};

// One set of the multiscan analysis.
struct TMyRepRowMa {
    int RowId = 0;
    TMyStrQuad Texts;
    int Count = 0;
    TMyValTriple Mean, StdDev, VarCoef, Median, Min, Max;
};

struct MultiscanReport {
    ReportHeader Header;
    std::array<TMyRepRowMa, 2> Sets;
    std::array<StudentOutcome, 5> Student;
    std::array<TMyDecNum, 5> AverageDifference;
};

// One side of a comparison: a measurement or an averaged row.
struct ComparisonRow {
    qint64 ResultId = 0;
    QString Date;
    QString Time;
    TMyStrQuad Texts;
    TMyValTriple Values;
};

struct ComparisonReport {
    ReportHeader Header;
    ComparisonRow Reference;
    ComparisonRow Current;
    std::array<TMyDecNum, 5> Change;  // per cent of (current - reference)
};

// The symmetry indices of a group from its left and right rows.
TMyValTriple SymmetryDifference(const TMyValTriple& left, const TMyValTriple& right);
// (current - reference) in per cent, 1 decimal; "--" for 0 and 0, blank for a reference of 0.
TMyDecNum ComparisonChange(TissueParameter parameter, double reference, double current);
// Multiplicity and mode of a pattern from its kordsus.
QString MultiplicityText(qint64 kordsus);
QString ModeText(qint64 kordsus);

}  // namespace palvex

#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "number_format.h"

// The numbers of the printed reports as plain functions: symmetry indices,
// differences of averages and Student's t-test of two sets of measurements.
namespace palvex {

class TRealStatsResult;

// (a - b) in per cent of the average of a and b; nullopt when a + b is 0.
std::optional<double> SymmetryIndex(double a, double b);
// The same after rounding a and b to the parameter's display precision.
std::optional<double> ParameterSymmetryIndex(TissueParameter parameter, double a, double b);

// The two-sided 5 % critical value of Student's t for df degrees of freedom
// (df >= 1; a smaller df throws std::invalid_argument).
double StudentCriticalValue(int degreesOfFreedom);

// The sample standard deviation (divided by n - 1) from the population one.
double SampleStdDev(double populationStdDev, int count);

// The verdict of the t-test; the codes are the stored report codes.
enum class StudentVerdict : std::uint8_t {
    NotSignificant = 0,
    Significant = 1,
    NotComputable = 255
};

struct StudentOutcome {
    StudentVerdict verdict = StudentVerdict::NotComputable;
    double t = 0;
    int degreesOfFreedom = 0;
    QString failure;  // why the test could not be made
};

// Pooled two-sample t-test on counts, unrounded means and sample standard
// deviations; |t| equal to the critical value is not significant.
StudentOutcome StudentTest(int countA, double meanA, double sampleSdA, int countB, double meanB,
                           double sampleSdB);
// The test on two sets' statistics (their standard deviations are population ones).
StudentOutcome StudentTest(const TRealStatsResult& a, const TRealStatsResult& b);
bool IsSignificant(double t, int degreesOfFreedom);

// "True", "False" or "--".
QString StudentText(StudentVerdict verdict);

// The report's diagnostic lines go to the debug log with this prefix.
void LogReport(const QString& text);

// The note completed to at least eight lines: each missing line is an empty
// line and a line of 218 full stops to write on; a longer note stays as it is.
QString CompleteNote(const QString& note);

}  // namespace palvex

/*
 * Computes the figures the printed reports show: symmetry indices of two values, optionally after
 * rounding to a parameter's display precision, and a pooled two-sample Student's t-test whose
 * verdict compares |t| with the two-sided 5 % critical value from Boost's Student's t
 * distribution. The overload taking two statistics sets first turns their population deviations
 * into sample ones. It also pads a diagnosis note with dotted writing lines and sends report
 * diagnostics to the debug log.
 */
#include "report_statistics.h"

#include <boost/math/distributions/students_t.hpp>

#include <cmath>
#include <stdexcept>

#include "TRealStatsResult.h"
#include "log_message.h"

namespace palvex {

// Example: a = 12, b = 8 gives 4 / 10 * 100 = 40, and swapping them gives -40. Only an exact zero
// sum is refused, so a = 5, b = -5 yields nullopt.
std::optional<double> SymmetryIndex(double a, double b) {
    if (a + b == 0) {
        return std::nullopt;
    }
    return (a - b) / ((a + b) / 2) * 100;
}

// Rounding first makes the index agree with the printed values, so two values that print alike
// give 0.
std::optional<double> ParameterSymmetryIndex(TissueParameter parameter, double a, double b) {
    const int decimals = DisplayDecimals(parameter);
    return SymmetryIndex(RoundHalfAway(a, decimals), RoundHalfAway(b, decimals));
}

double StudentCriticalValue(int degreesOfFreedom) {
    if (degreesOfFreedom < 1) {
        throw std::invalid_argument(
            "Student critical value only applies to positive number of degrees of freedom");
    }
    const boost::math::students_t distribution(degreesOfFreedom);
    // The complement at 0.025 is the upper 2.5 % point, which bounds the central 95 % on both
    // sides.
    return boost::math::quantile(boost::math::complement(distribution, 0.025));
}

double SampleStdDev(double populationStdDev, int count) {
    if (count < 2) {
        return 0;
    }
    // Example: a population deviation of 2 over 5 values becomes 2 * sqrt(5 / 4), about 2.236.
    // Fewer than two values give 0 instead of dividing by zero.
    return populationStdDev * std::sqrt(static_cast<double>(count) / (count - 1));
}

bool IsSignificant(double t, int degreesOfFreedom) {
    return std::abs(t) > StudentCriticalValue(degreesOfFreedom);
}

StudentOutcome StudentTest(int countA, double meanA, double sampleSdA, int countB, double meanB,
                           double sampleSdB) {
    StudentOutcome outcome;
    // Each refusal returns verdict NotComputable with t and the degrees of freedom still 0, and
    // the reason in failure.
    if (countA < 2 || countB < 2) {
        outcome.failure = QStringLiteral("Measurement count below 2 in one of the series!");
        return outcome;
    }
    // Only both deviations being zero is refused; a single zero deviation still gives a positive
    // pooled deviation.
    if (sampleSdA == 0 && sampleSdB == 0) {
        outcome.failure = QStringLiteral("Both standard deviations are zero!");
        return outcome;
    }
    const double na = countA;
    const double nb = countB;
    outcome.degreesOfFreedom = countA + countB - 2;
    // Each variance is weighted by its n - 1. With both counts 5 and both deviations 1 this is
    // sqrt((4 + 4) / 8) = 1.
    const double pooled =
        std::sqrt((sampleSdA * sampleSdA * (na - 1) + sampleSdB * sampleSdB * (nb - 1)) /
                  outcome.degreesOfFreedom);
    // Continuing the example: sqrt(25 / 10) * (meanA - meanB) / 1, so a gap of 2 between the means
    // gives t of about 3.16 on 8 degrees of freedom.
    outcome.t = std::sqrt(na * nb / (na + nb)) * (meanA - meanB) / pooled;
    outcome.verdict = IsSignificant(outcome.t, outcome.degreesOfFreedom)
                          ? StudentVerdict::Significant
                          : StudentVerdict::NotSignificant;
    return outcome;
}

StudentOutcome StudentTest(const TRealStatsResult& a, const TRealStatsResult& b) {
    return StudentTest(a.Count(), a.Mean(), SampleStdDev(a.StdDev(), a.Count()), b.Count(),
                       b.Mean(), SampleStdDev(b.StdDev(), b.Count()));
}

QString StudentText(StudentVerdict verdict) {
    switch (verdict) {
        case StudentVerdict::Significant:
            return QStringLiteral("True");
        case StudentVerdict::NotSignificant:
            return QStringLiteral("False");
        case StudentVerdict::NotComputable:
            break;
    }
    return QStringLiteral("--");
}

void LogReport(const QString& text) {
    LogMessage(QStringLiteral("[report ] ") + text, mlDebug);
}

QString CompleteNote(const QString& note) {
    constexpr int kNoteLines = 8;
    constexpr int kDotsPerLine = 218;
    const QString lineBreak = QStringLiteral("\r\n");
    QString completed = note;
    // Lines are counted by splitting at line feeds, so "a\nb" counts 2 and gets 6 dotted lines,
    // while an empty note counts 0 and gets all 8.
    const int lineCount =
        note.isEmpty() ? 0 : static_cast<int>(note.split(QLatin1Char('\n')).size());
    for (int line = lineCount; line < kNoteLines; ++line) {
        // Only the first dotted line of an empty note has no break before it; every other added
        // line is preceded by two CR LF pairs, which leaves a blank line between lines.
        if (!completed.isEmpty() || line > 0) {
            completed += lineBreak + lineBreak;
        }
        completed += QString(kDotsPerLine, QLatin1Char('.'));
    }
    return completed;
}

}  // namespace palvex

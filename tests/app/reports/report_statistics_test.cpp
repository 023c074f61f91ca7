// The report's numbers worked out by hand: symmetry indices after rounding,
// Student's t with sample variances and exact critical values, the note.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "TRealStatsResult.h"
#include "report_data.h"
#include "report_statistics.h"

namespace palvex {
namespace {

// Each side is rounded to its shown precision before the index is taken. 0.875 and 0.925 become
// 0.88 and 0.93, giving (0.88 − 0.93) / 0.905 × 100 = −5.52. Stiffness rounds to 292 and 310.
// Relaxation rounds to 21.0 on both sides. A pair that is zero after rounding gives "--".
TEST(ReportStatistics, SymmetryIndexRoundsBothSidesFirst) {
    struct Row {
        const char* name;
        TissueParameter parameter;
        double left;
        double right;
        QString shown;  // 2 decimals, "--" when not computable
    };
    const Row rows[] = {
        {"worked decrement example", TissueParameter::Decrement, 0.87, 0.93, "-6.67"},
        {"ties round away from zero before dividing", TissueParameter::Decrement, 0.875, 0.925,
         "-5.52"},
        {"stiffness is whole newtons", TissueParameter::Stiffness, 292.4, 309.6, "-5.98"},
        {"both sides zero", TissueParameter::Creep, 0.0, 0.0, "--"},
        {"both sides round to zero", TissueParameter::Creep, 0.004, -0.004, "--"},
        {"equal sides", TissueParameter::Relaxation, 21.04, 20.96, "0.00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(
            TMyDecNum::Of(ParameterSymmetryIndex(row.parameter, row.left, row.right), 2).Text(),
            row.shown);
    }
}

TEST(ReportStatistics, GroupWithoutBothSidesHasNoDifference) {
    // These are the values of series 400's first group, so the five indices match that report's
    // difference row. A default group has no sides and shows "--".
    const TMyValTriple left = TMyValTriple::OfParameters({14.2, 0.87, 292, 1.0, 20}, 2);
    const TMyValTriple right = TMyValTriple::OfParameters({15.2, 0.93, 310, 1.2, 21}, 2);
    const TMyValTriple difference = SymmetryDifference(left, right);
    QStringList shown;
    for (const TMyDecNum& value : difference.Values) {
        shown << value.Text();
    }
    EXPECT_EQ(shown.join(' '), "-6.80 -6.67 -5.98 -18.18 -4.88");
    EXPECT_EQ(SymmetryGroup{}.Difference.Values[0].Text(), "--");
}

// The critical values are computed, not looked up, so each df from 1 to 100 must agree with the
// table after formatting to three decimals. df 0 is rejected with std::invalid_argument.
TEST(ReportStatistics, CriticalValuesAgreeWithThePrintedTable) {
    // The two-sided 5 % table to three decimals, df 1 to 100.
    const double table[] = {
        12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228, 2.201, 2.179, 2.16,
        2.145,  2.131, 2.12,  2.11,  2.101, 2.093, 2.086, 2.08,  2.074, 2.069, 2.064, 2.06,  2.056,
        2.052,  2.048, 2.045, 2.042, 2.04,  2.037, 2.035, 2.032, 2.03,  2.028, 2.026, 2.024, 2.023,
        2.021,  2.02,  2.018, 2.017, 2.015, 2.014, 2.013, 2.012, 2.011, 2.01,  2.009, 2.008, 2.007,
        2.006,  2.005, 2.004, 2.003, 2.002, 2.002, 2.001, 2.0,   2.0,   1.999, 1.998, 1.998, 1.997,
        1.997,  1.996, 1.995, 1.995, 1.994, 1.994, 1.993, 1.993, 1.993, 1.992, 1.992, 1.991, 1.991,
        1.99,   1.99,  1.99,  1.989, 1.989, 1.989, 1.988, 1.988, 1.988, 1.987, 1.987, 1.987, 1.986,
        1.986,  1.986, 1.986, 1.985, 1.985, 1.985, 1.984, 1.984, 1.984};
    for (int df = 1; df <= 100; ++df) {
        SCOPED_TRACE(df);
        EXPECT_EQ(FormatFixed(StudentCriticalValue(df), 3), FormatFixed(table[df - 1], 3));
    }
    // Past the table the exact value keeps falling towards 1.96 instead of jumping to it.
    EXPECT_NEAR(StudentCriticalValue(150), 1.976, 0.0005);
    EXPECT_GT(StudentCriticalValue(150), 1.96);
    EXPECT_THROW(StudentCriticalValue(0), std::invalid_argument);
}

// The variances are pooled: s² = ((na−1)sa² + (nb−1)sb²) / (na+nb−2), and t = (ma − mb) /
// sqrt(s²(1/na + 1/nb)) with na+nb−2 degrees of freedom. For 4 and 6 this gives s² = 23/8 and t =
// −2 / 1.0945 = −1.8273, short of 2.306 at 8 df. A count below 2, or both deviations zero, gives
// NotComputable with t 0 and a message.
TEST(ReportStatistics, TTestOnCountsMeansAndSampleDeviations) {
    struct Row {
        const char* name;
        int na;
        double ma;
        double sa;
        int nb;
        double mb;
        double sb;
        StudentVerdict verdict;
        double t;
        QString failure;
    };
    const Row rows[] = {
        {"ten against ten, one Hz apart",
         10,
         20.0,
         0.5,
         10,
         21.0,
         0.5,
         StudentVerdict::Significant,
         -4.4721,
         {}},
        {"two against two",
         2,
         1.5,
         std::sqrt(0.5),
         2,
         3.5,
         std::sqrt(0.5),
         StudentVerdict::NotSignificant,
         -2.8284,
         {}},
        {"unequal sizes and spreads",
         4,
         10.0,
         1.0,
         6,
         12.0,
         2.0,
         StudentVerdict::NotSignificant,
         -1.8273,
         {}},
        {"one measurement", 1, 20.0, 0.0, 10, 21.0, 0.5, StudentVerdict::NotComputable, 0,
         "Measurement count below 2 in one of the series!"},
        {"both deviations zero", 5, 1.0, 0.0, 5, 1.1, 0.0, StudentVerdict::NotComputable, 0,
         "Both standard deviations are zero!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const StudentOutcome outcome = StudentTest(row.na, row.ma, row.sa, row.nb, row.mb, row.sb);
        EXPECT_EQ(outcome.verdict, row.verdict);
        EXPECT_NEAR(outcome.t, row.t, 1e-4);
        EXPECT_EQ(outcome.failure, row.failure);
    }
    // Only the upper case of the significant text is fixed here.
    EXPECT_EQ(StudentText(StudentVerdict::Significant).toUpper(), "TRUE");
    EXPECT_EQ(StudentText(StudentVerdict::NotSignificant), "False");
    EXPECT_EQ(StudentText(StudentVerdict::NotComputable), "--");
}

TEST(ReportStatistics, TEqualToTheCriticalValueIsNotSignificant) {
    // The critical value itself is not significant in either sign, while the next double above it
    // is, so the comparison is strictly greater on the magnitude of t.
    for (const int df : {1, 18, 100, 150}) {
        SCOPED_TRACE(df);
        const double critical = StudentCriticalValue(df);
        EXPECT_FALSE(IsSignificant(critical, df));
        EXPECT_FALSE(IsSignificant(-critical, df));
        EXPECT_TRUE(IsSignificant(std::nextafter(critical, 100.0), df));
    }
}

TEST(ReportStatistics, SetsUseSampleDeviationsAndUnroundedMeans) {
    struct Row {
        const char* name;
        TFloatValues a;
        TFloatValues b;
        StudentVerdict verdict;
    };
    const Row rows[] = {
        // Population deviations (0.163) would give t = 3.00 > 2.776; the sample
        // deviations (0.2) give t = 2.45: not significant with three each.
        {"sample, not population, deviations",
         {10.0, 10.2, 10.4},
         {10.4, 10.6, 10.8},
         StudentVerdict::NotSignificant},
        // Stiffness deviations round to 0 N/m and the means to 300 and 301.
        {"deviations that round to zero",
         {300.0, 300.4, 300.2, 300.2, 300.2},
         {301.0, 301.4, 301.2, 301.2, 301.2},
         StudentVerdict::Significant},
        {"identical sets", {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}, StudentVerdict::NotComputable},
    };
    // In the stiffness row the unrounded sample deviation is about 0.1414, so t = 1 / sqrt(0.02 ×
    // 0.4) ≈ 11.2 at 8 df. In the identical sets both deviations are zero.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TRealStatsResult a;
        TRealStatsResult b;
        a.Compute(row.a);
        b.Compute(row.b);
        EXPECT_EQ(StudentTest(a, b).verdict, row.verdict);
    }
    // Converts a population deviation to a sample one as sqrt(σ² n / (n − 1)): 1.25 × 4 / 3 = 5/3.
    EXPECT_NEAR(SampleStdDev(std::sqrt(1.25), 4), std::sqrt(5.0 / 3.0), 1e-12);
}

TEST(ReportStatistics, ComparisonChangeOfValuesAsShown) {
    struct Row {
        const char* name;
        TissueParameter parameter;
        double reference;
        double current;
        QString shown;
    };
    const Row rows[] = {
        {"frequency up", TissueParameter::Frequency, 15.0, 16.0, "6.5"},
        {"stiffness down", TissueParameter::Stiffness, 310, 300, "-3.3"},
        {"no change", TissueParameter::Decrement, 1.0, 1.0, "0.0"},
        {"both zero", TissueParameter::Creep, 0, 0, "--"},
        {"reference zero leaves it empty", TissueParameter::Creep, 0, 1.05, ""},
        {"current zero", TissueParameter::Creep, 1.05, 0, "-200.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The change is current minus reference over their mean, to one decimal. 15 to 16 gives 1
        // / 15.5 = 6.5, and 310 to 300 gives −10 / 305 = −3.3. A zero current gives −1.05 / 0.525
        // = −200.0, while a zero reference gives an empty text.
        EXPECT_EQ(ComparisonChange(row.parameter, row.reference, row.current).Text(), row.shown);
    }
}

TEST(ReportStatistics, NoteIsCompletedToEightLines) {
    const QString dots(218, '.');
    const QString gap = "\r\n\r\n";
    struct Row {
        const char* name;
        QString note;
        QString completed;
    };
    const QString nine = "1\n2\n3\n4\n5\n6\n7\n8\n9";
    const Row rows[] = {
        {"empty note", "", dots + (gap + dots).repeated(7)},
        {"one line", "Sore calf", "Sore calf" + (gap + dots).repeated(7)},
        {"nine lines stay", nine, nine},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A note is padded with lines of 218 dots, separated by CR LF pairs, until it has eight
        // lines. An empty note thus becomes eight dot lines, and a nine-line note comes back
        // unchanged.
        EXPECT_EQ(CompleteNote(row.note), row.completed);
    }
}

TEST(ReportStatistics, TextForms) {
    // Interval milliseconds become seconds without trailing zeros, and multiplicity 0 is shown as
    // three taps.
    EXPECT_EQ(TapTimeText(15), "15 ms");
    EXPECT_EQ(SecondsText(800), "0.8 s");
    EXPECT_EQ(SecondsText(1000), "1 s");
    EXPECT_EQ(MultiplicityText(0), "3 taps");
    EXPECT_EQ(MultiplicityText(5), "5 taps");
    EXPECT_EQ(ModeText(0), "Triplescan");
    EXPECT_EQ(ModeText(5), "Multiscan");
    EXPECT_EQ(ReportTitle(TReportType::Multiscan), "Multiscan Analysis Report");
}

}  // namespace
}  // namespace palvex

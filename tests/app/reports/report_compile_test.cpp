// Reports compiled from the fixture database (data/report_fixture.sql, whose
// comment tells what each series holds) and their printed lines and pages.
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "report_compile.h"
#include "report_fixture.h"
#include "report_layout.h"
#include "storage_fixture.h"

namespace palvex {
namespace {

using test::ReportDatabase;

// Keeps only a report's table lines. Lines starting with "report" or "subject" plus a tab, or with
// "pattern" in any form, are header lines and are dropped.
QStringList rowsOf(const QStringList& lines) {
    QStringList rows;
    for (const QString& line : lines) {
        if (!line.startsWith("report\t") && !line.startsWith("subject\t") &&
            !line.startsWith("pattern")) {
            rows << line;
        }
    }
    return rows;
}

TEST_F(ReportDatabase, SymmetryGroupsSidesAndIndices) {
    // Series 400 lists a muscle's sides as Right, Center, Left, followed by a difference that is
    // Left minus Right over their mean. For frequency that is (14.2 − 15.2) / 14.7 × 100 = −6.80,
    // and the Center row takes no part. A group without both sides, or with an unspecified side,
    // shows dashes.
    const SymmetryReport report = CompileSymmetryReport(400, {});
    const QStringList expected{
        "row 1\tMuscle\tLongis Cap\tLying\tCentral\tRight\tRelaxed\t180°\t15 ms\t0.8 s\t0.7 s\t"
        "15.2\t0.93\t310\t1.20\t21.0",
        "row 1\tMuscle\tLongis Cap\tLying\tCentral\tCenter\tRelaxed\t180°\t15 ms\t0.8 s\t0.7 s\t"
        "16.0\t0.95\t305\t1.05\t20.5",
        "row 1\tMuscle\tLongis Cap\tLying\tCentral\tLeft\tRelaxed\t180°\t15 ms\t0.8 s\t0.7 s\t"
        "14.2\t0.87\t292\t1.00\t20.0",
        "difference 1\tDifference (%)\t-6.80\t-6.67\t-5.98\t-18.18\t-4.88",
        "row 2\tMuscle\tLongis Cerv\tLying\tCentral\tLeft\tRelaxed\t180°\t15 ms\t0.8 s\t0.7 s\t"
        "13.0\t0.80\t280\t0.90\t19.0",
        "difference 2\tDifference (%)\t--\t--\t--\t--\t--",
        "row 3\tMuscle\tMasseter\tLying\tCentral\tnot specified\tRelaxed\t180°\t15 ms\t0.8 s\t"
        "0.7 s\t17.5\t1.50\t400\t1.40\t25.0",
        "difference 3\tDifference (%)\t--\t--\t--\t--\t--"};
    EXPECT_EQ(rowsOf(ReportTextLines(report)), expected);

    // Header fields arrive formatted: dates as dd.MM.yyyy, mass with "kg", and groups joined by ";
    // ".
    const ReportSubject& subject = report.Header.Subject;
    EXPECT_EQ(subject.Name, QString::fromUtf8("Õunapuu Jüri"));
    EXPECT_EQ(subject.BirthDate, "04.05.1975");
    EXPECT_EQ(subject.Mass, "82 kg");
    EXPECT_EQ(subject.Bmi, "25.3");
    EXPECT_EQ(subject.DominantSide, "Right");
    EXPECT_EQ(subject.Groups, QString::fromUtf8("Runners; Ülikool"));
    const ReportPattern& pattern = report.Header.Pattern;
    EXPECT_EQ(pattern.Mode, "Triplescan");
    EXPECT_EQ(pattern.Multiplicity, "3 taps");
    EXPECT_EQ(pattern.Measured, "02.03.2026 10:00");
    EXPECT_EQ(pattern.Device, "PX-1042");
    EXPECT_EQ(pattern.Operator, "Dr. Kask");
}

TEST_F(ReportDatabase, ParameterZeroOnBothSidesShowsDashesAndTheReportIsMade) {
    // Creep is zero on both sides in series 402 and shows "--", while the other indices are still
    // computed. The missing birth date, mass and BMI read "Not Specified", but the height shows.
    const SymmetryReport report = CompileSymmetryReport(402, {});
    EXPECT_EQ(rowsOf(ReportTextLines(report)).last(),
              "difference 1\tDifference (%)\t-4.88\t-4.88\t-3.92\t--\t0.00");
    EXPECT_EQ(report.Header.Subject.BirthDate, "Not Specified");
    EXPECT_EQ(report.Header.Subject.Mass, "Not Specified");
    EXPECT_EQ(report.Header.Subject.Bmi, "Not Specified");
    EXPECT_EQ(report.Header.Subject.Height, "168 cm");
}

TEST_F(ReportDatabase, SeriesWithoutValidMeasurementsIsAReportError) {
    // Setting a kustutatud time on row 402 of m66detud_pattern leaves the series without valid
    // measurements, so compiling throws EMyRepError instead of returning a report.
    test::execSql(path_,
                  "update m66detud_pattern set kustutatud = '2026-03-03 00:00:00' "
                  "where m66detud_pattern_id = 402");
    EXPECT_THROW(CompileSymmetryReport(402, {}), EMyRepError);
}

TEST_F(ReportDatabase, MultiscanSetsInTimeOrderWithStudentVerdicts) {
    // The difference is the change between the set means over their average: frequency (16.4 −
    // 15.4) / 15.9 × 100 = 6.3. Decrement has zero deviation in both sets, so its verdict is "--".
    // Stiffness deviations print as 0 but are not zero, so it still gets a verdict.
    const QStringList expected{
        "set 1\tMuscle\tLongis Cap\tLying\tCentral\tRight\tRelaxed\t15 ms\t0.8 s\t0.7 s\t180°\t5",
        "mean 1\t15.4\t1.00\t300\t1.20\t22.0",
        "sd 1\t0.3\t0.00\t0\t0.14\t1.4",
        "cv 1\t1.8\t0.0\t0.0\t11.8\t6.4",
        "median 1\t15.4\t1.00\t300\t1.20\t22.0",
        "min 1\t15.0\t1.00\t300\t1.00\t20.0",
        "max 1\t15.8\t1.00\t300\t1.40\t24.0",
        "set 2\tMuscle\tLongis Cap\tLying\tCentral\tRight\tRelaxed\t15 ms\t0.8 s\t0.7 s\t180°\t5",
        "mean 2\t16.4\t1.10\t301\t1.25\t22.0",
        "sd 2\t0.3\t0.00\t0\t0.14\t1.4",
        "cv 2\t1.7\t0.0\t0.0\t11.3\t6.4",
        "median 2\t16.4\t1.10\t301\t1.25\t22.0",
        "min 2\t16.0\t1.10\t301\t1.05\t20.0",
        "max 2\t16.8\t1.10\t301\t1.45\t24.0",
        "difference\t6.3\t9.5\t0.3\t4.1\t0.0",
        "significance\tTRUE\t--\tTRUE\tFALSE\tFALSE"};
    // The later set given first still ends up as set 2.
    for (const auto& [a, b] : {std::pair{SeriesEntry{411, 350}, SeriesEntry{410, 350}},
                               std::pair{SeriesEntry{410, 350}, SeriesEntry{411, 350}}}) {
        SCOPED_TRACE(a.seriesId);
        test::RecordingSink sink;
        const MultiscanReport report = CompileMultiscanReport(a, b, {});
        EXPECT_EQ(rowsOf(ReportTextLines(report)), expected);
        // The header's Measured time is set 1's, and Pattern2 holds set 2's, a week later.
        EXPECT_EQ(report.Header.Pattern.Measured, "02.03.2026 09:00");
        EXPECT_EQ(report.Header.Pattern2->Measured, "09.03.2026 09:00");
    }
}

TEST_F(ReportDatabase, MultiscanSetsStartedTogetherTakeTheSecondGivenAsSetOne) {
    // Result 440 now starts at the same time as 430, so with equal start times the second argument
    // (411) becomes set 1.
    test::execSql(path_, "update tulemus set aeg = '2026-03-02 09:00:01' where tulemus_id = 440");
    const MultiscanReport report = CompileMultiscanReport({410, 350}, {411, 350}, {});
    EXPECT_EQ(report.Sets[0].Mean.Values[0].Text(), "16.4");
    EXPECT_EQ(report.Sets[1].Mean.Values[0].Text(), "15.4");
}

TEST_F(ReportDatabase, MultiscanWithAMissingSetIsAReportError) {
    EXPECT_THROW(CompileMultiscanReport({410, 350}, {999, 350}, {}), EMyRepError);
}

TEST_F(ReportDatabase, ComparisonOfMeasurementsAndOfAveragedRows) {
    const ComparisonReport single =
        CompileComparisonReport(MeasurementAsShown(430), MeasurementAsShown(440), {});
    EXPECT_EQ(rowsOf(ReportTextLines(single)).last(), "change\t6.5\t9.5\t0.3\t4.9\t0.0");
    const ComparisonReport averaged =
        CompileComparisonReport(AveragedRowAsShown({410, 350}), AveragedRowAsShown({411, 350}), {});
    EXPECT_EQ(rowsOf(ReportTextLines(averaged)),
              QStringList({"reference 430\t02.03.2026 09:00:01\tMuscle\tLongis Cap\tLying\t"
                           "Central\tRight\tRelaxed\t180°\t15 ms\t15.4\t1.00\t300\t1.20\t22.0",
                           "current 440\t09.03.2026 09:00:01\tMuscle\tLongis Cap\tLying\t"
                           "Central\tRight\tRelaxed\t180°\t15 ms\t16.4\t1.10\t301\t1.25\t22.0",
                           "change\t6.3\t9.5\t0.3\t4.1\t0.0"}));
    // An unknown measurement key is a report error rather than an empty row.
    EXPECT_THROW(MeasurementAsShown(12345), EMyRepError);
}

TEST_F(ReportDatabase, PagesCarryHeaderFooterAndTheNote) {
    // A short note fits on one page, with the title, subject name, note, footer and a difference
    // value.
    SymmetryReport report = CompileSymmetryReport(400, "Sore lower back");
    ReportDocument document = LayOutReport(report);
    ASSERT_EQ(document.PageCount(), 1);
    const QStringList texts = document.PageTexts(0);
    EXPECT_TRUE(texts.contains("Symmetry Report"));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Õunapuu Jüri")));
    EXPECT_TRUE(texts.contains("Sore lower back"));
    EXPECT_TRUE(texts.contains("Page 1 of 1"));
    EXPECT_TRUE(texts.contains("-6.67"));

    // A long note runs on to a second page, which repeats the page header.
    report.Header.Note = CompleteNote(QStringList(60, "A line of the note").join('\n'));
    document = LayOutReport(report);
    ASSERT_EQ(document.PageCount(), 2);
    EXPECT_TRUE(document.PageTexts(1).contains("Symmetry Report"));
    EXPECT_TRUE(document.PageTexts(1).contains("Page 2 of 2"));
}

}  // namespace
}  // namespace palvex

namespace palvex {
namespace {

// ReportLogo writes the built-in logo to ReportLogoPath when the file is missing, and reads a file
// placed there instead. The file is removed at the end, so later runs start again from the
// built-in logo.
TEST(ReportLogo, MissingFileIsWrittenFromTheBuiltInLogoAndAReplacedOneIsUsed) {
    QFile::remove(ReportLogoPath());
    EXPECT_EQ(ReportLogo().size(), BuiltInReportLogo().size());
    EXPECT_TRUE(QFile::exists(ReportLogoPath()));

    // A 300 × 90 BMP saved at the path is what ReportLogo then returns.
    QImage own(300, 90, QImage::Format_RGB32);
    own.fill(Qt::darkGreen);
    ASSERT_TRUE(own.save(ReportLogoPath(), "BMP"));
    EXPECT_EQ(ReportLogo().size(), QSize(300, 90));
    QFile::remove(ReportLogoPath());
}

}  // namespace
}  // namespace palvex

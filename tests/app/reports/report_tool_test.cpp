// palvex report end to end: the printed lines, and the PDF's text and document
// information read back with the poppler tools.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ToolRun.h"
#include "report_fixture.h"

namespace palvex {
namespace {

using test::ToolRun;

// Forwards to test::RunTool; the tests below read the exit code, standard output and standard
// error from the ToolRun it returns.
ToolRun run(const QString& program, const QStringList& arguments) {
    return test::RunTool(program, arguments);
}

// Each test gets a fresh temporary folder holding the report fixture database and the tool's
// settings file.
class ReportTool : public testing::Test {
protected:
    void SetUp() override { test::makeReportFixtureDatabase(db_); }

    // Puts --settings with tool.ini from the temporary folder ahead of the report command, so the
    // tool reads and writes its settings there; the caller's arguments follow.
    ToolRun report(const QStringList& arguments) {
        return run(QStringLiteral(PALVEX_TOOL),
                   QStringList{"--settings", folder_.filePath("tool.ini"), "report"} + arguments);
    }

    // folder_ must stay declared before db_: db_'s initializer asks folder_ for a path, and
    // members are built in declaration order.
    QTemporaryDir folder_;
    QString db_ = folder_.filePath("reports.sdf");
};

TEST_F(ReportTool, PdfHoldsTheNumbersOfTheTextAndItsDocumentInformation) {
    // One report run: the command-line arguments and the page count pdfinfo must print.
    struct Row {
        const char* name;
        QStringList arguments;
        int pages;
    };
    // The long-note case joins 70 "Note line" lines with newlines, and that note is expected to
    // push the symmetry report onto a second page.
    const Row rows[] = {
        {"symmetry", {"symmetry", "--series", "400"}, 1},
        {"symmetry with a long note",
         {"symmetry", "--series", "400", "--note", QStringList(70, "Note line").join('\n')},
         2},
        {"multiscan", {"multiscan", "--a", "411:350", "--b", "410:350"}, 1},
        {"comparison", {"comparison", "--reference", "410:350", "--current", "440"}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Spaces in the case name become underscores, e.g. "symmetry with a long note" writes
        // symmetry_with_a_long_note.pdf.
        const QString pdf = folder_.filePath(QString(row.name).replace(' ', '_') + ".pdf");
        const ToolRun made =
            report(row.arguments + QStringList{"--db", db_, "--text", "--pdf", pdf});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

        // With "-" as the output file, pdftotext writes the layout text to standard output, which
        // is what text.out holds.
        const ToolRun text = run("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
        ASSERT_EQ(text.exitCode, 0);
        EXPECT_TRUE(text.out.contains(QString::fromUtf8("Õunapuu Jüri")));
        // Every number printed as text stands in the PDF too.
        for (const QString& line : made.out.split('\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split('\t');
            // Title lines (report, subject, pattern...) are skipped; in the other lines, any field
            // after the first that parses as a double or reads --, TRUE or FALSE must be found in
            // the PDF text.
            if (fields[0] == "report" || fields[0] == "subject" ||
                fields[0].startsWith("pattern")) {
                continue;
            }
            for (const QString& field : fields.mid(1)) {
                bool number = false;
                field.toDouble(&number);
                if (number || field == "--" || field == "TRUE" || field == "FALSE") {
                    EXPECT_TRUE(text.out.contains(field)) << line.toStdString();
                }
            }
        }
        const ToolRun info = run("pdfinfo", {pdf});
        EXPECT_TRUE(info.out.contains(QRegularExpression("Creator:\\s+Palvex3\n")));
        EXPECT_TRUE(info.out.contains(QRegularExpression("Title:\\s+Measurement report\n")));
        EXPECT_TRUE(
            info.out.contains(QRegularExpression(QString("Pages:\\s+%1\n").arg(row.pages))));
        const ToolRun fonts = run("pdffonts", {pdf});
        // In multiline mode, $ ends each line; the pattern matches a pdffonts row whose emb column
        // is no, followed by the sub and uni columns and the object id and generation.
        EXPECT_FALSE(fonts.out.contains(QRegularExpression(
            "\\bno\\s+\\S+\\s+\\S+\\s+\\d+\\s+\\d+\\s*$", QRegularExpression::MultilineOption)))
            << "a font is not embedded:\n"
            << fonts.out.toStdString();
    }
}

TEST_F(ReportTool, RefusesWrongUseAndReportsMissingData) {
    // Exit code 2 marks wrong use: no --series, or a series with no output asked for.
    EXPECT_EQ(report({"symmetry", "--db", db_}).exitCode, 2);
    EXPECT_EQ(report({"symmetry", "--db", db_, "--series", "400"}).exitCode, 2);  // no output asked
    // A series missing from the fixture is a data problem, exit code 1 with the reason on standard
    // error; the multiscan run whose --a has no :350 part also ends with 1.
    const ToolRun missing = report({"symmetry", "--db", db_, "--series", "999", "--text"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("no valid measurements"));
    EXPECT_EQ(report({"multiscan", "--db", db_, "--a", "410", "--b", "411:350", "--text"}).exitCode,
              1);
}

}  // namespace
}  // namespace palvex

/*
 * Tests the CSV export engine and its helpers. It checks the header order of the system sets, the
 * row filtering and order, the value formatting, the quoting, the export scopes, failure and
 * cancellation. It also checks that the command-line tool writes the same bytes. Expected headers
 * are built from kLabels, the set orders kSet1 and kSet2, and the kDiagnostics filter. Written
 * files are read back with Python's csv module through test::runPython, so quoting is judged by an
 * independent reader. exportSet turns each case into a CsvExportRequest on the fixture database
 * and calls ExportCsv with the fixture connection.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>

#include "csv_export.h"
#include "export_fixture.h"
#include "export_value.h"
#include "number_format.h"
#include "storage_fixture.h"
#include "workbook_export.h"

namespace palvex {
namespace {

// The catalogue's labels by key, as a new database carries them.
const std::map<int, const char*> kLabels = {{20, "Subject name"},
                                            {21, "Birth date"},
                                            {22, "Subject ID"},
                                            {23, "Gender"},
                                            {24, "Age"},
                                            {25, "Weight"},
                                            {26, "Height"},
                                            {27, "BMI"},
                                            {29, "Pattern"},
                                            {30, "Object"},
                                            {31, "Mode"},
                                            {32, "Tap Qty"},
                                            {33, "Position"},
                                            {34, "Side"},
                                            {35, "Location"},
                                            {36, "State"},
                                            {37, "Measurement ID"},
                                            {38, "Iteration"},
                                            {39, "Measurement time"},
                                            {40, "Frequency"},
                                            {41, "Decrement"},
                                            {42, "Stiffness"},
                                            {44, "Accel.Graph"},
                                            {45, "Tap time"},
                                            {46, "Address"},
                                            {48, "Tissue"},
                                            {49, "Device SN"},
                                            {50, "Description"},
                                            {51, "Operator"},
                                            {52, "Creep"},
                                            {53, "Relaxation"},
                                            {54, "X"},
                                            {55, "Y"},
                                            {56, "Z"},
                                            {58, "Device temp"},
                                            {60, "Gravity"},
                                            {65, "Excessive noise"},
                                            {66, "Tap time too long"},
                                            {67, "Probe jump off"},
                                            {74, "Gx"},
                                            {75, "Gy"},
                                            {76, "Gz"},
                                            {77, "Dominant side"},
                                            {79, "dL"},
                                            {80, "dL2"},
                                            {81, "Stiffness2"},
                                            {82, "Stiffness1"},
                                            {83, "dL1"},
                                            {84, "S2 LUTW"},
                                            {85, "Battery SOC"},
                                            {88, "Firmware"},
                                            {91, "Decrement1"},
                                            {92, "Decrement2"},
                                            {93, "Interval"},
                                            {94, "Probe mass"},
                                            {95, "Solenoid temp"}};
// Fields offered only in diagnostics mode.
const std::vector<int> kDiagnostics = {54, 55, 56, 58, 60, 74, 75, 76, 79, 80,
                                       81, 82, 83, 84, 85, 88, 91, 92, 95};
// Column order of system set 1: all 56 labelled fields, including every diagnostics one.
const std::vector<int> kSet1 = {37, 39, 31, 38, 22, 50, 20, 21, 24, 23, 26, 25, 27, 77,
                                29, 48, 30, 35, 33, 34, 36, 40, 42, 82, 81, 84, 79, 83,
                                80, 41, 91, 92, 53, 52, 44, 45, 93, 32, 94, 65, 66, 67,
                                51, 46, 49, 88, 58, 95, 85, 60, 74, 75, 76, 54, 55, 56};
// Column order of system set 2: 26 fields, none of them diagnostics ones.
const std::vector<int> kSet2 = {37, 39, 38, 22, 20, 21, 23, 26, 25, 27, 77, 29, 30,
                                35, 33, 34, 36, 40, 42, 41, 53, 52, 45, 93, 51, 49};

// Keeps the set's key order, drops diagnostics keys unless expert is set, and joins the labels
// with ';'. For example, kSet1 without expert gives 56 − 19 = 37 labels. kLabels.at throws for a
// key it lacks.
QString header(const std::vector<int>& keys, bool expert) {
    QStringList labels;
    for (const int key : keys) {
        if (expert ||
            std::find(kDiagnostics.begin(), kDiagnostics.end(), key) == kDiagnostics.end()) {
            labels << QString::fromUtf8(kLabels.at(key));
        }
    }
    return labels.join(QLatin1Char(';'));
}

class CsvExportTest : public test::ExportFixture {
protected:
    // With the default scope, the fixture database yields four rows, as
    // LiveResultsOnlyInNameTimeAndIterationOrder expects.
    ExportOutcome exportSet(qint64 set, bool expert, const QString& name, ExportScope scope = {},
                            QChar separator = QLatin1Char(';')) {
        CsvExportRequest request;
        request.databasePath = databasePath_;
        request.setId = set;
        request.expert = expert;
        request.separator = separator;
        request.scope = std::move(scope);
        request.outputPath = filePath(name);
        return ExportCsv(request, connection_.get());
    }

    // The rows of a written file as Python's csv module reads them.
    QJsonArray readWithPython(const QString& name, QChar separator) {
        // newline='' keeps the CR/LF inside quoted fields intact; the separator is passed as the
        // second argument.
        const QString script = QStringLiteral(
            "import csv, json, sys\n"
            "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
            "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))\n");
        return QJsonDocument::fromJson(
                   test::runPython(script, {filePath(name), QString(separator)}).toUtf8())
            .array();
    }

    // The column of a label in a file read by Python.
    static QStringList column(const QJsonArray& rows, const QString& label) {
        // Row 0 is the header, so the values start at row 1, and the index into the result is
        // zero-based over data rows.
        const int index = static_cast<int>(rows[0].toArray().toVariantList().indexOf(label));
        QStringList values;
        for (qsizetype row = 1; row < rows.size(); ++row) {
            values << rows[row].toArray()[index].toString();
        }
        return values;
    }
};

TEST_F(CsvExportTest, HeadersFollowTheSystemSetsAndTheExpertFlag) {
    const struct {
        const char* name;
        qint64 set;
        bool expert;
        QString expected;
    } rows[] = {
        {"set 1 without the diagnostics fields", 1, false, header(kSet1, false)},
        {"set 1 in expert mode", 1, true, header(kSet1, true)},
        {"set 2", 2, false, header(kSet2, false)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each case overwrites the same file, so only its first line is compared.
        ASSERT_TRUE(exportSet(row.set, row.expert, QStringLiteral("h.csv")).ok);
        EXPECT_EQ(test::fileLines(filePath(QStringLiteral("h.csv"))).value(0), row.expected);
    }
}

// The order is not by time alone: 503, measured on 02.01.2023, comes after the March rows, so the
// name orders first, then time, then iteration, as 500 and 501 show.
TEST_F(CsvExportTest, LiveResultsOnlyInNameTimeAndIterationOrder) {
    const ExportOutcome outcome = exportSet(2, false, QStringLiteral("rows.csv"));
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(outcome.rows, 4);
    const QJsonArray rows = readWithPython(QStringLiteral("rows.csv"), QLatin1Char(';'));
    EXPECT_EQ(column(rows, QStringLiteral("Measurement ID")),
              (QStringList{"502", "500", "501", "503"}));
    EXPECT_EQ(column(rows, QStringLiteral("Measurement time")),
              (QStringList{"01.01.2023 18:00:01", "10.03.2023 11:59:59", "10.03.2023 12:00:00",
                           "02.01.2023 18:00:00"}));
    // Rounded half away from zero on the decimal value, as the program shows it.
    EXPECT_EQ(column(rows, QStringLiteral("Decrement"))[1], QStringLiteral("1.01"));
    EXPECT_EQ(column(rows, QStringLiteral("Relaxation"))[1], QStringLiteral("20.3"));
    EXPECT_EQ(column(rows, QStringLiteral("Device SN"))[1], QStringLiteral("SN0042"));
}

// Data row 3 belongs to a subject with no personal data; each personal column must read "not
// specified" instead of being left empty.
TEST_F(CsvExportTest, PersonalColumnsOfASubjectWithoutDataReadNotSpecified) {
    ASSERT_TRUE(exportSet(1, false, QStringLiteral("p.csv")).ok);
    const QJsonArray rows = readWithPython(QStringLiteral("p.csv"), QLatin1Char(';'));
    for (const char* label : {"Subject ID", "Birth date", "Age", "Gender", "Weight", "Height",
                              "BMI", "Dominant side"}) {
        EXPECT_EQ(column(rows, QString::fromUtf8(label)).value(3), QStringLiteral("not specified"))
            << label;
    }
    // Born on 15 July 1990 and measured before her birthday in 2023: 32 completed years.
    EXPECT_EQ(column(rows, QStringLiteral("Age")).value(1), QStringLiteral("32"));
    EXPECT_EQ(column(rows, QStringLiteral("Birth date")).value(1), QStringLiteral("15.07.1990"));
}

// Expert set 1 gives 56 columns on every row, and 5 rows are the header plus four results. The
// description holds the separator, quotes and a CR/LF pair, so it checks quoting with both
// separators.
TEST_F(CsvExportTest, QuotedValuesRoundTripThroughPythonWithEitherSeparator) {
    for (const QChar separator : {QLatin1Char(';'), QLatin1Char(',')}) {
        SCOPED_TRACE(QString(separator).toStdString());
        ASSERT_TRUE(exportSet(1, true, QStringLiteral("q.csv"), {}, separator).ok);
        const QJsonArray rows = readWithPython(QStringLiteral("q.csv"), separator);
        ASSERT_EQ(rows.size(), 5);
        for (const QJsonValue& row : rows) {
            EXPECT_EQ(row.toArray().size(), static_cast<qsizetype>(kSet1.size()));
        }
        EXPECT_EQ(column(rows, QStringLiteral("Description")).value(0),
                  QStringLiteral("Knee; left \"sore\"\r\nsecond line"));
    }
}

TEST_F(CsvExportTest, ScopesTravelAsKeysNotAsStatementText) {
    // 100 000 keys that match no result, plus 503, make a list far longer than typical SQL
    // statement limits; only 503 matches, so one row comes back.
    std::vector<qint64> manyKeys(100000);
    for (size_t i = 0; i < manyKeys.size(); ++i) {
        manyKeys[i] = static_cast<qint64>(1000000 + i);
    }
    manyKeys.push_back(503);
    const struct {
        const char* name;
        ExportScope scope;
        qint64 rows;
    } rows[] = {
        {"selected results", {ExportScope::Kind::Results, {500, 503, 504}, {}}, 2},
        {"100 000 keys", {ExportScope::Kind::Results, manyKeys, {}}, 1},
        {"an averaged row: every result of its series entry",
         {ExportScope::Kind::SeriesEntries, {}, {{380, 340}}},
         3},
        {"a subject", {ExportScope::Kind::Subjects, {301}, {}}, 1},
        {"no keys", {ExportScope::Kind::Results, {}, {}}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ExportOutcome outcome = exportSet(2, false, QStringLiteral("s.csv"), row.scope);
        ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
        EXPECT_EQ(outcome.rows, row.rows);
    }
}

// SeparatorFrom takes the first non-space character and falls back to ';' when the setting is
// empty or blank. So " |x" gives '|'.
TEST(CsvText, SeparatorAndQuoting) {
    const struct {
        const char* setting;
        char separator;
    } separators[] = {{"", ';'}, {"   ", ';'}, {", ", ','}, {" |x", '|'}, {";", ';'}};
    for (const auto& row : separators) {
        EXPECT_EQ(SeparatorFrom(QString::fromUtf8(row.setting)), QLatin1Char(row.separator))
            << '"' << row.setting << '"';
    }
    const struct {
        const char* value;
        const char* written;
    } fields[] = {
        {"plain", "plain"},
        {"15.05", "15.05"},
        {"a;b", "\"a;b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"a,b", "a,b"},
        {"", ""},
    };
    for (const auto& row : fields) {
        QByteArray line;
        AppendCsvField(line, row.value, ';');
        EXPECT_EQ(line, QByteArray(row.written)) << row.value;
    }
}

// Stored text "yyyy-MM-dd HH:mm:ss" is shown as "dd.MM.yyyy HH:mm:ss". Fractions are dropped, and
// a date alone becomes midnight. An invalid month, a T with trailing text, free text and an empty
// string all format to an empty string.
TEST(CsvText, StoredTimes) {
    const struct {
        const char* stored;
        const char* shown;  // empty: not a time
    } rows[] = {
        {"2026-01-05 10:00:02", "05.01.2026 10:00:02"},
        {"2026-01-05 10:00:02.123", "05.01.2026 10:00:02"},
        {"1990-07-15", "15.07.1990 00:00:00"},
        {"2026-13-05 10:00:02", ""},
        {"2026-01-05T10:00:02x", ""},
        {"not a time at all", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FormatDateTime(StoredDateTime(row.stored), DateStyle::Seconds),
                  QString::fromUtf8(row.shown))
            << row.stored;
    }
}

// Set 900 has no fields, so the export fails with a message and the existing file keeps its bytes.
TEST_F(CsvExportTest, AFailedExportLeavesTheOldFileWhole) {
    {
        QFile old(filePath(QStringLiteral("old.csv")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    test::execSql(databasePath_, QStringLiteral("insert into expordigrupp (id, nimi, systeemne) "
                                                "values (900, 'Empty', 0)"));
    const ExportOutcome outcome = exportSet(900, false, QStringLiteral("old.csv"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(test::fileBytes(filePath(QStringLiteral("old.csv"))), QByteArray("kept"));
}

TEST_F(CsvExportTest, CancellingLeavesNoNewFile) {
    // Enough rows for the progress to be asked.
    test::execSql(databasePath_,
                  QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                 "where i < 1500) insert into tulemus (tulemus_id, "
                                 "m66detud_pattern, profiil_patternis, aeg) select 10000 + i, "
                                 "380, 340, '2023-05-01 10:00:00' from n"));
    {
        QFile old(filePath(QStringLiteral("old.csv")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    std::vector<qint64> asked;
    // Returning false cancels, so each export stops at its first progress call. The call list must
    // therefore hold kProgressRows exactly twice, once for the CSV and once for the workbook.
    const ExportProgress cancel = [&asked](qint64 rows) {
        asked.push_back(rows);
        return false;
    };
    CsvExportRequest request;
    request.databasePath = databasePath_;
    request.outputPath = filePath(QStringLiteral("old.csv"));
    request.progress = cancel;
    const ExportOutcome csv = ExportCsv(request, connection_.get());
    EXPECT_TRUE(csv.cancelled);
    EXPECT_FALSE(csv.ok);
    // The cancelled CSV leaves the old file whole, the workbook leaves no file at all, and no
    // .part file remains in the folder.
    EXPECT_EQ(test::fileBytes(filePath(QStringLiteral("old.csv"))), QByteArray("kept"));

    const ExportOutcome book =
        WriteWorkbook({databasePath_, false, filePath(QStringLiteral("b.xlsx")), cancel});
    EXPECT_TRUE(book.cancelled);
    EXPECT_FALSE(QFileInfo::exists(filePath(QStringLiteral("b.xlsx"))));
    EXPECT_EQ(asked, (std::vector<qint64>{kProgressRows, kProgressRows}));
    EXPECT_EQ(QDir(folder_.path()).entryList({QStringLiteral("*.part")}), QStringList());
}

TEST_F(CsvExportTest, ToolWritesTheSameFile) {
    // Writes the reference file from the engine with ',' for subject 301 in set 2.
    ASSERT_TRUE(exportSet(2, false, QStringLiteral("engine.csv"),
                          {ExportScope::Kind::Subjects, {301}, {}}, QLatin1Char(','))
                    .ok);
    QProcess tool;
    const auto run = [&](const QStringList& arguments) {
        tool.start(QStringLiteral(PALVEX_TOOL),
                   QStringList{QStringLiteral("--settings"), filePath(QStringLiteral("s.ini")),
                               QStringLiteral("export")} +
                       arguments);
        // Waits up to 60 seconds for each run before reading its exit code.
        EXPECT_TRUE(tool.waitForFinished(60000));
        return tool.exitCode();
    };
    // The tool is given ", " as its separator, which resolves to ',' as in SeparatorFrom, and must
    // write the same bytes as the engine.
    EXPECT_EQ(run({QStringLiteral("csv"), QStringLiteral("--db"), databasePath_,
                   QStringLiteral("--set"), QStringLiteral("2"), QStringLiteral("--separator"),
                   QStringLiteral(", "), QStringLiteral("--subject"), QStringLiteral("301"),
                   QStringLiteral("--out"), filePath(QStringLiteral("tool.csv"))}),
              0)
        << tool.readAllStandardError().toStdString();
    EXPECT_EQ(test::fileBytes(filePath(QStringLiteral("tool.csv"))),
              test::fileBytes(filePath(QStringLiteral("engine.csv"))));
    // A run given only --db and --out is expected to exit with code 2.
    EXPECT_EQ(run({QStringLiteral("csv"), QStringLiteral("--db"), databasePath_,
                   QStringLiteral("--out"), filePath(QStringLiteral("x.csv"))}),
              2);
}

}  // namespace
}  // namespace palvex

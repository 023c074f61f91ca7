/*
 * Tests the spreadsheet export by writing the fixture database with WriteWorkbook and reading the
 * file back through openpyxl in a Python process. Each test writes the detailed or the averaged
 * workbook, and a script prints JSON with the sheet names, the active sheet, the filter range and
 * every row of the "Database" sheet. The checks cover the sheet layout, the computed calendar
 * columns at their boundaries, averages taken only over valid results, and week numbering that
 * starts weeks on Monday.
 */
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "workbook_export.h"

namespace palvex {
namespace {

class WorkbookExportTest : public test::ExportFixture {
protected:
    // The workbook as openpyxl reads it: sheet names, the active sheet, the
    // filter range and the "Database" sheet's rows (times as ISO text).
    QJsonObject readWithOpenpyxl(const QString& path) {
        // Any cell with isoformat (dates and times) becomes "YYYY-MM-DD HH:MM:SS" text so it can
        // go into JSON. Numbers, strings and empty cells (null) pass through unchanged.
        const QString script = QStringLiteral(
            "import json, sys, openpyxl\n"
            "book = openpyxl.load_workbook(sys.argv[1])\n"
            "sheet = book['Database']\n"
            "rows = [[c.isoformat(sep=' ') if hasattr(c, 'isoformat') else c for c in row]\n"
            "        for row in sheet.iter_rows(values_only=True)]\n"
            "print(json.dumps({'sheets': book.sheetnames, 'active': book.active.title,\n"
            "                  'filter': sheet.auto_filter.ref, 'rows': rows}))\n");
        // runPython already records a failed script as a test failure. Its output then does not
        // parse, and an empty object comes back.
        return QJsonDocument::fromJson(test::runPython(script, {path}).toUtf8()).object();
    }

    QJsonObject write(bool averaged) {
        const QString path =
            filePath(averaged ? QStringLiteral("a.xlsx") : QStringLiteral("d.xlsx"));
        // The two modes write different file names, so an averaged and a detailed workbook in one
        // test do not overwrite each other.
        const ExportOutcome outcome = WriteWorkbook({databasePath_, averaged, path});
        EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
        return readWithOpenpyxl(path);
    }
};

// Column letters of the data sheet: A = 0.
constexpr int kId = 0, kTime = 1, kIteration = 2, kBirth = 5, kFrequency = 17, kDecrement = 19,
              kDevice = 24, kYear = 25, kWeek = 27, kWeekday = 28, kPeriod = 29;

TEST_F(WorkbookExportTest, LayoutOfTheDataSheet) {
    const QJsonObject book = write(false);
    EXPECT_EQ(book[QStringLiteral("sheets")].toVariant().toStringList(),
              (QStringList{"Sheet1", "Sheet2", "Database"}));
    EXPECT_EQ(book[QStringLiteral("active")].toString(), QStringLiteral("Database"));
    // The filter sits on the header row, sheet row 2, and spans only A to Y, so the five calendar
    // columns are left out of it.
    EXPECT_EQ(book[QStringLiteral("filter")].toString(), QStringLiteral("A2:Y2"));
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    // Two heading rows, then one row for each of the fixture's four measurements.
    ASSERT_EQ(rows.size(), 2 + 4);
    const QJsonArray first = rows[0].toArray();
    // Column D of the first row holds the database's absolute path.
    EXPECT_EQ(first[3].toString(), QFileInfo(databasePath_).absoluteFilePath());
    // Columns 25 to 29 of the first row, above the computed calendar columns, each hold "Delete".
    for (int column = 25; column <= 29; ++column) {
        EXPECT_EQ(first[column].toString(), QStringLiteral("Delete")) << column;
    }
    EXPECT_EQ(rows[1].toArray().toVariantList().size(), 30);
    EXPECT_EQ(rows[1].toArray()[0].toString(), QStringLiteral("Measurement ID"));
    EXPECT_EQ(rows[1].toArray()[29].toString(), QStringLiteral("Period"));
    // The whole header row must equal WorkbookHeaders(), which pins all 30 names to that one list.
    EXPECT_EQ(rows[1].toVariant().toStringList(), WorkbookHeaders());
}

TEST_F(WorkbookExportTest, ComputedColumnsAtTheirEdges) {
    const QJsonArray rows = write(false)[QStringLiteral("rows")].toArray();
    // Row 2 of the sheet is the first data row. The cases cover the period boundaries: 11:59:59 is
    // Morning, 12:00:00 and 18:00:00 are Day, and 18:00:01 is Evening.
    const struct {
        const char* name;
        int row;  // 0-based in the sheet
        qint64 id;
        const char* time;
        int week;
        int weekday;
        const char* period;
    } cases[] = {
        {"18:00:01 on Sunday 1 January: week 1, evening", 2, 502, "2023-01-01 18:00:01", 1, 7,
         "Evening"},
        {"11:59:59 is still morning", 3, 500, "2023-03-10 11:59:59", 11, 5, "Morning"},
        {"12:00:00 is day", 4, 501, "2023-03-10 12:00:00", 11, 5, "Day"},
        {"18:00:00 is day; Monday 2 January begins week 2", 5, 503, "2023-01-02 18:00:00", 2, 1,
         "Day"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QJsonArray cells = rows[row.row].toArray();
        EXPECT_EQ(cells[kId].toInteger(), row.id);
        EXPECT_EQ(cells[kTime].toString(), QString::fromUtf8(row.time));
        EXPECT_EQ(cells[kYear].toInt(), 2023);
        EXPECT_EQ(cells[kWeek].toInt(), row.week);
        EXPECT_EQ(cells[kWeekday].toInt(), row.weekday);
        EXPECT_EQ(cells[kPeriod].toString(), QString::fromUtf8(row.period));
    }
    // Measurement 500's birth date comes out as a midnight datetime. Measurement 503 has none and
    // shows "not specified".
    EXPECT_EQ(rows[3].toArray()[kBirth].toString(), QStringLiteral("1990-07-15 00:00:00"));
    EXPECT_EQ(rows[3].toArray()[kDecrement].toDouble(), 1.01);
    EXPECT_EQ(rows[5].toArray()[kBirth].toString(), QStringLiteral("not specified"));
    EXPECT_EQ(rows[5].toArray()[kDevice].toString(), QStringLiteral("SN0042"));
}

// The fixture holds two groups, so averaging yields two data rows. The expected group row takes
// its id and time from 502, shows iteration 2, and has frequency 15.5, the mean over the two valid
// measurements only.
TEST_F(WorkbookExportTest, AveragedRowsAverageValidResultsOnly) {
    const QJsonArray rows = write(true)[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 2 + 2);
    const QJsonArray mari = rows[2].toArray();
    // 500 and 502 are valid; 501 (F 99) is not and must not pull the mean.
    EXPECT_EQ(mari[kId].toInteger(), 502);
    EXPECT_EQ(mari[kTime].toString(), QStringLiteral("2023-01-01 18:00:01"));
    EXPECT_EQ(mari[kIteration].toInt(), 2);
    EXPECT_DOUBLE_EQ(mari[kFrequency].toDouble(), 15.5);
    EXPECT_EQ(rows[3].toArray()[kBirth].toString(), QStringLiteral("not specified"));
}

// Week 1 runs from 1 January up to the first Sunday, and each Monday starts a new week. Saturday
// 31 December 2022 falls in week 53. In 2024, which begins on a Monday, 1–7 January is week 1 and
// Tuesday 31 December is in week 53.
TEST(WorkbookCalendar, WeekNumbersStartOnMonday) {
    const struct {
        QDate day;
        int week;
    } rows[] = {
        {QDate(2023, 1, 1), 1},    {QDate(2023, 1, 2), 2}, {QDate(2024, 1, 1), 1},
        {QDate(2024, 1, 7), 1},    {QDate(2024, 1, 8), 2}, {QDate(2022, 12, 31), 53},
        {QDate(2024, 12, 31), 53},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(WeekNumber(row.day), row.week) << row.day.toString(Qt::ISODate).toStdString();
    }
}

}  // namespace
}  // namespace palvex

/*
 * Writes the analytics workbook from the database. One statement is read row by row through an
 * ExportCursor into "Database", the third sheet of an xlsx file. Row 1 holds the absolute database
 * path in D1 and "Delete" markers in Z1 to AD1, row 2 holds the headers with an autofilter, and
 * data starts at row 3. Writer places each statement column by its kind, rounds some real columns,
 * writes the time and birth date as Excel dates, and derives year, month, week, weekday and period
 * from the time. The file is built under a ".part" name and renamed over the target only after a
 * complete, uncancelled write.
 */
#include "workbook_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <filesystem>

#include "export_value.h"
#include "number_format.h"

namespace palvex {
namespace {

// Columns of the workbook statement, in order.
enum Column {
    kId,
    kTime,
    kIteration,
    kSubjectId,
    kName,
    kBirthDate,
    kGender,
    kHeight,
    kWeight,
    kBmi,
    kDominantSide,
    kPattern,
    kObject,
    kLocation,
    kPosition,
    kSide,
    kState,
    kFrequency,
    kStiffness,
    kDecrement,
    kRelaxation,
    kCreep,
    kTapTime,
    kOperator,
    kDevice,
    // kStatementColumns is the count, 25, and also the index of Z, the first of the five derived
    // columns that writeTime fills.
    kStatementColumns
};

constexpr lxw_row_t kPathRow = 0;
constexpr lxw_col_t kPathColumn = 3;          // D1
constexpr lxw_col_t kFirstDeleteColumn = 25;  // Z1
constexpr lxw_col_t kLastDeleteColumn = 29;   // AD1
constexpr lxw_row_t kHeaderRow = 1;
constexpr lxw_row_t kFirstDataRow = 2;
constexpr lxw_col_t kLastFilterColumn = 24;  // Y

// Decimals of the rounded columns; -1 leaves the value as stored.
int decimalsOf(int column, bool averaged) {
    // BMI, Frequency and Relaxation keep one decimal, Decrement and Creep keep two, and Stiffness
    // is rounded to a whole number only in averaged workbooks. For example, a Creep of 0.1234 is
    // written as 0.12.
    switch (column) {
        case kBmi:
        case kFrequency:
        case kRelaxation:
            return 1;
        case kDecrement:
        case kCreep:
            return 2;
        case kStiffness:
            return averaged ? 0 : -1;
        default:
            return -1;
    }
}

// Seconds are whole numbers, so any fraction of a second in the moment is dropped.
lxw_datetime toExcel(const QDateTime& moment) {
    const QDate day = moment.date();
    const QTime time = moment.time();
    return {day.year(),  day.month(),   day.day(),
            time.hour(), time.minute(), static_cast<double>(time.second())};
}

// Writes one statement row into the sheet, each column by its cell kind. It holds pointers to the
// sheet and formats, which the workbook owns and frees when it is closed.
class Writer {
public:
    Writer(lxw_worksheet* sheet, bool averaged, lxw_format* dateTime, lxw_format* date)
        : sheet_(sheet), averaged_(averaged), dateTime_(dateTime), date_(date) {}

    void writeRow(lxw_row_t row, const ExportCursor& cursor) {
        for (int column = 0; column < kStatementColumns; ++column) {
            const auto col = static_cast<lxw_col_t>(column);
            switch (column) {
                case kTime:
                    writeTime(row, col, cursor);
                    break;
                case kBirthDate:
                    writeBirthDate(row, col, cursor);
                    break;
                default:
                    writeValue(row, col, cursor, column);
            }
        }
    }

private:
    void writeValue(lxw_row_t row, lxw_col_t col, const ExportCursor& cursor, int column) {
        switch (cursor.Kind(column)) {
            case CellKind::Null:
                return;
            // Bits are written as the numbers 0 and 1 here, where the CSV export writes True and
            // False.
            case CellKind::Integer:
            case CellKind::Bit:
                worksheet_write_number(sheet_, row, col,
                                       static_cast<double>(cursor.Integer(column)), nullptr);
                return;
            case CellKind::Real: {
                const int decimals = decimalsOf(column, averaged_);
                const double value = cursor.Real(column);
                // Rounding applies to Real cells only; an Integer in a rounded column is written
                // as it is.
                worksheet_write_number(sheet_, row, col,
                                       decimals < 0 ? value : RoundHalfAway(value, decimals),
                                       nullptr);
                return;
            }
            case CellKind::Text:
            case CellKind::DateTime: {
                const std::string_view text = cursor.Text(column);
                // An empty text leaves the cell blank, just as NULL does.
                if (!text.empty()) {
                    // SQLite's texts end with a NUL, so the view is a C string.
                    worksheet_write_string(sheet_, row, col, text.data(), nullptr);
                }
                return;
            }
        }
    }

    void writeTime(lxw_row_t row, lxw_col_t col, const ExportCursor& cursor) {
        const QDateTime moment = StoredDateTime(cursor.Text(kTime));
        // A time that fails to parse is written by its kind instead, and Z to AD stay empty for
        // that row.
        if (!moment.isValid()) {
            writeValue(row, col, cursor, kTime);
            return;
        }
        lxw_datetime value = toExcel(moment);
        worksheet_write_datetime(sheet_, row, col, &value, dateTime_);
        const QDate day = moment.date();
        // Year, month, week, weekday (Monday 1 to Sunday 7, as QDate counts) and period go into Z
        // to AD, under the headers Year to Period.
        worksheet_write_number(sheet_, row, kFirstDeleteColumn, day.year(), nullptr);
        worksheet_write_number(sheet_, row, kFirstDeleteColumn + 1, day.month(), nullptr);
        worksheet_write_number(sheet_, row, kFirstDeleteColumn + 2, WeekNumber(day), nullptr);
        worksheet_write_number(sheet_, row, kFirstDeleteColumn + 3, day.dayOfWeek(), nullptr);
        worksheet_write_string(sheet_, row, kLastDeleteColumn,
                               DayPeriod(moment.time()).toLatin1().constData(), nullptr);
    }

    // A missing birth date (NULL, or a date before 1900 standing for none) reads
    // "not specified", as in the CSV export.
    void writeBirthDate(lxw_row_t row, lxw_col_t col, const ExportCursor& cursor) {
        const QDateTime birth = cursor.Kind(kBirthDate) == CellKind::Null
                                    ? QDateTime()
                                    : StoredDateTime(cursor.Text(kBirthDate));
        // The second of January 1900 is the first day accepted, so the first of January 1900 also
        // reads as not specified.
        if (!birth.isValid() || birth.date() < QDate(1900, 1, 2)) {
            worksheet_write_string(sheet_, row, col, "not specified", nullptr);
            return;
        }
        // Only the day is kept, at midnight, under the date-only format.
        lxw_datetime value = toExcel(QDateTime(birth.date(), QTime(0, 0)));
        worksheet_write_datetime(sheet_, row, col, &value, date_);
    }

    lxw_worksheet* sheet_;
    bool averaged_;
    lxw_format* dateTime_;
    lxw_format* date_;
};

QString lxwError(lxw_error error) {
    return QString::fromUtf8(lxw_strerror(error));
}

}  // namespace

// The 30 headers are the 25 statement columns followed by the five derived columns Z to AD.
QStringList WorkbookHeaders() {
    static const char* const kHeaders[] = {"Measurement ID", "Measurement time",
                                           "Iteration",      "Subject ID",
                                           "Subject name",   "Birth date",
                                           "Gender",         "Height",
                                           "Weight",         "BMI",
                                           "Dominant side",  "Pattern",
                                           "Object",         "Location",
                                           "Position",       "Side",
                                           "State",          "Frequency",
                                           "Stiffness",      "Decrement",
                                           "Relaxation",     "Creep",
                                           "Taptime",        "Operator",
                                           "Device SN",      "Year",
                                           "Month",          "Week",
                                           "Weekday",        "Period"};
    QStringList headers;
    for (const char* header : kHeaders) {
        headers << QString::fromLatin1(header);
    }
    return headers;
}

int WeekNumber(const QDate& day) {
    const int firstWeekdayOffset = QDate(day.year(), 1, 1).dayOfWeek() - 1;  // Monday 0
    // Weeks start on Monday, and week 1 is the part of the first week that falls in this year.
    // When the year starts on a Wednesday (offset 2), days 1 to 5 are week 1 and day 6, the first
    // Monday, gives (6-1+2)/7+1 = 2.
    return (day.dayOfYear() - 1 + firstWeekdayOffset) / 7 + 1;
}

QString DayPeriod(const QTime& time) {
    // Times up to 11:59:59 give Morning, 12:00 up to exactly 18:00 give Day, and anything later
    // gives Evening.
    if (time < QTime(12, 0)) {
        return QStringLiteral("Morning");
    }
    return time > QTime(18, 0) ? QStringLiteral("Evening") : QStringLiteral("Day");
}

ExportOutcome WriteWorkbook(const WorkbookRequest& request) {
    ExportOutcome outcome;
    std::unique_ptr<ExportCursor> cursor = ExportCursor::Open(
        request.databasePath, WorkbookStatement(request.averaged), {}, &outcome.error);
    if (!cursor) {
        return outcome;
    }
    // Written beside the target and moved over it at the end, so that a failed
    // export leaves the old workbook whole.
    const QString partPath = request.outputPath + QStringLiteral(".part");
    lxw_workbook_options options = {};
    // In constant memory mode a row is flushed to disk once a later row is started, so rows must
    // be written top to bottom. This is why the path row comes first, then the headers, then the
    // data.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(partPath).constData(), &options);
    if (!book) {
        outcome.error = QStringLiteral("The workbook can not be created: ") + partPath;
        return outcome;
    }
    // Two empty sheets come first; the data sheet is the third and is made the active one.
    workbook_add_worksheet(book, "Sheet1");
    workbook_add_worksheet(book, "Sheet2");
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Database");
    worksheet_activate(sheet);
    lxw_format* dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "dd.mm.yyyy hh:mm:ss");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");

    const QByteArray databasePath =
        QDir::toNativeSeparators(QFileInfo(request.databasePath).absoluteFilePath()).toUtf8();
    worksheet_write_string(sheet, kPathRow, kPathColumn, databasePath.constData(), nullptr);
    for (lxw_col_t col = kFirstDeleteColumn; col <= kLastDeleteColumn; ++col) {
        worksheet_write_string(sheet, kPathRow, col, "Delete", nullptr);
    }
    const QStringList headers = WorkbookHeaders();
    for (int col = 0; col < headers.size(); ++col) {
        worksheet_write_string(sheet, kHeaderRow, static_cast<lxw_col_t>(col),
                               headers[col].toUtf8().constData(), nullptr);
    }
    // The autofilter covers A to Y, the statement columns, and leaves out the derived ones.
    worksheet_autofilter(sheet, kHeaderRow, 0, kHeaderRow, kLastFilterColumn);

    Writer writer(sheet, request.averaged, dateTime, date);
    lxw_row_t row = kFirstDataRow;
    while (cursor->Next()) {
        writer.writeRow(row++, *cursor);
        ++outcome.rows;
        // A cancel only stops the loop. The workbook is still closed below, which frees it, before
        // the part file is removed.
        if (!ContinueExport(request.progress, outcome)) {
            break;
        }
    }
    const lxw_error closed = workbook_close(book);
    std::error_code renameError;
    // Cancel and cursor errors take precedence over the close error; a cancel keeps the message
    // that ContinueExport set.
    if (outcome.cancelled || !cursor->Error().isEmpty() || closed != LXW_NO_ERROR) {
        if (!outcome.cancelled) {
            outcome.error = cursor->Error().isEmpty() ? lxwError(closed) : cursor->Error();
        }
        QFile::remove(partPath);
        return outcome;
    }
    // The rename replaces an existing workbook at the target. If it fails, the target keeps its
    // old content and the part file is removed.
    std::filesystem::rename(QFile::encodeName(partPath).toStdString(),
                            QFile::encodeName(request.outputPath).toStdString(), renameError);
    if (renameError) {
        outcome.error = QString::fromStdString(renameError.message());
        QFile::remove(partPath);
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

}  // namespace palvex

/*
 * Turns cursor values into the bytes that the CSV export writes, and parses the stored time text
 * that both exports use. AppendCellText chooses the form by the cell's kind. Times that fail to
 * parse follow the same trimmed-text path as plain texts.
 */
#include "export_value.h"

#include <charconv>
#include <cmath>

#include "number_format.h"

namespace palvex {

void AppendShortestNumber(QByteArray& text, double value) {
    // Infinities and NaN append nothing, which leaves the field empty.
    if (!std::isfinite(value)) {
        return;
    }
    if (value == 0.0) {
        value = 0.0;  // never "-0"
    }
    char digits[400];
    // Without a precision, to_chars in fixed form writes the fewest digits that read back as the
    // same double, so 24.8 gives "24.8". The buffer holds the longest fixed text of any finite
    // double.
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    text.append(digits, result.ptr - digits);
}

QDateTime StoredDateTime(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss, read by hand: the text is reformatted, never
    // converted, so the moment is kept as UTC and no time-zone lookup runs.
    constexpr size_t kDateLength = 10;
    constexpr size_t kSecondsLength = 19;
    // Texts of 10 to 18 characters count as a day alone at midnight. Texts of 19 or more must hold
    // the time, and anything after the seconds is ignored.
    const bool dateOnly = text.size() >= kDateLength && text.size() < kSecondsLength;
    if (text.size() < kDateLength) {
        return {};
    }
    // A non-digit makes its part -1, which QDate or QTime then rejects as invalid.
    const auto number = [text](size_t from, size_t length) {
        int value = 0;
        for (size_t i = from; i < from + length; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return -1;
            }
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const QDate day(number(0, 4), number(5, 2), number(8, 2));
    const QTime time = dateOnly ? QTime(0, 0) : QTime(number(11, 2), number(14, 2), number(17, 2));
    if (text[4] != '-' || text[7] != '-' || !day.isValid() || !time.isValid() ||
        (!dateOnly && (text[10] != ' ' || text[13] != ':' || text[16] != ':'))) {
        return {};
    }
    return QDateTime(day, time, Qt::UTC);
}

void AppendCellText(QByteArray& text, const ExportCursor& cursor, int column) {
    switch (cursor.Kind(column)) {
        case CellKind::Null:
            return;
        case CellKind::Integer:
            text.append(QByteArray::number(cursor.Integer(column)));
            return;
        case CellKind::Bit:
            text.append(cursor.Integer(column) != 0 ? "True" : "False");
            return;
        case CellKind::Real:
            AppendShortestNumber(text, cursor.Real(column));
            return;
        case CellKind::DateTime: {
            const QDateTime moment = StoredDateTime(cursor.Text(column));
            if (moment.isValid()) {
                text.append(FormatDateTime(moment, DateStyle::Seconds).toLatin1());
                return;
            }
            break;
        }
        case CellKind::Text:
            break;
    }
    // Texts, and times that failed to parse, keep their stored bytes minus leading and trailing
    // spaces, tabs and line breaks.
    std::string_view value = cursor.Text(column);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!value.empty() && blank(value.front())) {
        value.remove_prefix(1);
    }
    while (!value.empty() && blank(value.back())) {
        value.remove_suffix(1);
    }
    text.append(value.data(), static_cast<qsizetype>(value.size()));
}

}  // namespace palvex

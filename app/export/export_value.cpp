#include "export_value.h"

#include <charconv>
#include <cmath>

#include "number_format.h"

namespace palvex {

void AppendShortestNumber(QByteArray& text, double value) {
    if (!std::isfinite(value)) {
        return;
    }
    if (value == 0.0) {
        value = 0.0;  // never "-0"
    }
    char digits[400];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    text.append(digits, result.ptr - digits);
}

QDateTime StoredDateTime(std::string_view text) {
    constexpr size_t kSecondsLength = 19;  // yyyy-MM-dd HH:mm:ss
    if (text.size() < kSecondsLength) {
        return {};
    }
    return QDateTime::fromString(
        QString::fromLatin1(text.data(), static_cast<qsizetype>(kSecondsLength)),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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

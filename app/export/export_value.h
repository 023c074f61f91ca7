#pragma once

#include <QByteArray>
#include <QDateTime>

#include "export_queries.h"

// The text of an exported value, as the program shows it: numbers with a
// point and no more digits than the value needs, times as the grids show
// them, bits as "True" / "False", NULL as nothing, texts without surrounding blanks.
namespace palvex {

void AppendCellText(QByteArray& text, const ExportCursor& cursor, int column);
// The shortest fixed-point text that reads back as the same number ("24.8", "300").
void AppendShortestNumber(QByteArray& text, double value);
// A stored time ("2026-01-05 10:00:02", fractions ignored, or a day alone at
// midnight); invalid when it is none.
QDateTime StoredDateTime(std::string_view text);

}  // namespace palvex

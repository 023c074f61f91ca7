#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "GridModel.h"
#include "results_queries.h"

// The two grids of the results browser (measured series and measurements), as
// the window shows them and as `palvex results` prints them.
namespace palvex {

using ResultsModel = GridModel<ResultRow>;
using SeriesModel = GridModel<SeriesRow>;

// The results grid's columns; "Iteration" is visible in the detailed form only.
std::vector<GridColumn<ResultRow>> ResultColumns(bool detailed);
std::vector<GridColumn<SeriesRow>> SeriesColumns();

// "Multiscan" for a pattern with repetitions, else "Triplescan".
QString ModeText(int patternRepetition);

// Loads the rows for the filter and sorts them as the order settings say.
void LoadResults(ResultsModel& model, const QSqlDatabase& db, const ResultsFilter& filter,
                 bool averaged);
void LoadSeries(SeriesModel& model, const QSqlDatabase& db, const ResultsFilter& filter);
// Writes a grid's new order to its settings.
void StoreResultsOrder(const ResultsModel& model);
void StoreSeriesOrder(const SeriesModel& model);

template <class Row>
QList<int> DefaultVisibleColumns(const GridModel<Row>& model) {
    QList<int> visible;
    for (size_t i = 0; i < model.Columns().size(); ++i) {
        if (model.Columns()[i].visible) {
            visible << static_cast<int>(i);
        }
    }
    return visible;
}

// The semicolon-separated text of a grid: a header line of column titles, then
// one line per row; a value holding the separator, a quote or a line break is
// quoted. What "Export filtered results" writes and `palvex results` prints.
QString GridCsv(const QAbstractItemModel& model, const QList<int>& columns, const QList<int>& rows);
// The clipboard text of rows: every value followed by a tab, lines ended by CR LF.
QString GridClipboardText(const QAbstractItemModel& model, const QList<int>& columns,
                          const QList<int>& rows);
QList<int> AllRows(const QAbstractItemModel& model);

// Orders a filter list as uitweaks.UploadPreparationPersonOrder or
// ...PatternOrder say: "A->Z", "Z->A" (by name), "Custom" (by index),
// "CreationDate", "CreationDateDesc" (by id); the first `fixed` entries stay in front.
template <class Entry, class NameOf>
void OrderEntries(std::vector<Entry>& entries, const QString& choice, size_t fixed, NameOf nameOf) {
    if (entries.size() <= fixed) {
        return;
    }
    const QString order = choice.trimmed();
    std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(fixed), entries.end(),
                     [&](const Entry& a, const Entry& b) {
                         if (order == QLatin1String("Z->A")) {
                             return nameOf(a).localeAwareCompare(nameOf(b)) > 0;
                         }
                         if (order == QLatin1String("Custom")) {
                             return a.index < b.index;
                         }
                         if (order == QLatin1String("CreationDate")) {
                             return a.id < b.id;
                         }
                         if (order == QLatin1String("CreationDateDesc")) {
                             return a.id > b.id;
                         }
                         return nameOf(a).localeAwareCompare(nameOf(b)) < 0;
                     });
}

}  // namespace palvex

/*
 * A flat, read-only Qt table model whose columns are described by GridColumn entries: a caption, a
 * field name, default visibility, a function giving the sort value and a function giving the text.
 * Rows are replaced wholesale with SetRows. Sorting by a header click or by field name reorders
 * the row vector in place with a stable sort, optionally breaking ties on a secondary field, and
 * records the field and direction so callers can save and show them. A predicate and colour set
 * through SetMarked decide which rows get a background.
 */
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <vector>

// A read-only table over rows of one kind, with a column list that names each
// column's caption, its sort field, its default visibility, its sort value and
// its display text. The calculated "Row" column numbers the rows in their
// current order.
namespace palvex {

// A column without a text function is the calculated row-number column; one without a value
// function cannot be sorted.
template <class Row>
struct GridColumn {
    QString title;
    QString field;  // the name a sort setting uses
    bool visible = true;
    std::function<QVariant(const Row&)> value;  // sort value; empty for "Row"
    std::function<QString(const Row&)> text;
};

template <class Row>
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(std::vector<GridColumn<Row>> columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent), columns_(std::move(columns)) {}

    // Children of a valid index have no rows or columns, which keeps the model a flat table.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < columnCount()) {
            return columns_[static_cast<size_t>(section)].title;
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (!index.isValid() || index.row() >= rowCount()) {
            return {};
        }
        const Row& row = rows_[static_cast<size_t>(index.row())];
        const GridColumn<Row>& column = columns_[static_cast<size_t>(index.column())];
        if (role == Qt::DisplayRole) {
            // The column without a text function shows the 1-based position, so after any re-sort
            // the first visible row reads 1, the second 2, and so on.
            return column.text ? column.text(row) : QString::number(index.row() + 1);
        }
        // Other roles, and rows the predicate rejects, return an empty QVariant so the view uses
        // its default look.
        if (role == Qt::BackgroundRole && marked_ && marked_(row)) {
            return markColour_;
        }
        return {};
    }
    // A view with sorting enabled calls this on a header click; mapping the column to its field
    // sends header sorts and sorts from saved settings through the same path.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override {
        if (column < 0 || column >= columnCount()) {
            return;
        }
        sortByField(columns_[static_cast<size_t>(column)].field, order == Qt::DescendingOrder);
    }

    // Sorts stably by the field, then by the secondary field in the same direction.
    void sortByField(const QString& field, bool descending) {
        const int primary = columnOfField(field);
        // An unknown field or a column without a sort value, such as the row-number column, leaves
        // the rows and the recorded sort state untouched.
        if (primary < 0 || !columns_[static_cast<size_t>(primary)].value) {
            return;
        }
        // The secondary field is used only when it names a column with a sort value and differs
        // from the primary one.
        const int secondary = columnOfField(secondaryField_);
        emit layoutAboutToBeChanged();
        // Stable sorting keeps rows that compare equal on both fields in their previous order, so
        // repeating a sort does not shuffle ties.
        std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
            int order = compare(primary, a, b);
            if (order == 0 && secondary >= 0 && secondary != primary) {
                order = compare(secondary, a, b);
            }
            // Descending swaps the test rather than negating the comparison, so equal rows still
            // count as unordered and keep their order.
            return descending ? order > 0 : order < 0;
        });
        emit layoutChanged();
        // The field and direction are recorded only after a sort actually happened.
        sortField_ = field;
        sortDescending_ = descending;
    }
    QString SortField() const { return sortField_; }
    bool SortDescending() const { return sortDescending_; }
    void SetSecondarySortField(const QString& field) { secondaryField_ = field; }

    // The new rows keep the order they are given in; no recorded sort is applied again here.
    void SetRows(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<Row>& Rows() const { return rows_; }
    // Returns null for -1, so the row of an invalid current index can be passed in directly.
    const Row* RowAt(int row) const {
        return row >= 0 && row < rowCount() ? &rows_[static_cast<size_t>(row)] : nullptr;
    }
    const std::vector<GridColumn<Row>>& Columns() const { return columns_; }
    // Returns the first column with that field, or -1 when none matches.
    int columnOfField(const QString& field) const {
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i].field == field) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Rows for which the predicate holds are painted in the colour.
    void SetMarked(std::function<bool(const Row&)> marked, const QColor& colour) {
        marked_ = std::move(marked);
        markColour_ = colour;
        // Every cell is announced as changed so the views repaint the backgrounds under the new
        // predicate.
        if (rowCount() > 0) {
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        }
    }

private:
    int compare(int column, const Row& a, const Row& b) const {
        const QVariant left = columns_[static_cast<size_t>(column)].value(a);
        const QVariant right = columns_[static_cast<size_t>(column)].value(b);
        // Values that cannot be ordered, such as ones of different types, compare as equal and so
        // fall through to the secondary field.
        const auto ordering = QVariant::compare(left, right);
        if (ordering == QPartialOrdering::Less) {
            return -1;
        }
        if (ordering == QPartialOrdering::Greater) {
            return 1;
        }
        return 0;
    }

    std::vector<GridColumn<Row>> columns_;
    std::vector<Row> rows_;
    QString secondaryField_;
    QString sortField_;
    bool sortDescending_ = false;
    std::function<bool(const Row&)> marked_;
    QColor markColour_;
};

}  // namespace palvex

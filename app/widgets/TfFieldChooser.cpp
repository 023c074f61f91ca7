/*
 * Lists a grid's columns as check boxes, ticked for the visible ones, and on OK hides or shows the
 * columns to match, refusing to hide them all.
 */
#include "TfFieldChooser.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "log_message.h"

TfFieldChooser::TfFieldChooser(QTableView* grid, QWidget* parent)
    : QDialog(parent), grid_(grid), fields_(new QListWidget(this)) {
    setObjectName(QStringLiteral("FieldChooser"));
    setWindowTitle(tr("Select columns"));
    const QAbstractItemModel* model = grid->model();
    const QHeaderView* header = grid->horizontalHeader();
    // Listed in the order the user sees the columns.
    for (int visual = 0; model && visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        auto* item =
            new QListWidgetItem(model->headerData(column, Qt::Horizontal).toString(), fields_);
        // The logical column is kept with the item, so applying works whatever the visual order.
        item->setData(Qt::UserRole, column);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(grid->isColumnHidden(column) ? Qt::Unchecked : Qt::Checked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfFieldChooser::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields_);
    layout->addWidget(buttons);
}

bool TfFieldChooser::Apply() {
    bool anyVisible = false;
    // Every tick is checked before any column changes, so a refused choice leaves the grid as it
    // was.
    for (int row = 0; row < fields_->count(); ++row) {
        anyVisible = anyVisible || fields_->item(row)->checkState() == Qt::Checked;
    }
    if (!anyVisible) {
        palvex::LogMessage(tr("At least one column must be visible!"), 0, palvex::mmWrn);
        return false;
    }
    for (int row = 0; row < fields_->count(); ++row) {
        const QListWidgetItem* item = fields_->item(row);
        grid_->setColumnHidden(item->data(Qt::UserRole).toInt(), item->checkState() != Qt::Checked);
    }
    return true;
}

// Overridden so that a refused choice keeps the dialog open instead of closing it.
void TfFieldChooser::accept() {
    if (Apply()) {
        QDialog::accept();
    }
}

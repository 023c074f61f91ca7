/*
 * Builds a two-by-two grid of group boxes, one per deleted-item kind, each with a table view over
 * its own DeletedItemsModel and a Restore button wired straight to that model's Restore slot. The
 * four models are kept in models_, indexed by kind, so Reload and Model reach them directly.
 */
#include "TfDeletedItemsPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using palvex::DeletedItemsModel;

TfDeletedItemsPage::TfDeletedItemsPage(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    const QString captions[] = {tr(" Deleted subjects "), tr(" Deleted  objects "),
                                tr(" Deleted  patterns "), tr(" Deleted  measurements ")};
    // The loop counter is cast straight to Kind, so kinds 0 to 3 index captions and models_ alike.
    for (int kind = 0; kind < 4; ++kind) {
        auto* model = new DeletedItemsModel(static_cast<DeletedItemsModel::Kind>(kind), this);
        models_[kind] = model;
        auto* group = new QGroupBox(captions[kind], this);
        auto* layout = new QVBoxLayout(group);
        auto* view = new QTableView(group);
        view->setModel(model);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(true);
        layout->addWidget(view);
        auto* restore = new QPushButton(tr("Restore"), group);
        layout->addWidget(restore, 0, Qt::AlignRight);
        connect(restore, &QPushButton::clicked, model, &DeletedItemsModel::Restore);
        // kind / 2 picks the row and kind % 2 the column, e.g. kind 3 lands in row 1, column 1.
        grid->addWidget(group, kind / 2, kind % 2);
    }
}

void TfDeletedItemsPage::Reload() {
    for (DeletedItemsModel* model : models_) {
        model->Reload();
    }
}

DeletedItemsModel* TfDeletedItemsPage::Model(DeletedItemsModel::Kind kind) const {
    return models_[kind];
}

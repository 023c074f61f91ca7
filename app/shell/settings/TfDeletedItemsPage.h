#pragma once

#include <QWidget>

#include "DeletedItemsModel.h"

// The Deleted items page: the soft-deleted subjects, objects, patterns and
// measurements, each list with its "Restore" button.
class TfDeletedItemsPage : public QWidget {
    Q_OBJECT

public:
    explicit TfDeletedItemsPage(QWidget* parent = nullptr);

    // Reads the four lists again.
    void Reload();
    palvex::DeletedItemsModel* Model(palvex::DeletedItemsModel::Kind kind) const;

private:
    palvex::DeletedItemsModel* models_[4];
};

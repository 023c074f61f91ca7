#pragma once

#include <QSet>
#include <QSqlQueryModel>

namespace palvex {

// The soft-deleted rows of one kind, newest deletion first, with a check column
// "undelete" in front: Restore() clears the deletion time of the checked rows.
class DeletedItemsModel : public QSqlQueryModel {
    Q_OBJECT

public:
    enum Kind { Subjects, Objects, Patterns, Measurements };

    explicit DeletedItemsModel(Kind kind, QObject* parent = nullptr);

    // Reads the list again from PalvexDBConn; the checks are cleared.
    void Reload();
    // Restores the checked rows and reloads: the count restored, -1 on failure.
    int Restore();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    qint64 keyOf(int row) const;

    Kind kind_;
    QSet<qint64> checked_;
};

}  // namespace palvex

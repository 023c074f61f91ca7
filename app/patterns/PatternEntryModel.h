#pragma once

#include <QAbstractTableModel>

namespace palvex {

class PatternComposer;

// The entry list of the composer as the grid shows it: tap time in whole
// milliseconds and interval in seconds (editable in advanced mode), tissue,
// object, the profile words and "+" / "--" for the graph.
class PatternEntryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { TapTime, Interval, Tissue, Object, Position, Side, Location, State, Signal };
    static constexpr int kColumnCount = Signal + 1;

    explicit PatternEntryModel(PatternComposer* composer, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    PatternComposer* composer_;
    int shownRows_ = 0;
};

}  // namespace palvex

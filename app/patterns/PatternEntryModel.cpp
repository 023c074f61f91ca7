/*
 * Shows the composer's entry list as a nine-column table and sends edits of the two tap cells back
 * to the composer. The model holds no entries of its own: each call reads
 * PatternComposer::Entries() by row. shownRows_ is the row count the view was last told of, and
 * only the changed handler alters it, so data() never reads past the rows the view knows.
 */
#include "PatternEntryModel.h"

#include "PatternComposer.h"
#include "number_format.h"
#include "tap_time.h"

namespace palvex {
namespace {

// Intervals are held in milliseconds and shown in seconds: 800 becomes 0.8.
constexpr double kMsPerSecond = 1000.0;

}  // namespace

PatternEntryModel::PatternEntryModel(PatternComposer* composer, QObject* parent)
    : QAbstractTableModel(parent), composer_(composer), shownRows_(composer->EntryCount()) {
    // An edit in place keeps the grid's current cell; a changed list is shown anew.
    connect(composer_, &PatternComposer::changed, this, [this] {
        // The same count means edits or swaps in place. Refreshing every cell keeps the view's
        // current cell and selection. A different count (an add or a remove) needs a reset, which
        // drops them, so callers select a row afterwards.
        if (composer_->EntryCount() == shownRows_) {
            if (shownRows_ > 0) {
                emit dataChanged(index(0, 0), index(shownRows_ - 1, kColumnCount - 1));
            }
            return;
        }
        beginResetModel();
        shownRows_ = composer_->EntryCount();
        endResetModel();
    });
}

int PatternEntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

int PatternEntryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant PatternEntryModel::data(const QModelIndex& index, int role) const {
    // Reading only up to shownRows_ keeps data() within the rows the view was told of.
    if (!index.isValid() || index.row() >= shownRows_) {
        return {};
    }
    const PatternEntry& entry = composer_->Entries()[static_cast<std::size_t>(index.row())];
    // The spin editors get bare numbers (whole milliseconds, seconds to one decimal), while the
    // grid shows text.
    if (role == Qt::EditRole) {
        if (index.column() == TapTime) {
            return TapTimeShownMs(entry.tapTime);
        }
        if (index.column() == Interval) {
            return RoundHalfAway(entry.interval / kMsPerSecond, 1);
        }
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case TapTime:
            return QString::number(TapTimeShownMs(entry.tapTime));
        case Interval:
            return FormatFixed(entry.interval / kMsPerSecond, 1);
        case Tissue:
            return entry.tissue;
        case Object:
            return entry.objectName;
        case Position:
            return entry.postureWord;
        case Side:
            return entry.sideWord;
        case Location:
            return entry.locationWord;
        case State:
            return entry.stateWord;
        case Signal:
            return entry.withGraph ? QStringLiteral("+") : QStringLiteral("--");
        default:
            return {};
    }
}

QVariant PatternEntryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const captions[kColumnCount] = {
        "Tap time[ms]", "Interval[s]", "Tissue", "Object",      "Position",
        "Side",         "Location",    "State",  "Accel.Signal"};
    return section >= 0 && section < kColumnCount ? tr(captions[section]) : QVariant();
}

Qt::ItemFlags PatternEntryModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the two tap columns can be edited, and only in advanced mode. setData() checks these
    // flags too.
    if (composer_->Advanced() && (index.column() == TapTime || index.column() == Interval)) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool PatternEntryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    // The only other editable column is Interval. The composer cuts both values to the editor
    // ranges.
    if (index.column() == TapTime) {
        composer_->SetEntryTapTimeMs(index.row(), value.toInt());
    } else {
        composer_->SetEntryIntervalSeconds(index.row(), value.toDouble());
    }
    return true;
}

}  // namespace palvex

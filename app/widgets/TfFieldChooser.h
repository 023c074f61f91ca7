#pragma once

#include <QDialog>

class QListWidget;
class QTableView;

// "Select columns": one check box per column of a grid; at least one column stays visible.
class TfFieldChooser : public QDialog {
    Q_OBJECT

public:
    TfFieldChooser(QTableView* grid, QWidget* parent = nullptr);

    // Applies the ticks to the grid; false (with a message) when none is ticked.
    bool Apply();

    QListWidget* Fields() const { return fields_; }

private:
    void accept() override;

    QTableView* grid_;
    QListWidget* fields_;
};

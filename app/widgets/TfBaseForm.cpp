#include "TfBaseForm.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTableView>

#include "TfFieldChooser.h"
#include "window_state.h"

#include <memory>

TfBaseForm::TfBaseForm(const QString& formName, QWidget* parent) : QDialog(parent) {
    setObjectName(formName);
}

QWidget* TfBaseForm::frame() {
    // Inside the main window's MDI area the position belongs to the sub-window frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        return sub;
    }
    return this;
}

const TfBaseForm::KeptGrid* TfBaseForm::kept(const QTableView* grid) const {
    for (const KeptGrid& entry : grids_) {
        if (entry.grid == grid) {
            return &entry;
        }
    }
    return nullptr;
}

void TfBaseForm::KeepGridLayout(QTableView* grid, const QString& gridName) {
    if (!kept(grid)) {
        grids_.push_back({grid, gridName});
    }
    RestoreGridLayout(grid);
}

void TfBaseForm::RestoreGridLayout(QTableView* grid) {
    const KeptGrid* entry = kept(grid);
    if (!entry || !grid->model()) {
        return;
    }
    const auto state = palvex::LoadGridLayout(FormName(), entry->name);
    if (state && grid->horizontalHeader()->restoreState(*state)) {
        return;
    }
    RestoreFieldSize(grid);
}

void TfBaseForm::RestoreFieldSize(QTableView* grid) {
    grid->resizeColumnsToContents();
    if (grid->model()->rowCount() > 0) {
        return;
    }
    // Sized on an empty grid the columns fit their captions only: size them once
    // more when the first rows arrive.
    auto arrival = std::make_shared<QMetaObject::Connection>();
    *arrival = connect(grid->model(), &QAbstractItemModel::modelReset, grid, [grid, arrival] {
        if (grid->model()->rowCount() > 0) {
            QObject::disconnect(*arrival);
            grid->resizeColumnsToContents();
        }
    });
}

void TfBaseForm::ChooseFields(QTableView* grid) {
    TfFieldChooser chooser(grid, this);
    chooser.exec();
}

void TfBaseForm::StoreWindowState() {
    QWidget* bounds = frame();
    if (!bounds->isMaximized() && !bounds->isMinimized()) {
        palvex::WriteWindowGeometry(FormName(), bounds->geometry());
    }
    for (const KeptGrid& entry : grids_) {
        // A grid closed before it showed any row has columns fitted to their captions
        // only; keeping that would stop the columns fitting the rows of the next opening.
        if (entry.grid->model() && entry.grid->model()->rowCount() > 0) {
            palvex::SaveGridLayout(FormName(), entry.name,
                                   entry.grid->horizontalHeader()->saveState());
        }
    }
}

void TfBaseForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (geometryRestored_) {
        return;
    }
    geometryRestored_ = true;
    QWidget* bounds = frame();
    if (bounds->isMaximized()) {
        return;
    }
    if (const auto stored = palvex::ReadWindowGeometry(FormName()); stored && stored->isValid()) {
        bounds->setGeometry(*stored);
    }
}

void TfBaseForm::closeEvent(QCloseEvent* event) {
    if (!stateStored_) {
        stateStored_ = true;
        StoreWindowState();
    }
    QDialog::closeEvent(event);
}

void TfBaseForm::done(int result) {
    // Accept and reject end a modal run without a close event.
    if (!stateStored_) {
        stateStored_ = true;
        StoreWindowState();
    }
    QDialog::done(result);
}

#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QTableView;

// The base of the program's windows: it restores the window's position and size
// from "uitweaks." + form name + Left/Top/Height/Width when they were stored and
// writes them back on close, and keeps the column layout of every grid it is
// given in the file form name + grid name + ".ini". A QDialog so that the same
// window can run modally (subject info) or live as an MDI child (results). A
// window that frees itself on close says so itself: modal runs on the stack and
// windows kept for reuse must not be deleted by closing them.
class TfBaseForm : public QDialog {
    Q_OBJECT

public:
    // The form name is also the object name: it names the settings and the layout files.
    TfBaseForm(const QString& formName, QWidget* parent = nullptr);

    QString FormName() const { return objectName(); }

    // Remembers the grid's columns under its name: the stored layout is applied
    // now when a file exists (the grid's model must be set), otherwise the
    // columns are sized to their contents once the model has rows.
    void KeepGridLayout(QTableView* grid, const QString& gridName);
    // Applies the stored layout again, e.g. after the grid's model changed its columns.
    void RestoreGridLayout(QTableView* grid);
    // "Restore field size": every visible column sized to its contents.
    static void RestoreFieldSize(QTableView* grid);
    // "Field chooser": the grid's column-selection dialog.
    void ChooseFields(QTableView* grid);
    // Writes the window's bounds and every kept grid layout (also done on close).
    void StoreWindowState();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    struct KeptGrid {
        QTableView* grid;
        QString name;
    };
    QWidget* frame();
    const KeptGrid* kept(const QTableView* grid) const;

    std::vector<KeptGrid> grids_;
    bool geometryRestored_ = false;
    bool stateStored_ = false;
};

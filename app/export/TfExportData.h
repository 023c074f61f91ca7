#pragma once

#include <QTimer>

#include <functional>

#include "ExportSetEditor.h"
#include "TfBaseForm.h"

class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;

namespace palvex {

// The two row conditions the results window hands to the export: its
// selected rows and all its filtered rows, as keys. A scope without keys is
// no condition.
struct ExportConditions {
    ExportScope selected;
    ExportScope filtered;
};

bool HasCondition(const ExportScope& scope);

}  // namespace palvex

// "Manual export to CSV": the export sets with their fields, their editing,
// and the export of all results or of the results window's rows.
class TfExportData : public TfBaseForm {
    Q_OBJECT

public:
    explicit TfExportData(const palvex::ExportConditions& conditions, QWidget* parent = nullptr);

    // Shows the window modally; true when a file was written.
    static bool Execute(const palvex::ExportConditions& conditions, QWidget* parent);

    // Seams of the window's questions, replaced by tests.
    std::function<QString(QWidget*)> chooseFile;
    std::function<bool(QWidget*, QString&)> askSetName;

    palvex::ExportSetEditor& Editor() { return editor_; }
    QAction* Action(const QString& name) const;
    // One typed character of the available list's type-ahead search.
    void TypeAhead(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void buildActions();
    void showSets();
    void showFields(int selectedRow = -1, int availableRow = -1);
    void updateActions();
    void onSetActivated(int index);
    void addField();
    void addAll();
    void removeField();
    void removeAll();
    void moveField(int offset);
    void deleteSet();
    void exportData(const palvex::ExportScope& scope);
    int currentRow(const QTreeWidget* list) const;

    palvex::ExportConditions conditions_;
    palvex::ExportSetEditor editor_;
    QComboBox* sets_;
    QTreeWidget* available_;
    QTreeWidget* selected_;
    QCheckBox* selectedRows_;
    QPushButton* exportFiltered_;
    QPushButton* exportAll_;
    QString search_;
    QTimer searchReset_;
    bool showing_ = false;
};

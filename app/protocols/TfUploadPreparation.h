#pragma once

#include <QTimer>

#include <vector>

#include "ProtocolBuilder.h"
#include "ProtocolUpload.h"
#include "TfBaseForm.h"

class QAction;
class QComboBox;
class QLabel;
class QStandardItemModel;
class QTableView;

namespace palvex {

class DeviceConnection;

// "Upload preparation": the measuring set (protocol) under preparation, built
// in the database as subjects and patterns are picked from their lists, then
// sent to the device. An unfinished set is kept for the next opening.
class TfUploadPreparation : public TfBaseForm {
    Q_OBJECT

public:
    // How long typed letters of the type-ahead search are kept.
    static constexpr int kTypeAheadPauseMs = 1500;

    TfUploadPreparation(DeviceConnection& device, UploadHooks hooks, QWidget* parent = nullptr);
    ~TfUploadPreparation() override;

    ProtocolBuilder& Builder() { return builder_; }
    // Reads both source lists again (after subjects or patterns changed elsewhere).
    void RereadLists();

    // One side of the window: subjects or patterns.
    struct Side {
        explicit Side(ProtocolList kind) : list(kind) {}
        ProtocolList list;
        QComboBox* groups = nullptr;
        QComboBox* order = nullptr;
        QTableView* source = nullptr;
        QTableView* selected = nullptr;
        QStandardItemModel* sourceModel = nullptr;
        QStandardItemModel* selectedModel = nullptr;
        QAction* add = nullptr;        // ">"
        QAction* addAll = nullptr;     // ">>"
        QAction* remove = nullptr;     // "<"
        QAction* removeAll = nullptr;  // "<<"
        QAction* up = nullptr;         // selected list
        QAction* down = nullptr;
        QAction* sourceUp = nullptr;  // custom order of the source list
        QAction* sourceDown = nullptr;
        QAction* newItem = nullptr;
        QAction* edit = nullptr;
        QAction* third = nullptr;         // "Merge" or "Copy"
        QAction* groupsAction = nullptr;  // "Change groups"
        QAction* deleteItem = nullptr;
        QString search;  // type-ahead text
        QTimer searchTimer;
        bool selectedUsedLast = false;  // which list the information panel follows
    };
    Side& Subjects() { return subjects_; }
    Side& Patterns() { return patterns_; }
    QComboBox* PlaceBox() const { return place_; }
    QComboBox* OperatorBox() const { return operator_; }
    QAction* UploadAction() const { return upload_; }
    QAction* ClearAction() const { return clear_; }
    QString SubjectInfoText() const;
    QString PatternInfoText() const;
    QStandardItemModel* ProfilesModel() const { return profilesModel_; }
    // Keys of the current rows of the source lists (0: none).
    qint64 CurrentSubject() const;
    qint64 CurrentPattern() const;

signals:
    void newPatternRequested();
    void editPatternRequested(qint64 patternId);
    void copyPatternRequested(qint64 patternId);
    void patternGroupsRequested(qint64 patternId);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildSide(Side& side);
    void createActions(Side& side);
    // Opens the protocol of the builder: groups, lists, address and operator.
    void openProtocol();
    void fillGroups(Side& side);
    void fillPlaces();
    void rereadSource(Side& side);
    void rereadSelected(Side& side);
    void showInfo();
    void updateState();
    void add(Side& side, bool all);
    void remove(Side& side, bool all);
    void move(Side& side, int step);
    void moveSource(Side& side, int step);
    bool customOrderAllowed(const Side& side) const;
    void chooseOrder(Side& side, ListOrder order);
    void typeAhead(Side& side, const QString& text);
    void uploadProtocol();
    void clearProtocol();
    void storeFilters();
    // uitweaks.MaximizeBrowserOnOpen from the window's frame.
    void storeMaximized();
    void deleteCurrent(Side& side);
    int currentRow(const QTableView* view) const;
    qint64 currentSourceKey(const Side& side) const;
    qint64 currentItemKey(const Side& side) const;
    qint64 groupKey(const Side& side) const;
    void selectRow(QTableView* view, int row);

    DeviceConnection& device_;
    UploadHooks hooks_;
    ProtocolBuilder builder_;
    Side subjects_ = Side(ProtocolList::Subjects);
    Side patterns_ = Side(ProtocolList::Patterns);
    std::vector<ProtocolSubjectRow> sourceSubjects_, selectedSubjects_;
    std::vector<ProtocolPatternRow> sourcePatterns_, selectedPatterns_;
    QComboBox* place_ = nullptr;
    QComboBox* operator_ = nullptr;
    QLabel* subjectInfo_ = nullptr;
    QLabel* patternInfo_ = nullptr;
    QStandardItemModel* profilesModel_ = nullptr;
    QAction* upload_ = nullptr;
    QAction* clear_ = nullptr;
    QAction* close_ = nullptr;
    bool rereading_ = false;
};

}  // namespace palvex

#pragma once

#include <QThread>

#include <atomic>
#include <functional>

#include "TfBaseForm.h"
#include "database_import.h"

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace palvex {

// Runs an examined import on the thread it lives on and reports through queued signals.
class ImportWorker : public QObject {
    Q_OBJECT

public:
    ImportWorker(DatabaseImport& engine, const std::atomic<bool>& cancel)
        : engine_(engine), cancel_(cancel) {}

    // Called on the worker's thread at every progress step, before the gauges hear of it.
    void SetObserver(std::function<void(const ImportProgress&)> observer) {
        observer_ = std::move(observer);
    }

public slots:
    void Run();

signals:
    void tables(int done, int total, const QString& phase);
    void rows(qint64 done, qint64 total);
    void finished(const QStringList& lines, bool completed, bool cancelled);

private:
    DatabaseImport& engine_;
    const std::atomic<bool>& cancel_;
    std::function<void(const ImportProgress&)> observer_;
};

// "Import data": examines a chosen database file, shows what it holds and
// copies its rows into the database in use on a worker, with the table and
// row gauges and Cancel.
class TfImportDatabase : public TfBaseForm {
    Q_OBJECT

public:
    explicit TfImportDatabase(QWidget* parent = nullptr);
    ~TfImportDatabase() override;

    // The file dialog, starting at the last choice or at the database in use.
    // Returns the chosen path, empty when the dialog was cancelled.
    QString AskForFile();
    // Puts the file into the field and examines it.
    void ChooseFile(const QString& path);
    // "Import": starts the worker; false when nothing was started.
    bool StartImport();
    bool Running() const { return thread_.isRunning(); }
    // Asks a running import to stop after its current batch; safe from any thread.
    void Cancel() { cancel_ = true; }
    ImportWorker& Worker() { return *worker_; }

    QPushButton* ImportButton() const { return importButton_; }
    QPushButton* CloseButton() const { return closeButton_; }
    QProgressBar* TablesGauge() const { return tablesGauge_; }
    QProgressBar* RowsGauge() const { return rowsGauge_; }
    QWidget* GaugePanel() const { return gaugePanel_; }
    QStringList StatusLines() const;

    void reject() override;

signals:
    // The worker ended; completed when every row was added or already present.
    void importFinished(bool completed);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addStatus(const QString& line);
    void onTables(int done, int total, const QString& phase);
    void onFinished(const QStringList& lines, bool completed, bool cancelled);
    void setImporting(bool importing);

    DatabaseImport engine_;
    std::atomic<bool> cancel_{false};
    QThread thread_;
    ImportWorker* worker_ = nullptr;
    QString phase_;
    QLineEdit* file_;
    QToolButton* browse_;
    QPlainTextEdit* status_;
    QWidget* gaugePanel_;
    QProgressBar* tablesGauge_;
    QProgressBar* rowsGauge_;
    QPushButton* importButton_;
    QPushButton* closeButton_;
};

}  // namespace palvex

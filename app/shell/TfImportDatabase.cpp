/*
 * Lets the user pick a database file, has the import engine examine it and list an overview, then
 * runs the engine's import on a worker thread while two gauges show the table and row counts.
 * ImportWorker is moved to thread_ and calls engine_.Run with the shared cancel_ flag. Its
 * progress and end reach the dialog as signals across threads, where they become gauge updates and
 * status lines. StartImport starts the thread and queues Run. onFinished stops the thread,
 * restores the controls and emits importFinished. While a run is going, Cancel, Escape and closing
 * the window only cancel it.
 */
#include "TfImportDatabase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// A gauge showing "n of N"; QProgressBar counts in int, so large tables are scaled.
void showCount(QProgressBar* gauge, qint64 done, qint64 total) {
    // Example: total 5,000,000,000 gives scale 5,000,000,000 / 2,147,483,647 + 1 = 3, range 0 to
    // 1,666,666,666 and value done / 3. A total of 0 gives range 0 to 1 and value 1: a full bar
    // reading "0 of 0".
    const qint64 limit = std::numeric_limits<int>::max();
    const qint64 scale = total > limit ? total / limit + 1 : 1;
    gauge->setRange(0, static_cast<int>(std::max<qint64>(total, 1) / scale));
    gauge->setValue(static_cast<int>((total > 0 ? done : 1) / scale));
    gauge->setFormat(QStringLiteral("%1 of %2").arg(done).arg(total));
}

}  // namespace

void ImportWorker::Run() {
    // Name of the table last reported; it starts empty, so the first callback always emits tables.
    QString table;
    const ImportSummary summary = engine_.Run(
        [&](const ImportProgress& state) {
            if (observer_) {
                observer_(state);
            }
            // tables is emitted only when the table changes, while rows is emitted on every
            // callback; both reach the dialog's slots queued on the GUI thread.
            if (state.table != table) {
                table = state.table;
                emit tables(state.tablesDone, state.tableCount, state.phase);
            }
            emit rows(state.rowsDone, state.rowCount);
        },
        cancel_);
    // An outcome that is neither Completed nor Cancelled sends both flags false.
    emit finished(ImportSummaryLines(summary), summary.outcome == ImportOutcome::Completed,
                  summary.outcome == ImportOutcome::Cancelled);
}

TfImportDatabase::TfImportDatabase(QWidget* parent)
    : TfBaseForm(QStringLiteral("fImportDatabase"), parent),
      engine_(ReadSetting(keys::storage::SQLCompactFile)),
      file_(new QLineEdit(this)),
      browse_(new QToolButton(this)),
      status_(new QPlainTextEdit(this)),
      gaugePanel_(new QWidget(this)),
      tablesGauge_(new QProgressBar(gaugePanel_)),
      rowsGauge_(new QProgressBar(gaugePanel_)),
      importButton_(new QPushButton(tr("Import"), this)),
      closeButton_(new QPushButton(tr("Cancel"), this)) {
    setWindowTitle(tr("Import data"));
    setModal(true);

    file_->setObjectName(QStringLiteral("DatabaseFile"));
    file_->setReadOnly(true);
    browse_->setText(QStringLiteral("..."));
    browse_->setToolTip(tr("Select database"));
    auto* fileRow = new QHBoxLayout;
    auto* fileLabel = new QLabel(tr("&Database"), this);
    fileLabel->setBuddy(browse_);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse_);

    auto* overview = new QGroupBox(tr(" Overview of selected database "), this);
    status_->setReadOnly(true);
    (new QVBoxLayout(overview))->addWidget(status_);

    auto* gauges = new QGridLayout(gaugePanel_);
    gauges->setContentsMargins(0, 0, 0, 0);
    gauges->addWidget(new QLabel(tr("Tables to import"), gaugePanel_), 0, 0);
    gauges->addWidget(tablesGauge_, 0, 1);
    gauges->addWidget(new QLabel(tr("Table records to import"), gaugePanel_), 1, 0);
    gauges->addWidget(rowsGauge_, 1, 1);
    tablesGauge_->setObjectName(QStringLiteral("TablesGauge"));
    rowsGauge_->setObjectName(QStringLiteral("RowsGauge"));
    gaugePanel_->hide();

    importButton_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(importButton_);
    buttons->addWidget(closeButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(overview, 1);
    layout->addWidget(gaugePanel_);
    layout->addLayout(buttons);
    resize(460, 340);

    connect(browse_, &QToolButton::clicked, this, [this] {
        const QString path = AskForFile();
        if (!path.isEmpty()) {
            ChooseFile(path);
        }
    });
    connect(importButton_, &QPushButton::clicked, this, &TfImportDatabase::StartImport);
    connect(closeButton_, &QPushButton::clicked, this, &TfImportDatabase::reject);

    // The worker has no parent so it can be moved to thread_; the destructor deletes it.
    worker_ = new ImportWorker(engine_, cancel_);
    worker_->moveToThread(&thread_);
    connect(worker_, &ImportWorker::tables, this, &TfImportDatabase::onTables);
    connect(worker_, &ImportWorker::rows, this,
            [this](qint64 done, qint64 total) { showCount(rowsGauge_, done, total); });
    connect(worker_, &ImportWorker::finished, this, &TfImportDatabase::onFinished);
}

TfImportDatabase::~TfImportDatabase() {
    // Raising cancel_ lets a running Run return. quit only ends the thread's event loop after
    // that, and wait blocks until then, so the worker is deleted only once its thread has ended.
    cancel_ = true;
    thread_.quit();
    thread_.wait();
    delete worker_;
}

QString TfImportDatabase::AskForFile() {
    // The dialog opens where the chosen file is, or else at the database file named in the
    // settings.
    const QString start =
        file_->text().isEmpty() ? ReadSetting(keys::storage::SQLCompactFile) : file_->text();
    return QFileDialog::getOpenFileName(this, tr("Select database"), start,
                                        tr("Database files (*.sdf)"));
}

void TfImportDatabase::ChooseFile(const QString& path) {
    file_->setText(path);
    status_->clear();
    // Examine runs on the GUI thread, so the wait cursor covers it and is restored before either
    // outcome is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString message;
    const DatabaseImport::Examined examined = engine_.Examine(path, &message);
    QApplication::restoreOverrideCursor();
    if (examined == DatabaseImport::Examined::Ready) {
        for (const QString& line : engine_.OverviewLines()) {
            addStatus(line);
        }
    } else {
        addStatus(message);
    }
    // Import can be pressed only for a file that examined Ready; a failed examination shows just
    // the engine's message.
    importButton_->setEnabled(examined == DatabaseImport::Examined::Ready);
}

bool TfImportDatabase::StartImport() {
    // Returns false, changing nothing, while a run is going or before a file examined Ready.
    if (Running() || !engine_.Ready()) {
        return false;
    }
    LogMessage(QStringLiteral("ImportData thread resume"), mlApp);
    LogMessage(QStringLiteral("  ImportDatabase thread resume start"), mlApp);
    cancel_ = false;
    // Cleared so the first phase of this run is written to the status again.
    phase_.clear();
    // The tables gauge counts against the length of ImportOrder.
    showCount(tablesGauge_, 0, static_cast<qint64>(ImportOrder().size()));
    showCount(rowsGauge_, 0, 0);
    setImporting(true);
    addStatus(tr("Importing data..."));
    thread_.start();
    // Queued so Run executes in thread_'s event loop and not in the caller's thread.
    QMetaObject::invokeMethod(worker_, &ImportWorker::Run, Qt::QueuedConnection);
    return true;
}

void TfImportDatabase::onTables(int done, int total, const QString& phase) {
    showCount(tablesGauge_, done, total);
    if (phase != phase_) {
        phase_ = phase;
        addStatus(tr("Data import phase : ") + phase);
    }
}

void TfImportDatabase::onFinished(const QStringList& lines, bool completed, bool cancelled) {
    // The thread is stopped here so the next StartImport can start it again.
    thread_.quit();
    thread_.wait();
    if (cancelled) {
        LogMessage(QStringLiteral("  Download execute method terminated = true"), mlApp);
    }
    setImporting(false);
    for (const QString& line : lines) {
        addStatus(line);
    }
    LogMessage(lines.join(QLatin1Char('\n')), mlApp);
    // A completed import has nothing left to add; after a failure the rest can be tried again.
    importButton_->setEnabled(!completed);
    // Zero totals leave both gauges full with "0 of 0", though the panel is hidden by then.
    showCount(tablesGauge_, 0, 0);
    showCount(rowsGauge_, 0, 0);
    emit importFinished(completed);
}

void TfImportDatabase::setImporting(bool importing) {
    gaugePanel_->setVisible(importing);
    importButton_->setEnabled(!importing);
    browse_->setEnabled(!importing);
    // closeButton_ is wired to reject, which during a run cancels instead of closing.
    closeButton_->setText(importing ? tr("C&ancel") : tr("Close"));
}

void TfImportDatabase::addStatus(const QString& line) {
    status_->appendPlainText(line);
}

QStringList TfImportDatabase::StatusLines() const {
    // Empty lines are dropped from the result.
    return status_->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TfImportDatabase::reject() {
    // The dialog stays open; it can close once onFinished has run.
    if (Running()) {
        Cancel();
        return;
    }
    TfBaseForm::reject();
}

void TfImportDatabase::closeEvent(QCloseEvent* event) {
    // The close is ignored while running, and the window stays until the worker finishes.
    if (Running()) {
        Cancel();
        event->ignore();
        return;
    }
    TfBaseForm::closeEvent(event);
}

}  // namespace palvex

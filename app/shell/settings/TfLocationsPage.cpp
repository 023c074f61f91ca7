/*
 * Edits file paths kept in the settings: four log files, the database, the automatic export
 * workbook and the help file. Each row built by addPathRow is registered in fields_ with its
 * setting key, so Load and Apply walk that list rather than naming fields. The database row
 * differs: Apply never writes it but emits databaseChosen and lets the receiver switch databases,
 * after which the workbook field is refreshed from the settings then in force.
 */
#include "TfLocationsPage.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "analytics_file.h"
#include "database_choice.h"
#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

using namespace palvex;

TfLocationsPage::TfLocationsPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    const QString logFilter = tr("Log files (*.log)");

    auto* logs = new QGroupBox(tr(" Log file locations "), this);
    new QVBoxLayout(logs);
    addPathRow(logs, tr("Application"), keys::log::app, logFilter, true);
    addPathRow(logs, tr("Data access"), keys::log::data, logFilter, true);
    addPathRow(logs, tr("Data read"), keys::log::read, logFilter, true);
    addPathRow(logs, tr("Device communication"), keys::log::vqcl, logFilter, true);
    logs->layout()->addWidget(new QLabel(tr("Leave blank to disable logging"), logs));
    layout->addWidget(logs);

    auto* database = new QGroupBox(tr(" Database location "), this);
    new QVBoxLayout(database);
    database_ = addPathRow(database, tr("Database"), keys::storage::SQLCompactFile,
                           tr("Database files (*.sdf)"), true);
    database_->setToolTip(tr("Enter new database name to create empty database."));
    layout->addWidget(database);

    auto* workbook = new QGroupBox(tr(" Automatic export location "), this);
    new QVBoxLayout(workbook);
    workbook_ = addPathRow(workbook, tr("MS Excel file"), keys::report::AnalyticsFile,
                           tr("Excel workbooks (*.xlsx);;All files (*.*)"), true);
    auto* derive = new QToolButton(workbook);
    derive->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    derive->setObjectName(QStringLiteral("DeriveWorkbook"));
    // itemAt(0) is the workbook row addPathRow just added, so the info button sits after its
    // browse button; this depends on that row being the group's first layout item.
    static_cast<QVBoxLayout*>(workbook->layout())->itemAt(0)->layout()->addWidget(derive);
    connect(derive, &QToolButton::clicked, this, &TfLocationsPage::OfferWorkbookPath);
    layout->addWidget(workbook);

    auto* help = new QGroupBox(tr(" Help location "), this);
    new QVBoxLayout(help);
    addPathRow(help, tr("Help file"), keys::uitweaks::UserManual, tr("PDF files (*.pdf)"), false);
    layout->addWidget(help);

    auto* apply = new QPushButton(tr("Apply"), this);
    layout->addWidget(apply, 0, Qt::AlignRight);
    layout->addStretch();
    connect(apply, &QPushButton::clicked, this, &TfLocationsPage::Apply);
}

QLineEdit* TfLocationsPage::addPathRow(QWidget* group, const QString& caption, const QString& key,
                                       const QString& filter, bool save) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(caption, group);
    label->setMinimumWidth(150);
    auto* field = new QLineEdit(group);
    field->setObjectName(key);
    auto* browse = new QToolButton(group);
    browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    row->addWidget(label);
    row->addWidget(field, 1);
    row->addWidget(browse);
    static_cast<QVBoxLayout*>(group->layout())->addLayout(row);
    // Save-type rows use a save dialog without the overwrite prompt, so a file that does not yet
    // exist can be named, such as a new database; a cancelled dialog returns an empty string and
    // leaves the field unchanged.
    connect(browse, &QToolButton::clicked, this, [this, field, filter, save] {
        const QString title = save ? tr("Select or Create New") : QString();
        const QString file =
            save ? QFileDialog::getSaveFileName(this, title, field->text(), filter, nullptr,
                                                QFileDialog::DontConfirmOverwrite)
                 : QFileDialog::getOpenFileName(this, title, field->text(), filter);
        if (!file.isEmpty()) {
            field->setText(file);
        }
    });
    // Registration order is the order of loading and writing; database_ and workbook_ are in this
    // list too.
    fields_.append({key, field});
    return field;
}

void TfLocationsPage::Load() {
    for (const auto& [key, field] : std::as_const(fields_)) {
        field->setText(ReadSetting(key));
    }
}

void TfLocationsPage::OfferWorkbookPath() {
    const QString derived = WorkbookPathFor(database_->text());
    if (ConfirmMessage(tr("The automatic export writes its workbook next to the database:\n%1\n"
                          "Use this file?")
                           .arg(derived),
                       mlApp, mmInf)) {
        workbook_->setText(derived);
    }
}

// The workbook field follows a change of database: the field still shows the
// previous database's workbook, which must not be recorded in the new one.
void TfLocationsPage::followWorkbookOfDatabase() {
    workbook_->setText(ReadSetting(keys::report::AnalyticsFile));
    if (workbook_->text().trimmed().isEmpty()) {
        OfferWorkbookPath();
    }
}

void TfLocationsPage::Apply() {
    // IsCurrentDatabase is asked twice: first to see whether the field names another file, then
    // after the signal to see whether the receiver really switched; only then is the workbook
    // field replaced.
    if (!IsCurrentDatabase(database_->text())) {
        emit databaseChosen(database_->text().trimmed());
        if (IsCurrentDatabase(database_->text())) {
            followWorkbookOfDatabase();
        }
    }
    const QString workbook = workbook_->text().trimmed();
    // An empty field is not passed to StoreAnalyticsFile, but the loop below still writes the
    // workbook key with the field's trimmed text, empty or not.
    if (workbook != ReadSetting(keys::report::AnalyticsFile) && !workbook.isEmpty()) {
        StoreAnalyticsFile(workbook);
    }
    for (const auto& [key, field] : std::as_const(fields_)) {
        if (field != database_) {
            WriteSetting(key, field->text().trimmed());
        }
    }
    // Re-reading every field means the database field falls back to the database in use when no
    // switch took place.
    Load();
    emit applied();
}

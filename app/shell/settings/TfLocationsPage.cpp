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

#include "database_choice.h"
#include "settings.h"

using namespace palvex;

TfLocationsPage::TfLocationsPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    const QString logFilter = tr("Log files (*.log)");

    auto* logs = new QGroupBox(tr(" Log file locations "), this);
    new QVBoxLayout(logs);
    addPathRow(logs, tr("Application"), QStringLiteral("log.app"), logFilter, true);
    addPathRow(logs, tr("Data access"), QStringLiteral("log.data"), logFilter, true);
    addPathRow(logs, tr("Data read"), QStringLiteral("log.read"), logFilter, true);
    addPathRow(logs, tr("Device communication"), QStringLiteral("log.vqcl"), logFilter, true);
    logs->layout()->addWidget(new QLabel(tr("Leave blank to disable logging"), logs));
    layout->addWidget(logs);

    auto* database = new QGroupBox(tr(" Database location "), this);
    new QVBoxLayout(database);
    database_ = addPathRow(database, tr("Database"), QStringLiteral("storage.SQLCompactFile"),
                           tr("Database files (*.sdf)"), true);
    database_->setToolTip(tr("Enter new database name to create empty database."));
    layout->addWidget(database);

    auto* help = new QGroupBox(tr(" Help location "), this);
    new QVBoxLayout(help);
    addPathRow(help, tr("Help file"), QStringLiteral("uitweaks.UserManual"),
               tr("PDF files (*.pdf)"), false);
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
    fields_.append({key, field});
    return field;
}

void TfLocationsPage::Load() {
    for (const auto& [key, field] : std::as_const(fields_)) {
        field->setText(ReadSetting(key));
    }
}

void TfLocationsPage::Apply() {
    if (!IsCurrentDatabase(database_->text())) {
        emit databaseChosen(database_->text().trimmed());
    }
    for (const auto& [key, field] : std::as_const(fields_)) {
        if (field != database_) {
            WriteSetting(key, field->text().trimmed());
        }
    }
    Load();
    emit applied();
}

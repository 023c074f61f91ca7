#pragma once

#include <QWidget>

class QLineEdit;

// The Locations page: the log files, the database and the help file. Apply
// stores them; a new database name creates an empty database.
class TfLocationsPage : public QWidget {
    Q_OBJECT

public:
    explicit TfLocationsPage(QWidget* parent = nullptr);

    void Load();
    void Apply();
    // Asks whether the workbook should lie next to the database, with the
    // database's base name; on OK puts that path into the field.
    void OfferWorkbookPath();

signals:
    // The database field names another file than the one in use.
    void databaseChosen(const QString& path);
    void applied();

private:
    void followWorkbookOfDatabase();
    QLineEdit* addPathRow(QWidget* group, const QString& caption, const QString& key,
                          const QString& filter, bool save);

    QList<std::pair<QString, QLineEdit*>> fields_;
    QLineEdit* database_ = nullptr;
    QLineEdit* workbook_ = nullptr;
};

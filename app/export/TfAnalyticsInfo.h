#pragma once

#include <QDialog>

// "Automatic export info": why every database should have a workbook of its
// own, and whether to create and connect one beside the database.
class TfAnalyticsInfo : public QDialog {
    Q_OBJECT

public:
    explicit TfAnalyticsInfo(QWidget* parent = nullptr);

    // True on "Yes".
    static bool Ask(QWidget* parent);
};

#pragma once

#include <QDialog>

#include "graph_choice.h"

class QCheckBox;
class QPushButton;

// "Measuring graph": which parameters get a graph window and whether the
// bottom axis shows real time. Shows the stored choice; "OK" stores the new one
// and is enabled only while a parameter is ticked.
class TfGraphProperties : public QDialog {
    Q_OBJECT

public:
    explicit TfGraphProperties(QWidget* parent = nullptr);

    palvex::GraphChoice Choice() const;
    QCheckBox* Box(const QString& text) const;
    QPushButton* OkButton() const { return ok_; }

    void accept() override;

private slots:
    void updateActions();

private:
    QCheckBox* decrement_;
    QCheckBox* frequency_;
    QCheckBox* stiffness_;
    QCheckBox* relaxation_;
    QCheckBox* creep_;
    QCheckBox* realTime_;
    QPushButton* ok_;
};

#pragma once

#include "TfBaseForm.h"

class QLabel;
class QPushButton;
class QTextBrowser;

namespace palvex {

struct PendingUpdate;

// The update window: what the running and the offered version are, what is new,
// and the first button ("&Download", or "&Update" once downloaded) beside "&Later".
class TfUpgradeInfo : public TfBaseForm {
    Q_OBJECT

public:
    explicit TfUpgradeInfo(QWidget* parent = nullptr);

    // Fills the window; install: the update is downloaded and waits to be installed.
    void Fill(const PendingUpdate& update, bool install);

    QPushButton* FirstButton() const { return first_; }
    QPushButton* LaterButton() const { return later_; }
    QString HeaderText() const;
    QString InfoText() const;

signals:
    // The first button: acts as the status bar's button.
    void startRequested();

private:
    QLabel* header_;
    QLabel* current_;
    QLabel* offered_;
    QLabel* recommendation_;
    QTextBrowser* info_;
    QPushButton* first_;
    QPushButton* later_;
};

}  // namespace palvex

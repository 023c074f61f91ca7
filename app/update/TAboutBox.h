#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace palvex {

class UpdateCenter;

// "About": the program's version, its release notes, "Check for Updates" and
// the maker's web site. Key presses are ignored, so that a key held down in
// the main window never closes the window by accident.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    TAboutBox(UpdateCenter& updates, QWidget* parent = nullptr);

    QPushButton* CheckButton() const { return check_; }
    QPushButton* WebSiteButton() const { return webSite_; }
    QString VersionText() const;
    // Whether a check or a page test runs now.
    bool Busy() const;

signals:
    // "Check for Updates" has ended (its message, if any, was shown).
    void checkEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void checkForUpdates();
    void setBusy(bool busy, const QString& text = {});

    UpdateCenter& updates_;
    QLabel* version_;
    QLabel* state_;
    QPushButton* check_;
    QPushButton* webSite_;
    QPushButton* close_;
};

}  // namespace palvex

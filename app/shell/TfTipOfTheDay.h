#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

// "Tips and Tricks": one tip at a time, shown at start-up while
// uitweaks.ShowTips is "1"; clearing "Show Tips on Startup" turns it off.
class TfTipOfTheDay : public QDialog {
    Q_OBJECT

public:
    explicit TfTipOfTheDay(QWidget* parent = nullptr);

    // Shows the window modally when the setting asks for it.
    static void RunAtStartup(QWidget* parent);
    static bool WantedAtStartup();

    QCheckBox* ShowOnStartup() const { return showOnStartup_; }
    QString TipText() const;
    void NextTip();

    void done(int result) override;

private:
    QLabel* tip_;
    QCheckBox* showOnStartup_;
    int index_ = 0;
};

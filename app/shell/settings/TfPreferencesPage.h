#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QButtonGroup;
class QImage;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

// The Preferences page of the settings menu: each control shows one setting.
// Apply stores them all but the two subject settings, which are written at once.
class TfPreferencesPage : public QWidget {
    Q_OBJECT

public:
    explicit TfPreferencesPage(QWidget* parent = nullptr);

    // Fills the controls from the settings.
    void Load();
    void Apply();
    // Fills the controls with the default values without storing them.
    void LoadDefaults();

    // Shows the logo file when the picture's ratio is accepted, else tells the
    // user and keeps the previous logo: true when accepted.
    bool UploadLogo(const QString& pictureFile);
    // Both false, with the reason told, when the logo could not be written.
    bool DefaultLogo();
    // "ReportLogo.bmp" in the program's folder.
    static QString LogoPath();

signals:
    void applied();

private:
    // A control bound to one setting: how it shows a value and what it stores.
    struct Binding {
        QString key;
        std::function<void(const QString&)> show;
        std::function<QString()> value;
    };
    QCheckBox* addCheck(QWidget* group, const QString& caption, const QString& key);
    // Binds a check box to a "1"/"0" setting.
    void bindCheck(QCheckBox* check, const QString& key);
    QDoubleSpinBox* addSpin(QWidget* group, const QString& caption, const QString& key,
                            bool tapTime);
    void applyRanges();
    void showLogo();
    bool storeLogo(const QImage& picture);

    std::vector<Binding> bindings_;
    QDoubleSpinBox* tapTime_ = nullptr;
    QDoubleSpinBox* delay_ = nullptr;
    QDoubleSpinBox* interval_ = nullptr;
    QLabel* logo_ = nullptr;

    friend class PreferencesPageTest;
};

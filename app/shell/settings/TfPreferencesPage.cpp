/*
 * Edits user preferences kept in the settings: window behaviour, results filters, graph axis
 * limits, report options and logo, measurement defaults and the values shown on the device. Each
 * editable control is paired with its setting key in a Binding whose show puts stored text into
 * the control and whose value turns the control back into text; Load, Apply and LoadDefaults just
 * walk bindings_ in order. The subject settings are outside bindings_ and write their setting on
 * every toggle. The logo is a BMP file at ReportLogoPath, replaced through QSaveFile.
 */
#include "TfPreferencesPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "log_message.h"
#include "preferences_values.h"
#include "report_layout.h"
#include "settings.h"
#include "settings_keys.h"

using namespace palvex;

namespace {

// An information icon that shows its text in a box.
QToolButton* infoButton(const QString& name, const QString& text, QWidget* parent) {
    // The text is captured by value, so the message outlives the caller's string; with no context
    // object the connection lasts as long as the button.
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_MessageBoxInformation));
    button->setAutoRaise(true);
    QObject::connect(button, &QToolButton::clicked, [text] { LogMessage(text, mlApp, mmInf); });
    return button;
}

QGroupBox* addGroup(QGridLayout* grid, const QString& caption, int row, int column) {
    // The group gets no parent until addWidget reparents it to the grid's widget.
    auto* group = new QGroupBox(caption);
    new QVBoxLayout(group);
    grid->addWidget(group, row, column);
    return group;
}

void addRow(QWidget* group, QWidget* left, QWidget* right) {
    auto* row = new QHBoxLayout;
    row->addWidget(left);
    row->addWidget(right);
    // The cast assumes the group's layout is a QVBoxLayout, as addGroup sets up.
    static_cast<QVBoxLayout*>(group->layout())->addLayout(row);
}

}  // namespace

TfPreferencesPage::TfPreferencesPage(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);

    auto* windows = addGroup(grid, tr(" Windows "), 0, 0);
    addCheck(windows, tr("Show tips on startup"), keys::uitweaks::ShowTips);
    addCheck(windows, tr("Ma&ximize browsers on open"), keys::uitweaks::MaximizeBrowserOnOpen);
    auto* startup = new QGroupBox(tr(" Open window on startup "), windows);
    auto* startupLayout = new QVBoxLayout(startup);
    auto* startupChoice = new QButtonGroup(startup);
    // Each radio carries its stored code in a "code" property; "Nothing" uses the empty string.
    const std::pair<QString, QString> startupWindows[] = {
        {tr("&Upload preparation"), QStringLiteral("u")},
        {tr("Re&sults"), QStringLiteral("s")},
        {tr("&Nothing"), QString()}};
    for (const auto& [caption, code] : startupWindows) {
        auto* radio = new QRadioButton(caption, startup);
        radio->setProperty("code", code);
        startupChoice->addButton(radio);
        startupLayout->addWidget(radio);
    }
    windows->layout()->addWidget(startup);
    bindings_.push_back({keys::uitweaks::OpenWindowOnStartup,
                         [startupChoice](const QString& value) {
                             for (QAbstractButton* radio : startupChoice->buttons()) {
                                 // The stored value is lowercased first, so "U" also checks Upload
                                 // preparation; a value matching no code leaves every radio
                                 // unchecked.
                                 radio->setChecked(radio->property("code").toString() ==
                                                   value.toLower());
                             }
                         },
                         [startupChoice] {
                             QAbstractButton* chosen = startupChoice->checkedButton();
                             // With no radio checked an empty string is stored, the same as
                             // choosing Nothing.
                             return chosen ? chosen->property("code").toString() : QString();
                         }});

    auto* results = addGroup(grid, tr(" Results form settings "), 1, 0);
    addCheck(results, tr("Remember \"Results\" form filters"), keys::uitweaks::StoreResultsFilters);
    addCheck(results, tr("Remember \"Upload preparation\" form filters"),
             keys::uitweaks::StoreUploadPrepFilters);
    auto* days = new QLineEdit(results);
    days->setObjectName(QStringLiteral("DateFilterDays"));
    addRow(results, new QLabel(tr("Date filter")), days);
    results->layout()->addWidget(new QLabel(tr("days before today")));
    // The day count is stored as typed, with no check that it is a number.
    bindings_.push_back({keys::uitweaks::DateFilterDays,
                         [days](const QString& v) { days->setText(v); },
                         [days] { return days->text(); }});

    auto* axes = addGroup(grid, tr(" Values of vertical axes of graphs "), 0, 1);
    const struct {
        QString caption;
        const char* automatic;
        const char* min;
        const char* max;
    } graphs[] = {
        {tr("Decrement"), keys::uitweaks::DecrementGraphAxisAutomatic,
         keys::uitweaks::DecrementGraphAxisMin, keys::uitweaks::DecrementGraphAxisMax},
        {tr("Frequency"), keys::uitweaks::FrequencyGraphAxisAutomatic,
         keys::uitweaks::FrequencyGraphAxisMin, keys::uitweaks::FrequencyGraphAxisMax},
        {tr("Stiffness"), keys::uitweaks::StiffnessGraphAxisAutomatic,
         keys::uitweaks::StiffnessGraphAxisMin, keys::uitweaks::StiffnessGraphAxisMax},
        {tr("Estimation"), keys::uitweaks::EstimationGraphAxisAutomatic,
         keys::uitweaks::EstimationGraphAxisMin, keys::uitweaks::EstimationGraphAxisMax},
        {tr("Creep"), keys::uitweaks::CreepabilityGraphAxisAutomatic,
         keys::uitweaks::CreepabilityGraphAxisMin, keys::uitweaks::CreepabilityGraphAxisMax},
        {tr("Relaxation"), keys::uitweaks::RelaxationGraphAxisAutomatic,
         keys::uitweaks::RelaxationGraphAxisMin, keys::uitweaks::RelaxationGraphAxisMax},
    };
    auto* axesGrid = new QGridLayout;
    static_cast<QVBoxLayout*>(axes->layout())->addLayout(axesGrid);
    axesGrid->addWidget(new QLabel(tr(" Automatic values"), axes), 0, 1);
    axesGrid->addWidget(new QLabel(tr("Min"), axes), 0, 2);
    axesGrid->addWidget(new QLabel(tr("Max"), axes), 0, 3);
    int row = 1;
    for (const auto& graph : graphs) {
        axesGrid->addWidget(new QLabel(graph.caption, axes), row, 0);
        auto* automatic = new QCheckBox(axes);
        bindCheck(automatic, graph.automatic);
        axesGrid->addWidget(automatic, row, 1, Qt::AlignHCenter);
        int column = 2;
        // Min goes to column 2 and max to column 3; each gets its own text binding, so the six
        // graphs add twelve of them besides six check bindings.
        for (const char* key : {graph.min, graph.max}) {
            auto* edit = new QLineEdit(axes);
            edit->setObjectName(key);
            edit->setMinimumWidth(60);
            axesGrid->addWidget(edit, row, column++);
            bindings_.push_back({QString::fromLatin1(key),
                                 [edit](const QString& v) { edit->setText(v); },
                                 [edit] { return edit->text(); }});
            // A checked automatic box disables both limit fields; because setChecked emits toggled
            // only on a change, Load disables them just when the stored flag turns the box on.
            connect(automatic, &QCheckBox::toggled, edit, &QWidget::setDisabled);
        }
        ++row;
    }

    auto* report = addGroup(grid, tr(" Report settings "), 0, 2);
    auto* institution = new QLineEdit(report);
    addRow(report, new QLabel(tr("Institution name")), institution);
    bindings_.push_back({keys::ClientOrgName,
                         [institution](const QString& v) { institution->setText(v); },
                         [institution] { return institution->text().trimmed(); }});
    addCheck(report, tr("Show description on report"), keys::uitweaks::PrintDiagnosis);
    auto* norms = addCheck(report, tr("Show population norms on report"),
                           keys::uitweaks::ShowPopulationNormsOnReport);
    // The report reads this setting as a number that is 1 unless stored otherwise.
    bindings_.back().show = [norms](const QString& v) { norms->setChecked(IntegerFlag(v, true)); };
    logo_ = new QLabel(report);
    // Fixed size with scaled contents, so every logo is stretched to 200 by 60 pixels.
    logo_->setFixedSize(200, 60);
    logo_->setScaledContents(true);
    report->layout()->addWidget(logo_);
    auto* uploadLogo = new QPushButton(tr("Upload logo"), report);
    auto* defaultLogo = new QPushButton(tr("Default logo"), report);
    addRow(report, uploadLogo, defaultLogo);
    connect(uploadLogo, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, tr("Load report logo"), QString(),
            tr("All (PNG,BMP,JPG) (*.jpg *.png *.bmp);;PNG (*.png);;BMP (*.bmp);;JPG (*.jpg)"));
        if (!file.isEmpty()) {
            UploadLogo(file);
        }
    });
    connect(defaultLogo, &QPushButton::clicked, this, &TfPreferencesPage::DefaultLogo);

    auto* measurement = addGroup(grid, tr(" Measurement default values "), 1, 1);
    // Tap time shows whole milliseconds and delay and interval one decimal; the Shown and Stored
    // helpers convert between setting text and spin value.
    tapTime_ = addSpin(measurement, tr("Tap time [ms]"), keys::meter::TapTime, true);
    delay_ = addSpin(measurement, tr("Delay [s]"), keys::meter::Delay, false);
    interval_ = addSpin(measurement, tr("Interval [s]"), keys::meter::Interval, false);

    auto* shown = addGroup(grid, tr(" Parameters activated on device screen "), 1, 2);
    addCheck(shown, tr("Frequency"), keys::meter::ShowFrequency);
    addCheck(shown, tr("Decrement"), keys::meter::ShowDecrement);
    addCheck(shown, tr("Stiffness"), keys::meter::ShowStiffness);
    addCheck(shown, tr("Creep"), keys::meter::ShowCreepability);
    addCheck(shown, tr("Relaxation"), keys::meter::ShowRelaxation);

    // Written at once, not by Apply.
    auto* subjects = addGroup(grid, tr(" Subject settings "), 2, 0);
    auto* addPerson = new QGroupBox(tr("Add new subject in the device"), subjects);
    auto* addPersonLayout = new QHBoxLayout(addPerson);
    auto* disabled = new QRadioButton(tr("Disabled"), addPerson);
    auto* enabled = new QRadioButton(tr("Enabled"), addPerson);
    enabled->setObjectName(QStringLiteral("EnableAddPerson"));
    addPersonLayout->addWidget(disabled);
    addPersonLayout->addWidget(enabled);
    addPersonLayout->addWidget(infoButton(
        QStringLiteral("AddPersonInfo"),
        tr("Enables to add new Subject in the Device without the Software.\n\rThis function "
           "should be activated only if the computer for upload is not available!\n\r") +
            tr("When adding new Subjects in the Device, please write down Subject ID from the "
               "Device screen and make sure the name and personal data\n\rof added Subjects will "
               "be available to fill in during the download of the results!"),
        addPerson));
    subjects->layout()->addWidget(addPerson);
    // Only the exact text "1" counts as enabled; anything else, including empty, checks Disabled.
    // The state is set before connecting, so construction writes nothing.
    enabled->setChecked(ReadSetting(keys::protocol::EnableAddPerson) == QLatin1String("1"));
    disabled->setChecked(!enabled->isChecked());
    // Only Enabled is connected: the two radios share a parent and exclude each other, so choosing
    // either one toggles Enabled and writes "1" or "0" at once.
    connect(enabled, &QRadioButton::toggled, this, [](bool on) {
        WriteSetting(keys::protocol::EnableAddPerson,
                     on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    auto* fullData = new QCheckBox(tr("Mandatory subject info"), subjects);
    fullData->setObjectName(QStringLiteral("PersonsFullDataRequired"));
    fullData->setChecked(ReadSetting(keys::uitweaks::PersonsFullDataRequired) ==
                         QLatin1String("1"));
    auto* fullDataRow = new QHBoxLayout;
    fullDataRow->addWidget(fullData);
    fullDataRow->addWidget(infoButton(QStringLiteral("FullDataInfo"),
                                      tr("Uncheck the checkbox enables to add Subjects with the "
                                         "first name only. All other subject data fields remain "
                                         "optional."),
                                      subjects));
    fullDataRow->addStretch();
    static_cast<QBoxLayout*>(subjects->layout())->addLayout(fullDataRow);
    connect(fullData, &QCheckBox::toggled, this, [](bool on) {
        WriteSetting(keys::uitweaks::PersonsFullDataRequired,
                     on ? QStringLiteral("1") : QStringLiteral("0"));
    });

    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton(tr("Apply"), this);
    auto* defaults = new QPushButton(tr("Load defaults"), this);
    buttons->addStretch();
    buttons->addWidget(defaults);
    buttons->addWidget(apply);
    // The buttons share cell (2, 2) with the subject group's row, and row 3 takes the spare height
    // so the groups stay at the top.
    grid->addLayout(buttons, 2, 2);
    grid->setRowStretch(3, 1);
    connect(apply, &QPushButton::clicked, this, &TfPreferencesPage::Apply);
    connect(defaults, &QPushButton::clicked, this, &TfPreferencesPage::LoadDefaults);
}

QCheckBox* TfPreferencesPage::addCheck(QWidget* group, const QString& caption, const QString& key) {
    auto* check = new QCheckBox(caption, group);
    group->layout()->addWidget(check);
    bindCheck(check, key);
    return check;
}

void TfPreferencesPage::bindCheck(QCheckBox* check, const QString& key) {
    check->setObjectName(key);
    // Checks store "1" or "0"; any stored text other than "1" shows unchecked.
    bindings_.push_back(
        {key, [check](const QString& v) { check->setChecked(v == QLatin1String("1")); },
         [check] { return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }});
}

QDoubleSpinBox* TfPreferencesPage::addSpin(QWidget* group, const QString& caption,
                                           const QString& key, bool tapTime) {
    auto* spin = new QDoubleSpinBox(group);
    spin->setObjectName(key);
    spin->setDecimals(tapTime ? 0 : 1);
    addRow(group, new QLabel(caption), spin);
    if (tapTime) {
        bindings_.push_back({key, [spin](const QString& v) { spin->setValue(TapTimeShown(v)); },
                             [spin] { return TapTimeStored(spin->value()); }});
    } else {
        bindings_.push_back({key, [spin](const QString& v) { spin->setValue(SecondsShown(v)); },
                             [spin] { return SecondsStored(spin->value()); }});
    }
    return spin;
}

void TfPreferencesPage::applyRanges() {
    // Expert ranges apply only when DiagnosticsMode is exactly "1".
    const bool expert = ReadSetting(keys::uitweaks::DiagnosticsMode) == QLatin1String("1");
    const SpinRange tap = TapTimeRange(expert);
    tapTime_->setRange(tap.minimum, tap.maximum);
    tapTime_->setSingleStep(tap.step);
    const SpinRange seconds = SecondsRange(expert);
    for (QDoubleSpinBox* spin : {delay_, interval_}) {
        spin->setRange(seconds.minimum, seconds.maximum);
        spin->setSingleStep(seconds.step);
    }
}

void TfPreferencesPage::Load() {
    // Ranges are set before values are shown, since a spin box clamps a new value to its current
    // range.
    applyRanges();
    for (const Binding& binding : bindings_) {
        binding.show(ReadSetting(binding.key));
    }
    showLogo();
}

void TfPreferencesPage::Apply() {
    for (const Binding& binding : bindings_) {
        // Every binding is written, changed or not; Load then shows the values as re-read, so the
        // fields reflect the stored text after conversion.
        WriteSetting(binding.key, binding.value());
    }
    Load();
    emit applied();
}

void TfPreferencesPage::LoadDefaults() {
    applyRanges();
    for (const Binding& binding : bindings_) {
        // Defaults are only shown, nothing is written until Apply; the logo and the subject
        // settings are left as they are.
        binding.show(DefaultSettingOf(binding.key));
    }
}

QString TfPreferencesPage::LogoPath() {
    return ReportLogoPath();
}

void TfPreferencesPage::showLogo() {
    // A missing or unreadable file gives a null pixmap, which leaves the label empty.
    logo_->setPixmap(QPixmap(LogoPath()));
}

bool TfPreferencesPage::UploadLogo(const QString& pictureFile) {
    const QImage picture(pictureFile);
    // Unreadable pictures and those LogoRatioAccepted refuses are rejected; either way the current
    // logo is shown again and false returned.
    if (picture.isNull() || !LogoRatioAccepted(picture.size())) {
        LogMessage(picture.isNull()
                       ? tr("The picture %1 can not be read.").arg(pictureFile)
                       : QStringLiteral("Reports logo dimensions ratio(height/width) should be "
                                        "less than 0,8"),
                   mlApp, mmInf);
        showLogo();
        return false;
    }
    return storeLogo(picture);
}

bool TfPreferencesPage::DefaultLogo() {
    // The built-in logo goes through the same store without the ratio check.
    return storeLogo(BuiltInReportLogo());
}

bool TfPreferencesPage::storeLogo(const QImage& picture) {
    // The logo's folder is created first, because the save file cannot be opened in a missing
    // directory.
    QDir().mkpath(QFileInfo(LogoPath()).absolutePath());
    // Written aside and renamed: a failed write leaves the old logo whole.
    QSaveFile file(LogoPath());
    // The && chain stops at the first failure, so save and commit are skipped when open fails; the
    // picture is written as BMP whatever its source format.
    const bool stored =
        file.open(QIODevice::WriteOnly) && picture.save(&file, "BMP") && file.commit();
    if (!stored) {
        LogMessage(tr("The report logo can not be saved to %1: %2")
                       .arg(QDir::toNativeSeparators(LogoPath()), file.errorString()),
                   mlApp, mmErr);
    }
    // The logo is shown again on success and failure alike, so the label matches the file on disk.
    showLogo();
    return stored;
}

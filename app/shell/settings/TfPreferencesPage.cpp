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
#include <QVBoxLayout>

#include "log_message.h"
#include "preferences_values.h"
#include "report_layout.h"
#include "settings.h"

using namespace palvex;

namespace {

QString defaultOf(const QString& key) {
    const int dot = static_cast<int>(key.indexOf(QLatin1Char('.')));
    return dot < 0 ? DefaultSetting(QString(), key)
                   : DefaultSetting(key.left(dot), key.mid(dot + 1));
}

QGroupBox* addGroup(QGridLayout* grid, const QString& caption, int row, int column) {
    auto* group = new QGroupBox(caption);
    new QVBoxLayout(group);
    grid->addWidget(group, row, column);
    return group;
}

void addRow(QWidget* group, QWidget* left, QWidget* right) {
    auto* row = new QHBoxLayout;
    row->addWidget(left);
    row->addWidget(right);
    static_cast<QVBoxLayout*>(group->layout())->addLayout(row);
}

}  // namespace

TfPreferencesPage::TfPreferencesPage(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);

    auto* windows = addGroup(grid, tr(" Windows "), 0, 0);
    addCheck(windows, tr("Show tips on startup"), QStringLiteral("uitweaks.ShowTips"));
    addCheck(windows, tr("Ma&ximize browsers on open"),
             QStringLiteral("uitweaks.MaximizeBrowserOnOpen"));
    auto* startup = new QGroupBox(tr(" Open window on startup "), windows);
    auto* startupLayout = new QVBoxLayout(startup);
    auto* startupChoice = new QButtonGroup(startup);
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
    bindings_.push_back({QStringLiteral("uitweaks.OpenWindowOnStartup"),
                         [startupChoice](const QString& value) {
                             for (QAbstractButton* radio : startupChoice->buttons()) {
                                 radio->setChecked(radio->property("code").toString() ==
                                                   value.toLower());
                             }
                         },
                         [startupChoice] {
                             QAbstractButton* chosen = startupChoice->checkedButton();
                             return chosen ? chosen->property("code").toString() : QString();
                         }});

    auto* results = addGroup(grid, tr(" Results form settings "), 1, 0);
    addCheck(results, tr("Remember \"Results\" form filters"),
             QStringLiteral("uitweaks.StoreResultsFilters"));
    addCheck(results, tr("Remember \"Upload preparation\" form filters"),
             QStringLiteral("uitweaks.StoreUploadPrepFilters"));
    auto* days = new QLineEdit(results);
    days->setObjectName(QStringLiteral("DateFilterDays"));
    addRow(results, new QLabel(tr("Date filter")), days);
    results->layout()->addWidget(new QLabel(tr("days before today")));
    bindings_.push_back({QStringLiteral("uitweaks.DateFilterDays"),
                         [days](const QString& v) { days->setText(v); },
                         [days] { return days->text(); }});

    auto* axes = addGroup(grid, tr(" Values of vertical axes of graphs "), 0, 1);
    const std::pair<QString, QString> graphs[] = {{tr("Decrement"), QStringLiteral("Decrement")},
                                                  {tr("Frequency"), QStringLiteral("Frequency")},
                                                  {tr("Stiffness"), QStringLiteral("Stiffness")},
                                                  {tr("Estimation"), QStringLiteral("Estimation")},
                                                  {tr("Creep"), QStringLiteral("Creepability")},
                                                  {tr("Relaxation"), QStringLiteral("Relaxation")}};
    auto* axesGrid = new QGridLayout;
    static_cast<QVBoxLayout*>(axes->layout())->addLayout(axesGrid);
    axesGrid->addWidget(new QLabel(tr(" Automatic values"), axes), 0, 1);
    axesGrid->addWidget(new QLabel(tr("Min"), axes), 0, 2);
    axesGrid->addWidget(new QLabel(tr("Max"), axes), 0, 3);
    int row = 1;
    for (const auto& [caption, graph] : graphs) {
        const QString prefix = QStringLiteral("uitweaks.") + graph + QStringLiteral("GraphAxis");
        axesGrid->addWidget(new QLabel(caption, axes), row, 0);
        auto* automatic = new QCheckBox(axes);
        bindCheck(automatic, prefix + QStringLiteral("Automatic"));
        axesGrid->addWidget(automatic, row, 1, Qt::AlignHCenter);
        int column = 2;
        for (const QString& name : {QStringLiteral("Min"), QStringLiteral("Max")}) {
            auto* edit = new QLineEdit(axes);
            edit->setObjectName(prefix + name);
            edit->setMinimumWidth(60);
            axesGrid->addWidget(edit, row, column++);
            bindings_.push_back({prefix + name, [edit](const QString& v) { edit->setText(v); },
                                 [edit] { return edit->text(); }});
            connect(automatic, &QCheckBox::toggled, edit, &QWidget::setDisabled);
        }
        ++row;
    }

    auto* report = addGroup(grid, tr(" Report settings "), 0, 2);
    auto* institution = new QLineEdit(report);
    addRow(report, new QLabel(tr("Institution name")), institution);
    bindings_.push_back({QStringLiteral("ClientOrgName"),
                         [institution](const QString& v) { institution->setText(v); },
                         [institution] { return institution->text().trimmed(); }});
    addCheck(report, tr("Show description on report"), QStringLiteral("uitweaks.PrintDiagnosis"));
    addCheck(report, tr("Show population norms on report"),
             QStringLiteral("uitweaks.ShowPopulationNormsOnReport"));
    logo_ = new QLabel(report);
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
    tapTime_ = addSpin(measurement, tr("Tap time [ms]"), QStringLiteral("meter.TapTime"), true);
    delay_ = addSpin(measurement, tr("Delay [s]"), QStringLiteral("meter.Delay"), false);
    interval_ = addSpin(measurement, tr("Interval [s]"), QStringLiteral("meter.Interval"), false);

    auto* shown = addGroup(grid, tr(" Parameters activated on device screen "), 1, 2);
    addCheck(shown, tr("Frequency"), QStringLiteral("meter.ShowFrequency"));
    addCheck(shown, tr("Decrement"), QStringLiteral("meter.ShowDecrement"));
    addCheck(shown, tr("Stiffness"), QStringLiteral("meter.ShowStiffness"));
    addCheck(shown, tr("Creep"), QStringLiteral("meter.ShowCreepability"));
    addCheck(shown, tr("Relaxation"), QStringLiteral("meter.ShowRelaxation"));

    // Written at once, not by Apply.
    auto* subjects = addGroup(grid, tr(" Subject settings "), 2, 0);
    auto* addPerson = new QGroupBox(tr("Add new subject in the device"), subjects);
    auto* addPersonLayout = new QHBoxLayout(addPerson);
    auto* disabled = new QRadioButton(tr("Disabled"), addPerson);
    auto* enabled = new QRadioButton(tr("Enabled"), addPerson);
    enabled->setObjectName(QStringLiteral("EnableAddPerson"));
    addPersonLayout->addWidget(disabled);
    addPersonLayout->addWidget(enabled);
    subjects->layout()->addWidget(addPerson);
    enabled->setChecked(ReadSetting(QStringLiteral("protocol.EnableAddPerson")) ==
                        QLatin1String("1"));
    disabled->setChecked(!enabled->isChecked());
    connect(enabled, &QRadioButton::toggled, this, [](bool on) {
        WriteSetting(QStringLiteral("protocol.EnableAddPerson"),
                     on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    auto* fullData = new QCheckBox(tr("Mandatory subject info"), subjects);
    fullData->setObjectName(QStringLiteral("PersonsFullDataRequired"));
    fullData->setChecked(ReadSetting(QStringLiteral("uitweaks.PersonsFullDataRequired")) ==
                         QLatin1String("1"));
    subjects->layout()->addWidget(fullData);
    connect(fullData, &QCheckBox::toggled, this, [](bool on) {
        WriteSetting(QStringLiteral("uitweaks.PersonsFullDataRequired"),
                     on ? QStringLiteral("1") : QStringLiteral("0"));
    });

    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton(tr("Apply"), this);
    auto* defaults = new QPushButton(tr("Load defaults"), this);
    buttons->addStretch();
    buttons->addWidget(defaults);
    buttons->addWidget(apply);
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
    const bool expert =
        ReadSetting(QStringLiteral("uitweaks.DiagnosticsMode")) == QLatin1String("1");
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
    applyRanges();
    for (const Binding& binding : bindings_) {
        binding.show(ReadSetting(binding.key));
    }
    showLogo();
}

void TfPreferencesPage::Apply() {
    for (const Binding& binding : bindings_) {
        WriteSetting(binding.key, binding.value());
    }
    Load();
    emit applied();
}

void TfPreferencesPage::LoadDefaults() {
    applyRanges();
    for (const Binding& binding : bindings_) {
        binding.show(defaultOf(binding.key));
    }
    // The tap time default goes into the field as it stands.
    tapTime_->setValue(defaultOf(QStringLiteral("meter.TapTime")).toDouble());
}

QString TfPreferencesPage::LogoPath() {
    return ReportLogoPath();
}

void TfPreferencesPage::showLogo() {
    logo_->setPixmap(QPixmap(LogoPath()));
}

bool TfPreferencesPage::UploadLogo(const QString& pictureFile) {
    const QImage picture(pictureFile);
    if (picture.isNull() || !LogoRatioAccepted(picture.size())) {
        LogMessage(picture.isNull()
                       ? tr("The picture %1 can not be read.").arg(pictureFile)
                       : QStringLiteral("Reports logo dimensions ratio(height/width) should be "
                                        "less than 0,8"),
                   mlApp, mmInf);
        showLogo();
        return false;
    }
    QDir().mkpath(QFileInfo(LogoPath()).absolutePath());
    picture.save(LogoPath(), "BMP");
    showLogo();
    return true;
}

void TfPreferencesPage::DefaultLogo() {
    QDir().mkpath(QFileInfo(LogoPath()).absolutePath());
    BuiltInReportLogo().save(LogoPath(), "BMP");
    showLogo();
}

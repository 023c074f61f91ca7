/*
 * Dialog that edits one object through an ObjectEditor. Open() loads the object and fills the
 * tissue box, fillRegions() lists the body regions of the editor's tissue, and save() copies every
 * field into the editor before storing it. The widgets only show the editor's state. loading_ is
 * set while the boxes are filled, so their change signals do not write back into the editor.
 */
#include "TfMuscle.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "window_parts.h"

using namespace palvex;

namespace {

// A key the box lacks selects row 0: the first tissue, or "Unspecified" in the region box.
int rowOf(const QComboBox* box, qint64 key) {
    const int row = box->findData(key);
    return row < 0 ? 0 : row;
}

}  // namespace

TfMuscle::TfMuscle(QWidget* parent)
    : QDialog(parent),
      name_(new QLineEdit(this)),
      tissue_(new QComboBox(this)),
      region_(new QComboBox(this)),
      favourite_(new QCheckBox(tr("Favourite object"), this)),
      save_(NamedAction(this, tr("&Save"), "acnSave")),
      close_(NamedAction(this, tr("&Close"), "acnClose")) {
    setObjectName(QStringLiteral("fMuscle"));
    setWindowTitle(tr("Object"));
    name_->setObjectName(QStringLiteral("edtObject"));
    tissue_->setObjectName(QStringLiteral("cbxTissue"));
    region_->setObjectName(QStringLiteral("cbxBodyRegion"));
    favourite_->setObjectName(QStringLiteral("chkFavourite"));

    auto* fields = new QFormLayout;
    fields->addRow(tr("Object"), name_);
    fields->addRow(tr("Tissue"), tissue_);
    fields->addRow(tr("Body region"), region_);
    fields->addRow(QString(), favourite_);

    auto* saveButton = new QPushButton(save_->text(), this);
    saveButton->setDefault(true);
    auto* closeButton = new QPushButton(close_->text(), this);
    // The buttons only trigger the actions, so triggering SaveAction() or CloseAction() does the
    // same as a click.
    connect(saveButton, &QPushButton::clicked, save_, &QAction::trigger);
    connect(closeButton, &QPushButton::clicked, close_, &QAction::trigger);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(save_, &QAction::triggered, this, &TfMuscle::save);
    connect(close_, &QAction::triggered, this, &QDialog::reject);
    // A tissue picked by the user goes into the editor at once, because fillRegions() lists the
    // regions of the editor's tissue, not of the box.
    connect(tissue_, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) {
            editor_.SetTissue(tissue_->currentData().toLongLong());
            fillRegions();
        }
    });
    resize(420, 200);
}

void TfMuscle::Open(qint64 objectId) {
    editor_.Open(objectId);
    // The editor is opened before the boxes are filled, since they are set from its object.
    loading_ = true;
    tissue_->clear();
    for (const NamedKey& tissue : Tissues(true)) {
        tissue_->addItem(tissue.name, tissue.id);
    }
    tissue_->setCurrentIndex(rowOf(tissue_, editor_.Object().tissue));
    name_->setText(editor_.Object().name);
    favourite_->setChecked(editor_.Object().favourite);
    loading_ = false;
    fillRegions();
    name_->setFocus(Qt::OtherFocusReason);
}

void TfMuscle::fillRegions() {
    loading_ = true;
    region_->clear();
    // Key 0 heads the list, so a region that is not among the tissue's regions falls back to it.
    region_->addItem(tr("Unspecified"), qint64{0});
    for (const NamedKey& region : BodyRegions(editor_.Object().tissue)) {
        region_->addItem(region.name, region.id);
    }
    region_->setCurrentIndex(rowOf(region_, editor_.Object().bodyRegion));
    loading_ = false;
}

void TfMuscle::save() {
    editor_.SetName(name_->text());
    // Editor.Save() stores only what the editor holds, so every box is copied into it first.
    editor_.SetTissue(tissue_->currentData().toLongLong());
    editor_.SetBodyRegion(region_->currentData().toLongLong());
    editor_.SetFavourite(favourite_->isChecked());
    // A blank name stores nothing and leaves the dialog open for the name.
    if (editor_.Object().name.trimmed().isEmpty()) {
        name_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A failed save keeps the dialog open with its values.
    if (editor_.Save()) {
        accept();
    }
}

/*
 * Builds one ribbon group as a column: a row of tool buttons with 32-pixel icons and their text
 * under the icon, one per action in the given order, then the group's caption centred beneath.
 * setDefaultAction makes each button follow its action's text, icon and enabled state.
 */
#include "ribbon_group.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

RibbonGroup::RibbonGroup(const QString& caption, const QList<QAction*>& actions, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 2, 6, 2);
    auto* buttons = new QHBoxLayout;
    for (QAction* action : actions) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignHCenter);
    // A disabled label draws the caption greyed out.
    label->setEnabled(false);
    column->addWidget(label);
}

/*
 * Small builders that give the subject windows the same kind of named actions and text buttons,
 * and the same two-list layout.
 */
#include "window_parts.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace palvex {

QAction* NamedAction(QObject* parent, const QString& text, const char* name) {
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QToolButton* CommandButton(QAction* action, QWidget* parent, Qt::FocusPolicy focus) {
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setFocusPolicy(focus);
    // Shows only the action's text, at a width of at least 70 so that short captions line up.
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(70);
    return button;
}

// Returns a layout with no parent, which the caller must add to its own layout; the group boxes
// and buttons are parented to parent.
QBoxLayout* ChoiceLists(QWidget* parent, const QString& leftCaption, QWidget* left,
                        const QString& rightCaption, QWidget* right, QAction* moveRight,
                        QAction* moveLeft) {
    auto* leftBox = new QGroupBox(leftCaption, parent);
    (new QVBoxLayout(leftBox))->addWidget(left);
    auto* rightBox = new QGroupBox(rightCaption, parent);
    (new QVBoxLayout(rightBox))->addWidget(right);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(CommandButton(moveRight, parent));
    moves->addWidget(CommandButton(moveLeft, parent));
    // The stretches above and below centre the two move buttons between the lists, and the lists
    // get equal stretch so they share the width.
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(leftBox, 1);
    lists->addLayout(moves);
    lists->addWidget(rightBox, 1);
    return lists;
}

}  // namespace palvex

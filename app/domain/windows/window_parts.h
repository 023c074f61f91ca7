#pragma once

#include <QString>
#include <Qt>

class QAction;
class QBoxLayout;
class QObject;
class QToolButton;
class QWidget;

// Pieces the subject windows share.
namespace palvex {

// A command with its text and object name (tests find it by the name).
QAction* NamedAction(QObject* parent, const QString& text, const char* name);
// A text button for the command. By default it takes no focus, so that the
// list a command works on keeps it.
QToolButton* CommandButton(QAction* action, QWidget* parent, Qt::FocusPolicy focus = Qt::NoFocus);
// Two captioned lists side by side with the commands that move an entry
// from one to the other between them.
QBoxLayout* ChoiceLists(QWidget* parent, const QString& leftCaption, QWidget* left,
                        const QString& rightCaption, QWidget* right, QAction* moveRight,
                        QAction* moveLeft);

}  // namespace palvex

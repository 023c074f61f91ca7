#pragma once

#include <QAction>
#include <QList>
#include <QWidget>

// One group of the ribbon: a row of tool buttons bound to actions, the group's
// caption beneath them.
class RibbonGroup : public QWidget {
    Q_OBJECT

public:
    RibbonGroup(const QString& caption, const QList<QAction*>& actions, QWidget* parent);
};

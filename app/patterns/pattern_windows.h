#pragma once

#include <QtGlobal>

class QWidget;

// How other windows open the pattern composer, the object dialog and the
// pattern-groups window. Each shows its window modally (unless one is already
// visible) and returns when it closes.
namespace palvex {

// Composes a new pattern (0) or edits a stored one; returns the pattern's id
// (a new pattern's id also when it was not saved).
qint64 ComposePattern(qint64 patternId, QWidget* parent);
// Opens a copy of the pattern; returns the copy's id.
qint64 CopyPattern(qint64 sourcePatternId, QWidget* parent);
// Edits an object (0: a new one); returns its id (a new object's also when not saved).
qint64 EditObject(qint64 objectId, QWidget* parent);
void EditPatternGroups(qint64 patternId, QWidget* parent);

}  // namespace palvex

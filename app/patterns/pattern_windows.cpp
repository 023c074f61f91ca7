/*
 * Opens the pattern composer, the object dialog and the pattern-groups window modally. Before
 * opening, it looks for a visible top-level window of the same class and brings that one forward
 * instead of opening a second. In that case the call returns at once with the id the visible
 * window holds now, without waiting for it to close.
 */
#include "pattern_windows.h"

#include <QApplication>

#include "TfMuscle.h"
#include "TfPatternComposer.h"
#include "TfPatternGroups.h"

namespace palvex {
namespace {

// The visible window of the class, when one is open already.
template <class Window>
Window* visibleWindow() {
    // Only top-level widgets are checked, and hidden windows of the class are passed over.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

qint64 compose(ComposerMode mode, qint64 patternId, QWidget* parent) {
    // A second request while a composer is visible ignores the mode and id it was given.
    if (TfPatternComposer* open = visibleWindow<TfPatternComposer>()) {
        open->activateWindow();
        return open->Composer().Id();
    }
    TfPatternComposer window(parent);
    window.Open(mode, patternId);
    window.exec();
    // Read after exec returns, so the id is the one the window ended with, e.g. the id a new
    // pattern was given.
    return window.Composer().Id();
}

}  // namespace

qint64 ComposePattern(qint64 patternId, QWidget* parent) {
    return compose(patternId == 0 ? ComposerMode::New : ComposerMode::Edit, patternId, parent);
}

qint64 CopyPattern(qint64 sourcePatternId, QWidget* parent) {
    return compose(ComposerMode::Copy, sourcePatternId, parent);
}

qint64 EditObject(qint64 objectId, QWidget* parent) {
    if (TfMuscle* open = visibleWindow<TfMuscle>()) {
        open->activateWindow();
        return open->Editor().Id();
    }
    TfMuscle dialog(parent);
    dialog.Open(objectId);
    dialog.exec();
    return dialog.Editor().Id();
}

void EditPatternGroups(qint64 patternId, QWidget* parent) {
    if (TfPatternGroups* open = visibleWindow<TfPatternGroups>()) {
        open->activateWindow();
        return;
    }
    TfPatternGroups::Edit(patternId, parent);
}

}  // namespace palvex

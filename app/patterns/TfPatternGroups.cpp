/*
 * Sets up the group-choice window for one pattern, and runs it modally through a temporary
 * instance that Edit opens.
 */
#include "TfPatternGroups.h"

#include "pattern_groups.h"

TfPatternGroups::TfPatternGroups(QWidget* parent)
    : TfGroupChoice(QStringLiteral("fPatternGroups"), tr("Pattern groups"), parent) {}

void TfPatternGroups::Edit(qint64 patternId, QWidget* parent) {
    TfPatternGroups window(parent);
    window.Open(patternId);
    window.exec();
}

void TfPatternGroups::Open(qint64 patternId) {
    OpenStore(palvex::PatternGroupChoice(patternId));
}

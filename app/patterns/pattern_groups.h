#pragma once

#include "group_choice.h"

// The pattern-groups window's view of one pattern's groups.
namespace palvex {

// Unselecting removes the membership row by its own key.
GroupChoiceStore PatternGroupChoice(qint64 patternId);
// The names of the pattern's groups joined by "; ".
QString PatternGroupsText(qint64 patternId);

}  // namespace palvex

#pragma once

#include <QChar>
#include <QString>
#include <vector>

namespace palvex {

// One key of a caption template: "%" + key stands for the value.
struct TPatternElement {
    QChar key;
    QString value;
};
using TPatternKey = std::vector<TPatternElement>;

// Replaces every "%" + key of the template, ignoring case, by its value; keys
// the template lacks are skipped.
QString ApplyCaptionTemplate(const QString& captionTemplate, const TPatternKey& keys);

}  // namespace palvex

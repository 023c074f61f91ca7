/*
 * Fills a caption template by replacing each "%" plus key, in either case, with its value, one key
 * at a time in the order given.
 */
#include "caption_template.h"

namespace palvex {

QString ApplyCaptionTemplate(const QString& captionTemplate, const TPatternKey& keys) {
    QString caption = captionTemplate;
    for (const TPatternElement& element : keys) {
        caption.replace(QLatin1Char('%') + element.key, element.value, Qt::CaseInsensitive);
    }
    return caption;
}

}  // namespace palvex

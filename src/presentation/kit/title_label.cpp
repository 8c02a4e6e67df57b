/*
 * Makes a bold, enlarged label without a parent; the caller must give it one.
 */
#include "presentation/kit/title_label.h"

#include <QLabel>

namespace kelu {

QLabel *makeTitleLabel(const QString &text, double scale, const QString &objectName) {
    auto *title = new QLabel(text);
    title->setObjectName(objectName);
    QFont font = title->font();
    font.setBold(true);
    // A body font of 10 points with scale 1.5 gives 15.
    font.setPointSizeF(font.pointSizeF() * scale);
    title->setFont(font);
    return title;
}

}  // namespace kelu

#include "rst_kit/rst_text_label.h"

#include "core/theme/app_css.h"

#include <QLabel>

namespace kelu {

QLabel *rstTextLabel(const QString &text, int px, bool bold, std::optional<QColor> colour) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    // The app's style sheet sets the labels' font: a text of its own size says so in its own.
    const QString shape = QStringLiteral("font-size: %1px; font-weight: %2;").arg(px).arg(bold ? 700 : 400);
    label->setStyleSheet(colour ? AppCss::text(*colour, shape) : shape);
    return label;
}

QLabel *rstAmountLabel(const QString &text, int px, bool bold, std::optional<QColor> colour) {
    QLabel *label = rstTextLabel(text, px, bold, colour);
    label->setWordWrap(false);
    label->setLayoutDirection(Qt::LeftToRight);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *rstLoadingLabel(const QString &text, const QString &objectName) {
    QLabel *label = rstTextLabel(text, 15);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace kelu

/*
 * Builds styled labels, where the amount and loading forms start from rstTextLabel() and then
 * change what differs. The labels have no parent, so the caller must place them in a layout or own
 * them.
 */
#include "rst_kit/rst_text_label.h"

#include "rst_kit/rst_label_ink.h"

#include "core/theme/app_style.h"

#include <QLabel>

namespace kelu {

QLabel *rstTextLabel(const QString &text, TextSize size, bool bold, std::optional<QColor> colour) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    setRstType(label, size, bold ? TextWeight::bold : TextWeight::regular, colour.value_or(QColor()));
    return label;
}

QLabel *rstAmountLabel(const QString &text, TextSize size, bool bold, std::optional<QColor> colour) {
    QLabel *label = rstTextLabel(text, size, bold, colour);
    label->setWordWrap(false);
    label->setLayoutDirection(Qt::LeftToRight);
    // Without this, QLabel would guess the format and could read a text as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *rstLoadingLabel(const QString &text, const QString &objectName) {
    QLabel *label = rstTextLabel(text, TextSize::lead);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace kelu

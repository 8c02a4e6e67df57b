/*
 * Builds a bold 13 px caption whose colour is read from the parent's palette once, at
 * construction, and fixed in the style sheet.
 */
#include "presentation/auth/field_label.h"

#include "core/theme/app_colors.h"

namespace kelu {

FieldLabel::FieldLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent) {
    setObjectName(QStringLiteral("fieldLabel"));
    setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 700; color: %1; margin-bottom: 4px;")
                      .arg(AppColors::paletteOf(parent).text.name()));
}

}  // namespace kelu

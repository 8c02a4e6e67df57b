/*
 * Sets only an object name and a role property, leaving the look to styles matching them.
 */
#include "features/sign_in/field_label.h"

#include "core/theme/app_colors.h"

namespace kelu {

FieldLabel::FieldLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent) {
    setObjectName(QStringLiteral("fieldLabel"));
    setProperty("role", QStringLiteral("signInFieldLabel"));
}

}  // namespace kelu

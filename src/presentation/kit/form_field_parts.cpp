#include "presentation/kit/form_field_parts.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

QLabel *formFieldLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("fieldLabel"));
    return label;
}

void addFormFieldNote(QVBoxLayout *column, const QString &errorText, const QString &noteText) {
    if (errorText.isEmpty() && noteText.isEmpty()) return;
    const bool error = !errorText.isEmpty();
    auto *under = new QLabel(error ? errorText : noteText);
    under->setObjectName(error ? QStringLiteral("fieldError") : QStringLiteral("fieldNote"));
    if (error) under->setStyleSheet(AppCss::text(AppColors::paletteOf(under).error));
    under->setWordWrap(true);
    column->addWidget(under);
}

}  // namespace kelu

#include "core/theme/app_sheet_parts.h"

#include "core/theme/app_style.h"
#include "core/theme/app_tokens.h"
#include "core/theme/sheet_template.h"

namespace kelu {

// The marks come last, and a mark's rule names the widget type, so that it wins over the base
// rules of a type and a role ("QPushButton[role=...]") as the widget's own sheet did.
QString AppSheetParts::textMarks() {
    QString rules;
    for (const auto &step : AppTokens::sizes)
        rules += QStringLiteral("QWidget[textSize=\"%1\"] { font-size: {px.%1}; }\n").arg(tokenName(step.name));
    for (const auto &step : AppTokens::weights)
        rules += QStringLiteral("QWidget[textWeight=\"%1\"] { font-weight: {w.%1}; }\n").arg(tokenName(step.name));
    rules += perTone(QStringLiteral("QWidget[tone=\"@tone@\"] { color: {@colour@}; }\n"));
    for (const QString &fill : AppStyle::fillTextNames())
        rules += QStringLiteral("QWidget[fillText=\"%1\"] { color: {fill.%1}; }\n").arg(fill);
    return rules;
}

}  // namespace kelu

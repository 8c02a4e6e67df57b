/*
 * Builds a caption, an amount field and an error line in a given layout, and returns pointers to
 * the last two so that the caller can read the amount and report errors. The pointers own nothing:
 * the widgets belong to the widget that carries the layout.
 */
#include "presentation/sale/cash_amount_field.h"

#include "core/theme/app_palette.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelu {

CashAmountField addCashAmountField(QVBoxLayout *layout, const QString &label, const QString &objectName) {
    CashAmountField out;
    auto *caption = new QLabel(label);
    caption->setObjectName(objectName + QStringLiteral("Label"));
    layout->addWidget(caption);
    out.edit = new QLineEdit;
    out.edit->setObjectName(objectName);
    // Qt mirrors AlignLeft in a right-to-left widget, so the direction is fixed as well.
    out.edit->setLayoutDirection(Qt::LeftToRight);
    out.edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    out.edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    out.edit->setMinimumHeight(48);
    QFont font = out.edit->font();
    font.setBold(true);
    // A 10 point default becomes 16 points.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    out.edit->setFont(font);
    layout->addWidget(out.edit);
    out.error = new QLabel;
    out.error->setObjectName(objectName + QStringLiteral("Error"));
    out.error->setWordWrap(true);
    out.error->setStyleSheet(QStringLiteral("color: %1;").arg(AppColor::error.name()));
    out.error->hide();
    layout->addWidget(out.error);
    return out;
}

void setCashAmountError(const CashAmountField &field, const QString &text) {
    field.error->setText(text);
    field.error->setVisible(!text.isEmpty());
}

}  // namespace kelu

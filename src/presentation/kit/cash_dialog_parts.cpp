/*
 * Assembles a dialog column from the top down: cashDialogColumn installs the layout and title,
 * then addCashAmountField appends its three widgets in order. The returned pointers do not own
 * anything; the widgets belong to the dialog once they are in its layout.
 */
#include "presentation/kit/cash_dialog_parts.h"

#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/title_label.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelu {

QVBoxLayout *cashDialogColumn(QDialog *dialog, const QString &objectName, const QString &title, int minimumWidth) {
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    dialog->setMinimumWidth(minimumWidth);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xlPlus, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::sm);
    layout->addWidget(makeTitleLabel(title, 1.2, QStringLiteral("dialogTitle")));
    return layout;
}

CashAmountField addCashAmountField(QVBoxLayout *layout, const QString &label, const QString &objectName) {
    CashAmountField out;
    auto *caption = new QLabel(label);
    // The names derive from the field's own: `countedCash` gives `countedCashLabel` and
    // `countedCashError`.
    caption->setObjectName(objectName + QStringLiteral("Label"));
    layout->addWidget(caption);
    out.edit = new QLineEdit;
    out.edit->setObjectName(objectName);
    out.edit->setLayoutDirection(Qt::LeftToRight);
    out.edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The hint only steers on-screen keyboards and filters nothing, so the caller must still parse
    // the text.
    out.edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    out.edit->setMinimumHeight(48);
    QFont font = out.edit->font();
    font.setBold(true);
    // Scales the style's own size, so a 10 point font becomes 16 point.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    out.edit->setFont(font);
    layout->addWidget(out.edit);
    out.error = new QLabel;
    out.error->setObjectName(objectName + QStringLiteral("Error"));
    out.error->setWordWrap(true);
    AppStyle::setTone(out.error, TextTone::error);
    // A hidden widget takes no room in the layout, so the line adds no gap until
    // setCashAmountError shows it.
    out.error->hide();
    layout->addWidget(out.error);
    return out;
}

void setCashAmountError(const CashAmountField &field, const QString &text) {
    field.error->setText(text);
    field.error->setVisible(!text.isEmpty());
}

}  // namespace kelu

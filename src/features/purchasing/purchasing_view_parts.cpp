/*
 * Turns doubles into the texts the purchasing screens show, through MoneyFormat, and makes their
 * decimal entry field.
 */
#include "features/purchasing/purchasing_view_parts.h"

#include "base/money/money_format.h"
#include "presentation/kit/field_notes.h"
#include "presentation/kit/form_field_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace kelu::features::purchasing {

QString moneyText(double value) { return QString::fromStdString(MoneyFormat::format(value)); }
QString amountText(double value) { return QString::fromStdString(MoneyFormat::amount(value)); }
QString qtyText(double value) { return QString::fromStdString(MoneyFormat::qty(value)); }

QLineEdit *decimalField(const QString &name, const QString &text) {
    auto *field = new QLineEdit(text);
    field->setObjectName(name);
    // A hint for on-screen keyboards only: it filters nothing, so whoever reads the field still
    // has to check the text.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

}  // namespace kelu::features::purchasing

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

QWidget *sectionColumn(QVBoxLayout *&column) {
    auto *body = new QWidget;
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    return body;
}

QWidget *labelledField(const QString &label, QWidget *field, FieldNotes *notes, const std::string &key) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (!label.isEmpty()) column->addWidget(formFieldLabel(label));
    column->addWidget(field);
    if (notes) notes->add(column, key, QString());
    return box;
}

QLineEdit *decimalField(const QString &name, const QString &text) {
    auto *field = new QLineEdit(text);
    field->setObjectName(name);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

}  // namespace kelu::features::purchasing

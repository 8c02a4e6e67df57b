// The three line dialogs of the order panel (price, quantity, line discount). They share one
// form: a title, one number field (digits and "." only, written left to right, all of it
// selected, Enter submits), an error line under it and the cancel and confirm actions. A failed
// check shows its message under the field and keeps the dialog open. Each completes with the
// answer, or none when cancelled or closed.
//
// The checks are plain functions of the entered text, so a test reads them without a dialog.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <variant>

class QWidget;

namespace kelu {

struct LineDiscountInput {
    QString symbol;
    double percent = 0;
    double value = 0;
    double gross = 0;  // quantity × price
    double limit = 0;  // the cashier's discount limit, percent
};

struct LineDiscountResult {
    double percent = 0;
    double value = 0;
    friend bool operator==(const LineDiscountResult &, const LineDiscountResult &) = default;
};

// The answer of a check: the accepted value, or the error text to show.
template <typename T> using LineCheck = std::variant<T, QString>;

LineCheck<double> checkPrice(const QString &text, std::optional<double> minPrice);
LineCheck<double> checkQty(const QString &text);
// `valueMode`: the number is an amount, else a percent.
LineCheck<LineDiscountResult> checkLineDiscount(const QString &text, bool valueMode, const LineDiscountInput &input);
// The text a quantity field starts with: whole quantities bare, others with two decimals.
QString qtyFieldText(double qty);

QCoro::Task<std::optional<double>> showEditPriceDialog(QWidget *context, std::optional<double> minPrice, double price);
QCoro::Task<std::optional<double>> showEditQtyDialog(QWidget *context, double qty);
QCoro::Task<std::optional<LineDiscountResult>> showLineDiscountDialog(QWidget *context, LineDiscountInput input);

}  // namespace kelu

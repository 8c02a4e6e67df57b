// AmountRow: one line of a form's totals: the label in bold on the start side and the amount
// (money text) in larger bold on the end side, in the given colour (dark teal by default; the
// forms pass red for discounts).
#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;

namespace kelu {

class AmountRow : public QWidget {
    Q_OBJECT
public:
    AmountRow(const QString &label, double amount, std::optional<QColor> colour = std::nullopt,
                 QWidget *parent = nullptr);

    QLabel *amountLabel() const { return _amount; }
    QColor colour() const { return _colour; }

private:
    QLabel *_amount;
    QColor _colour;
};

}  // namespace kelu

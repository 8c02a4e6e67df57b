// The held-orders sheet: a modal sheet listing the parked carts of a controller (lines count,
// line names, time and total) and rebuilt on every change of the controller. Choosing a cart
// closes the sheet, then resumes it (the open cart is parked in its place); the delete button
// discards one and closes the sheet when none is left. Completes when the sheet has closed.
#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
class QVBoxLayout;

namespace kelu {

class SaleController;

class HeldOrdersSheet : public QDialog {
    Q_OBJECT
public:
    HeldOrdersSheet(QWidget *parent, SaleController &sale);

    // The held carts' cards in order; index i is held()[i].
    QList<QWidget *> cards() const;
    // The actions of a card, as the buttons do them.
    void resume(int index);
    void discard(int index);

private:
    void _rebuild();

    SaleController &_sale;
    QVBoxLayout *_list;
};

QCoro::Task<void> showHeldOrdersSheet(QWidget *context, SaleController &sale);

}  // namespace kelu

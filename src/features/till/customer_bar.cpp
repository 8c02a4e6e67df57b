/*
 * Draws the sale's customer on a push button and lets a click change it. rebuild reads the
 * customer from the controller, while _pick shows the picker and hands its answer back to that
 * same controller. The bar keeps no copy of the customer, so a change shows only once rebuild runs
 * again.
 */
#include "features/till/customer_bar.h"

#include "core/l10n/customer_texts.h"
#include "presentation/kit/customer_picker.h"
#include "features/till/sale_controller.h"

#include <QPointer>
#include <QStyle>

namespace kelu {

CustomerBar::CustomerBar(SaleController &sale, QWidget *parent) : QPushButton(parent), _sale(sale) {
    setObjectName(QStringLiteral("customerBar"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // The text is elided in the font the sheet gives the bar.
    ensurePolished();
    connect(this, &QPushButton::clicked, this, [this] {
        auto task = _pick();
        Q_UNUSED(task);
    });
    rebuild();
}

QString CustomerBar::textFor(const SaleController &sale) {
    const std::optional<PosCustomer> &customer = sale.customer();
    if (!customer) return CustomerTexts::posCashCustomer();
    return QString::fromStdString(customer->customerName) + QStringLiteral("  •  ") + CustomerTexts::posBalance() +
           QLatin1Char(' ') + QString::number(customer->balance, 'f', 2);
}

void CustomerBar::rebuild() {
    const bool has = _sale.customer().has_value();
    setIcon(style()->standardIcon(has ? QStyle::SP_DirHomeIcon : QStyle::SP_FileDialogNewFolder));
    QFont f = font();
    f.setBold(has);
    // The weight must be set before the text is elided below, since bold letters take more room.
    setFont(f);
    // A bar 300 wide leaves 240 pixels for the text; one 100 wide would leave 40 and gets the
    // floor of 80.
    setText(fontMetrics().elidedText(textFor(_sale), Qt::ElideRight, std::max(80, width() - 60)) + (has ? QStringLiteral("  ›") : QString()));
}

QCoro::Task<void> CustomerBar::_pick() {
    QPointer<CustomerBar> self = this;
    SaleController *sale = &_sale;
    PosCustomerDirectory directory = sale->customers();
    const bool has = sale->customer().has_value();
    std::optional<CustomerPick> answer = co_await showCustomerPicker(this, std::move(directory), has);
    if (!self || !answer) co_return;
    std::optional<PosCustomer> customer = answer->customer;
    co_await sale->setCustomer(std::move(customer));
}

}  // namespace kelu

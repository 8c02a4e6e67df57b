/*
 * Puts the pay, hold and cancel buttons of an order in a grid and hands their clicks to the
 * actions given by the owner. The bar does not connect to the sale itself: the constructor calls
 * rebuild() once, and after that the owner must call it whenever the cart or the busy state
 * changes.
 */
#include "presentation/sale/order_action_bar.h"

#include "core/l10n/home_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/theme/app_palette.h"
#include "presentation/sale/sale_controller.h"
#include "presentation/shell/busy_spinner.h"

#include <QGridLayout>
#include <QPushButton>
#include <QStyle>

namespace kelu {

namespace {

QString secondaryStyle(const QColor &colour) {
    // arg() fills a marker everywhere it occurs, so red, green and blue are given once but serve
    // background, border and disabled text. The last value of rgba() is the opacity out of 255: 20
    // is about 8 percent, 128 about half.
    return QStringLiteral("QPushButton { color: %1; background: rgba(%2,%3,%4,20); border: 1px solid rgba(%2,%3,%4,128); "
                          "border-radius: 8px; padding: 8px; font-weight: bold; text-align: center; }"
                          "QPushButton:disabled { color: rgba(%2,%3,%4,110); }")
        .arg(colour.name())
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

}  // namespace

// _primary reads _actions and _spinner takes _primary as its parent, so the members must be
// declared in that order. Doubling "&" stops Qt from taking it as a shortcut marker: "A & B" is
// passed as "A && B" and shown as "A & B".
OrderActionBar::OrderActionBar(SaleController &sale, OrderActions actions, QWidget *parent)
    : QWidget(parent), _sale(sale), _actions(std::move(actions)),
      _primary(new QPushButton((_actions.label.isEmpty() ? SaleTexts::payAndSave() : _actions.label).replace(QLatin1Char('&'), QStringLiteral("&&")))),
      _hold(new QPushButton(SaleTexts::holdOrder())), _cancel(new QPushButton(HomeTexts::cancel())),
      _spinner(new BusySpinner(20, _primary)) {
    setObjectName(QStringLiteral("orderActions"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 4, 12, 12);
    grid->setSpacing(8);
    const QColor colour = _actions.colour.value_or(AppColor::primary);
    _primary->setObjectName(QStringLiteral("payButton"));
    _primary->setIcon(_actions.icon);
    _primary->setMinimumHeight(52);
    _primary->setFocusPolicy(Qt::NoFocus);
    _primary->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px; "
                                           "font-size: 17px; font-weight: bold; text-align: center; }"
                                           "QPushButton:disabled { background: rgba(%2,%3,%4,115); }")
                                .arg(colour.name())
                                .arg(colour.red())
                                .arg(colour.green())
                                .arg(colour.blue()));
    _hold->setObjectName(QStringLiteral("holdButton"));
    _hold->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    _hold->setStyleSheet(secondaryStyle(AppColor::amber));
    _hold->setFocusPolicy(Qt::NoFocus);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    _cancel->setStyleSheet(secondaryStyle(AppColor::error));
    _cancel->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(_primary, 0, 0, 1, 2);
    grid->addWidget(_hold, 1, 0);
    grid->addWidget(_cancel, 1, 1);
    _spinner->hide();
    // An action the owner left out makes its button do nothing.
    connect(_primary, &QPushButton::clicked, this, [this] { if (_actions.primary) _actions.primary(); });
    connect(_hold, &QPushButton::clicked, this, [this] { if (_actions.hold) _actions.hold(); });
    connect(_cancel, &QPushButton::clicked, this, [this] { if (_actions.cancel) _actions.cancel(); });
    rebuild();
}

void OrderActionBar::rebuild() {
    const bool hasLines = !_sale.isEmpty();
    // While the sale is busy with lines in the cart, pay and hold are off but cancel stays on;
    // with an empty cart all three are off.
    const bool actionable = hasLines && !_sale.busy();
    _primary->setEnabled(actionable);
    _hold->setEnabled(actionable);
    _cancel->setEnabled(hasLines);
    _primary->setIcon(_sale.busy() ? QIcon() : _actions.icon);
    _spinner->setVisible(_sale.busy());
    // The spinner is in no layout, so it is placed by hand: a button 52 high and a spinner 20 high
    // put it 16 from the top.
    if (_sale.busy()) _spinner->move(16, (_primary->height() - _spinner->height()) / 2);
}

}  // namespace kelu

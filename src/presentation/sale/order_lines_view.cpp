/*
 * Shows the cart's lines as rows with their own controls, or a text when the cart is empty.
 * rebuild() compares each line with the row at its position and replaces the rows that differ;
 * _row() builds one row, whose buttons call the controller, the owner's actions or a dialog
 * coroutine with the position they captured. The view does not connect to the controller, so the
 * owner must call rebuild() after the cart changes.
 */
#include "presentation/sale/order_lines_view.h"

#include "core/l10n/sale_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "domain/pos/fmt_qty.h"
#include "presentation/sale/line_dialogs.h"
#include "presentation/sale/sale_controller.h"
#include "presentation/sale/sale_money.h"
#include "core/i18n/bidi_text.h"

#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>

namespace kelu {

namespace {


// The smallest side of a line's touch targets (stepper, discount, remove).
constexpr int kTouch = 40;

QToolButton *stepButton(const QString &text, const QString &name, const AppPalette &colours) {
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setFixedSize(kTouch, kTouch);
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: bold; font-size: 16px; border-radius: 6px; }"
                                         "QToolButton:hover { background: %2; }")
                              .arg(AppCss::color(colours.accent), AppCss::tint(colours.accent)));
    return button;
}

}  // namespace

// _rows lays out _content, so _content must be declared before it: members are created in
// declaration order, not in the order of this list.
OrderLinesView::OrderLinesView(SaleController &sale, OrderLineActions actions, QWidget *parent)
    : QWidget(parent), _sale(sale), _actions(std::move(actions)), _stack(new QStackedLayout(this)),
      _empty(new QLabel(SaleTexts::orderEmpty())), _scroll(new QScrollArea), _content(new QWidget),
      _rows(new QVBoxLayout(_content)) {
    setObjectName(QStringLiteral("orderLines"));
    _empty->setObjectName(QStringLiteral("muted"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(0);
    // This stretch must stay the last item: it pushes the rows to the top, and rebuild() takes the
    // number of rows as count() - 1.
    _rows->addStretch(1);
    _scroll->setWidget(_content);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A touch on a line's buttons leaves the keyboard focus where it was (the till's field).
    _scroll->setFocusPolicy(Qt::NoFocus);
    _stack->addWidget(_empty);
    _stack->addWidget(_scroll);
    rebuild();
}

QList<QWidget *> OrderLinesView::rows() const {
    QList<QWidget *> out;
    for (int i = 0; i < _rows->count(); ++i) {
        if (QWidget *w = _rows->itemAt(i)->widget()) out << w;
    }
    return out;
}

void OrderLinesView::rebuild() {
    const std::vector<CartLine> lines = _sale.lines();
    const int count = static_cast<int>(lines.size());
    const QString symbol = _sale.currencySymbol();
    // The price is editable only when the sale permits it and the owner gave an action; _row()
    // makes the same test, so the signature and the row agree.
    const bool editPrice = _sale.canEditPrice() && bool(_actions.editPrice);
    const bool discounts = _sale.canDiscountLines();
    // A row is made again only when what it shows changed: a scan adds one row, not all.
    for (int i = 0; i < count; ++i) {
        const CartLine &line = lines[static_cast<std::size_t>(i)];
        // A row is kept while this text stays the same. Seventeen significant digits tell any two
        // different doubles apart, so even the smallest change of quantity, price or discount
        // counts; the last two flags decide which widgets the row has.
        const QString signature = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                                      .arg(QString::fromStdString(line.key()), QString::fromStdString(line.name))
                                      .arg(line.qty, 0, 'g', 17)
                                      .arg(line.price, 0, 'g', 17)
                                      .arg(line.discountPercent, 0, 'g', 17)
                                      .arg(line.discountValue, 0, 'g', 17)
                                      .arg(symbol)
                                      .arg(editPrice)
                                      .arg(discounts);
        // A row is reused only at its own position, which keeps the index its buttons captured
        // right. With A, B, C and A removed, position 0 holds A's row and gets a new one for B,
        // position 1 gets one for C, and the third row is dropped below.
        QWidget *current = i < _rows->count() - 1 ? _rows->itemAt(i)->widget() : nullptr;
        if (current && current->property("signature").toString() == signature) continue;
        QWidget *row = _row(i);
        row->setProperty("signature", signature);
        if (current) {
            // The old item is taken out first, so the new row gets exactly its index. The delete
            // frees the layout item, not the widget, which may hold the button whose click is
            // being handled.
            delete _rows->takeAt(i);
            current->hide();
            current->deleteLater();
        }
        // With no row at this position yet, i is the stretch's index, so the new row goes in just
        // before it.
        _rows->insertWidget(i, row);
    }
    // Each removal moves the next surplus row up to the same index: 5 rows for 3 lines take index
    // 3 twice.
    while (_rows->count() - 1 > count) {
        QLayoutItem *item = _rows->takeAt(count);
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    _stack->setCurrentWidget(count == 0 ? static_cast<QWidget *>(_empty) : _scroll);
    // A new line comes into view, once the layout placed it.
    if (count > _shownCount && count > 0) {
        // Only growth scrolls: a changed quantity or a removed line leaves the view where it is.
        // The pointers are guarded because another rebuild can replace the row before the timer
        // fires.
        QPointer<QWidget> newest = _rows->itemAt(count - 1)->widget();
        QPointer<QScrollArea> scroll = _scroll;
        QTimer::singleShot(0, this, [scroll, newest] {
            if (scroll && newest) scroll->ensureWidgetVisible(newest, 0, 0);
        });
    }
    _shownCount = count;
}

// The index must be a valid position in the cart. The line is a copy, so the lambdas below can
// keep its values after the cart has changed.
QWidget *OrderLinesView::_row(int index) {
    const CartLine line = _sale.lines()[static_cast<std::size_t>(index)];
    const QString symbol = _sale.currencySymbol();
    const AppPalette &colours = AppColors::paletteOf(this);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("orderLine"));
    row->setProperty("lineKey", QString::fromStdString(line.key()));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QStringLiteral("#orderLine { border-bottom: 1px solid palette(mid); }"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QString title = QString::fromStdString(line.name);
    if (line.unitName) title += QStringLiteral(" — ") + QString::fromStdString(*line.unitName);
    auto *name = new QLabel(title);
    name->setObjectName(QStringLiteral("lineName"));
    // On the screen's side, whatever the script of the name (an Arabic name in an English till).
    name->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute |
                       (QGuiApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    // The Ignored policy keeps the length of the text out of the width: the name takes the space
    // that is left, down to 40 pixels, so a long one does not push the buttons out of the row.
    name->setMinimumWidth(40);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    // The discount is shown as an amount of money; the percentage follows only when the line has
    // one.
    if (line.effectiveDiscount() > 0) {
        QString text = QStringLiteral("\u2212 ") + money(symbol, line.effectiveDiscount());
        if (line.discountPercent > 0) text += QStringLiteral("  (") + trimNum(line.discountPercent) + QStringLiteral("%)");
        auto *discount = new QLabel(leftToRightEmbedded(text));
        discount->setObjectName(QStringLiteral("lineDiscountText"));
        discount->setStyleSheet(AppCss::text(colours.textSecondary, QStringLiteral("font-size: 11px;")));
        texts->addWidget(discount);
    }
    layout->addLayout(texts, 1);

    if (_sale.canDiscountLines()) {
        auto *discountButton = new QToolButton;
        discountButton->setObjectName(QStringLiteral("lineDiscountButton"));
        discountButton->setText(QStringLiteral("%"));
        discountButton->setToolTip(SaleTexts::lineDiscount());
        discountButton->setFocusPolicy(Qt::NoFocus);
        discountButton->setAutoRaise(true);
        discountButton->setFixedSize(kTouch, kTouch);
        const bool has = line.effectiveDiscount() > 0;
        discountButton->setStyleSheet(has ? AppCss::text(colours.accent, QStringLiteral("font-weight: bold;"))
                                          : AppCss::text(colours.textSecondary));
        connect(discountButton, &QToolButton::clicked, this, [this, index, line, symbol] {
            LineDiscountInput input;
            input.symbol = symbol;
            input.percent = line.discountPercent;
            input.value = line.discountValue;
            // The amount before any discount: 3 at 4.50 give 13.5.
            input.gross = line.qty * line.price;
            // Read at the click, not when the row was made: the limit is not part of the
            // signature, so a new limit alone would not remake the row.
            input.limit = _sale.discountLimit();
            _editDiscount(index, input);
        });
        layout->addWidget(discountButton);
    }

    auto *stepper = new QWidget;
    stepper->setObjectName(QStringLiteral("qtyStepper"));
    stepper->setAttribute(Qt::WA_StyledBackground);
    stepper->setStyleSheet(QStringLiteral("#qtyStepper { border: 1px solid palette(mid); border-radius: 8px; }"));
    auto *steps = new QHBoxLayout(stepper);
    steps->setContentsMargins(2, 2, 2, 2);
    steps->setSpacing(0);
    QToolButton *minus = stepButton(QStringLiteral("−"), QStringLiteral("qtyMinus"), colours);
    QToolButton *plus = stepButton(QStringLiteral("+"), QStringLiteral("qtyPlus"), colours);
    auto *qty = new QToolButton;
    qty->setObjectName(QStringLiteral("qtyValue"));
    qty->setText(leftToRightEmbedded(QString::fromStdString(fmtQty(line.qty))));
    qty->setFocusPolicy(Qt::NoFocus);
    qty->setAutoRaise(true);
    qty->setMinimumSize(kTouch, kTouch);
    qty->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; font-weight: bold; text-decoration: underline; }")
                           .arg(AppCss::color(colours.accent)));
    steps->addWidget(minus);
    steps->addWidget(qty);
    steps->addWidget(plus);
    layout->addWidget(stepper);
    connect(minus, &QToolButton::clicked, this, [this, index] { _sale.decrement(index); });
    connect(plus, &QToolButton::clicked, this, [this, index] { _sale.increment(index); });
    // The captured quantity is the one the row shows; when it changes, the signature differs and
    // the row is made again.
    connect(qty, &QToolButton::clicked, this, [this, index, current = line.qty] { _editQty(index, current); });

    const QString amountText = leftToRightEmbedded(money(symbol, line.lineTotal()));
    // Both branches use the same object name, so a lookup finds the amount whether or not it can
    // be edited.
    if (_sale.canEditPrice() && _actions.editPrice) {
        auto *amount = new QPushButton(amountText);
        amount->setObjectName(QStringLiteral("lineAmount"));
        amount->setFlat(true);
        amount->setFocusPolicy(Qt::NoFocus);
        amount->setCursor(Qt::PointingHandCursor);
        amount->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; font-weight: bold; border: none; "
                                             "border-bottom: 1px dashed %1; border-radius: 0; padding: 2px; min-height: 0; }")
                                  .arg(AppCss::color(colours.accent)));
        connect(amount, &QPushButton::clicked, this, [this, index] { _actions.editPrice(index); });
        layout->addWidget(amount);
    } else {
        auto *amount = new QLabel(amountText);
        amount->setObjectName(QStringLiteral("lineAmount"));
        amount->setStyleSheet(AppCss::text(colours.accent, QStringLiteral("font-weight: bold;")));
        layout->addWidget(amount);
    }
    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("lineRemove"));
    remove->setText(QStringLiteral("✕"));
    remove->setToolTip(SaleTexts::removeLine());
    remove->setFocusPolicy(Qt::NoFocus);
    remove->setAutoRaise(true);
    remove->setFixedSize(kTouch, kTouch);
    remove->setStyleSheet(AppCss::text(colours.error, QStringLiteral("font-size: 16px;")));
    // Removal goes to the owner's action, unlike the step buttons, which call the controller
    // directly; without an action the click does nothing.
    connect(remove, &QToolButton::clicked, this, [this, index] {
        if (_actions.remove) _actions.remove(index);
    });
    layout->addWidget(remove);
    return row;
}

QCoro::Task<void> OrderLinesView::_editQty(int index, double current) {
    QPointer<OrderLinesView> self = this;
    std::optional<double> answer = co_await showEditQtyDialog(this, current);
    // The view can be destroyed while the dialog is open, so it is checked before _sale is used;
    // without an answer the quantity stays.
    if (self && answer) _sale.setLineQty(index, *answer);
}

// Works like _editQty(): nothing changes when the view is gone or the dialog gave no answer.
// Percent and value go to the controller in one call, so both are set together.
QCoro::Task<void> OrderLinesView::_editDiscount(int index, LineDiscountInput input) {
    QPointer<OrderLinesView> self = this;
    std::optional<LineDiscountResult> answer = co_await showLineDiscountDialog(this, std::move(input));
    // The controller checks the limit again and ignores what it refuses.
    if (self && answer) _sale.setLineDiscount(index, answer->percent, answer->value);
}

}  // namespace kelu

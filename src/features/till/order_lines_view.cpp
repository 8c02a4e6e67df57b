#include "features/till/order_lines_view.h"

#include "core/l10n/sale_texts.h"
#include "features/till/line_dialogs.h"
#include "features/till/order_line_delegate.h"
#include "features/till/order_lines_model.h"
#include "features/till/sale_controller.h"

#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStackedLayout>

namespace kelu {

namespace {

// Presses on the lines' parts: a press and a release on the same part of the same row act.
class LinePressFilter : public QObject {
public:
    using Act = std::function<void(int row, OrderLinePart part)>;
    using Hit = std::function<std::optional<std::pair<int, OrderLinePart>>(QPoint)>;
    LinePressFilter(Hit hit, Act act, QObject *parent) : QObject(parent), _hit(std::move(hit)), _act(std::move(act)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton) return QObject::eventFilter(watched, event);
            const auto hit = _hit(mouse->position().toPoint());
            if (event->type() == QEvent::MouseButtonPress) {
                _pressed = hit;
            } else {
                const auto pressed = _pressed;
                _pressed.reset();
                if (hit && pressed == hit) _act(hit->first, hit->second);
            }
            // A press on a part is the part's, not the list's (no selection, no drag).
            if (hit) return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Hit _hit;
    Act _act;
    std::optional<std::pair<int, OrderLinePart>> _pressed;
};

}  // namespace

OrderLinesView::OrderLinesView(SaleController &sale, OrderLineActions actions, QWidget *parent)
    : QWidget(parent), _sale(sale), _actions(std::move(actions)), _stack(new QStackedLayout(this)),
      _empty(new QLabel(SaleTexts::orderEmpty())), _list(new QListView), _model(new OrderLinesModel(this)) {
    setObjectName(QStringLiteral("orderLines"));
    _empty->setObjectName(QStringLiteral("muted"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    _list->setObjectName(QStringLiteral("orderLineList"));
    _list->setModel(_model);
    _list->setItemDelegate(new OrderLineDelegate(_list));
    _list->setUniformItemSizes(true);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setMouseTracking(true);
    // The list may lose height after a line was added (the totals under it grow): the newest line
    // is kept in view until the cashier scrolls the list.
    connect(_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (_followNewest) _list->verticalScrollBar()->setValue(maximum);
    });
    connect(_list->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { _followNewest = false; });
    // The lines lie on the window's colour, as the rest of the order side.
    _list->viewport()->setBackgroundRole(QPalette::Window);
    _list->setAutoFillBackground(false);
    // A touch on a line's buttons leaves the keyboard focus where it was (the till's field).
    _list->setFocusPolicy(Qt::NoFocus);
    _list->viewport()->installEventFilter(new LinePressFilter(
        [this](QPoint pos) -> std::optional<std::pair<int, OrderLinePart>> {
            const QModelIndex index = _list->indexAt(pos);
            const OrderLineRow *row = _model->rowAt(index.row());
            if (!row) return std::nullopt;
            const auto part = OrderLineDelegate::partAt(*row, _list->visualRect(index), _list->font(), _list->layoutDirection(), pos);
            if (!part) return std::nullopt;
            return std::pair{index.row(), *part};
        },
        [this](int row, OrderLinePart part) { _activate(row, part); }, this));
    _stack->addWidget(_empty);
    _stack->addWidget(_list);
    rebuild();
}

OrderLinesView::~OrderLinesView() = default;

QWidget *OrderLinesView::viewport() const { return _list->viewport(); }

int OrderLinesView::rowCount() const { return _model->rowCount(); }

QRect OrderLinesView::partRect(int row, OrderLinePart part) const {
    const OrderLineRow *line = _model->rowAt(row);
    if (!line) return {};
    return OrderLineDelegate::partRect(*line, _list->visualRect(_model->index(row)), _list->font(), _list->layoutDirection(), part);
}

QString OrderLinesView::partText(int row, OrderLinePart part) const {
    const OrderLineRow *line = _model->rowAt(row);
    if (!line) return {};
    switch (part) {
    case OrderLinePart::name: return line->title;
    case OrderLinePart::discountText: return line->discountText;
    case OrderLinePart::discountButton: return line->discountButton ? QStringLiteral("%") : QString();
    case OrderLinePart::minus: return QStringLiteral("−");
    case OrderLinePart::qty: return line->qtyText;
    case OrderLinePart::plus: return QStringLiteral("+");
    case OrderLinePart::amount: return line->amountText;
    case OrderLinePart::remove: return QStringLiteral("✕");
    }
    return {};
}

bool OrderLinesView::amountIsLink(int row) const {
    const OrderLineRow *line = _model->rowAt(row);
    return line && line->amountLink;
}

void OrderLinesView::rebuild() {
    const int shown = _model->rowCount();
    const bool editPrice = _sale.canEditPrice() && bool(_actions.editPrice);
    _model->update(OrderLinesModel::rowsOf(_sale.lines(), _sale.currencySymbol(), _sale.canDiscountLines(), editPrice));
    const int count = _model->rowCount();
    _stack->setCurrentWidget(count == 0 ? static_cast<QWidget *>(_empty) : _list);
    // A new line comes into view: the view lays its rows out now, so that the scroll bar knows
    // the new row before it is scrolled to.
    if (count > shown) {
        _followNewest = true;
        const int width = _list->viewport()->width();
        _list->doItemsLayout();
        // The first layout may show the scroll bar, which narrows the rows: lay them out again at
        // that width, so no line's last part lies under the bar.
        if (_list->viewport()->width() != width) _list->doItemsLayout();
        _list->scrollToBottom();
    }
}

void OrderLinesView::_activate(int index, OrderLinePart part) {
    const OrderLineRow *row = _model->rowAt(index);
    if (!row) return;
    const CartLine line = row->line;
    switch (part) {
    case OrderLinePart::minus: _sale.decrement(index); break;
    case OrderLinePart::plus: _sale.increment(index); break;
    case OrderLinePart::qty: _editQty(index, line.qty); break;
    case OrderLinePart::remove:
        if (_actions.remove) _actions.remove(index);
        break;
    case OrderLinePart::amount:
        if (row->amountLink && _actions.editPrice) _actions.editPrice(index);
        break;
    case OrderLinePart::discountButton: {
        if (!row->discountButton) break;
        LineDiscountInput input;
        input.symbol = _sale.currencySymbol();
        input.percent = line.discountPercent;
        input.value = line.discountValue;
        input.gross = line.qty * line.price;
        input.limit = _sale.discountLimit();
        _editDiscount(index, input);
        break;
    }
    case OrderLinePart::name:
    case OrderLinePart::discountText: break;
    }
}

QCoro::Task<void> OrderLinesView::_editQty(int index, double current) {
    QPointer<OrderLinesView> self = this;
    std::optional<double> answer = co_await showEditQtyDialog(this, current);
    if (self && answer) _sale.setLineQty(index, *answer);
}

QCoro::Task<void> OrderLinesView::_editDiscount(int index, LineDiscountInput input) {
    QPointer<OrderLinesView> self = this;
    std::optional<LineDiscountResult> answer = co_await showLineDiscountDialog(this, std::move(input));
    // The controller checks the limit again and ignores what it refuses.
    if (self && answer) _sale.setLineDiscount(index, answer->percent, answer->value);
}

}  // namespace kelu

/*
 * Lists the parked carts of the sale as cards and lets the user bring one back or throw it away. A
 * click passes the card's position to resume() or discard(), which start a coroutine on the
 * controller; the controller's changed() signal rebuilds the whole list. The position is the only
 * link between a card and its cart, so the cards must be rebuilt whenever the held carts change.
 */
#include "presentation/sale/held_orders_sheet.h"

#include "core/l10n/home_texts.h"
#include "core/l10n/sale_texts.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/snackbar.h"
#include "presentation/sale/held_cart_message.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/sale/sale_controller.h"
#include "presentation/sale/sale_money.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

HeldOrdersSheet::HeldOrdersSheet(QWidget *parent, SaleController &sale)
    : QDialog(parent), _sale(sale), _list(new QVBoxLayout) {
    setObjectName(QStringLiteral("heldOrdersSheet"));
    setWindowTitle(SaleTexts::heldOrders());
    setModal(true);
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->addLayout(_list);
    layout->addStretch(1);
    connect(&_sale, &ObservableSignals::changed, this, &HeldOrdersSheet::_rebuild);
    _rebuild();
}

QList<QWidget *> HeldOrdersSheet::cards() const {
    QList<QWidget *> out;
    // Cards dropped by _rebuild() stay children until the event loop deletes them, so they are
    // left out by their mark.
    for (QWidget *w : findChildren<QWidget *>(QStringLiteral("heldCard"))) {
        if (!w->property("discarded").toBool()) out << w;
    }
    // Sorted by position, so the result follows the order of the held carts whatever order the
    // children were found in.
    std::sort(out.begin(), out.end(), [](QWidget *a, QWidget *b) { return a->property("heldIndex").toInt() < b->property("heldIndex").toInt(); });
    return out;
}

void HeldOrdersSheet::resume(int index) {
    // The controller and the parent are taken before accept(), because the sheet may be gone while
    // the coroutine still runs; an error is then shown on the parent.
    SaleController &sale = _sale;
    QPointer<QWidget> context = parentWidget();
    accept();
    // The sheet is closed first; the controller parks the open cart and brings this one back.
    auto run = [](QPointer<QWidget> screen, SaleController *controller, int i) -> QCoro::Task<void> {
        const HeldCartResult result = co_await controller->resumeHeld(i);
        if (!result.ok() && screen) showSnack(screen, SnackKind::error, heldCartMessage(result), 2000);
    };
    // The values go in as parameters, which the coroutine frame copies; captures would end with
    // the lambda itself.
    run(context, &sale, index);
}

void HeldOrdersSheet::discard(int index) {
    QPointer<HeldOrdersSheet> self = this;
    auto run = [](QPointer<HeldOrdersSheet> sheet, SaleController *controller, int i) -> QCoro::Task<void> {
        const HeldCartResult result = co_await controller->removeHeldAt(i);
        if (!sheet) co_return;
        if (!result.ok()) showSnack(sheet, SnackKind::error, heldCartMessage(result), 2000);
        // Removing the last cart closes the sheet, as there is nothing left to choose.
        if (controller->held().empty()) sheet->accept();
    };
    run(self, &_sale, index);
}

void HeldOrdersSheet::_rebuild() {
    // takeAt() hands over the layout item only: the item is deleted here, while its widget goes
    // through deleteLater(), since the rebuild can be set off by a click on a button inside that
    // very widget.
    while (QLayoutItem *item = _list->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->setProperty("discarded", true);
            w->deleteLater();
        }
        delete item;
    }
    const std::vector<HeldCart> held = _sale.held();
    if (held.empty()) {
        auto *space = new QWidget;
        space->setFixedHeight(120);
        _list->addWidget(space);
        return;
    }
    auto *header = new QLabel(SaleTexts::heldOrders() + QStringLiteral("  (") + QString::number(held.size()) + QLatin1Char(')'));
    header->setObjectName(QStringLiteral("dialogTitle"));
    _list->addWidget(header);
    const QString symbol = _sale.currencySymbol();
    for (std::size_t i = 0; i < held.size(); ++i) {
        const HeldCart &cart = held[i];
        auto *card = new QPushButton;
        card->setObjectName(QStringLiteral("heldCard"));
        card->setProperty("heldIndex", static_cast<int>(i));
        card->setMinimumHeight(64);
        card->setFocusPolicy(Qt::NoFocus);
        auto *row = new QHBoxLayout(card);
        // Counts lines, not pieces: one line of 5 pieces shows 1.
        auto *count = new QLabel(QString::number(cart.lines.size()));
        count->setFixedSize(30, 30);
        count->setAlignment(Qt::AlignCenter);
        count->setStyleSheet(QStringLiteral("background: #E8A33D; color: black; border-radius: 15px; font-weight: bold;"));
        row->addWidget(count);
        QStringList names;
        for (const CartLine &line : cart.lines) names << QString::fromStdString(line.name);
        auto *texts = new QVBoxLayout;
        auto *namesLabel = new QLabel;
        // Measured with the label's own font and cut at 260 pixels, so a cart of many lines does
        // not widen the sheet.
        namesLabel->setText(namesLabel->fontMetrics().elidedText(names.join(QStringLiteral(" · ")), Qt::ElideRight, 260));
        texts->addWidget(namesLabel);
        // The two marks around the money embed it left to right, which keeps symbol and digits in
        // order inside right-to-left text.
        auto *meta = new QLabel(QStringLiteral("🕒 ") + cart.createdAt.toLocalTime().toString(QStringLiteral("HH:mm")) +
                                QStringLiteral("   ") + QChar(0x202A) + money(symbol, cart.total()) + QChar(0x202C));
        meta->setStyleSheet(QStringLiteral("color: #1B7A6E;"));
        texts->addWidget(meta);
        row->addLayout(texts, 1);
        // This button sits inside the card but takes its own clicks, so discarding a cart does not
        // resume it as well.
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("heldDelete"));
        remove->setToolTip(HomeTexts::cancel());
        remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
        remove->setStyleSheet(QStringLiteral("color: #DC2626;"));
        row->addWidget(remove);
        const int index = static_cast<int>(i);
        connect(card, &QPushButton::clicked, this, [this, index] { resume(index); });
        connect(remove, &QToolButton::clicked, this, [this, index] { discard(index); });
        _list->addWidget(card);
    }
}

QCoro::Task<void> showHeldOrdersSheet(QWidget *context, SaleController &sale) {
    auto *sheet = new HeldOrdersSheet(context, sale);
    co_await runModal(sheet);
}

}  // namespace kelu

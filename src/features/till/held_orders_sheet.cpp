/*
 * Shows the controller's parked carts as clickable cards and passes the user's choice back to the
 * controller. _rebuild throws the whole list away and builds it anew from held(), at the start and
 * on each changed signal, so a card's index fits the list it was built from. resume and discard
 * start coroutines that can outlive the sheet, which is why they work on guarded pointers and on
 * the controller, not on the sheet's members.
 */
#include "features/till/held_orders_sheet.h"

#include "core/l10n/home_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/accent_on_tint.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/kit_icons.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/sheet_placement.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"
#include "features/till/held_cart_message.h"
#include "features/till/sale_controller.h"
#include "presentation/kit/currency_amount.h"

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
    layout->setContentsMargins(AppSpace::l, AppSpace::sm, AppSpace::l, AppSpace::l);
    addSheetHandle(layout);
    layout->addLayout(_list);
    layout->addStretch(1);
    // Connected before the first build; the sheet is the receiver, so Qt drops the connection when
    // the sheet is destroyed.
    connect(&_sale, &ObservableSignals::changed, this, &HeldOrdersSheet::_rebuild);
    _rebuild();
    shapeSheet(this, opensWideSheet(parent));
}

// Cards replaced by _rebuild remain children until the event loop deletes them, so those marked
// "discarded" are skipped. Sorting by heldIndex makes the result independent of the order in which
// findChildren walks the tree.
QList<QWidget *> HeldOrdersSheet::cards() const {
    QList<QWidget *> out;
    for (QWidget *w : findChildren<QWidget *>(QStringLiteral("heldCard"))) {
        if (!w->property("discarded").toBool()) out << w;
    }
    std::sort(out.begin(), out.end(), [](QWidget *a, QWidget *b) { return a->property("heldIndex").toInt() < b->property("heldIndex").toInt(); });
    return out;
}

// The index must be valid for the controller's current held(); it is handed on unchecked.
void HeldOrdersSheet::resume(int index) {
    SaleController &sale = _sale;
    // The parent is remembered before the sheet closes, because a failure is reported after that
    // and needs a widget that is still there. If the parent is gone too, no message is shown.
    QPointer<QWidget> context = parentWidget();
    accept();
    // The sheet is closed first; the controller parks the open cart and brings this one back.
    auto run = [](QPointer<QWidget> screen, SaleController *controller, int i) -> QCoro::Task<void> {
        const HeldCartResult result = co_await controller->resumeHeld(i);
        if (!result.ok() && screen) showSnack(screen, SnackKind::error, heldCartMessage(result), 2000);
    };
    // The lambda captures nothing and gets its values as arguments: a coroutine copies its
    // parameters into its frame, while captures would die with the closure when resume returns.
    // QCoro starts the task on the call and lets it run on after the returned task object is
    // dropped.
    run(context, &sale, index);
}

void HeldOrdersSheet::discard(int index) {
    QPointer<HeldOrdersSheet> self = this;
    auto run = [](QPointer<HeldOrdersSheet> sheet, SaleController *controller, int i) -> QCoro::Task<void> {
        const HeldCartResult result = co_await controller->removeHeldAt(i);
        // The sheet may have been closed while the removal ran; then there is nothing left to
        // report on or to close.
        if (!sheet) co_return;
        if (!result.ok()) showSnack(sheet, SnackKind::error, heldCartMessage(result), 2000);
        // Asked of the controller after the removal. A failed removal leaves the cart parked, so
        // the list is not empty and the sheet stays open with the message.
        if (controller->held().empty()) sheet->accept();
    };
    run(self, &_sale, index);
}

void HeldOrdersSheet::_rebuild() {
    while (QLayoutItem *item = _list->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->setProperty("discarded", true);
            // Deletion is deferred because a rebuild can be set off by a click on one of these
            // very cards, whose signal handler may still be running.
            w->deleteLater();
        }
        // takeAt hands over the layout item, which has to be deleted here; this does not delete
        // the widget it wraps.
        delete item;
    }
    // A copy, so the references taken in the loop below do not depend on the controller's own
    // list.
    const std::vector<HeldCart> held = _sale.held();
    if (held.empty()) {
        // With no carts, a blank block keeps the sheet from collapsing to its handle.
        auto *space = new QWidget;
        space->setFixedHeight(120);
        _list->addWidget(space);
        return;
    }
    // The header: a pause mark in an amber circle, the title and a chip with the number of carts.
    const AppPalette &colours = AppColors::paletteOf(this);
    auto *header = new QHBoxLayout;
    auto *mark = new QLabel;
    mark->setFixedSize(34, 34);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(style()->standardIcon(QStyle::SP_MediaPause).pixmap(18, 18));
    mark->setObjectName(QStringLiteral("heldMark"));
    header->addWidget(mark);
    auto *title = new QLabel(SaleTexts::heldOrders());
    title->setObjectName(QStringLiteral("heldTitle"));
    AppStyle::setLook(title, {.size = TextSize::subtitle, .weight = TextWeight::bold});
    header->addWidget(title, 1);
    auto *chip = new QLabel(QString::number(held.size()));
    chip->setObjectName(QStringLiteral("heldCount"));
    chip->setAlignment(Qt::AlignCenter);
    chip->setMinimumWidth(28);
    header->addWidget(chip);
    auto *headerRow = new QWidget;
    headerRow->setLayout(header);
    _list->addWidget(headerRow);
    const QString symbol = _sale.currencySymbol();
    for (std::size_t i = 0; i < held.size(); ++i) {
        const HeldCart &cart = held[i];
        auto *card = new QPushButton;
        card->setObjectName(QStringLiteral("heldCard"));
        card->setProperty("heldIndex", static_cast<int>(i));
        card->setFocusPolicy(Qt::NoFocus);
        // A card, not a filled button: the app's button look would hide the texts on it.
        auto *row = new QHBoxLayout(card);
        auto *count = new QLabel(QString::number(cart.lines.size()));
        count->setFixedSize(30, 30);
        count->setAlignment(Qt::AlignCenter);
        count->setObjectName(QStringLiteral("heldLineCount"));
        row->addWidget(count);
        QStringList names;
        for (const CartLine &line : cart.lines) names << QString::fromStdString(line.name);
        auto *texts = new QVBoxLayout;
        auto *namesLabel = new QLabel;
        AppStyle::setWeight(namesLabel, TextWeight::bold);
        // Polished first, so that the names are measured in the label's styled font when they are
        // cut to 260 pixels.
        namesLabel->ensurePolished();
        namesLabel->setText(namesLabel->fontMetrics().elidedText(names.join(QStringLiteral(" · ")), Qt::ElideRight, 260));
        texts->addWidget(namesLabel);
        auto *metaRow = new QHBoxLayout;
        metaRow->setSpacing(AppSpace::xxs);
        auto *clock = new QLabel;
        clock->setPixmap(kitIcon(KitIcon::clock, colours.accent, 14).pixmap(14, 14));
        metaRow->addWidget(clock);
        // U+202A and U+202C wrap the amount in a left-to-right embedding, so currency symbol and
        // digits keep their order inside right-to-left text.
        auto *meta = new QLabel(cart.createdAt.toLocalTime().toString(QStringLiteral("HH:mm")) + QStringLiteral("   ") + QChar(0x202A) +
                                money(symbol, cart.total()) + QChar(0x202C));
        meta->setObjectName(QStringLiteral("heldMeta"));
        AppStyle::setTone(meta, TextTone::accent);
        metaRow->addWidget(meta);
        metaRow->addStretch(1);
        texts->addLayout(metaRow);
        row->addLayout(texts, 1);
        // The button lies inside the card but takes its own mouse clicks, so deleting a cart does
        // not also resume it.
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("heldDelete"));
        remove->setToolTip(HomeTexts::cancel());
        remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
        AppStyle::setTone(remove, TextTone::error);
        row->addWidget(remove);
        // Copied into the handlers by value; after the list changes, new cards with new indexes
        // take the place of these.
        const int index = static_cast<int>(i);
        connect(card, &QPushButton::clicked, this, [this, index] { resume(index); });
        connect(remove, &QToolButton::clicked, this, [this, index] { discard(index); });
        _list->addWidget(card);
    }
}

QCoro::Task<void> showHeldOrdersSheet(QWidget *context, SaleController &sale) {
    // Over the window, not the pressed button: a bar's own style must not reach the sheet.
    auto *sheet = new HeldOrdersSheet(context ? context->window() : nullptr, sale);
    co_await runModal(sheet);
}

}  // namespace kelu

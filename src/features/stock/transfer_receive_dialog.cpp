/*
 * Asks how much of each transfer line has arrived and returns the answer to a waiting coroutine.
 * askReceivedQuantities creates a shared result slot, opens the dialog and waits; the receive
 * button fills the slot from read() and then accepts. Each field is tied to its line id in
 * _fields, which both fieldOf and read() walk.
 */
#include "features/stock/transfer_receive_dialog.h"

#include "base/text/number_text.h"
#include "features/stock/stock_texts.h"
#include "domain/stock/stock_quantity.h"
#include "features/stock/stock_view_parts.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu::features::stock {

TransferReceiveDialog::TransferReceiveDialog(QWidget *parent, const rest::StockTransferDoc &doc,
                                             std::shared_ptr<std::optional<ReceivedQuantities>> result)
    : QDialog(parent), _result(std::move(result)) {
    setObjectName(QStringLiteral("transferReceiveDialog"));
    setWindowTitle(StockTexts::receiveTitle());
    auto *column = new QVBoxLayout(this);
    column->addWidget(boldLabel(StockTexts::receiveTitle(), 1.15));
    column->addWidget(plainLabel(StockTexts::receiveNote()));
    auto *rows = new QWidget;
    auto *list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    for (const rest::StockDocLine &line : doc.lines) {
        auto *row = new QHBoxLayout;
        row->addWidget(plainLabel(StockTexts::stockItemHash() + QString::number(line.itemId)), 1);
        // Proposes what is still outstanding: a line of 10 with 4 already received starts at 6.
        auto *field = new QLineEdit(QString::fromStdString(inputNumber(line.qtyBase - line.receivedQtyBase)));
        field->setObjectName(QStringLiteral("receiveQty"));
        field->setFixedWidth(96);
        field->setAlignment(Qt::AlignCenter);
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        row->addWidget(field);
        list->addLayout(row);
        // Added in document order, which gives read() its order.
        _fields.emplace_back(line.id, field);
    }
    QWidget *scroll = scrolled(rows);
    column->addWidget(scroll, 1);
    _cancel = DialogActionButton::cancel(StockTexts::stockCancel());
    // The slot has to be filled before accept(), because the waiting coroutine reads it once the
    // dialog has closed.
    _receive = new DialogActionButton(StockTexts::receiveAction(), [this] {
        *_result = read();
        accept();
    }, DialogActionKind::success);
    column->addWidget(new DialogActionsRow({_cancel, _receive}));
    // Grows by 48 per line up to a cap: 3 lines give 344, while 8 would give 584 and are held at
    // 560, where the rows scroll.
    resize(420, std::min(560, 200 + int(doc.lines.size()) * 48));
}

QLineEdit *TransferReceiveDialog::fieldOf(std::int64_t lineId) const {
    for (const auto &[id, field] : _fields) {
        if (id == lineId) return field;
    }
    return nullptr;
}

ReceivedQuantities TransferReceiveDialog::read() const {
    ReceivedQuantities out;
    for (const auto &[id, field] : _fields) {
        // A skipped field makes the result shorter than the document, so callers must match by id
        // and not by position.
        if (const std::optional<double> qty = kelu::stock::readStrictQuantity(field->text().toStdString())) out.emplace_back(id, *qty);
    }
    return out;
}

QCoro::Task<std::optional<ReceivedQuantities>> askReceivedQuantities(QWidget *context, rest::StockTransferDoc doc) {
    // Shared with the dialog, so the answer can still be read here whatever becomes of the dialog
    // after closing.
    auto result = std::make_shared<std::optional<ReceivedQuantities>>();
    auto *dialog = new TransferReceiveDialog(context, doc, result);
    const int closed = co_await runModal(dialog);
    std::optional<ReceivedQuantities> out;
    // Cancelling returns nullopt, whereas accepting with no readable field returns an empty list;
    // the two are different answers.
    if (closed == QDialog::Accepted) out = *result;
    co_return out;
}

}  // namespace kelu::features::stock

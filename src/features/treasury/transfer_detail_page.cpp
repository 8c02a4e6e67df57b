/*
 * Shows one fund transfer and offers the actions its status and the user's rights allow. load
 * fetches the transfer, with the cash account names while none are held, and hands the result to
 * _show, which rebuilds the action bar and the rows from it. post and cancel wrap their API calls
 * in coroutines that the detail frame starts under the name of the action.
 */
#include "features/treasury/transfer_detail_page.h"

#include "core/theme/app_tokens.h"
#include "features/treasury/treasury_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/api/treasury/treasury_api.h"
#include "features/treasury/transfers_page.h"
#include "features/treasury/treasury_form_parts.h"
#include "features/treasury/treasury_rights.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/doc_row_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu::features::treasury {

namespace {

// The parameters are taken by value so that the coroutine's frame owns the API pointer and the key
// while the request is pending; references could dangle once the caller has returned.
// cancelTransfer does the same with its reason.
QCoro::Task<void> postTransfer(std::shared_ptr<TreasuryApi> api, std::int64_t id, QString key) {
    co_await api->postFundTransfer(id, key);
}

QCoro::Task<void> cancelTransfer(std::shared_ptr<TreasuryApi> api, std::int64_t id, QString why, QString key) {
    co_await api->cancelFundTransfer(id, why, key);
}

PageDecl transferDetailDecl() {
    PageDecl page;
    page.title = TreasuryTexts::trfDetailTitle();
    page.objectName = QStringLiteral("transferDetail");
    page.viewPermission = kTransfersView;
    page.lockText = TreasuryTexts::trfLocked();
    page.loadFailedText = TreasuryTexts::trfLoadFailed();
    return page;
}

}  // namespace

// What one load brings back. Empty names mean that they were not asked for or could not be
// fetched, and the page then keeps the map it has.
struct TransferDetailPage::Loaded {
    rest::FundTransfer transfer;
    std::optional<std::map<std::int64_t, QString>> names;
};

TransferDetailPage::TransferDetailPage(std::shared_ptr<TreasuryApi> treasury, std::int64_t id, std::optional<AppSession> session,
                                       QWidget *parent)
    : DetailPage(transferDetailDecl(), std::move(session), parent), _treasury(std::move(treasury)), _id(id) {
    // A locked page gets no action bar and starts no load.
    if (locked()) return;
    QHBoxLayout *bar = addBar(QStringLiteral("transferActions"));
    bar->setContentsMargins(AppSpace::l, 0, AppSpace::l, AppSpace::m);
    bar->setSpacing(AppSpace::sm);
    startLoading([this] { load(); });
}

QPushButton *TransferDetailPage::postButton() const { return barButton("post"); }
QPushButton *TransferDetailPage::cancelButton() const { return barButton("cancel"); }

void TransferDetailPage::load() {
    // The lambda captures nothing and takes its inputs as parameters, because the closure is gone
    // when load returns while the coroutine may still be suspended; parameters are kept in the
    // coroutine's frame, captures are not.
    auto fetch = [](std::shared_ptr<TreasuryApi> api, std::int64_t id, bool withNames) -> QCoro::Task<Loaded> {
        Loaded loaded;
        loaded.transfer = co_await api->fundTransfer(id);
        // Names are fetched only while the page holds none, so a reload after an action asks for
        // the transfer alone. A failed fetch leaves the map empty, and the next load tries again.
        if (withNames) {
            try {
                const std::optional<QString> anyType;
                const std::optional<QString> anyCurrency;
                std::vector<rest::CashAccount> accounts = co_await api->cashAccounts(anyType, anyCurrency, true);
                std::map<std::int64_t, QString> names;
                for (const rest::CashAccount &account : accounts) names[account.id] = qText(account.name);
                loaded.names = std::move(names);
            } catch (...) {
                // Without the names the accounts show by id.
            }
        }
        co_return loaded;
    };
    QPointer<TransferDetailPage> self = this;
    run(fetch(_treasury, _id, _names.empty()), [self](Loaded loaded) {
        // The page may be destroyed before the answer comes; the QPointer is then null and nothing
        // of the page is touched.
        if (!self) return false;
        self->_transfer = std::move(loaded.transfer);
        if (loaded.names) self->_names = std::move(*loaded.names);
        self->_show();
        return true;
    });
}

void TransferDetailPage::_show() {
    if (!_transfer) return;
    const rest::FundTransfer &transfer = *_transfer;
    titleLabel()->setText(qText(transfer.number));
    // A number in Latin letters stands at the start of the line as an Arabic title would.
    titleLabel()->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    // The bar is refilled from the status just loaded. With both rights, a draft gets post and
    // cancel, a posted transfer gets cancel alone, and a cancelled one gets neither.
    resetActions();
    if (transfer.status == "draft" && can(kTransfersPost)) {
        // The local button hides the method of the same name, hence this->post() in the callback;
        // the cancel button below needs the same.
        QPushButton *post = addBarButton("post", TreasuryTexts::trfPost(), [this] { this->post(); });
        post->setDefault(true);
        post->setMinimumHeight(40);
    }
    if (transfer.status != "cancelled" && can(kTransfersCancel)) {
        QPushButton *cancel = addBarButton("cancel", TreasuryTexts::trfCancel(), [this] { this->cancel(); });
        cancel->setMinimumHeight(40);
        cancel->setProperty("role", "solidAction");
        cancel->setProperty("fill", "error");
    }
    settleActions();

    QVBoxLayout *column = openColumn();
    const AccStatusLook look = accStatusLook(qText(transfer.status));
    auto *chips = new QHBoxLayout;
    chips->addWidget(new StatusChip(look.label, look.colour));
    chips->addStretch(1);
    column->addLayout(chips);
    auto *rows = new QWidget;
    auto *data = new QVBoxLayout(rows);
    data->setContentsMargins(0, 0, 0, 0);
    data->addWidget(new DetailRow(TreasuryTexts::trfAmount(), moneyText(transfer.amount)));
    data->addWidget(new DetailRow(TreasuryTexts::trfRowFrom(), cashAccountName(_names, transfer.fromCashAccountId)));
    data->addWidget(new DetailRow(TreasuryTexts::trfRowTo(), cashAccountName(_names, transfer.toCashAccountId)));
    // The received row needs an amount and a currency that differs from the sent one: 100 USD
    // arriving as 92 EUR gets the row, 100 USD arriving as 100 USD does not.
    if (transfer.toAmount && transfer.toCurrency && *transfer.toCurrency != transfer.currency) {
        data->addWidget(new DetailRow(TreasuryTexts::trfRowReceived(), amountText(*transfer.toAmount) + QLatin1Char(' ') + qText(*transfer.toCurrency)));
    }
    // A fee of zero gets no row.
    if (transfer.feeAmount > 0) data->addWidget(new DetailRow(TreasuryTexts::trfRowFee(), moneyText(transfer.feeAmount)));
    data->addWidget(new DetailRow(TreasuryTexts::trfDate(), Fmt::date(transfer.documentDate)));
    if (transfer.notes && !transfer.notes->empty()) data->addWidget(new DetailRow(TreasuryTexts::trfNotes(), qText(*transfer.notes)));
    column->addWidget(new SectionCard(TreasuryTexts::trfData(), nullptr, rows));
    showColumn();
}

void TransferDetailPage::post() {
    startAction(QStringLiteral("post"), [this] {
        // The callback captures the API and the id by copy, not the page, so the request itself
        // does not depend on the page staying alive. The key is supplied by runAction.
        return runAction([api = _treasury, id = _id](QString key) { return postTransfer(api, id, std::move(key)); },
                         TreasuryTexts::trfPosted(), TreasuryTexts::trfActionFailed());
    });
}

void TransferDetailPage::cancel() {
    startAction(QStringLiteral("cancel"), [this] {
        const DetailQuestion question{TreasuryTexts::trfCancel(), TreasuryTexts::trfCancelHint(), TreasuryTexts::trfCancelConfirm()};
        // The reason and the key both arrive from runWithReason, and the reason goes to the server
        // along with the id.
        return runWithReason(
            question, kReasonLength, [api = _treasury, id = _id](QString why, QString key) { return cancelTransfer(api, id, std::move(why), std::move(key)); },
            TreasuryTexts::trfCancelled(), TreasuryTexts::trfActionFailed());
    });
}

}  // namespace kelu::features::treasury

/*
 * Shows one receipt voucher and lets a user with the right permissions post or cancel it while it
 * is a draft. The constructor stops early on a locked page; otherwise it starts load, whose result
 * is kept in _voucher and drawn by _show as action buttons and a column of cards. post and cancel
 * hand a question and a coroutine to the base page, which passes the request its key. The free
 * functions build rows and turn stored codes into labels.
 */
#include "features/sales/receipt_detail_page.h"

#include "core/l10n/kit_texts.h"
#include "core/l10n/trade_doc_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "core/utils/fmt.h"
#include "data/api/treasury/treasury_api.h"
#include "data/v2/v2_api.h"
#include "features/sales/sales_doc_texts.h"
#include "features/sales/sales_view_parts.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/doc_labels.h"
#include "presentation/kit/pdf_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu::features::sales {

namespace {

const std::string kVoucherView = "treasury.vouchers.view";
const std::string kVoucherPost = "treasury.vouchers.post";
const std::string kVoucherCancel = "treasury.vouchers.cancel";
constexpr int kVoucherReasonLength = 200;

// A free function rather than a member, because the base constructor takes the declaration before
// the page's own fields exist.
PageDecl receiptPage() {
    PageDecl page;
    page.title = SalesDocTexts::receiptTitle();
    page.objectName = QStringLiteral("receiptDetail");
    page.viewPermission = kVoucherView;
    page.lockText = SalesDocTexts::noViewVouchers();
    page.emptyText = SalesDocTexts::voucherNotFound();
    page.loadFailedText = SalesDocTexts::voucherLoadFailed();
    return page;
}

// Lays out the method chip, the stacked facts and the bold amount from one side to the other.
// Absent facts add no label, so a line with only a cheque shows one. The row is returned without a
// parent, and the layout it is added to takes it over.
QWidget *voucherLine(const rest::VoucherLine &line, const AppPalette &colours) {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("voucherLine"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, AppSpace::xxs, 0, AppSpace::xxs);
    layout->addWidget(new StatusChip(paymentMethodLabel(qt(line.method)), AppColor::info), 0, Qt::AlignTop);
    auto *facts = new QVBoxLayout;
    facts->setSpacing(AppSpace::hair);
    const auto fact = [&](const QString &text, std::optional<QColor> colour = std::nullopt) {
        auto *label = new QLabel(text);
        QFont small = label->font();
        scaleFont(small, 0.9);
        label->setFont(small);
        if (colour) AppStyle::setTextColour(label, *colour, AppColors::paletteOf(label));
        facts->addWidget(label);
    };
    if (line.cashAccountId) fact(SalesDocTexts::salesDocCashbox().replace(QStringLiteral("{id}"), QString::number(*line.cashAccountId)));
    if (line.chequeId) fact(SalesDocTexts::cheque().replace(QStringLiteral("{id}"), QString::number(*line.chequeId)));
    if (line.reference && !line.reference->empty()) fact(qt(*line.reference));
    // A fee of zero adds no label.
    if (line.feeAmount > 0) fact(SalesDocTexts::fee().replace(QStringLiteral("{a}"), amountText(line.feeAmount)), colours.warning);
    // The stretch gives the facts the spare width, which keeps the amount at the far edge even
    // when there are no facts.
    layout->addLayout(facts, 1);
    auto *amount = new QLabel(moneyText(line.amount));
    QFont bold = amount->font();
    bold.setBold(true);
    amount->setFont(bold);
    layout->addWidget(amount);
    return row;
}

// The arguments are taken by value so that they live in the coroutine frame: the shared pointer
// keeps the API alive across the await even if the page is destroyed meanwhile.
QCoro::Task<void> postReceipt(std::shared_ptr<V2Api> api, std::int64_t id, QString key) {
    TreasuryApi treasury(api);
    co_await treasury.postVoucher(TreasuryApi::kReceipts, id, std::nullopt, key);
}

QCoro::Task<void> cancelReceipt(std::shared_ptr<V2Api> api, std::int64_t id, QString why, QString key) {
    TreasuryApi treasury(api);
    co_await treasury.cancelVoucher(TreasuryApi::kReceipts, id, why, key);
}

QWidget *countBadge(std::size_t count) {
    auto *label = new QLabel(QString::number(count));
    QFont small = label->font();
    scaleFont(small, 0.9);
    label->setFont(small);
    return label;
}

}  // namespace

// A missing purpose becomes an empty code and, like an unknown one, falls through to the dash.
QString voucherPurposeText(const std::optional<std::string> &purpose) {
    const std::string code = purpose.value_or("");
    if (code == "invoice_settlement") return SalesDocTexts::purposeSettlement();
    if (code == "advance") return SalesDocTexts::salesDocPurposeAdvance();
    if (code == "expense") return SalesDocTexts::salesDocPurposeExpense();
    if (code == "refund") return SalesDocTexts::salesDocPurposeRefund();
    if (code == "commission") return SalesDocTexts::salesDocPurposeCommission();
    if (code == "other") return SalesDocTexts::salesDocPurposeOther();
    return KitTexts::dash();
}

// An unknown type comes back as it is, so the settlement row still names its target, where
// voucherPurposeText would give a dash.
QString settlementTargetLabel(const QString &type) {
    if (type == QLatin1String("sales_invoice")) return SalesDocTexts::targetSalesInvoice();
    if (type == QLatin1String("sales_return")) return SalesDocTexts::targetSalesReturn();
    if (type == QLatin1String("purchase_invoice")) return SalesDocTexts::targetPurchaseInvoice();
    if (type == QLatin1String("purchase_return")) return SalesDocTexts::targetPurchaseReturn();
    return type;
}

ReceiptDetailPage::ReceiptDetailPage(SalesApis apis, std::int64_t id, std::optional<AppSession> session, QWidget *parent)
    : DetailPage(receiptPage(), std::move(session), parent), _apis(std::move(apis)), _id(id) {
    // A locked page gets no bars and sends no request. Below this, _apis and _id are already set,
    // which load relies on.
    if (locked()) return;
    addTopActions();
    addBar(QStringLiteral("receiptBar"));
    startLoading([this] { load(); });
}

void ReceiptDetailPage::load() {
    // The lambda captures nothing and takes its values as parameters: captures would live in the
    // closure, which is gone once load returns, while parameters are copied into the coroutine
    // frame.
    auto fetch = [](std::shared_ptr<V2Api> api, std::int64_t id) -> QCoro::Task<std::optional<rest::Voucher>> {
        TreasuryApi treasury(api);
        rest::Voucher voucher = co_await treasury.voucher(TreasuryApi::kReceipts, id);
        co_return voucher;
    };
    // Becomes null when the page is destroyed, so a late answer touches nothing.
    QPointer<ReceiptDetailPage> self = this;
    run(fetch(_apis.v2, _id), [self](std::optional<rest::Voucher> voucher) {
        if (!self) return false;
        // An empty result keeps the voucher from an earlier load, which is drawn again and counts
        // as success. On a first load it leaves _voucher empty, _show returns at once and the
        // callback answers false.
        if (voucher) self->_voucher = std::move(voucher);
        self->_show();
        return self->_voucher.has_value();
    });
}

void ReceiptDetailPage::_show() {
    if (!_voucher) return;
    const rest::Voucher &voucher = *_voucher;
    const AppPalette &colours = AppColors::paletteOf(this);
    titleLabel()->setText(SalesDocTexts::receiptTitle() + QLatin1Char(' ') + qt(voucher.number));
    resetActions();
    addTopAction(new PdfButton(*_apis.v2, TreasuryApi::kReceipts, _id, SalesDocTexts::receiptTitle() + QLatin1Char(' ') + qt(voucher.number)));
    // Both actions are offered for a draft only, each under its own permission. A voucher in
    // another state keeps just the PDF button.
    if (voucher.isDraft()) {
        if (can(kVoucherCancel)) addBarButton("cancel", SalesDocTexts::salesDocCancel(), [this] { cancel(); });
        if (can(kVoucherPost)) addBarButton("post", SalesDocTexts::post(), [this] { post(); })->setDefault(true);
    }
    settleActions();

    QVBoxLayout *column = openColumn();

    QVBoxLayout *data = nullptr;
    // sectionColumn sets the layout pointer passed to it. Rows go into that layout, while the card
    // receives the body widget; the sections below follow the same pattern.
    QWidget *dataBody = sectionColumn(data);
    data->addWidget(new DetailRow(SalesDocTexts::number(), textOrDash(voucher.number)));
    data->addWidget(new DetailRow(TradeDocTexts::date(), Fmt::date(voucher.documentDate)));
    data->addWidget(new DetailRow(SalesDocTexts::party(), textOrDash(voucher.partyName)));
    data->addWidget(new DetailRow(SalesDocTexts::purpose(), voucherPurposeText(voucher.purpose)));
    data->addWidget(new DetailRow(SalesDocTexts::reference(), textOrDash(voucher.reference)));
    data->addWidget(new DetailRow(SalesDocTexts::salesDocCurrency(), currencyWithRate(voucher.currency, voucher.exchangeRate)));
    if (voucher.cancelReason && !voucher.cancelReason->empty()) {
        data->addWidget(new DetailRow(SalesDocTexts::cancelReason(), qt(*voucher.cancelReason)));
    }
    column->addWidget(new SectionCard(SalesDocTexts::voucherData(), docStatusChip(qt(voucher.status)), dataBody));

    QVBoxLayout *lines = nullptr;
    QWidget *linesBody = sectionColumn(lines);
    if (voucher.lines.empty()) lines->addWidget(new QLabel(SalesDocTexts::noPaymentLines()));
    for (std::size_t i = 0; i < voucher.lines.size(); ++i) {
        // The divider goes before each row except the first, so three lines get two dividers.
        if (i) lines->addWidget(divider());
        lines->addWidget(voucherLine(voucher.lines[i], colours));
    }
    column->addWidget(new SectionCard(SalesDocTexts::paymentLines(), countBadge(voucher.lines.size()), linesBody));

    QVBoxLayout *amount = nullptr;
    QWidget *amountBody = sectionColumn(amount);
    amount->addWidget(totalLine(SalesDocTexts::voucherTotal(), moneyText(voucher.total), true, colours.success, QStringLiteral("voucherTotal")));
    // The allocated and unallocated amounts appear once the voucher is posted; a draft shows its
    // total alone.
    if (voucher.isPosted()) {
        amount->addWidget(totalLine(SalesDocTexts::allocated(), moneyText(voucher.allocatedBase), false, colours.accent, QStringLiteral("allocated")));
        amount->addWidget(totalLine(SalesDocTexts::unallocated(), moneyText(voucher.unallocatedBase), false, colours.accent,
                                    QStringLiteral("unallocated")));
    }
    column->addWidget(new SectionCard(SalesDocTexts::amountSection(), nullptr, amountBody));

    // Without settlements the whole card is left out, unlike the payment lines, whose card stays
    // with a notice and a count of 0.
    if (!voucher.settlements.empty()) {
        QVBoxLayout *settled = nullptr;
        QWidget *settledBody = sectionColumn(settled);
        for (std::size_t i = 0; i < voucher.settlements.size(); ++i) {
            if (i) settled->addWidget(divider());
            const rest::VoucherSettlement &one = voucher.settlements[i];
            // A target type of sales_invoice with id 42 reads as the sales invoice label followed
            // by " #42".
            settled->addWidget(totalLine(settlementTargetLabel(qt(one.targetType)) + QStringLiteral(" #") + QString::number(one.targetId),
                                         moneyText(one.amount), false, colours.accent, QStringLiteral("settlement")));
        }
        column->addWidget(new SectionCard(SalesDocTexts::allocationSection(), countBadge(voucher.settlements.size()), settledBody));
    }
    if (voucher.notes && !voucher.notes->empty()) {
        auto *notes = new QLabel(qt(*voucher.notes));
        notes->setWordWrap(true);
        column->addWidget(new SectionCard(TradeDocTexts::salesDocNotes(), nullptr, notes));
    }
    showColumn();
}

// The inner lambda copies the API pointer and the id instead of capturing the page, so the request
// itself does not depend on the page. The key arrives from runAfterYes and is moved on to
// postReceipt.
void ReceiptDetailPage::post() {
    startAction(QStringLiteral("post"), [this] {
        const DetailQuestion question{SalesDocTexts::postVoucherTitle(), SalesDocTexts::postVoucherMessage(), SalesDocTexts::post()};
        return runAfterYes(
            question, [api = _apis.v2, id = _id](QString key) { return postReceipt(api, id, std::move(key)); }, SalesDocTexts::voucherPosted(),
            SalesDocTexts::actionFailed());
    });
}

// Works like post, but runWithReason also gets the length limit for the reason and passes the
// entered text on with the key.
void ReceiptDetailPage::cancel() {
    startAction(QStringLiteral("cancel"), [this] {
        const DetailQuestion question{SalesDocTexts::cancelVoucherTitle(), SalesDocTexts::cancelReason(), SalesDocTexts::cancelVoucherTitle()};
        return runWithReason(
            question, kVoucherReasonLength, [api = _apis.v2, id = _id](QString why, QString key) { return cancelReceipt(api, id, std::move(why), std::move(key)); },
            SalesDocTexts::voucherCancelled(), SalesDocTexts::actionFailed());
    });
}

}  // namespace kelu::features::sales

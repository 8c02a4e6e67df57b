/*
 * Shows one purchase document and runs its actions. The constructor starts the load, whose answer
 * is kept in _doc, and _show builds the whole column from that copy: status, data, lines, totals,
 * then the buttons that the status and the user's rights allow. Posting and cancelling go through
 * the base page's action helpers and the API, while editing opens the form over this page. A saved
 * edit and the reload hook given to the base both come back to _reloadKeeping, which fetches the
 * document and calls _show again.
 */
#include "features/purchasing/purchase_detail_page.h"

#include "core/l10n/trade_doc_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "core/utils/fmt.h"
#include "data/api/purchasing/purchasing_api.h"
#include "features/purchasing/purchase_form_page.h"
#include "features/purchasing/purchase_kinds.h"
#include "features/purchasing/purchasing_texts.h"
#include "features/purchasing/purchasing_view_parts.h"
#include "presentation/kit/chip_flow.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/doc_labels.h"
#include "presentation/kit/amount_row.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/kit/tap_frame.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/navigation/routes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu::features::purchasing {

namespace {

// The title depends on the kind, invoice or return, but both share one object name and one view
// right.
PageDecl purchaseDetailDecl(bool isReturn) {
    PageDecl page;
    page.title = purchaseKindLabel(purchaseKind(isReturn));
    page.objectName = QStringLiteral("purchaseDetail");
    page.viewPermission = "purchasing.documents.view";
    page.lockText = PurchasingTexts::purNoViewRight();
    return page;
}

constexpr int kReasonLength = 200;

// A free coroutine taking its arguments by value: they are copied into its frame, so the shared
// pointer keeps the API alive through the await even when the page has closed. As a coroutine
// lambda it would read its captures from a lambda object that may be gone by the time it resumes.
QCoro::Task<void> postDoc(std::shared_ptr<PurchasingApi> api, QString kind, std::int64_t id, QString key) {
    co_await api->post(kind, id, key);
}

// Takes its arguments by value for the same reason as postDoc. The reason comes before the key in
// the API call, and both are plain strings, so swapping them would still compile.
QCoro::Task<void> cancelDoc(std::shared_ptr<PurchasingApi> api, QString kind, std::int64_t id, QString why, QString key) {
    co_await api->cancel(kind, id, why, key);
}

// An action button: filled, or outlined for the edit and the return.
QPushButton *docAction(const char *name, const QString &label, const QIcon &icon, bool outlined = false) {
    auto *button = new QPushButton(icon, label);
    button->setObjectName(QString::fromLatin1(name));
    if (outlined) button->setProperty("role", QStringLiteral("outlined"));
    return button;
}

}  // namespace

// The last line catches every other status, the empty text included, so a value not known here
// reads as unpaid and not as settled.
SettlementLook settlementLook(const std::string &status) {
    if (status == "paid") return {PurchasingTexts::purPaidLabel(), AppColor::success};
    if (status == "partial") return {PurchasingTexts::purPartialLabel(), AppColor::amber};
    return {PurchasingTexts::purUnpaidLabel(), AppColor::error};
}

PurchaseDetailPage::PurchaseDetailPage(PurchasingApis apis, std::int64_t id, bool isReturn, std::optional<AppSession> session,
                                           std::function<void(const std::string &)> push, QWidget *parent)
    : DetailPage(purchaseDetailDecl(isReturn), std::move(session), parent), _apis(std::move(apis)), _id(id), _isReturn(isReturn),
      _push(std::move(push)) {
    // A locked page stops here: no reload hook is set and no request is sent, so _doc stays empty
    // and edit returns at once.
    if (locked()) return;
    setReloadAfterAction([this] { _reloadKeeping(); });
    startLoading([this] { _load(); });
}

// The first load. The answer can arrive after the page was closed, so the callback holds a guarded
// pointer and not a bare this.
void PurchaseDetailPage::_load() {
    QPointer<PurchaseDetailPage> self = this;
    const QString kind = purchaseKind(_isReturn);
    run(_apis.purchasing->show(kind, _id), [self](rest::PurchaseDoc doc) {
        // False tells run that the document was not taken, because the page it was meant for no
        // longer exists.
        if (!self) return false;
        self->_doc = std::move(doc);
        self->_show();
        return true;
    });
}

// Tells the base whether a document is already on screen, so that it can stay there while the new
// one loads. The old _doc is replaced only when the new one has arrived, and _show then rebuilds
// everything from it.
void PurchaseDetailPage::_reloadKeeping() {
    reloadKeeping<rest::PurchaseDoc>(
        _doc.has_value(), [this] { return _apis.purchasing->show(purchaseKind(_isReturn), _id); },
        [this](rest::PurchaseDoc doc) {
            _doc = std::move(doc);
            _show();
        });
}

// Finds the button by object name in the present content. The result is null before there is
// content, and also when the status or a right kept the button out: a posted document has no
// "edit". _show makes new buttons each time, so look the button up again after a reload and do not
// keep the pointer.
QPushButton *PurchaseDetailPage::action(const char *name) const {
    return content() ? content()->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
}

// Rebuilds the page from _doc and sends nothing itself. The order matters: the old actions are
// reset before new buttons are registered, and they are settled only once the column with those
// buttons is shown.
void PurchaseDetailPage::_show() {
    if (!_doc) return;
    const rest::PurchaseDoc &doc = *_doc;
    const AppPalette &palette = AppColors::paletteOf(this);
    titleLabel()->setText(purchaseDocTitle(doc.number, doc.id));
    resetActions();
    QVBoxLayout *column = openColumn(QMargins(16, 12, 16, 16));

    auto *status = new QHBoxLayout;
    status->addWidget(docStatusChip(qt(doc.status)));
    // How far a document is paid has a meaning only after posting, so a draft or a cancelled
    // document gets the status chip alone.
    if (doc.isPosted()) {
        const SettlementLook look = settlementLook(doc.settlementStatus);
        auto *chip = new StatusChip(look.label, look.colour);
        chip->setObjectName(QStringLiteral("settlementChip"));
        status->addWidget(chip);
    }
    status->addStretch(1);
    column->addLayout(status);

    // The document's data.
    QVBoxLayout *data = nullptr;
    QWidget *dataBody = sectionColumn(data);
    QString supplier = qt(doc.partyName.value_or(""));
    // With no name the row falls back to the party's number: party 7 reads "#7", and a document
    // without a party reads "#—".
    if (supplier.isEmpty()) supplier = QStringLiteral("#") + (doc.partyId ? QString::number(*doc.partyId) : QStringLiteral("—"));
    data->addWidget(new DetailRow(PurchasingTexts::purSupplier(), supplier));
    data->addWidget(new DetailRow(TradeDocTexts::purDate(), Fmt::date(doc.documentDate)));
    if (doc.supplierReference && !doc.supplierReference->empty())
        data->addWidget(new DetailRow(PurchasingTexts::supplierRefRow(), qt(*doc.supplierReference)));
    if (doc.supplierInvoiceDate) data->addWidget(new DetailRow(PurchasingTexts::supplierInvoiceDate(), Fmt::date(doc.supplierInvoiceDate)));
    if (doc.dueDate) data->addWidget(new DetailRow(PurchasingTexts::purDueDateRow(), Fmt::date(doc.dueDate)));
    data->addWidget(new DetailRow(PurchasingTexts::purCurrencyRow(), qt(doc.currency)));
    if (doc.originId) {
        // Type and number in one row: an origin of type "purchase_invoice" with id 12 reads
        // "purchase_invoice #12". A missing type leaves only the number after the space.
        data->addWidget(new DetailRow(PurchasingTexts::purOriginRow(), qt(doc.originType.value_or("")) + QStringLiteral(" #") + QString::number(*doc.originId)));
    }
    if (doc.postedAt) data->addWidget(new DetailRow(PurchasingTexts::purPostedAtRow(), Fmt::dateTime(doc.postedAt)));
    if (doc.cancelReason && !doc.cancelReason->empty()) data->addWidget(new DetailRow(PurchasingTexts::purCancelReasonRow(), qt(*doc.cancelReason)));
    if (doc.notes && !doc.notes->empty()) data->addWidget(new DetailRow(TradeDocTexts::purNotes(), qt(*doc.notes)));
    column->addWidget(new SectionCard(PurchasingTexts::purDocDataSection(), nullptr, dataBody));

    // The lines.
    const bool costs = can("reports.cost.view");
    QVBoxLayout *lines = nullptr;
    QWidget *linesBody = sectionColumn(lines);
    for (const rest::PurchaseLine &line : doc.lines) {
        // Copied out because the click comes long after this loop, when a reload may have replaced
        // _doc and the line with it.
        const std::int64_t item = line.itemId;
        auto *row = new TapFrame([this, item] {
            if (_push) _push(Routes::movementsFor(item));
        });
        row->setObjectName(QStringLiteral("purchaseLine"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(AppSpace::s, AppSpace::xs, AppSpace::s, AppSpace::xs);
        auto *texts = new QVBoxLayout;
        // The title takes the first text that is not empty: the item's name, then the line's
        // description, then a label made from the item's number, so a line is never left without
        // one.
        QString title = qt(line.itemName.value_or(""));
        if (title.isEmpty()) title = qt(line.description.value_or(""));
        if (title.isEmpty()) title = PurchasingTexts::purItemNumber().replace(QStringLiteral("{id}"), QString::number(line.itemId));
        auto *name = new QLabel(title);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        // The subtitle starts with quantity × unit cost, and each further part is added only when
        // it has something to say. A line with a tax but no discount and no batch thus shows two
        // parts with one separator between them.
        QStringList parts{qtyText(line.qty) + QStringLiteral(" × ") + amountText(line.unitCost)};
        if (line.discountAmount > 0) parts << PurchasingTexts::purDiscountPart().replace(QStringLiteral("{a}"), amountText(line.discountAmount));
        if (line.taxAmount > 0) parts << PurchasingTexts::purTaxPart().replace(QStringLiteral("{a}"), amountText(line.taxAmount));
        // The cost right guards the landed cost in two places, here on the line and below in the
        // totals. Keep both tests together, or the total would give away what the lines hide.
        if (costs && line.landedCostAlloc > 0) parts << PurchasingTexts::purLandedPart().replace(QStringLiteral("{a}"), amountText(line.landedCostAlloc));
        if (line.batchNo && !line.batchNo->empty()) parts << PurchasingTexts::purBatchPart().replace(QStringLiteral("{b}"), qt(*line.batchNo));
        auto *sub = new QLabel(parts.join(QStringLiteral(" · ")));
        sub->setObjectName(QStringLiteral("lineSubtitle"));
        sub->setWordWrap(true);
        texts->addWidget(name);
        texts->addWidget(sub);
        layout->addLayout(texts, 1);
        auto *gross = new QLabel(amountText(line.grossAmount));
        gross->setFont(bold);
        layout->addWidget(gross);
        lines->addWidget(row);
    }
    column->addWidget(new SectionCard(TradeDocTexts::purLines().replace(QStringLiteral("{n}"), QString::number(doc.lines.size())), nullptr, linesBody));

    // The totals.
    QVBoxLayout *totals = nullptr;
    QWidget *totalsBody = sectionColumn(totals);
    totals->addWidget(new AmountRow(TradeDocTexts::purSubtotal(), doc.subtotal));
    // The subtotal and the grand total are always listed; the discount, tax and landed cost rows
    // appear only above zero.
    if (doc.discountTotal > 0) totals->addWidget(new AmountRow(TradeDocTexts::purDiscount(), doc.discountTotal, palette.error));
    if (doc.taxTotal > 0) totals->addWidget(new AmountRow(PurchasingTexts::purTaxRow(), doc.taxTotal));
    if (costs && doc.landedCostTotal > 0) {
        auto *landed = new AmountRow(PurchasingTexts::purLandedRow(), doc.landedCostTotal);
        landed->setObjectName(QStringLiteral("landedTotal"));
        totals->addWidget(landed);
    }
    totals->addWidget(new AmountRow(PurchasingTexts::purGrandTotalRow(), doc.grandTotal, palette.accent));
    // Of a posted total of 500 with 200 settled, both rows appear: 200 settled and 300 remaining.
    // With nothing settled only the remaining 500 shows, and with all 500 settled, or more, the
    // remaining row is left out.
    if (doc.isPosted()) {
        if (doc.settledAmount > 0) {
            auto *settled = new AmountRow(PurchasingTexts::purSettledRow(), doc.settledAmount, palette.success);
            settled->setObjectName(QStringLiteral("settledRow"));
            totals->addWidget(settled);
        }
        if (doc.grandTotal - doc.settledAmount > 0) {
            auto *remaining = new AmountRow(PurchasingTexts::purRemainingRow(), doc.grandTotal - doc.settledAmount, palette.error);
            remaining->setObjectName(QStringLiteral("remainingRow"));
            totals->addWidget(remaining);
        }
    }
    column->addWidget(new SectionCard(PurchasingTexts::purTotalsSection(), nullptr, totalsBody));

    // The actions.
    std::vector<QWidget *> actions;
    // Each button below needs both a fitting status and its own right. The object names are what
    // action() searches for, so renaming one changes what callers of action() find.
    if (doc.isDraft() && can("purchasing.documents.update")) {
        QPushButton *button = docAction("edit", PurchasingTexts::purEditDraft(), style()->standardIcon(QStyle::SP_FileDialogDetailedView), true);
        connect(button, &QPushButton::clicked, this, &PurchaseDetailPage::edit);
        // Ties the button to the base's busy state, as for post and cancel, since these three must
        // not start over a running action.
        restWhileBusy(button);
        actions.push_back(button);
    }
    if (doc.isDraft() && can("purchasing.documents.post")) {
        QPushButton *button = docAction("post", PurchasingTexts::purPostAction(), style()->standardIcon(QStyle::SP_DialogApplyButton));
        button->setProperty("primary", true);
        connect(button, &QPushButton::clicked, this, &PurchaseDetailPage::post);
        restWhileBusy(button);
        actions.push_back(button);
    }
    // Only a posted invoice can start a return, and a return cannot be returned again. The button
    // just opens another page by its route and sends nothing, so it is not tied to the busy state.
    if (!_isReturn && doc.isPosted() && can("purchasing.documents.create")) {
        QPushButton *button = docAction("return", PurchasingTexts::purReturnFromInvoice(), style()->standardIcon(QStyle::SP_ArrowBack), true);
        // Copied because doc refers into _doc, which a reload replaces while the button's handler
        // may still exist.
        const std::int64_t id = doc.id;
        connect(button, &QPushButton::clicked, this, [this, id] {
            if (_push) _push("/erp/inventory/purchase-returns/new?invoice=" + std::to_string(id));
        });
        actions.push_back(button);
    }
    // Offered for every status other than "cancelled", so drafts and posted documents alike can be
    // cancelled.
    if (doc.status != "cancelled" && can("purchasing.documents.cancel")) {
        QPushButton *button = docAction("cancel", PurchasingTexts::purCancelDocument(), style()->standardIcon(QStyle::SP_DialogCancelButton));
        button->setProperty("danger", true);
        connect(button, &QPushButton::clicked, this, &PurchaseDetailPage::cancel);
        restWhileBusy(button);
        actions.push_back(button);
    }
    // The actions wrap onto more lines on a narrow window.
    auto *flow = new ChipFlow(std::move(actions));
    flow->setObjectName(QStringLiteral("actions"));
    column->addWidget(flow);
    showColumn();
    settleActions();
}

// Does nothing while an action runs, before a document is loaded, or when the page is not inside a
// page stack. The stack is looked up before the form is made, so no form is left without an owner
// when there is none.
void PurchaseDetailPage::edit() {
    if (busy() || !_doc) return;
    PageStack *stack = PageStack::around(this);
    if (!stack) return;
    PurchaseFormArgs args;
    args.isReturn = _isReturn;
    // The id makes the form load this stored draft; without it the form would start a new
    // document.
    args.id = _id;
    auto *form = new PurchaseFormPage(_apis, args, session(), _push);
    QPointer<PurchaseDetailPage> self = this;
    QPointer<PageStack> onto = stack;
    // The helper expects a push that takes a route. Here the route is empty and ignored, and the
    // push places the ready-made form on the stack, while the helper still reports how the form
    // was left.
    pushForResult(this, [onto, form](const std::string &) {
        if (onto) onto->push(form);
    }, std::string(), [self](bool saved) {
        // A form left without a save changed nothing on the server, so the page reloads only after
        // a save.
        if (self && saved) self->_reloadKeeping();
    });
}

// Asks first and sends only after a yes. The inner lambda copies the API pointer, kind and id, so
// the request does not depend on the page. The key is supplied by the base's helper and handed on
// unchanged to the API.
void PurchaseDetailPage::post() {
    startAction(QStringLiteral("post"), [this] {
        const DetailQuestion question{PurchasingTexts::purPostTitle(), PurchasingTexts::purPostQuestion(), PurchasingTexts::purPostAction()};
        return runAfterYes(
            question, [api = _apis.purchasing, kind = purchaseKind(_isReturn), id = _id](QString key) { return postDoc(api, kind, id, std::move(key)); },
            TradeDocTexts::purPosted(), PurchasingTexts::purActionFailed());
    });
}

// Works like post, but the question also collects a reason, with kReasonLength handed to the
// dialog helper. The helper gives back the reason and the key in that order, and cancelDoc passes
// both on.
void PurchaseDetailPage::cancel() {
    startAction(QStringLiteral("cancel"), [this] {
        const DetailQuestion question{PurchasingTexts::purCancelDocument(), PurchasingTexts::purCancelReasonHint(),
                                      PurchasingTexts::purCancelDocument()};
        return runWithReason(
            question, kReasonLength,
            [api = _apis.purchasing, kind = purchaseKind(_isReturn), id = _id](QString why, QString key) {
                return cancelDoc(api, kind, id, std::move(why), std::move(key));
            },
            PurchasingTexts::purDocCancelled(), PurchasingTexts::purActionFailed());
    });
}

}  // namespace kelu::features::purchasing

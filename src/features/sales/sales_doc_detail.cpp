/*
 * Shows one stored sales document and runs the actions its status and the user's rights allow. The
 * constructor sets up the frame and starts load(), which fetches the document, keeps it in _doc
 * and calls _show() to build the actions, the bottom bar and the sections from it. edit() and
 * createReturn() open a form by route and load again when it reports a save. post() and cancel()
 * ask first and then run a small coroutine against the sales API. The same class serves invoices
 * and returns, told apart by _kind.
 */
#include "features/sales/sales_doc_detail.h"

#include "core/l10n/trade_doc_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/theme/app_tokens.h"
#include "core/utils/fmt.h"
#include "data/api/sales/sales_api.h"
#include "data/v2/v2_api.h"
#include "features/sales/sales_doc_texts.h"
#include "features/sales/sales_paths.h"
#include "features/sales/sales_view_parts.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/doc_labels.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/pdf_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu::features::sales {

namespace {

const std::string kView = "sales.documents.view";
const std::string kPostRight = "sales.documents.post";
const std::string kCancelRight = "sales.documents.cancel";
const std::string kCreateRight = "sales.documents.create";
const std::string kUpdateRight = "sales.documents.update";
const std::string kCost = "reports.cost.view";
constexpr int kReasonLength = 200;

// What the base page needs before any document is known: the title, the right to view, and the
// texts for the locked, empty and failed states. The title is the bare label until _show() adds
// the document's number.
PageDecl detailPage(const QString &label) {
    PageDecl page;
    page.title = label;
    page.objectName = QStringLiteral("salesDocDetail");
    page.viewPermission = kView;
    page.lockText = SalesDocTexts::noViewDocs();
    page.emptyText = SalesDocTexts::docNotFound();
    page.loadFailedText = SalesDocTexts::docLoadFailed();
    return page;
}

// Must stay in step with settlementLabel: both read "paid" and "partial" and treat any other
// status, an empty one included, as unpaid.
QColor settlementColour(const QString &status) {
    if (status == QLatin1String("paid")) return AppColor::success;
    if (status == QLatin1String("partial")) return AppColor::amber;
    return AppColor::error;
}

// Without a colour the label keeps the text colour it would have anyway. The label has no parent
// yet; the layout it is added to gives it one.
QWidget *smallText(const QString &text, std::optional<QColor> colour = std::nullopt) {
    auto *label = new QLabel(text);
    QFont font = label->font();
    scaleFont(font, 0.9);
    label->setFont(font);
    if (colour) AppStyle::setTextColour(label, *colour, AppColors::paletteOf(label));
    return label;
}

// Builds the title with the gross amount on top and the line's facts below. Discount, offer and
// tax appear only above zero, so a plain line shows just quantity and price. The caller decides
// showCost from the user's right.
QWidget *lineRow(const rest::SalesLine &line, bool showCost, const AppPalette &colours) {
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("docLine"));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, AppSpace::xxs, 0, AppSpace::xxs);
    column->setSpacing(AppSpace::hair);
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(qt(line.title()));
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title, 1);
    auto *gross = new QLabel(moneyText(line.grossAmount));
    gross->setFont(bold);
    top->addWidget(gross);
    column->addLayout(top);
    auto *facts = new QHBoxLayout;
    facts->setSpacing(AppSpace::m);
    facts->addWidget(smallText(qtyText(line.qty) + QStringLiteral(" × ") + moneyText(line.unitPrice)));
    if (line.discountAmount > 0) {
        facts->addWidget(smallText(SalesDocTexts::lineDiscountText().replace(QStringLiteral("{a}"), amountText(line.discountAmount)), colours.error));
    }
    if (line.promotionDiscount > 0) {
        facts->addWidget(smallText(SalesDocTexts::lineOffer().replace(QStringLiteral("{a}"), amountText(line.promotionDiscount)), colours.warning));
    }
    if (line.taxRate > 0) facts->addWidget(smallText(SalesDocTexts::lineTax().replace(QStringLiteral("{r}"), amountText(line.taxRate))));
    // Both tests are needed: the right to see costs, and a cost on the line, since the optional is
    // read with * just below.
    if (showCost && line.unitCost) {
        facts->addWidget(smallText(SalesDocTexts::lineCost().replace(QStringLiteral("{a}"), amountText(*line.unitCost)), colours.warning));
    }
    facts->addStretch(1);
    column->addLayout(facts);
    return row;
}

// The arguments are taken by value so the coroutine's frame owns them while it waits, even if the
// page is closed meanwhile. The false means no credit override is asked for from this screen; the
// document form has its own path for that.
QCoro::Task<void> postDoc(std::shared_ptr<SalesApi> api, QString kind, std::int64_t id, QString key) {
    co_await api->post(kind, id, false, key);
}

// Arguments by value for the same reason as in postDoc. The wrapper gives the action a plain
// Task<void>, whatever the API call itself yields.
QCoro::Task<void> cancelDoc(std::shared_ptr<SalesApi> api, QString kind, std::int64_t id, QString why, QString key) {
    co_await api->cancel(kind, id, why, key);
}

// A section's title row with a widget at its end.
QWidget *titled(QWidget *chip) {
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(chip);
    return box;
}

}  // namespace

// Cost is unitCost times qtyBase, the quantity in the base unit, not the quantity shown on the
// line. Two lines, one with net 100, cost 6 and base quantity 10, the other with net 50 and no
// cost, give 40 + 50 = 90, or -90 for a return. The caller must check the cost right; this
// function does not.
std::optional<double> estimatedProfit(const rest::SalesDoc &doc, bool isReturn) {
    if (doc.lines.empty()) return std::nullopt;
    bool anyCost = false;
    double profit = 0;
    for (const rest::SalesLine &line : doc.lines) {
        anyCost = anyCost || line.unitCost.has_value();
        profit += line.netAmount - line.unitCost.value_or(0.0) * line.qtyBase;
    }
    // Without this test a document with no known costs would show its whole net as profit.
    if (!anyCost) return std::nullopt;
    return isReturn ? -profit : profit;
}

// The codes are compared exactly, so a code in other letter case comes back unchanged like an
// unknown one.
QString channelLabel(const QString &channel) {
    if (channel == QLatin1String("pos")) return SalesDocTexts::channelPos();
    if (channel == QLatin1String("admin")) return SalesDocTexts::channelAdmin();
    if (channel == QLatin1String("store")) return SalesDocTexts::channelStore();
    if (channel == QLatin1String("api")) return SalesDocTexts::channelApi();
    return channel;
}

// An unknown status reads as unpaid here, whereas channelLabel hands an unknown channel back.
QString settlementLabel(const QString &status) {
    if (status == QLatin1String("paid")) return SalesDocTexts::paid();
    if (status == QLatin1String("partial")) return SalesDocTexts::partlyPaid();
    return SalesDocTexts::unpaid();
}

// The base is built before the members, so detailPage(label) reads the label before _label takes
// it over by move. Keep both uses in that order.
SalesDocDetail::SalesDocDetail(SalesApis apis, std::int64_t id, QString kind, QString label, std::optional<AppSession> session,
                               std::function<void(const std::string &)> push, QWidget *parent)
    : DetailPage(detailPage(label), std::move(session), parent), _apis(std::move(apis)), _id(id), _kind(std::move(kind)),
      _label(std::move(label)), _push(std::move(push)) {
    // A user without the view right gets no actions, no bar and no request to the server; the
    // later steps rely on this early return.
    if (locked()) return;
    addTopActions();
    addBar(QStringLiteral("detailBar"));
    startLoading([this] { load(); });
}

void SalesDocDetail::load() {
    const std::shared_ptr<SalesApi> api = _apis.sales;
    // The page may be closed while the request runs. The QPointer turns null then, and the
    // callback below tests it before it touches anything.
    QPointer<SalesDocDetail> self = this;
    // The lambda captures nothing and takes its data as parameters. A coroutine's parameters are
    // kept in its own frame, while captures would live in this local closure, which is gone once
    // load() returns.
    auto fetch = [](std::shared_ptr<SalesApi> sales, QString kind, std::int64_t id) -> QCoro::Task<std::optional<rest::SalesDoc>> {
        rest::SalesDoc doc = co_await sales->show(kind, id);
        co_return doc;
    };
    run(fetch(api, _kind, _id), [self](std::optional<rest::SalesDoc> doc) {
        if (!self) return false;
        // The document is stored before _show(), which reads _doc and returns at once when it is
        // empty. A later load replaces it here, so references into the old document must not be
        // kept.
        self->_doc = std::move(doc);
        self->_show();
        return self->_doc.has_value();
    });
}

// Builds the whole screen anew on each load, so a draft that was posted gets the actions and
// sections of a posted document. The order matters: old actions are reset first, new ones added
// next, and the sections last, between openColumn() and showColumn().
void SalesDocDetail::_show() {
    if (!_doc) return;
    const rest::SalesDoc &doc = *_doc;
    const bool isReturn = _kind == SalesApi::kReturns;
    const QString status = qt(doc.status);
    const AppPalette &colours = AppColors::paletteOf(this);
    titleLabel()->setText(_label + QLatin1Char(' ') + qt(doc.number));

    // The app bar's actions.
    resetActions();
    // Clearing both pointers makes editAction() and returnAction() give null when the new status
    // or the rights no longer offer the action.
    _editIcon = nullptr;
    _returnIcon = nullptr;
    if (doc.isDraft() && can(kUpdateRight)) {
        _editIcon = new QToolButton;
        _editIcon->setObjectName(QStringLiteral("editAction"));
        _editIcon->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        _editIcon->setToolTip(SalesDocTexts::salesDocEdit());
        connect(_editIcon, &QToolButton::clicked, this, &SalesDocDetail::edit);
        addTopAction(_editIcon);
        restWhileBusy(_editIcon);
    }
    // Returns are made from a posted invoice only, so a return never offers a return of itself.
    // The bottom bar below repeats the same condition, and the two should change together.
    if (!isReturn && doc.isPosted() && can(kCreateRight)) {
        _returnIcon = new QToolButton;
        _returnIcon->setObjectName(QStringLiteral("returnAction"));
        _returnIcon->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
        _returnIcon->setToolTip(SalesDocTexts::createReturn());
        connect(_returnIcon, &QToolButton::clicked, this, &SalesDocDetail::createReturn);
        addTopAction(_returnIcon);
        restWhileBusy(_returnIcon);
    }
    addTopAction(new PdfButton(*_apis.v2, _kind, _id, _label + QLatin1Char(' ') + qt(doc.number)));

    // The bottom bar.
    if (!isReturn && doc.isPosted() && can(kCreateRight)) {
        addBarButton("return", SalesDocTexts::createReturnFromInvoice(), [this] { createReturn(); })->setDefault(true);
    } else if (doc.isDraft() && (can(kUpdateRight) || can(kCancelRight) || can(kPostRight))) {
        if (can(kUpdateRight)) addBarButton("edit", SalesDocTexts::salesDocEdit(), [this] { edit(); });
        if (can(kCancelRight)) addBarButton("cancel", SalesDocTexts::salesDocCancel(), [this] { cancel(); });
        if (can(kPostRight)) addBarButton("post", SalesDocTexts::post(), [this] { post(); })->setDefault(true);
    }
    settleActions();

    // The sections.
    QVBoxLayout *column = openColumn();

    QVBoxLayout *data = nullptr;
    QWidget *dataBody = sectionColumn(data);
    data->addWidget(new DetailRow(SalesDocTexts::number(), textOrDash(doc.number)));
    data->addWidget(new DetailRow(TradeDocTexts::date(), Fmt::date(doc.documentDate)));
    data->addWidget(new DetailRow(SalesDocTexts::customerRow(), textOrDash(doc.customerName)));
    // The salesman and the warehouse are shown by id, as in "#7", and their rows are left out when
    // the document has none.
    if (doc.salesmanId) data->addWidget(new DetailRow(SalesDocTexts::salesDocSalesman(), QStringLiteral("#") + QString::number(*doc.salesmanId)));
    if (doc.warehouseId) data->addWidget(new DetailRow(TradeDocTexts::salesDocWarehouse(), QStringLiteral("#") + QString::number(*doc.warehouseId)));
    data->addWidget(new DetailRow(SalesDocTexts::channel(), channelLabel(qt(doc.channel))));
    data->addWidget(new DetailRow(SalesDocTexts::salesDocCurrency(), currencyWithRate(doc.currency, doc.exchangeRate)));
    if (doc.localNumber) data->addWidget(new DetailRow(SalesDocTexts::deviceNumber(), qt(*doc.localNumber)));
    if (doc.dueDate) data->addWidget(new DetailRow(SalesDocTexts::salesDocDue(), Fmt::date(doc.dueDate)));
    if (doc.cancelReason && !doc.cancelReason->empty()) data->addWidget(new DetailRow(SalesDocTexts::cancelReason(), qt(*doc.cancelReason)));
    column->addWidget(new SectionCard(SalesDocTexts::docData(), titled(docStatusChip(status)), dataBody));

    QVBoxLayout *lines = nullptr;
    QWidget *linesBody = sectionColumn(lines);
    if (doc.lines.empty()) {
        lines->addWidget(new QLabel(SalesDocTexts::salesDocNoItems()));
    }
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        // The divider goes between lines, so the first line has none above it.
        if (i) lines->addWidget(divider());
        lines->addWidget(lineRow(doc.lines[i], can(kCost), colours));
    }
    auto *count = new QLabel(QString::number(doc.lines.size()));
    count->setObjectName(QStringLiteral("linesCount"));
    column->addWidget(new SectionCard(SalesDocTexts::items(), titled(count), linesBody));

    QVBoxLayout *totals = nullptr;
    QWidget *totalsBody = sectionColumn(totals);
    const QColor brand = colours.accent;
    totals->addWidget(totalLine(SalesDocTexts::subtotal(), moneyText(doc.subtotal), false, brand));
    // Discount, tax and rounding rows are dropped at zero. The test is for a difference from zero,
    // not for a positive amount, so a rounding of -0.05 still gets its row.
    if (doc.discountTotal != 0) totals->addWidget(totalLine(TradeDocTexts::estimateDiscount(), moneyText(doc.discountTotal), false, brand));
    if (doc.taxTotal != 0) totals->addWidget(totalLine(SalesDocTexts::tax(), moneyText(doc.taxTotal), false, brand));
    if (doc.rounding != 0) totals->addWidget(totalLine(SalesDocTexts::rounding(), moneyText(doc.rounding), false, brand));
    totals->addWidget(divider());
    totals->addWidget(totalLine(SalesDocTexts::grandTotal(), moneyText(doc.grandTotal), true, brand, QStringLiteral("grandTotal")));
    if (doc.isPosted()) {
        totals->addWidget(totalLine(SalesDocTexts::settled(), moneyText(doc.settledAmount), false, brand, QStringLiteral("settled")));
        // What is left is worked out here and not read from the server: a grand total of 500 with
        // 200 settled shows 300.
        totals->addWidget(totalLine(SalesDocTexts::salesDocRemaining(), moneyText(doc.grandTotal - doc.settledAmount), false, brand,
                                    QStringLiteral("remaining")));
    }
    // The row needs both a profit that could be computed and the cost right. The figure would
    // otherwise let a user without that right work out the cost.
    if (const std::optional<double> profit = estimatedProfit(doc, isReturn); profit && can(kCost)) {
        totals->addWidget(divider());
        totals->addWidget(totalLine(SalesDocTexts::profit(), moneyText(*profit), true, brand, QStringLiteral("profit")));
    }
    // Stays null for a document that is not posted, so the totals card then has no settlement
    // chip.
    QWidget *settlement = nullptr;
    if (doc.isPosted()) {
        const QString state = qt(doc.settlementStatus);
        settlement = titled(new StatusChip(settlementLabel(state), settlementColour(state)));
        settlement->setObjectName(QStringLiteral("settlementChip"));
    }
    column->addWidget(new SectionCard(SalesDocTexts::totalSection(), settlement, totalsBody));
    if (doc.notes && !doc.notes->empty()) {
        auto *notes = new QLabel(qt(*doc.notes));
        notes->setWordWrap(true);
        column->addWidget(new SectionCard(TradeDocTexts::salesDocNotes(), nullptr, notes));
    }
    showColumn();
}

// The route depends on the kind because invoices and returns have separate edit forms. While an
// action runs nothing opens, so the document cannot be edited in the middle of its own posting.
void SalesDocDetail::edit() {
    if (busy()) return;
    const std::string route = _kind == SalesApi::kReturns ? Paths::returnEdit(_id) : Paths::invoiceEdit(_id);
    QPointer<SalesDocDetail> self = this;
    // Runs when the opened form reports back. This page may be gone by then, hence the self test;
    // closing the form without a save leaves the screen as it is.
    pushForResult(this, _push, route, [self](bool saved) {
        if (self && saved) self->load();
    });
}

// Opens a new return prefilled from this invoice. Loading again after a save picks up any change
// the server made to the invoice.
void SalesDocDetail::createReturn() {
    if (busy()) return;
    QPointer<SalesDocDetail> self = this;
    pushForResult(this, _push, Paths::returnFromInvoice(_id), [self](bool saved) {
        if (self && saved) self->load();
    });
}

void SalesDocDetail::post() {
    startAction(QStringLiteral("post"), [this] {
        const DetailQuestion question{SalesDocTexts::postDocTitle(), SalesDocTexts::postDocMessage(), SalesDocTexts::post()};
        // The lambda copies the API pointer, the kind and the id instead of capturing this, so the
        // request does not depend on the page staying open. The key it is given goes on to the API
        // unchanged.
        return runAfterYes(
            question, [api = _apis.sales, kind = _kind, id = _id](QString key) { return postDoc(api, kind, id, std::move(key)); }, TradeDocTexts::salesDocDocPosted(),
            SalesDocTexts::postDocFailed());
    });
}

// Works like post(), but through runWithReason, which also hands over the reason the user typed;
// kReasonLength is passed as its limit. The reason later shows in the data section when the server
// returns it.
void SalesDocDetail::cancel() {
    startAction(QStringLiteral("cancel"), [this] {
        const DetailQuestion question{SalesDocTexts::cancelDocTitle(), SalesDocTexts::cancelReason(), SalesDocTexts::cancelDocTitle()};
        return runWithReason(
            question, kReasonLength,
            [api = _apis.sales, kind = _kind, id = _id](QString why, QString key) {
                return cancelDoc(api, kind, id, std::move(why), std::move(key));
            },
            SalesDocTexts::salesDocDocCancelled(), SalesDocTexts::cancelDocFailed());
    });
}

}  // namespace kelu::features::sales

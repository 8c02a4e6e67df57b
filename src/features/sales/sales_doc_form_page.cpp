/*
 * Describes the sales invoice and return form to the shared document form, which does the actual
 * page work. One SalesDocState, held by shared_ptr, carries what the shared form does not know:
 * cash customer name, price list, salesman, payment terms and the return's fields. The
 * declaration's closures and the page hold that same state; loadSalesDoc fills it, the part
 * builders read it and write the user's choices back, and headOf turns it into the body to store.
 * Loading collects into locals first and changes the state in one step, in the apply closure.
 */
#include "features/sales/sales_doc_form_page.h"

#include "core/l10n/kit_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "core/utils/fmt.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/parties/parties_api.h"
#include "data/api/sales/sales_api.h"
#include "data/v2/v2_api.h"
#include "features/sales/sales_doc_rules.h"
#include "features/sales/sales_doc_texts.h"
#include "features/sales/sales_view_parts.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/trade_doc_decl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu::features::sales {

// Lives as long as the page or any closure that holds it. The values are plain data that survive a
// rebuild of the form; the widgets at the end are not owned here.
struct SalesDocState {
    SalesApis apis;
    SalesFormArgs args;
    QString cashName;
    std::optional<std::int64_t> priceListId;
    std::optional<std::int64_t> salesmanId;
    QString paymentTerms;
    std::optional<std::int64_t> reasonId;
    bool restock = true;
    QString refundMethod = QStringLiteral("credit");
    // The invoice a return comes from. Its presence locks the customer, makes the reason optional,
    // shows the banner and puts the invoice's id in the stored header.
    std::optional<rest::SalesDoc> origin;
    std::vector<rest::PriceList> priceLists;
    std::vector<rest::Salesman> salesmen;
    std::vector<rest::ReturnReason> reasons;
    // The parts' widgets that follow a choice elsewhere (gone with the form they are in).
    QPointer<QWidget> cashNameRow;
    // A QPointer turns null when its widget is deleted, so code reached from another field must
    // test it before use.
    QPointer<QComboBox> priceListCombo;
    QPointer<QLabel> cashNote;

    QString kind() const { return args.isReturn ? SalesApi::kReturns : SalesApi::kInvoices; }
    // A return made from an invoice keeps the invoice's customer.
    bool lockedCustomer() const { return args.isReturn && origin; }
};

namespace {

const std::string kCreate = "sales.documents.create";
const std::string kUpdate = "sales.documents.update";
const std::string kPost = "sales.documents.post";
const std::string kOverride = "sales.invoices.credit_override";

using SalesState = std::shared_ptr<SalesDocState>;

// For data the form can do without. Any exception becomes an empty result, so a failed option list
// leaves its field out or short instead of stopping the form. The document itself must not be read
// this way, because its failure has to reach the caller.
template <typename T>
QCoro::Task<std::optional<T>> quietly(QCoro::Task<T> task) {
    try {
        T value = co_await std::move(task);
        co_return value;
    } catch (...) {
        co_return std::nullopt;
    }
}

// Swallows failures like quietly and also reduces the answer to its price. With no price the line
// keeps what it has, so a failed lookup does not disturb typing.
QCoro::Task<std::optional<double>> quietPrice(std::shared_ptr<CatalogApi> catalog, std::int64_t itemId,
                                              std::optional<std::int64_t> unitId, std::optional<std::int64_t> partyId,
                                              double qty) {
    try {
        const rest::ResolvedPrice price = co_await catalog->resolvePrice(itemId, unitId, partyId, qty);
        co_return price.price;
    } catch (...) {
        co_return std::nullopt;
    }
}

// Lines hold quantity, price and discount as text, because the user edits them as text. Numbers
// are turned into text here and read back from entryOf by the rules. A missing price is passed on
// as missing, not as 0.
DocLine lineOf(rest::Item item, std::optional<std::int64_t> unitId, std::optional<double> price, double qty, double discount,
               double discountPercent, std::optional<std::int64_t> originLineId) {
    DocLine line;
    line.item = std::move(item);
    line.unitId = unitId;
    line.originLineId = originLineId;
    line.discountPercent = discountPercent;
    line.qty = qt(lineQtyText(qty));
    line.price = qt(linePriceText(price));
    line.discount = qt(lineDiscountText(discount));
    return line;
}

// The single way from a line's text to the input of the rules. The fault check, the line total,
// the estimate and the stored body all use it, so they judge the same figures.
LineEntry entryOf(const DocLine &line) {
    return LineEntry{line.qty.toStdString(), line.price.toStdString(), line.discount.toStdString(), line.discountPercent};
}

// The input hint only suggests a numeric keyboard on devices that have one; it does not stop other
// characters from being typed.
QLineEdit *numberField(const QString &name, const QString &text) {
    auto *field = new QLineEdit(text);
    field->setObjectName(name);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

// A labelled field in a column of its own, with its help under it.
QWidget *labelled(const QString &label, QWidget *field, const QString &note = {}) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::hair);
    column->addWidget(formFieldLabel(label));
    column->addWidget(field);
    addFormFieldNote(column, QString(), note);
    return box;
}

// The customer's price list, else the one chosen, else the default; the tax switch follows it.
void applyDefaultPriceList(DocFormPage &page, SalesDocState &state) {
    // Without a customer this is empty, and defaultPriceList goes on to the list already chosen or
    // the default one.
    const std::optional<std::int64_t> customerList = page.party() ? page.party()->priceListId : std::nullopt;
    state.priceListId = defaultPriceList(customerList, state.priceListId, state.priceLists);
    // The tax switch changes only when the list is really among those loaded; otherwise it keeps
    // its position.
    if (const rest::PriceList *list = priceListOf(state.priceListId, state.priceLists)) page.setPricesIncludeTax(list->taxInclusive);
    if (state.priceListCombo) {
        // The state is already set, so the combo only has to follow it. Blocking its signals keeps
        // this update from looking like a change made by the user.
        const QSignalBlocker quiet(state.priceListCombo);
        state.priceListCombo->setCurrentIndex(
            state.priceListId ? state.priceListCombo->findData(QVariant::fromValue<qlonglong>(*state.priceListId)) : -1);
    }
}

// What the sales form reads before it shows: the option lists (quietly), then the document, or
// the invoice a new return is made from, with the customer and the full item of every line.
QCoro::Task<DocLoaded> loadSalesDoc(SalesState state) {
    // Both are copied out of the state, so the reads below work from the same arguments across
    // every wait. Nothing is written to the state until the apply closure runs.
    const SalesApis apis = state->apis;
    const SalesFormArgs args = state->args;
    std::vector<rest::PriceList> priceLists;
    std::vector<rest::Salesman> salesmen;
    std::vector<rest::ReturnReason> reasons;
    if (auto lists = co_await quietly(apis.catalog->priceLists())) {
        for (rest::PriceList &list : *lists) {
            // The tests read the list before it is moved, and inactive or non-sales lists are left
            // out. The combo and the default choice later see just what is kept here.
            if (list.isActive && list.type == "sales") priceLists.push_back(std::move(list));
        }
    }
    if (auto found = co_await quietly(apis.parties->salesmen())) {
        for (rest::Salesman &one : *found) {
            if (one.isActive) salesmen.push_back(std::move(one));
        }
    }
    if (args.isReturn) {
        if (auto found = co_await quietly(apis.sales->returnReasons())) {
            for (rest::ReturnReason &reason : *found) {
                if (reason.isActive) reasons.push_back(std::move(reason));
            }
        }
    }
    DocLoaded out;
    std::optional<rest::SalesDoc> doc;
    std::optional<rest::SalesDoc> origin;
    QString cashName;
    bool pricesIncludeTax = false;
    // The form starts in one of three ways: a new return from an invoice, an existing document, or
    // neither, which leaves an empty form. The reads here are not quiet, so a missing invoice,
    // customer or item fails the load.
    if (!args.id && args.invoiceId) {
        rest::SalesDoc invoice = co_await apis.sales->show(SalesApi::kInvoices, *args.invoiceId);
        out.head.party = co_await docPartyOf(apis.parties, invoice.partyId);
        // A document without a party record belongs to a cash customer, so its stored name goes
        // into the free text field.
        if (!out.head.party) cashName = qt(invoice.customerName.value_or(""));
        for (const rest::SalesLine &line : invoice.lines) {
            // Gives the quantity still open on the line. A line with nothing left to return gives
            // none and is skipped before its item is fetched.
            const std::optional<double> open = returnableQty(line.qty, line.qtyBase, line.returnedQtyBase);
            if (!open) continue;
            // Lines carry this flag one by one, but the form has one switch for the document, so
            // the last line read decides.
            pricesIncludeTax = line.priceIncludesTax;
            rest::Item item = co_await apis.catalog->item(line.itemId);
            // The new return line points at the invoice line by line.id and starts at the open
            // quantity, not the sold one. The discount amount starts at 0 while the percentage is
            // carried over.
            out.lines.push_back(lineOf(std::move(item), line.itemUnitId, line.unitPrice, *open, 0, line.discountPercent, line.id));
        }
        origin = std::move(invoice);
    } else if (args.id) {
        rest::SalesDoc found = co_await apis.sales->show(state->kind(), *args.id);
        out.head.party = co_await docPartyOf(apis.parties, found.partyId);
        if (!out.head.party) cashName = qt(found.customerName.value_or(""));
        if (found.originType == "sales_invoice" && found.originId) {
            // Read quietly, unlike the document: if the invoice cannot be fetched, the form still
            // opens and origin stays empty.
            origin = co_await quietly(apis.sales->show(SalesApi::kInvoices, *found.originId));
        }
        for (const rest::SalesLine &line : found.lines) {
            pricesIncludeTax = line.priceIncludesTax;
            rest::Item item = co_await apis.catalog->item(line.itemId);
            // Here the line keeps its own stored originLineId. Using line.id, as the branch above
            // does, would point the return line at itself instead of at the invoice line.
            out.lines.push_back(lineOf(std::move(item), line.itemUnitId, line.unitPrice, line.qty, line.discountAmount,
                                       line.discountPercent, line.originLineId));
        }
        doc = std::move(found);
    }
    // A document, or the invoice of a new return, gives the header.
    const bool prefilled = doc || (origin && !args.id);
    // Set in exactly the cases where prefilled is true. It points into doc or origin, so it must
    // be read before the closure below moves origin away.
    const rest::SalesDoc *source = doc ? &*doc : (origin && !args.id ? &*origin : nullptr);
    std::optional<std::int64_t> priceListId;
    std::optional<std::int64_t> salesmanId;
    if (source) {
        out.head.warehouseId = source->warehouseId;
        priceListId = source->priceListId;
        salesmanId = source->salesmanId;
    }
    QString paymentTerms;
    std::optional<std::int64_t> reasonId;
    bool restock = true;
    // Dates, reference, notes and the document discount come only from a stored document. A new
    // return takes the invoice's warehouse, price list and salesman, but not these.
    if (doc) {
        takeStoredHead(out.head, doc->documentDate, doc->dueDate, doc->reference, doc->notes, doc->discountPercent, doc->discountAmount);
        // Zero days becomes an empty field instead of "0"; 30 days becomes "30".
        paymentTerms = doc->paymentTermsDays != 0 ? QString::number(doc->paymentTermsDays) : QString();
        reasonId = doc->reasonId;
        // A document without a stored value counts as restocking, the same default as in
        // SalesDocState.
        restock = doc->restock.value_or(true);
    }
    if (prefilled) out.head.pricesIncludeTax = pricesIncludeTax;
    // Carries the loaded data to the moment the form takes it over, so the state changes in one go
    // and a load that fails halfway leaves it untouched. The captured lists are copied into the
    // state, not moved, because the closure is const.
    out.apply = [state, priceLists = std::move(priceLists), salesmen = std::move(salesmen), reasons = std::move(reasons),
                 origin = std::move(origin), cashName, priceListId, salesmanId, paymentTerms, reasonId, restock,
                 prefilled](DocFormPage &page) {
        SalesDocState &into = *state;
        into.priceLists = priceLists;
        into.salesmen = salesmen;
        into.reasons = reasons;
        into.origin = origin;
        into.cashName = cashName;
        if (prefilled) {
            into.priceListId = priceListId;
            into.salesmanId = salesmanId;
        }
        // Limited to a stored document: a new return from an invoice is prefilled too, but it
        // keeps the state's own terms, reason and restock.
        if (prefilled && into.args.id) {
            into.paymentTerms = paymentTerms;
            into.reasonId = reasonId;
            into.restock = restock;
        }
        // Must come after the price lists are stored above, since the default is looked for among
        // them. A prefilled form skips it so the document's own list and tax switch are not
        // overwritten.
        if (!prefilled) applyDefaultPriceList(page, into);
    };
    co_return out;
}

// The header and lines of the body, from what the form holds.
SalesHead headOf(const DocFormPage &page, const SalesDocState &state) {
    const DocHead &from = page.head();
    SalesHead head;
    putDocHead(head, from, &SalesHead::reference);
    head.isReturn = state.args.isReturn;
    head.cashCustomerName = state.cashName.toStdString();
    head.salesmanId = state.salesmanId;
    head.priceListId = state.priceListId;
    head.paymentTerms = state.paymentTerms.toStdString();
    head.reasonId = state.reasonId;
    head.restock = state.restock;
    head.refundMethod = state.refundMethod.toStdString();
    // Set only for a return tied to an invoice; together with each line's originLineId it links
    // the return to what was sold.
    if (state.origin) head.originInvoiceId = state.origin->id;
    return head;
}

// Takes its arguments by value so they outlive the caller during the wait. Here the credit
// override comes from the form, which gets the needed permission through the declaration.
QCoro::Task<void> postSalesDoc(std::shared_ptr<SalesApi> api, QString kind, std::int64_t id, bool creditOverride, QString key) {
    co_await api->post(kind, id, creditOverride, key);
}

// Returns the first problem found, not a list, in the order a user would fix them: no lines, then
// a missing reason on a return without an invoice, then the lines from top to bottom. None means
// the form may be stored.
std::optional<QString> lineProblem(const DocFormPage &page, const SalesDocState &state) {
    if (page.lines().empty()) return SalesDocTexts::addOneItem();
    if (state.args.isReturn && !state.origin && !state.reasonId) return SalesDocTexts::reasonRequired();
    for (const auto &line : page.lines()) {
        const QString name = qt(line->item.name);
        // The line's item name fills the {n} in the message, so the user can tell which line is
        // meant.
        switch (lineFault(entryOf(*line))) {
        case LineFault::qty: return SalesDocTexts::badQty().replace(QStringLiteral("{n}"), name);
        case LineFault::price: return SalesDocTexts::badPrice().replace(QStringLiteral("{n}"), name);
        case LineFault::discount: return SalesDocTexts::badDiscount().replace(QStringLiteral("{n}"), name);
        case LineFault::none: break;
        }
    }
    return std::nullopt;
}

// The server's price of a line for the customer chosen now; dropped when the line is gone or
// another customer was chosen meanwhile.
void resolvePrice(DocFormPage &page, const SalesState &state, const std::shared_ptr<DocLine> &line) {
    // A price needs a quantity to be resolved for. An empty, unreadable or zero quantity is read
    // as 0 and asked for as 1, while "12" is asked for as 12, since the quantity is part of the
    // price request.
    const double asked = readOrZero(line->qty.toStdString());
    const std::optional<std::int64_t> customer = page.party() ? std::optional<std::int64_t>(page.party()->id) : std::nullopt;
    // The line is held weakly and the page through a QPointer, so a running request keeps neither
    // alive. The customer is copied, to be compared when the answer comes.
    std::weak_ptr<DocLine> weak = line;
    QPointer<DocFormPage> self = &page;
    page.tasks()->start(quietPrice(state->apis.catalog, line->item.id, line->unitId, customer, asked > 0 ? asked : 1.0),
                        [self, weak, customer](std::optional<double> price) {
                            const std::shared_ptr<DocLine> target = weak.lock();
                            if (!self || !price || !target) return;
                            const std::optional<std::int64_t> now = self->party() ? std::optional<std::int64_t>(self->party()->id) : std::nullopt;
                            // Two empty customers compare equal, so a cash sale still gets its
                            // price. A change from one customer to another, or to none, drops the
                            // old answer.
                            if (now != customer) return;
                            self->setLinePrice(target, qt(linePriceText(*price)));
                        });
}

QWidget *originBanner(const SalesDocState &state) {
    // The same test that locks the customer decides on the banner, and it also ensures that
    // state.origin can be read on the next line.
    if (!state.lockedCustomer()) return nullptr;
    const rest::SalesDoc &origin = *state.origin;
    // An invoice without a number is named by its id, as in "#12".
    const QString number = origin.number.empty() ? QStringLiteral("#") + QString::number(origin.id) : qt(origin.number);
    // The label shows rich text, so the title and the note are escaped before they go in. The
    // four-argument arg() fills all places in one pass, so a percent sign with a digit inside a
    // value is not taken for a place.
    auto *banner = new QLabel(QStringLiteral("<b>%1</b><br>%2 · %3<br>%4")
                                  .arg(SalesDocTexts::originTitle().replace(QStringLiteral("{n}"), number).toHtmlEscaped(),
                                       Fmt::date(origin.documentDate), moneyText(origin.grandTotal),
                                       SalesDocTexts::originNote().toHtmlEscaped()));
    banner->setObjectName(QStringLiteral("originBanner"));
    banner->setWordWrap(true);
    return banner;
}

QWidget *cashNamePart(DocFormPage &page, const SalesState &state) {
    auto *cashName = new QLineEdit(state->cashName);
    cashName->setObjectName(QStringLiteral("cashCustomerName"));
    cashName->setMaxLength(150);
    cashName->setEnabled(!state->lockedCustomer());
    // Each change goes straight to the state, so the name is there when the document is stored and
    // when the form is built again.
    QObject::connect(cashName, &QLineEdit::textChanged, &page, [state](const QString &text) { state->cashName = text; });
    state->cashNameRow = labelled(SalesDocTexts::cashCustomerName(), cashName);
    // The field is for sales without a customer record. It is hidden, not removed, so its text is
    // back when the customer is cleared; partyChosen toggles it later through cashNameRow.
    state->cashNameRow->setVisible(!page.party());
    return state->cashNameRow;
}

QWidget *priceListPart(DocFormPage &page, const SalesState &state) {
    // Cleared before the early return, so that applyDefaultPriceList does not reach for a combo of
    // an earlier build.
    state->priceListCombo = nullptr;
    if (state->priceLists.empty()) return nullptr;
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("priceList"));
    for (const rest::PriceList &list : state->priceLists) {
        combo->addItem(qt(list.name) + QStringLiteral(" (") + qt(list.currency) + QLatin1Char(')'), QVariant::fromValue<qlonglong>(list.id));
    }
    combo->setCurrentIndex(state->priceListId ? combo->findData(QVariant::fromValue<qlonglong>(*state->priceListId)) : -1);
    QPointer<DocFormPage> self = &page;
    // The activated signal comes only from the user, not from setCurrentIndex, so setting the
    // combo from the state does not run this. There is no blank row, so the chosen row always has
    // a list id.
    QObject::connect(combo, &QComboBox::activated, &page, [self, state, combo](int index) {
        state->priceListId = combo->itemData(index).toLongLong();
        const rest::PriceList *list = priceListOf(state->priceListId, state->priceLists);
        if (self && list) self->setPricesIncludeTax(list->taxInclusive);
    });
    state->priceListCombo = combo;
    return labelled(SalesDocTexts::salesDocPriceList(), combo);
}

QWidget *salesmanPart(DocFormPage &, const SalesState &state) {
    if (state->salesmen.empty()) return nullptr;
    auto *salesman = new QComboBox;
    salesman->setObjectName(QStringLiteral("salesman"));
    // The first row has an invalid value and stands for no salesman; the handler below turns it
    // back into an empty id.
    salesman->addItem(KitTexts::dash(), QVariant());
    for (const rest::Salesman &one : state->salesmen) salesman->addItem(qt(one.name), QVariant::fromValue<qlonglong>(one.id));
    const int at = state->salesmanId ? salesman->findData(QVariant::fromValue<qlonglong>(*state->salesmanId)) : 0;
    // A stored salesman who is not in the active list gives -1, which is raised to row 0. The
    // state keeps the stored id until the user picks a row.
    salesman->setCurrentIndex(std::max(0, at));
    QObject::connect(salesman, &QComboBox::activated, salesman, [state, salesman](int index) {
        const QVariant value = salesman->itemData(index);
        state->salesmanId = value.isValid() ? std::optional<std::int64_t>(value.toLongLong()) : std::nullopt;
    });
    return labelled(SalesDocTexts::salesmanOptional(), salesman);
}

QWidget *paymentTermsPart(DocFormPage &, const SalesState &state) {
    // A null result means the part is not shown. Returns have no payment terms, just as the
    // declaration gives them no due date.
    if (state->args.isReturn) return nullptr;
    QLineEdit *terms = numberField(QStringLiteral("paymentTerms"), state->paymentTerms);
    QObject::connect(terms, &QLineEdit::textChanged, terms, [state](const QString &text) { state->paymentTerms = text; });
    return labelled(SalesDocTexts::paymentTerms(), terms, SalesDocTexts::paymentTermsHelp());
}

// A return's reason (required without an invoice), its restock and its refund method.
QWidget *returnSection(DocFormPage &page, const SalesState &state) {
    // Cleared first because the radio buttons below may be used only with the note of this build;
    // for an invoice it stays null.
    state->cashNote = nullptr;
    if (!state->args.isReturn) return nullptr;
    QVBoxLayout *ret = nullptr;
    QWidget *body = sectionColumn(ret);
    auto *reason = new QComboBox;
    reason->setObjectName(QStringLiteral("returnReason"));
    reason->addItem(KitTexts::dash(), QVariant());
    for (const rest::ReturnReason &one : state->reasons) reason->addItem(qt(one.name), QVariant::fromValue<qlonglong>(one.id));
    // Works like the salesman combo: no reason, or one that is not in the list, selects the dash
    // row.
    reason->setCurrentIndex(std::max(0, state->reasonId ? reason->findData(QVariant::fromValue<qlonglong>(*state->reasonId)) : 0));
    QObject::connect(reason, &QComboBox::activated, reason, [state, reason](int index) {
        const QVariant value = reason->itemData(index);
        state->reasonId = value.isValid() ? std::optional<std::int64_t>(value.toLongLong()) : std::nullopt;
    });
    // The help text follows the rule in lineProblem: a reason is required only when the return has
    // no invoice.
    ret->addWidget(labelled(SalesDocTexts::returnReason(), reason,
                            state->origin ? SalesDocTexts::optional() : SalesDocTexts::reasonRequiredHelp()));
    auto *restock = new QCheckBox(SalesDocTexts::restock());
    restock->setObjectName(QStringLiteral("restock"));
    restock->setChecked(state->restock);
    QObject::connect(restock, &QCheckBox::toggled, restock, [state](bool on) { state->restock = on; });
    ret->addWidget(restock);
    auto *restockNote = new QLabel(SalesDocTexts::restockHelp());
    restockNote->setWordWrap(true);
    ret->addWidget(restockNote);
    ret->addWidget(formFieldLabel(SalesDocTexts::refundMethod()));
    auto *methods = new QHBoxLayout;
    auto *group = new QButtonGroup(body);
    for (const auto &[code, label] : {std::pair{QStringLiteral("credit"), SalesDocTexts::refundCredit()},
                                      std::pair{QStringLiteral("cash"), SalesDocTexts::refundCash()}}) {
        auto *choice = new QRadioButton(label);
        choice->setObjectName(QStringLiteral("refund_") + code);
        // The stored choice is checked before the signal is connected, so building the form does
        // not write to the state.
        choice->setChecked(state->refundMethod == code);
        group->addButton(choice);
        const QString value = code;
        QObject::connect(choice, &QRadioButton::toggled, choice, [state, value](bool on) {
            // Switching from credit to cash sends two signals, off for one button and on for the
            // other. Only the one that is switched on may write the method.
            if (!on) return;
            state->refundMethod = value;
            // The handler is connected before the note exists, so the pointer is tested each time.
            if (state->cashNote) state->cashNote->setVisible(value == QLatin1String("cash"));
        });
        methods->addWidget(choice);
    }
    methods->addStretch(1);
    ret->addLayout(methods);
    state->cashNote = new QLabel(SalesDocTexts::cashRefundNote());
    state->cashNote->setObjectName(QStringLiteral("cashRefundNote"));
    state->cashNote->setWordWrap(true);
    AppStyle::setTextColour(state->cashNote, AppColors::paletteOf(&page).warning, AppColors::paletteOf(state->cashNote));
    // Sets the first state of the note; after this the radio handler keeps it in step with the
    // method.
    state->cashNote->setVisible(state->refundMethod == QLatin1String("cash"));
    ret->addWidget(state->cashNote);
    return new SectionCard(SalesDocTexts::returnSection(), nullptr, body);
}

// The sales document as a declaration of the kit's document form.
DocFormDecl declarationSalesDoc(const SalesState &state) {
    // Each closure below captures the shared pointer by value, so the state stays alive as long as
    // the form holds its declaration.
    const SalesFormArgs &args = state->args;
    const TradeDocKind kind{DocTrade::sales, args.isReturn ? SalesDocTexts::returnWord() : SalesDocTexts::salesDocInvoiceWord(),
                            QStringLiteral("salesDocForm"), QStringLiteral("salesForm"), kCreate, kUpdate, kPost};
    DocFormDecl decl = tradeDocDecl(kind, args.id, state->apis.parties, state->apis.catalog, state->apis.inventory);
    decl.dueDate = !args.isReturn;
    decl.notesLimit = 2000;
    // The columns name their text by pointer to member, so the shared form edits qty, price and
    // discount directly in DocLine. The same three texts are what entryOf reads.
    decl.columns = {DocLineColumn{QStringLiteral("qty"), SalesDocTexts::qty(), &DocLine::qty, "qty", {}, {}},
                    DocLineColumn{QStringLiteral("price"), SalesDocTexts::unitPrice(), &DocLine::price, "unit_price",
                                  SalesDocTexts::automatic(), {}},
                    DocLineColumn{QStringLiteral("discount"), SalesDocTexts::salesDocLineDiscount(), &DocLine::discount,
                                  "discount_amount", {}, {}}};
    decl.lockOriginUnits = true;
    decl.partyOptional = true;
    // Parts in the same slot are listed in the order they should appear, here price list before
    // salesman. A builder that returns null adds nothing.
    decl.parts = {
        {DocSlot::banner, [state](DocFormPage &) { return originBanner(*state); }},
        {DocSlot::afterParty, [state](DocFormPage &page) { return cashNamePart(page, state); }},
        {DocSlot::afterWarehouse, [state](DocFormPage &page) { return priceListPart(page, state); }},
        {DocSlot::afterWarehouse, [state](DocFormPage &page) { return salesmanPart(page, state); }},
        {DocSlot::afterDates, [state](DocFormPage &page) { return paymentTermsPart(page, state); }},
        {DocSlot::section, [state](DocFormPage &page) { return returnSection(page, state); }},
    };
    decl.creditOverridePermission = kOverride;
    decl.load = [state] { return loadSalesDoc(state); };
    decl.partySetup = [state](DocFormPage &, PartyFieldSetup &setup) { setup.enabled = !state->lockedCustomer(); };
    // A customer's own price list takes over when the customer is chosen. Without one, the list
    // already selected is passed on as the next choice.
    decl.partyChosen = [state](DocFormPage &page) {
        if (state->cashNameRow) state->cashNameRow->setVisible(!page.party());
        applyDefaultPriceList(page, *state);
    };
    // Unit and local price are read before the item is moved into the line. The line starts with
    // quantity 1, no discount and no invoice line; the local price lets it show a figure before
    // priceLine brings the server's.
    decl.newLine = [state](const DocFormPage &, rest::Item item) {
        const std::optional<std::int64_t> unit = defaultSalesUnit(item);
        const std::optional<double> price = localPrice(item, unit, state->priceListId, state->priceLists);
        return lineOf(std::move(item), unit, price, 1, 0, 0, std::nullopt);
    };
    // Adds one to the quantity text: "2" becomes 3, and an empty or unreadable text counts as 0
    // and becomes 1.
    decl.oneMore = [](const QString &qty) { return qt(lineQtyText(readOrZero(qty.toStdString()) + 1)); };
    decl.priceLine = [state](DocFormPage &page, const std::shared_ptr<DocLine> &line) { resolvePrice(page, state, line); };
    decl.lineTotal = [](const DocLine &line) { return lineTotal(entryOf(line)); };
    decl.estimate = [](const DocFormPage &page) { return estimateDocLines(page, &entryOf, &salesEstimate); };
    decl.check = [state](const DocFormPage &page, bool) { return lineProblem(page, *state); };
    // The header and the lines are built from the form at the moment of storing. The originLineId
    // goes along with each line, so editing a return keeps its tie to the invoice line.
    decl.store = [state](const DocFormPage &page, std::optional<std::int64_t> existing, QString key) {
        std::vector<rest::DocLineInput> lines;
        for (const auto &line : page.lines()) lines.push_back(salesLineInput({line->item.id, line->unitId, line->originLineId, entryOf(*line)}));
        return storeDocDraft(state->apis.sales, state->kind(), salesHeadBody(headOf(page, *state)), std::move(lines), existing, std::move(key));
    };
    decl.post = [state](std::int64_t id, bool creditOverride, QString key) {
        return postSalesDoc(state->apis.sales, state->kind(), id, creditOverride, std::move(key));
    };
    return decl;
}

SalesState stateOf(SalesApis apis, SalesFormArgs args) {
    auto state = std::make_shared<SalesDocState>();
    state->apis = std::move(apis);
    state->args = args;
    // An invoice id has meaning only for a new return. Clearing it otherwise lets loadSalesDoc
    // test just the two ids without asking again whether this is a return.
    if (!state->args.isReturn || state->args.id) state->args.invoiceId.reset();
    return state;
}

}  // namespace

// Builds the four typed APIs over one shared V2Api, so they use the same connection object, and
// each keeps it alive by its own shared pointer.
SalesApis SalesApis::over(std::shared_ptr<V2Api> api) {
    SalesApis out;
    out.v2 = api;
    out.sales = std::make_shared<SalesApi>(api);
    out.catalog = std::make_shared<CatalogApi>(api);
    out.parties = std::make_shared<PartiesApi>(api);
    out.inventory = std::make_shared<InventoryApi>(api);
    return out;
}

// Creates the state first and hands it to the private constructor, because the base class needs it
// for the declaration before any member of this class exists.
SalesDocFormPage::SalesDocFormPage(SalesApis apis, SalesFormArgs args, std::optional<AppSession> session, QWidget *parent)
    : SalesDocFormPage(stateOf(std::move(apis), args), std::move(session), parent) {}

// The base is built first and copies the pointer into its closures; only then is it moved into
// _state. Both therefore refer to the same object, which is why the accessors below show what the
// form holds.
SalesDocFormPage::SalesDocFormPage(std::shared_ptr<SalesDocState> state, std::optional<AppSession> session, QWidget *parent)
    : DocFormPage(declarationSalesDoc(state), std::move(session), parent), _state(std::move(state)) {}

QString SalesDocFormPage::kind() const { return _state->kind(); }

std::optional<std::int64_t> SalesDocFormPage::priceListId() const { return _state->priceListId; }

// The reference is to the state's own optional. Its content is replaced when a load is applied, so
// callers should not hold on to it across a load.
const std::optional<rest::SalesDoc> &SalesDocFormPage::originInvoice() const { return _state->origin; }

}  // namespace kelu::features::sales

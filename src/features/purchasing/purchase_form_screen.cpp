/*
 * Builds the purchase form as a DocFormDecl, a set of values and callbacks that the shared
 * document form runs, and holds the loading, checking, storing and posting behind them. One
 * PurchaseFormState, shared by the page and the callbacks, carries the services, the arguments and
 * the origin of a return. Loading fills a DocLoaded whose apply step writes the origin into that
 * state. The check and the store then build their PurchaseDraft through the same draftOf, from the
 * page and that state. Storing yields the document id that posting takes.
 */
#include "features/purchasing/purchase_form_screen.h"

#include "base/json/json_utils.h"
#include "base/text/number_text.h"
#include "base/text/user_number.h"
#include "features/purchasing/purchasing_texts.h"
#include "core/utils/fmt.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/parties/parties_api.h"
#include "data/api/purchasing/purchasing_api.h"
#include "features/purchasing/purchase_doc_rules.h"
#include "features/purchasing/purchase_kinds.h"
#include "features/purchasing/purchasing_view_parts.h"
#include "presentation/kit/day_start.h"
#include "presentation/kit/page_return.h"

namespace kelu::features::purchasing {

// Held through a shared_ptr because the callbacks capture it while the base class is being
// constructed, before the page's own _state member exists. It holds no pointer to the page.
struct PurchaseFormState {
    PurchasingApis apis;
    PurchaseFormArgs args;
    std::function<void(const std::string &)> push;
    std::function<void()> leave;
    // The invoice a return was made from, kept through later edits.
    std::optional<std::string> originType;
    // Written together with originType by the apply step of loadPurchase and read by draftOf, so a
    // save sends the link even though no field shows it.
    std::optional<std::int64_t> originId;

    // Derived from isReturn at each call, so show, create, update and post address the same kind
    // of document.
    QString kind() const { return purchaseKind(args.isReturn); }
};

namespace {

const std::string kCreate = "purchasing.documents.create";
const std::string kUpdate = "purchasing.documents.update";
const std::string kPost = "purchasing.documents.post";

using PurchaseShared = std::shared_ptr<PurchaseFormState>;

// Makes the editable text of a line from numbers, for loaded lines, return lines and newly added
// items alike. An empty originLineId means the line returns nothing from an invoice.
DocLine lineOf(rest::Item item, std::optional<std::int64_t> unitId, double qty, std::optional<double> cost, double discount,
               std::optional<std::int64_t> originLineId) {
    DocLine line;
    line.unitId = unitId;
    line.originLineId = originLineId;
    line.qty = qt(inputNumber(qty));
    // Only an absent cost falls back to the item's last purchase cost; a stored cost of 0 is
    // present and stays 0.
    line.price = qt(apiAmount(cost.value_or(item.lastPurchaseCost)));
    // A discount of 0 becomes an empty field rather than a typed zero.
    line.discount = discount != 0 ? qt(apiAmount(discount)) : QString();
    // Moved last, because the price above still reads lastPurchaseCost from the item.
    line.item = std::move(item);
    return line;
}

// Hands over the typed text without parsing it, so the check, the line total, the estimate and the
// saved draft start from the same entry.
PurchaseLineEntry entryOf(const DocLine &line) {
    return PurchaseLineEntry{line.qty.toStdString(), line.price.toStdString(), line.discount.toStdString()};
}

// An id means editing, which asks for the update right; a new document, including a return made
// from an invoice, asks for the create right.
PageDecl formPage(const PurchaseFormArgs &args) {
    PageDecl page;
    const QString word = purchaseKindLabel(purchaseKind(args.isReturn));
    page.title = args.id ? PurchasingTexts::purEditTitle().replace(QStringLiteral("{w}"), word)
                         : PurchasingTexts::purNewTitle().replace(QStringLiteral("{w}"), word);
    page.objectName = QStringLiteral("purchaseForm");
    page.viewPermission = args.id ? kUpdate : kCreate;
    page.lockText = PurchasingTexts::purNoEditRight();
    return page;
}

// Without an id no request is made and the result is empty. The parameters are taken by value so
// that they live in the coroutine's frame across the await.
QCoro::Task<std::optional<rest::PartyRef>> supplierOf(PurchasingApis apis, std::optional<std::int64_t> id) {
    if (!id) co_return std::nullopt;
    const rest::Party party = co_await apis.parties->party(*id);
    co_return party.toRef();
}

// The document with its supplier and the full item of every line; or, for a new one, the chosen
// supplier and the invoice a return is made from, with what is left to return of each line.
QCoro::Task<DocLoaded> loadPurchase(PurchaseShared state) {
    const PurchasingApis apis = state->apis;
    const PurchaseFormArgs args = state->args;
    DocLoaded out;
    // The origin is gathered in locals and reaches the shared state only through apply, so a
    // request that throws midway leaves the state as it was.
    std::optional<std::string> originType;
    std::optional<std::int64_t> originId;
    if (args.id) {
        // The requests run in sequence: a draft with a supplier and 10 lines takes 12, one for the
        // document, one for the supplier and one per line. Lines keep the document's order.
        rest::PurchaseDoc doc = co_await apis.purchasing->show(state->kind(), *args.id);
        out.head.party = co_await supplierOf(apis, doc.partyId);
        out.head.warehouseId = doc.warehouseId;
        for (const rest::PurchaseLine &line : doc.lines) {
            rest::Item item = co_await apis.catalog->item(line.itemId);
            // A draft return keeps the invoice lines it returns.
            out.lines.push_back(lineOf(std::move(item), line.itemUnitId, line.qty, line.unitCost, line.discountAmount, line.originLineId));
        }
        out.head.documentDate = doc.documentDate ? startOfDay(*doc.documentDate) : startOfToday();
        out.head.dueDate = doc.dueDate;
        out.head.reference = qt(doc.supplierReference.value_or(""));
        out.head.notes = qt(doc.notes.value_or(""));
        // Zero header discounts are shown as empty fields, as lineOf does for a line's discount.
        out.head.discountPercent = doc.discountPercent != 0 ? qt(shortestDoubleText(doc.discountPercent)) : QString();
        out.head.discountAmount = doc.discountAmount != 0 ? qt(shortestDoubleText(doc.discountAmount)) : QString();
        // An edited return made from an invoice stays linked to it.
        if (doc.originId) {
            originType = doc.originType;
            originId = doc.originId;
        }
    } else {
        // The supplier passed in is only a starting value here; an invoice that names its own
        // supplier replaces it below, and one without leaves it in place.
        out.head.party = co_await supplierOf(apis, args.supplierId);
        if (args.invoiceId) {
            // The kind is fixed to invoices because state->kind() names returns here: the
            // constructor keeps invoiceId only for a new return.
            const QString invoices = PurchasingApi::kInvoices;
            rest::PurchaseDoc invoice = co_await apis.purchasing->show(invoices, *args.invoiceId);
            if (invoice.partyId) out.head.party = co_await supplierOf(apis, invoice.partyId);
            // Of the invoice's header only the supplier and the warehouse are carried over; its
            // due date, reference, notes and header discounts are not copied to the return.
            out.head.warehouseId = invoice.warehouseId;
            for (const rest::PurchaseLine &line : invoice.lines) {
                const std::optional<double> open = returnableQty(line.qty, line.qtyBase, line.returnedQtyBase);
                // Skipped before the item is fetched, so an invoice of five lines with two that
                // give no quantity makes three item requests and a return of three lines.
                if (!open) continue;
                rest::Item item = co_await apis.catalog->item(line.itemId);
                // The link is the invoice line's own id, unlike the edit path above, which passes
                // on the originLineId already stored in the draft. The cost is the invoice's, not
                // the item's last one.
                out.lines.push_back(lineOf(std::move(item), line.itemUnitId, *open, line.unitCost, 0, line.id));
            }
            originType = "purchase_invoice";
            originId = args.invoiceId;
        }
    }
    // Captures copies, since the coroutine's locals are gone once it has finished. Both values are
    // assigned even when empty, so a load without an origin also clears an earlier one.
    out.apply = [state, originType, originId](DocFormPage &) {
        state->originType = originType;
        state->originId = originId;
    };
    co_return out;
}

// Everything the form sends.
PurchaseDraft draftOf(const DocFormPage &page, const PurchaseFormState &state) {
    const DocHead &head = page.head();
    PurchaseDraft draft;
    draft.documentDate = Fmt::apiDate(head.documentDate).toStdString();
    // A missing supplier is left empty in the draft, so that checkPurchase can answer with
    // noSupplier.
    if (head.party) draft.partyId = head.party->id;
    draft.warehouseId = head.warehouseId;
    if (head.dueDate) draft.dueDate = Fmt::apiDate(*head.dueDate).toStdString();
    draft.supplierReference = head.reference.toStdString();
    draft.discountPercent = head.discountPercent.toStdString();
    draft.discountAmount = head.discountAmount.toStdString();
    draft.pricesIncludeTax = head.pricesIncludeTax;
    draft.notes = head.notes.toStdString();
    draft.originType = state.originType;
    draft.originId = state.originId;
    // Every page line gives one draft line in the same order. problemOf relies on this when it
    // uses the index from the check to find the line on the page.
    for (const auto &line : page.lines()) {
        PurchaseDraftLine one;
        one.itemId = line->item.id;
        one.unitId = line->unitId;
        one.originLineId = line->originLineId;
        one.entry = entryOf(*line);
        draft.lines.push_back(std::move(one));
    }
    return draft;
}

// Turns the fault found by checkPurchase into the message to show; an empty result means nothing
// stands in the way. The post flag is passed on to the check.
std::optional<QString> problemOf(const DocFormPage &page, const PurchaseFormState &state, bool post) {
    const PurchaseCheck check = checkPurchase(draftOf(page, state), post);
    // The index is compared with the line count before it is used, so an index past the end, as on
    // a form without lines, gives an empty name instead of an invalid read.
    const QString name = check.line < page.lines().size() ? qt(page.lines()[check.line]->item.name) : QString();
    switch (check.fault) {
    case PurchaseFault::noSupplier: return PurchasingTexts::purChooseSupplier();
    case PurchaseFault::noLines: return PurchasingTexts::purAddOneItem();
    case PurchaseFault::noWarehouse: return PurchasingTexts::purWarehouseBeforePost();
    case PurchaseFault::badPercent: return PurchasingTexts::purPercentRange();
    case PurchaseFault::badQty: return PurchasingTexts::purBadQty().replace(QStringLiteral("{n}"), name);
    case PurchaseFault::badCost: return PurchasingTexts::purBadCost().replace(QStringLiteral("{n}"), name);
    case PurchaseFault::badDiscount: return PurchasingTexts::purBadDiscount().replace(QStringLiteral("{n}"), name);
    // The switch has no default label, which lets a compiler that checks enum switches point out a
    // new fault that has no text yet.
    case PurchaseFault::none: break;
    }
    return std::nullopt;
}

// Updates when an existing id is given and creates otherwise, passing the key on in both cases.
// The returned id comes from the server's answer. All parameters are values, so they outlive the
// callback that started the coroutine.
QCoro::Task<std::int64_t> storePurchase(std::shared_ptr<PurchasingApi> api, QString kind, PurchaseDraft draft,
                                std::optional<std::int64_t> existing, QString key) {
    Json header = purchaseHeaderBody(draft);
    std::vector<rest::DocLineInput> lines = purchaseLineInputs(draft);
    rest::PurchaseDoc saved;
    if (existing) {
        saved = co_await api->update(kind, *existing, std::move(header), std::move(lines), key);
    } else {
        saved = co_await api->create(kind, std::move(header), std::move(lines), key);
    }
    const std::int64_t id = saved.id;
    co_return id;
}

QCoro::Task<void> postPurchase(std::shared_ptr<PurchasingApi> api, QString kind, std::int64_t id) { co_await api->post(kind, id); }

// An empty result means no note under the field. This looks only at whether the text reads as a
// number; the remaining rules are left to checkPurchase.
QString badNumber(const QString &text) {
    return numberTextInvalid(text.toStdString()) ? PurchasingTexts::purBadNumber() : QString();
}

DocFormTexts formTextsPurchase() {
    DocFormTexts out;
    out.headerSection = PurchasingTexts::purHeaderSection();
    out.warehouse = PurchasingTexts::purWarehouse();
    out.date = PurchasingTexts::purDate();
    out.dueDate = PurchasingTexts::purDueDate();
    out.reference = PurchasingTexts::supplierReferenceField();
    out.linesCaption = PurchasingTexts::purLines();
    out.addItem = PurchasingTexts::purAddItem();
    out.removeLine = PurchasingTexts::purRemoveLine();
    out.baseUnit = PurchasingTexts::purBaseUnit();
    out.unit = PurchasingTexts::purUnit();
    out.discountSection = PurchasingTexts::purDiscountSection();
    out.discountPercent = PurchasingTexts::purDiscountPercent();
    out.discountAmount = PurchasingTexts::purDiscountAmount();
    out.pricesIncludeTax = PurchasingTexts::purPricesIncludeTax();
    out.notes = PurchasingTexts::purNotes();
    out.estimateSection = PurchasingTexts::purEstimateSection();
    out.subtotal = PurchasingTexts::purSubtotal();
    out.discount = PurchasingTexts::purDiscount();
    out.net = PurchasingTexts::purNet();
    out.estimateNote = PurchasingTexts::purEstimateNote();
    out.saveDraft = PurchasingTexts::purSaveDraft();
    out.saveAndPost = PurchasingTexts::purSaveAndPost();
    out.draftSaved = PurchasingTexts::purDraftSaved();
    out.posted = PurchasingTexts::purPosted();
    out.saveFailed = PurchasingTexts::purSaveFailed();
    out.postRefused = PurchasingTexts::purSavedNotPosted();
    out.postFailed = PurchasingTexts::purPostFailed();
    return out;
}

// The purchase document as a declaration of the kit's document form.
DocFormDecl declarationPurchase(const PurchaseShared &state) {
    // The callbacks below capture the shared state by value, so it lives as long as any of them
    // does.
    DocFormDecl decl;
    decl.page = formPage(state->args);
    decl.formName = QStringLiteral("purchaseFormBody");
    decl.partyRole = PartyField::Kind::supplier;
    decl.parties = state->apis.parties;
    decl.catalog = state->apis.catalog;
    decl.inventory = state->apis.inventory;
    decl.id = state->args.id;
    decl.texts = formTextsPurchase();
    decl.dueDate = true;
    decl.referenceName = QStringLiteral("supplierReference");
    decl.referenceKey = "supplier_reference";
    decl.notesLimit = 255;
    // Each column is bound to a text member of DocLine, and the cost column edits price. Only
    // quantity and cost get badNumber; a bad discount is reported through problemOf instead.
    decl.columns = {DocLineColumn{QStringLiteral("qty"), PurchasingTexts::purQty(), &DocLine::qty, "qty", {}, badNumber},
                    DocLineColumn{QStringLiteral("cost"), PurchasingTexts::purUnitCost(), &DocLine::price, "unit_cost", {}, badNumber},
                    DocLineColumn{QStringLiteral("discount"), PurchasingTexts::purLineDiscount(), &DocLine::discount,
                                  "discount_amount", {}, {}}};
    decl.lockOriginUnits = false;
    decl.partyOptional = false;
    // Posting has its own right, apart from the create or update right that opens the page.
    decl.postPermission = kPost;
    decl.closeWhenPostRefused = true;
    decl.load = [state] { return loadPurchase(state); };
    decl.partySetup = [state](DocFormPage &page, PartyFieldSetup &setup) {
        // With no way to open a route, newSupplier is left as the setup had it.
        if (!state->push) return;
        std::function<void(const std::string &)> push = state->push;
        // A QPointer turns null when the page is destroyed, so the callback does not keep a
        // dangling pointer to it.
        QPointer<QWidget> self = &page;
        setup.pick.newSupplier = [self, push]() -> QCoro::Task<std::optional<rest::PartyRef>> {
            QPointer<QWidget> over = self;
            return resultOf<rest::PartyRef>(over, push, "/erp/inventory/suppliers/new");
        };
    };
    decl.newLine = [](const DocFormPage &, rest::Item item) {
        // Worked out in its own statement: inside the call below, the item could already have been
        // moved from, as the order in which arguments are evaluated is not fixed. The new line
        // starts with quantity 1 and, having no cost, takes the last purchase cost.
        const std::optional<std::int64_t> unit = defaultPurchaseUnit(item);
        return lineOf(std::move(item), unit, 1, std::nullopt, 0, std::nullopt);
    };
    // Adds one to the typed quantity: 2 becomes 3, and text that counts as zero becomes 1.
    decl.oneMore = [](const QString &qty) { return qt(inputNumber(userNumberOrZero(qty.toStdString()) + 1)); };
    decl.lineTotal = [](const DocLine &line) { return purchaseLineTotal(entryOf(line)); };
    decl.estimate = [](const DocFormPage &page) {
        std::vector<PurchaseLineEntry> entries;
        for (const auto &line : page.lines()) entries.push_back(entryOf(*line));
        // Computed from the texts as they stand on the page, without a request. The
        // prices-include-tax choice is not among the inputs, so changing it does not change these
        // figures.
        const PurchaseEstimate estimate =
            purchaseEstimate(entries, page.head().discountPercent.toStdString(), page.head().discountAmount.toStdString());
        return DocEstimate{estimate.subtotal, estimate.headerDiscount, estimate.net};
    };
    decl.check = [state](const DocFormPage &page, bool posting) { return problemOf(page, *state, posting); };
    // draftOf runs before the coroutine starts, so the request works on a snapshot; edits made
    // while it is under way do not reach it, and the coroutine needs no reference to the page.
    decl.store = [state](const DocFormPage &page, std::optional<std::int64_t> existing, QString key) {
        return storePurchase(state->apis.purchasing, state->kind(), draftOf(page, *state), existing, std::move(key));
    };
    decl.post = [state](std::int64_t id, bool) { return postPurchase(state->apis.purchasing, state->kind(), id); };
    decl.close = [state](DocFormPage &page) {
        // leave runs only when closeWithResult returns false and a leave callback was given;
        // otherwise the form ends with the result true.
        if (!closeWithResult(&page, true) && state->leave) state->leave();
    };
    return decl;
}

}  // namespace

PurchaseFormScreen::PurchaseFormScreen(PurchasingApis apis, PurchaseFormArgs args, std::optional<AppSession> session,
                                       std::function<void(const std::string &)> push, std::function<void()> leave,
                                       QWidget *parent)
    : PurchaseFormScreen(
          [&] {
              auto state = std::make_shared<PurchaseFormState>();
              state->apis = std::move(apis);
              state->args = args;
              // An invoice to return from makes sense only for a new return. A new invoice opened
              // with invoiceId 7 drops the 7 and starts without lines, while an edited return
              // takes its origin from the stored document.
              if (!state->args.isReturn || state->args.id) state->args.invoiceId.reset();
              state->push = std::move(push);
              state->leave = std::move(leave);
              return state;
          }(),
          std::move(session), parent) {}

// The base class is initialised before _state, so the declaration takes its copies of the pointer
// before the parameter is moved from. Swapping these roles would hand the callbacks an empty
// pointer.
PurchaseFormScreen::PurchaseFormScreen(std::shared_ptr<PurchaseFormState> state, std::optional<AppSession> session, QWidget *parent)
    : DocFormPage(declarationPurchase(state), std::move(session), parent), _state(std::move(state)) {}

QString PurchaseFormScreen::kind() const { return _state->kind(); }

}  // namespace kelu::features::purchasing

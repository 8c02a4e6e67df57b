/*
 * Describes the purchase invoice and return form to the kit's generic document form, which owns
 * the screen. The constructor packs its arguments into one shared state, and declarationPurchase
 * builds callbacks around it for loading, adding lines, estimating, checking, storing and posting.
 * Loading turns a stored document, or the invoice being returned, into form lines; draftOf turns
 * the page back into a draft, which the rules check and convert into the request. The origin
 * invoice is not a field on the page, so it travels through the shared state from load to save.
 */
#include "features/purchasing/purchase_form_page.h"

#include "base/json/json_utils.h"
#include "base/text/number_text.h"
#include "base/text/user_number.h"
#include "core/utils/fmt.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/parties/parties_api.h"
#include "data/api/purchasing/purchasing_api.h"
#include "features/purchasing/purchase_doc_rules.h"
#include "features/purchasing/purchase_kinds.h"
#include "features/purchasing/purchasing_texts.h"
#include "features/purchasing/purchasing_view_parts.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/trade_doc_decl.h"

namespace kelu::features::purchasing {

// Held by shared pointer and captured by the declaration's callbacks, so it lives as long as any
// of them does. The origin fields are empty until a load has been applied to the page.
struct PurchaseFormState {
    PurchasingApis apis;
    PurchaseFormArgs args;
    std::function<void(const std::string &)> push;
    std::function<void()> leave;
    // The invoice a return was made from, kept through later edits.
    std::optional<std::string> originType;
    // Read by draftOf at each check and save. Losing it would send an edited return without its
    // link to the invoice.
    std::optional<std::int64_t> originId;

    QString kind() const { return purchaseKind(args.isReturn); }
};

namespace {

const std::string kCreate = "purchasing.documents.create";
const std::string kUpdate = "purchasing.documents.update";
const std::string kPost = "purchasing.documents.post";

using PurchaseShared = std::shared_ptr<PurchaseFormState>;

// Builds a form line, with its numbers written as texts. A missing cost falls back to the item's
// last purchase cost, while a given cost of 0 is kept as 0. A discount of 0 becomes an empty
// field.
DocLine lineOf(rest::Item item, std::optional<std::int64_t> unitId, double qty, std::optional<double> cost, double discount,
               std::optional<std::int64_t> originLineId) {
    DocLine line;
    line.unitId = unitId;
    line.originLineId = originLineId;
    line.qty = qt(inputNumber(qty));
    line.price = qt(apiAmount(cost.value_or(item.lastPurchaseCost)));
    line.discount = discount != 0 ? qt(apiAmount(discount)) : QString();
    // Moved last, because the cost above may still be read from the item.
    line.item = std::move(item);
    return line;
}

// The kit's generic price field holds the unit cost here. Estimate, line total and draft all go
// through this mapping, so they read the same three texts.
PurchaseLineEntry entryOf(const DocLine &line) {
    return PurchaseLineEntry{line.qty.toStdString(), line.price.toStdString(), line.discount.toStdString()};
}

// The document with its supplier and the full item of every line; or, for a new one, the chosen
// supplier and the invoice a return is made from, with what is left to return of each line.
QCoro::Task<DocLoaded> loadPurchase(PurchaseShared state) {
    // Copies kept in the coroutine's own frame for use across the awaits below.
    const PurchasingApis apis = state->apis;
    const PurchaseFormArgs args = state->args;
    DocLoaded out;
    std::optional<std::string> originType;
    std::optional<std::int64_t> originId;
    if (args.id) {
        rest::PurchaseDoc doc = co_await apis.purchasing->show(state->kind(), *args.id);
        out.head.party = co_await docPartyOf(apis.parties, doc.partyId);
        out.head.warehouseId = doc.warehouseId;
        for (const rest::PurchaseLine &line : doc.lines) {
            // Items are fetched one after another, which keeps the lines in the document's order.
            // A failure of any of them ends the whole load, so no half-filled form is returned.
            rest::Item item = co_await apis.catalog->item(line.itemId);
            // A draft return keeps the invoice lines it returns.
            out.lines.push_back(lineOf(std::move(item), line.itemUnitId, line.qty, line.unitCost, line.discountAmount, line.originLineId));
        }
        takeStoredHead(out.head, doc.documentDate, doc.dueDate, doc.supplierReference, doc.notes, doc.discountPercent, doc.discountAmount);
        // An edited return made from an invoice stays linked to it.
        if (doc.originId) {
            originType = doc.originType;
            originId = doc.originId;
        }
    } else {
        out.head.party = co_await docPartyOf(apis.parties, args.supplierId);
        if (args.invoiceId) {
            const QString invoices = PurchasingApi::kInvoices;
            rest::PurchaseDoc invoice = co_await apis.purchasing->show(invoices, *args.invoiceId);
            // The invoice's own supplier replaces the one given in the arguments, so a return goes
            // to the supplier who issued the invoice.
            if (invoice.partyId) out.head.party = co_await docPartyOf(apis.parties, invoice.partyId);
            out.head.warehouseId = invoice.warehouseId;
            for (const rest::PurchaseLine &line : invoice.lines) {
                // A line for which the rule gives no open quantity is left out, and its item is
                // not fetched.
                const std::optional<double> open = returnableQty(line.qty, line.qtyBase, line.returnedQtyBase);
                if (!open) continue;
                rest::Item item = co_await apis.catalog->item(line.itemId);
                // The open quantity replaces the invoiced one, the unit cost is kept, and the line
                // discount starts at 0. The invoice line's own id becomes the origin line, unlike
                // above, where a stored return already carries it.
                out.lines.push_back(lineOf(std::move(item), line.itemUnitId, *open, line.unitCost, 0, line.id));
            }
            originType = "purchase_invoice";
            originId = args.invoiceId;
        }
    }
    // The origin reaches the shared state only when the page applies the finished load; a load
    // that fails on the way leaves the state as it was.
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
    putDocHead(draft, head, &PurchaseDraft::supplierReference);
    draft.originType = state.originType;
    draft.originId = state.originId;
    // The draft keeps the page's line order, because problemOf uses the index from the check to
    // find the same line on the page.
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

std::optional<QString> problemOf(const DocFormPage &page, const PurchaseFormState &state, bool post) {
    const PurchaseCheck check = checkPurchase(draftOf(page, state), post);
    // The bounds test is needed because the index is 0 even when there are no lines. For faults
    // that concern no line the name is not used.
    const QString name = check.line < page.lines().size() ? qt(page.lines()[check.line]->item.name) : QString();
    switch (check.fault) {
    case PurchaseFault::noSupplier: return PurchasingTexts::purChooseSupplier();
    case PurchaseFault::noLines: return PurchasingTexts::purAddOneItem();
    case PurchaseFault::noWarehouse: return PurchasingTexts::purWarehouseBeforePost();
    case PurchaseFault::badPercent: return PurchasingTexts::purPercentRange();
    case PurchaseFault::badQty: return PurchasingTexts::purBadQty().replace(QStringLiteral("{n}"), name);
    case PurchaseFault::badCost: return PurchasingTexts::purBadCost().replace(QStringLiteral("{n}"), name);
    case PurchaseFault::badDiscount: return PurchasingTexts::purBadDiscount().replace(QStringLiteral("{n}"), name);
    case PurchaseFault::none: break;
    }
    return std::nullopt;
}

QCoro::Task<void> postPurchase(std::shared_ptr<PurchasingApi> api, QString kind, std::int64_t id, QString key) {
    co_await api->post(kind, id, key);
}

// An empty result means no problem. Blank text passes here and is judged only by the check before
// a save.
QString badNumber(const QString &text) {
    return numberTextInvalid(text.toStdString()) ? PurchasingTexts::purBadNumber() : QString();
}

// The purchase document as a declaration of the kit's document form.
DocFormDecl declarationPurchase(const PurchaseShared &state) {
    // The three rights are the same for invoices and returns; only the label and the API kind
    // follow isReturn.
    const TradeDocKind kind{DocTrade::purchase, purchaseKindLabel(state->kind()), QStringLiteral("purchaseForm"),
                            QStringLiteral("purchaseFormBody"), kCreate, kUpdate, kPost};
    DocFormDecl decl = tradeDocDecl(kind, state->args.id, state->apis.parties, state->apis.catalog, state->apis.inventory);
    decl.dueDate = true;
    decl.referenceName = QStringLiteral("supplierReference");
    decl.referenceKey = "supplier_reference";
    decl.notesLimit = 255;
    // The keys "qty", "unit_cost" and "discount_amount" name each column's field in the request,
    // which differs from its object name: the cost column is "cost" on screen and "unit_cost"
    // there.
    decl.columns = {DocLineColumn{QStringLiteral("qty"), PurchasingTexts::purQty(), &DocLine::qty, "qty", {}, badNumber},
                    DocLineColumn{QStringLiteral("cost"), PurchasingTexts::purUnitCost(), &DocLine::price, "unit_cost", {}, badNumber},
                    DocLineColumn{QStringLiteral("discount"), PurchasingTexts::purLineDiscount(), &DocLine::discount,
                                  "discount_amount", {}, {}}};
    decl.lockOriginUnits = false;
    decl.partyOptional = false;
    decl.load = [state] { return loadPurchase(state); };
    decl.partySetup = [state](DocFormPage &page, PartyFieldSetup &setup) {
        // With no way to open a page, the supplier picker gets no new-supplier action.
        if (!state->push) return;
        std::function<void(const std::string &)> push = state->push;
        // Guarded, since the picker may call the action after the page has gone.
        QPointer<QWidget> self = &page;
        setup.pick.newSupplier = [self, push]() -> QCoro::Task<std::optional<rest::PartyRef>> {
            QPointer<QWidget> over = self;
            return resultOf<rest::PartyRef>(over, push, "/erp/inventory/suppliers/new");
        };
    };
    decl.newLine = [](const DocFormPage &, rest::Item item) {
        // The unit is read before the item is moved into the line. A new line starts with quantity
        // 1, the last purchase cost and no origin line.
        const std::optional<std::int64_t> unit = defaultPurchaseUnit(item);
        return lineOf(std::move(item), unit, 1, std::nullopt, 0, std::nullopt);
    };
    // "2" becomes 3, and a blank or unreadable quantity counts as 0 and becomes 1.
    decl.oneMore = [](const QString &qty) { return qt(inputNumber(userNumberOrZero(qty.toStdString()) + 1)); };
    decl.lineTotal = [](const DocLine &line) { return purchaseLineTotal(entryOf(line)); };
    decl.estimate = [](const DocFormPage &page) { return estimateDocLines(page, &entryOf, &purchaseEstimate); };
    decl.check = [state](const DocFormPage &page, bool posting) { return problemOf(page, *state, posting); };
    decl.store = [state](const DocFormPage &page, std::optional<std::int64_t> existing, QString key) {
        // Header and lines come from one draft taken at this moment, so they describe the same
        // state of the page. The existing id is passed on as it comes, and is empty when nothing
        // has been stored yet.
        const PurchaseDraft draft = draftOf(page, *state);
        return storeDocDraft(state->apis.purchasing, state->kind(), purchaseHeaderBody(draft), purchaseLineInputs(draft), existing,
                             std::move(key));
    };
    decl.post = [state](std::int64_t id, bool, QString key) { return postPurchase(state->apis.purchasing, state->kind(), id, std::move(key)); };
    decl.saved = state->leave;
    return decl;
}

}  // namespace

// Gathers the arguments into the shared state first and delegates, because the base class needs
// the finished declaration, and the declaration needs the state.
PurchaseFormPage::PurchaseFormPage(PurchasingApis apis, PurchaseFormArgs args, std::optional<AppSession> session,
                                       std::function<void(const std::string &)> push, std::function<void()> leave,
                                       QWidget *parent)
    : PurchaseFormPage(
          [&] {
              auto state = std::make_shared<PurchaseFormState>();
              state->apis = std::move(apis);
              state->args = args;
              // The invoice counts only for a new return. A return opened with invoice 12 and no
              // id keeps it; with id 8 it is dropped, since the stored document brings its own
              // origin, and a plain invoice never uses it.
              if (!state->args.isReturn || state->args.id) state->args.invoiceId.reset();
              state->push = std::move(push);
              state->leave = std::move(leave);
              return state;
          }(),
          std::move(session), parent) {}

// The base is initialised before the members, so the declaration copies the shared pointer before
// it is moved into _state. Moving it any earlier would leave the callbacks with a null state.
PurchaseFormPage::PurchaseFormPage(std::shared_ptr<PurchaseFormState> state, std::optional<AppSession> session, QWidget *parent)
    : DocFormPage(declarationPurchase(state), std::move(session), parent), _state(std::move(state)) {}

QString PurchaseFormPage::kind() const { return _state->kind(); }

}  // namespace kelu::features::purchasing

/*
 * Fills in what one shared document form needs to act as a sale or a purchase, new or stored.
 * tradeDocDecl is the main entry: it picks the page's words through pageTextsOf and the form's
 * through docFormTexts, both by the kind's trade, and adds the permissions and the APIs.
 * docPartyOf and takeStoredHead serve a stored document, fetching its party and copying its head
 * values into the form's head.
 */
#include "presentation/kit/trade_doc_decl.h"

#include "base/json/json_utils.h"
#include "core/l10n/trade_doc_texts.h"
#include "data/api/parties/parties_api.h"
#include "presentation/kit/day_start.h"

namespace kelu {

namespace {

using TextOf = QString (*)();

// Each text of the document form, as a sale and as a purchase says it (none: the purchase form
// does not show it).
struct DocFormTextRow {
    // A pointer to a member of DocFormTexts: it names which field the row fills, so one loop can
    // serve them all.
    QString DocFormTexts::*text;
    // The texts are held as functions, not strings, so each is fetched when a declaration is built
    // and not when the table is set up.
    TextOf sales;
    TextOf purchase;
};

// Rows are independent and their order has no effect. A new field of DocFormTexts needs a row
// here, or it keeps its default in both trades. The sales column must always be filled in; a null
// is used only for purchases, in the original discount and the three credit texts.
const DocFormTextRow kDocFormTexts[] = {
    {&DocFormTexts::headerSection, &TradeDocTexts::headerSection, &TradeDocTexts::purHeaderSection},
    {&DocFormTexts::warehouse, &TradeDocTexts::salesDocWarehouse, &TradeDocTexts::purWarehouse},
    {&DocFormTexts::date, &TradeDocTexts::date, &TradeDocTexts::purDate},
    {&DocFormTexts::dueDate, &TradeDocTexts::dueDateOptional, &TradeDocTexts::purDueDate},
    {&DocFormTexts::reference, &TradeDocTexts::referenceOptional, &TradeDocTexts::supplierReferenceField},
    {&DocFormTexts::linesCaption, &TradeDocTexts::linesCaption, &TradeDocTexts::purLines},
    {&DocFormTexts::addItem, &TradeDocTexts::salesDocAddItem, &TradeDocTexts::purAddItem},
    {&DocFormTexts::removeLine, &TradeDocTexts::salesDocRemoveLine, &TradeDocTexts::purRemoveLine},
    {&DocFormTexts::baseUnit, &TradeDocTexts::salesDocBaseUnit, &TradeDocTexts::purBaseUnit},
    {&DocFormTexts::unit, &TradeDocTexts::salesDocUnit, &TradeDocTexts::purUnit},
    {&DocFormTexts::originalDiscount, &TradeDocTexts::originalLineDiscount, nullptr},
    {&DocFormTexts::discountSection, &TradeDocTexts::discountTaxSection, &TradeDocTexts::purDiscountSection},
    {&DocFormTexts::discountPercent, &TradeDocTexts::discountPercent, &TradeDocTexts::purDiscountPercent},
    {&DocFormTexts::discountAmount, &TradeDocTexts::discountAmount, &TradeDocTexts::purDiscountAmount},
    {&DocFormTexts::pricesIncludeTax, &TradeDocTexts::pricesIncludeTax, &TradeDocTexts::purPricesIncludeTax},
    {&DocFormTexts::notes, &TradeDocTexts::salesDocNotes, &TradeDocTexts::purNotes},
    {&DocFormTexts::estimateSection, &TradeDocTexts::estimateSection, &TradeDocTexts::purEstimateSection},
    {&DocFormTexts::subtotal, &TradeDocTexts::estimateTotal, &TradeDocTexts::purSubtotal},
    {&DocFormTexts::discount, &TradeDocTexts::estimateDiscount, &TradeDocTexts::purDiscount},
    {&DocFormTexts::net, &TradeDocTexts::netBeforeTax, &TradeDocTexts::purNet},
    {&DocFormTexts::estimateNote, &TradeDocTexts::estimateNote, &TradeDocTexts::purEstimateNote},
    {&DocFormTexts::saveDraft, &TradeDocTexts::saveDraft, &TradeDocTexts::purSaveDraft},
    {&DocFormTexts::saveAndPost, &TradeDocTexts::saveAndPost, &TradeDocTexts::purSaveAndPost},
    {&DocFormTexts::draftSaved, &TradeDocTexts::draftSaved, &TradeDocTexts::purDraftSaved},
    {&DocFormTexts::posted, &TradeDocTexts::salesDocDocPosted, &TradeDocTexts::purPosted},
    {&DocFormTexts::saveFailed, &TradeDocTexts::salesDocSaveFailed, &TradeDocTexts::purSaveFailed},
    {&DocFormTexts::postRefused, &TradeDocTexts::postRefused, &TradeDocTexts::purSavedNotPosted},
    {&DocFormTexts::postFailed, &TradeDocTexts::salesDocSaveFailed, &TradeDocTexts::purPostFailed},
    {&DocFormTexts::creditTitle, &TradeDocTexts::creditTitle, nullptr},
    {&DocFormTexts::creditQuestion, &TradeDocTexts::creditQuestion, nullptr},
    {&DocFormTexts::creditConfirm, &TradeDocTexts::creditConfirm, nullptr},
};

// The page's title when it edits a stored document and when it makes one ("{w}": the kind's
// word), and its lock's words.
struct DocPageTexts {
    TextOf edit;
    TextOf made;
    TextOf lock;
};

// Any trade other than sales gets the purchase words, the same split docFormTexts and the party
// role below make.
DocPageTexts pageTextsOf(DocTrade trade) {
    if (trade == DocTrade::sales) return {&TradeDocTexts::salesDocEditTitle, &TradeDocTexts::salesDocNewTitle, &TradeDocTexts::salesDocNoEditRight};
    return {&TradeDocTexts::purEditTitle, &TradeDocTexts::purNewTitle, &TradeDocTexts::purNoEditRight};
}

}  // namespace

DocFormTexts docFormTexts(DocTrade trade) {
    DocFormTexts out;
    for (const DocFormTextRow &row : kDocFormTexts) {
        const TextOf text = trade == DocTrade::sales ? row.sales : row.purchase;
        // For the warehouse row and a sale this sets out.warehouse to salesDocWarehouse(). A null
        // entry is skipped, leaving that field as DocFormTexts creates it.
        if (text) out.*row.text = text();
    }
    return out;
}

// The presence of `id` alone decides between editing and creating: it selects the title and the
// permission together, so the two cannot disagree. The kind supplies the rest, and its values are
// copied into the declaration.
DocFormDecl tradeDocDecl(const TradeDocKind &kind, std::optional<std::int64_t> id, std::shared_ptr<PartiesApi> parties,
                         std::shared_ptr<CatalogApi> catalog, std::shared_ptr<InventoryApi> inventory) {
    const DocPageTexts page = pageTextsOf(kind.trade);
    DocFormDecl decl;
    // The replacement works on the fresh string the text function returned, so the shared wording
    // keeps its "{w}" for the next kind.
    decl.page.title = (id ? page.edit() : page.made()).replace(QStringLiteral("{w}"), kind.word);
    decl.page.objectName = kind.objectName;
    // Opening a stored document asks for the update right, a new one for the create right; the
    // right to post is carried separately in postPermission.
    decl.page.viewPermission = id ? kind.updatePermission : kind.createPermission;
    decl.page.lockText = page.lock();
    decl.formName = kind.formName;
    decl.partyRole = kind.trade == DocTrade::sales ? PartyField::Kind::customer : PartyField::Kind::supplier;
    decl.parties = std::move(parties);
    decl.catalog = std::move(catalog);
    decl.inventory = std::move(inventory);
    decl.id = id;
    decl.texts = docFormTexts(kind.trade);
    decl.postPermission = kind.postPermission;
    return decl;
}

// The pointer is taken by value so that the coroutine's own copy keeps the API alive while it is
// suspended.
QCoro::Task<std::optional<rest::PartyRef>> docPartyOf(std::shared_ptr<PartiesApi> parties, std::optional<std::int64_t> id) {
    // Without an id it ends here with no party and makes no request.
    if (!id) co_return std::nullopt;
    // A failure of this call is not caught here; it reaches whoever awaits the task.
    const rest::Party party = co_await parties->party(*id);
    co_return party.toRef();
}

// Overwrites these six fields of the head and touches no other; the values are turned into the
// text and dates the form edits.
void takeStoredHead(DocHead &head, const std::optional<QDateTime> &documentDate, const std::optional<QDateTime> &dueDate,
                    const std::optional<std::string> &reference, const std::optional<std::string> &notes, double discountPercent,
                    double discountAmount) {
    // The time of day is dropped from a stored date, and a document without a date gets today. The
    // due date below is taken as it is, so it may stay empty.
    head.documentDate = documentDate ? startOfDay(*documentDate) : startOfToday();
    head.dueDate = dueDate;
    // A missing reference and an empty one both become an empty string, so the form cannot tell
    // them apart afterwards; the notes go the same way.
    head.reference = QString::fromStdString(reference.value_or(""));
    head.notes = QString::fromStdString(notes.value_or(""));
    // Zero means no discount and leaves the field empty instead of showing a 0. The percentage and
    // the amount are tested separately, so both fields are filled if both are stored.
    head.discountPercent = discountPercent != 0 ? QString::fromStdString(shortestDoubleText(discountPercent)) : QString();
    head.discountAmount = discountAmount != 0 ? QString::fromStdString(shortestDoubleText(discountAmount)) : QString();
}

}  // namespace kelu

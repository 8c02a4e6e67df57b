#include "presentation/kit/trade_doc_decl.h"

#include "base/json/json_utils.h"
#include "core/l10n/purchasing_texts.h"
#include "core/l10n/sales_doc_texts.h"
#include "data/api/parties/parties_api.h"
#include "presentation/kit/day_start.h"

namespace kelu {

namespace {

using TextOf = QString (*)();

// Each text of the document form, as a sale and as a purchase says it (none: the purchase form
// does not show it).
struct DocFormTextRow {
    QString DocFormTexts::*text;
    TextOf sales;
    TextOf purchase;
};

const DocFormTextRow kDocFormTexts[] = {
    {&DocFormTexts::headerSection, &SalesDocTexts::headerSection, &PurchasingTexts::purHeaderSection},
    {&DocFormTexts::warehouse, &SalesDocTexts::salesDocWarehouse, &PurchasingTexts::purWarehouse},
    {&DocFormTexts::date, &SalesDocTexts::date, &PurchasingTexts::purDate},
    {&DocFormTexts::dueDate, &SalesDocTexts::dueDateOptional, &PurchasingTexts::purDueDate},
    {&DocFormTexts::reference, &SalesDocTexts::referenceOptional, &PurchasingTexts::supplierReferenceField},
    {&DocFormTexts::linesCaption, &SalesDocTexts::linesCaption, &PurchasingTexts::purLines},
    {&DocFormTexts::addItem, &SalesDocTexts::salesDocAddItem, &PurchasingTexts::purAddItem},
    {&DocFormTexts::removeLine, &SalesDocTexts::salesDocRemoveLine, &PurchasingTexts::purRemoveLine},
    {&DocFormTexts::baseUnit, &SalesDocTexts::salesDocBaseUnit, &PurchasingTexts::purBaseUnit},
    {&DocFormTexts::unit, &SalesDocTexts::salesDocUnit, &PurchasingTexts::purUnit},
    {&DocFormTexts::originalDiscount, &SalesDocTexts::originalLineDiscount, nullptr},
    {&DocFormTexts::discountSection, &SalesDocTexts::discountTaxSection, &PurchasingTexts::purDiscountSection},
    {&DocFormTexts::discountPercent, &SalesDocTexts::discountPercent, &PurchasingTexts::purDiscountPercent},
    {&DocFormTexts::discountAmount, &SalesDocTexts::discountAmount, &PurchasingTexts::purDiscountAmount},
    {&DocFormTexts::pricesIncludeTax, &SalesDocTexts::pricesIncludeTax, &PurchasingTexts::purPricesIncludeTax},
    {&DocFormTexts::notes, &SalesDocTexts::salesDocNotes, &PurchasingTexts::purNotes},
    {&DocFormTexts::estimateSection, &SalesDocTexts::estimateSection, &PurchasingTexts::purEstimateSection},
    {&DocFormTexts::subtotal, &SalesDocTexts::estimateTotal, &PurchasingTexts::purSubtotal},
    {&DocFormTexts::discount, &SalesDocTexts::estimateDiscount, &PurchasingTexts::purDiscount},
    {&DocFormTexts::net, &SalesDocTexts::netBeforeTax, &PurchasingTexts::purNet},
    {&DocFormTexts::estimateNote, &SalesDocTexts::estimateNote, &PurchasingTexts::purEstimateNote},
    {&DocFormTexts::saveDraft, &SalesDocTexts::saveDraft, &PurchasingTexts::purSaveDraft},
    {&DocFormTexts::saveAndPost, &SalesDocTexts::saveAndPost, &PurchasingTexts::purSaveAndPost},
    {&DocFormTexts::draftSaved, &SalesDocTexts::draftSaved, &PurchasingTexts::purDraftSaved},
    {&DocFormTexts::posted, &SalesDocTexts::salesDocDocPosted, &PurchasingTexts::purPosted},
    {&DocFormTexts::saveFailed, &SalesDocTexts::salesDocSaveFailed, &PurchasingTexts::purSaveFailed},
    {&DocFormTexts::postRefused, &SalesDocTexts::postRefused, &PurchasingTexts::purSavedNotPosted},
    {&DocFormTexts::postFailed, &SalesDocTexts::salesDocSaveFailed, &PurchasingTexts::purPostFailed},
    {&DocFormTexts::creditTitle, &SalesDocTexts::creditTitle, nullptr},
    {&DocFormTexts::creditQuestion, &SalesDocTexts::creditQuestion, nullptr},
    {&DocFormTexts::creditConfirm, &SalesDocTexts::creditConfirm, nullptr},
};

// The page's title when it edits a stored document and when it makes one ("{w}": the kind's
// word), and its lock's words.
struct DocPageTexts {
    TextOf edit;
    TextOf made;
    TextOf lock;
};

DocPageTexts pageTextsOf(DocTrade trade) {
    if (trade == DocTrade::sales) return {&SalesDocTexts::salesDocEditTitle, &SalesDocTexts::salesDocNewTitle, &SalesDocTexts::salesDocNoEditRight};
    return {&PurchasingTexts::purEditTitle, &PurchasingTexts::purNewTitle, &PurchasingTexts::purNoEditRight};
}

}  // namespace

DocFormTexts docFormTexts(DocTrade trade) {
    DocFormTexts out;
    for (const DocFormTextRow &row : kDocFormTexts) {
        const TextOf text = trade == DocTrade::sales ? row.sales : row.purchase;
        if (text) out.*row.text = text();
    }
    return out;
}

DocFormDecl tradeDocDecl(const TradeDocKind &kind, std::optional<std::int64_t> id, std::shared_ptr<PartiesApi> parties,
                         std::shared_ptr<CatalogApi> catalog, std::shared_ptr<InventoryApi> inventory) {
    const DocPageTexts page = pageTextsOf(kind.trade);
    DocFormDecl decl;
    decl.page.title = (id ? page.edit() : page.made()).replace(QStringLiteral("{w}"), kind.word);
    decl.page.objectName = kind.objectName;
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

QCoro::Task<std::optional<rest::PartyRef>> docPartyOf(std::shared_ptr<PartiesApi> parties, std::optional<std::int64_t> id) {
    if (!id) co_return std::nullopt;
    const rest::Party party = co_await parties->party(*id);
    co_return party.toRef();
}

void takeStoredHead(DocHead &head, const std::optional<QDateTime> &documentDate, const std::optional<QDateTime> &dueDate,
                    const std::optional<std::string> &reference, const std::optional<std::string> &notes, double discountPercent,
                    double discountAmount) {
    head.documentDate = documentDate ? startOfDay(*documentDate) : startOfToday();
    head.dueDate = dueDate;
    head.reference = QString::fromStdString(reference.value_or(""));
    head.notes = QString::fromStdString(notes.value_or(""));
    head.discountPercent = discountPercent != 0 ? QString::fromStdString(shortestDoubleText(discountPercent)) : QString();
    head.discountAmount = discountAmount != 0 ? QString::fromStdString(shortestDoubleText(discountAmount)) : QString();
}

}  // namespace kelu

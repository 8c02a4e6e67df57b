// What the trade documents' declarations over DocFormPage share (the sales invoice and return,
// the purchase invoice and return): the declaration each starts from (its page, new or edited,
// its form's name, its party's role, the endpoints and the texts of its trade, its post right),
// the party and the header as a stored document gives them, the header into a body, the draft's store (an update of the
// stored draft, else a new one, under the submission's key) and the estimate of its lines. A
// declaration then says only what differs: its line columns, its load, its parts, its checks,
// its body and its post.
#pragma once

#include "core/utils/fmt.h"
#include "data/models/parties/party_ref.h"
#include "data/models/sales/doc_line_input.h"
#include "presentation/kit/doc_form_page.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu {

class CatalogApi;
class InventoryApi;
class PartiesApi;

enum class DocTrade { sales, purchase };

// The texts of the form of a trade's documents.
DocFormTexts docFormTexts(DocTrade trade);

struct TradeDocKind {
    DocTrade trade = DocTrade::sales;
    // The kind's word in the page's title ("invoice", "return").
    QString word;
    QString objectName;  // the page's
    QString formName;    // the scrolling form's
    // The rights to make a document, to edit a stored one and to post it.
    std::string createPermission;
    std::string updatePermission;
    std::string postPermission;
};

// The declaration a trade document's form starts from: the page, new or edited (`id`), locked
// without its right; the form's name; the party's role (a customer for a sale, a supplier for a
// purchase); the endpoints the form reads from; its trade's texts; the post right.
DocFormDecl tradeDocDecl(const TradeDocKind &kind, std::optional<std::int64_t> id, std::shared_ptr<PartiesApi> parties,
                         std::shared_ptr<CatalogApi> catalog, std::shared_ptr<InventoryApi> inventory);

// The party of a stored document (none when it names none).
QCoro::Task<std::optional<rest::PartyRef>> docPartyOf(std::shared_ptr<PartiesApi> parties, std::optional<std::int64_t> id);

// The header's date (today when none), due date, reference, notes and discounts as a stored
// document gives them (a discount of 0 is an empty field).
void takeStoredHead(DocHead &head, const std::optional<QDateTime> &documentDate, const std::optional<QDateTime> &dueDate,
                    const std::optional<std::string> &reference, const std::optional<std::string> &notes, double discountPercent,
                    double discountAmount);

// The header's entries into a trade's body: the date and due date as the API writes them, the
// party, the warehouse, the discounts, the tax switch, the notes, and the reference into the
// body's member for it.
template <typename Body>
void putDocHead(Body &body, const DocHead &head, std::string Body::*reference) {
    body.documentDate = Fmt::apiDate(head.documentDate).toStdString();
    if (head.party) body.partyId = head.party->id;
    body.warehouseId = head.warehouseId;
    if (head.dueDate) body.dueDate = Fmt::apiDate(*head.dueDate).toStdString();
    body.*reference = head.reference.toStdString();
    body.discountPercent = head.discountPercent.toStdString();
    body.discountAmount = head.discountAmount.toStdString();
    body.pricesIncludeTax = head.pricesIncludeTax;
    body.notes = head.notes.toStdString();
}

// Stores the draft: the stored one updated (`existing`), else a new one, with the submission's
// key; the stored document's id.
template <typename Api>
QCoro::Task<std::int64_t> storeDocDraft(std::shared_ptr<Api> api, QString kind, Json header, std::vector<rest::DocLineInput> lines,
                                        std::optional<std::int64_t> existing, QString key) {
    std::int64_t id = 0;
    if (existing) {
        const auto saved = co_await api->update(kind, *existing, std::move(header), std::move(lines), key);
        id = saved.id;
    } else {
        const auto saved = co_await api->create(kind, std::move(header), std::move(lines), key);
        id = saved.id;
    }
    co_return id;
}

// The estimate of the form's lines: `entryOf` reads each line as its trade's rules take it, and
// `estimate` adds them up with the header's discounts.
template <typename Entry>
TradeEstimate estimateDocLines(const DocFormPage &page, Entry (*entryOf)(const DocLine &),
                               TradeEstimate (*estimate)(const std::vector<Entry> &, std::string_view, std::string_view)) {
    std::vector<Entry> entries;
    for (const auto &line : page.lines()) entries.push_back(entryOf(*line));
    return estimate(entries, page.head().discountPercent.toStdString(), page.head().discountAmount.toStdString());
}

}  // namespace kelu

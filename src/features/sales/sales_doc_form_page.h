// SalesDocFormPage: the back office's form of a sales invoice or return, new, edited, or a
// return made from a posted invoice (each line then holds what is left to return), declared
// over the kit's DocFormPage with the customer as its party. It loads the option lists quietly
// (price lists, salesmen, return reasons), the document or invoice with its customer and the
// full item of every line; its own parts are the banner of the invoice a return is made from,
// the cash customer's name (without a customer), the price list (the customer's, else the
// default; it prices new lines and sets the tax switch), the salesman, an invoice's payment
// terms, and a return's section (its reason, required without an invoice, the restock and the
// refund method). A line's price the list does not give is asked of the server for the chosen
// customer. "حفظ مسودة" (and Ctrl+S) creates or updates the draft; "حفظ وترحيل" then posts it,
// asking a user with the right whether to post over the customer's credit limit; a refused post
// keeps the form open on its draft.
#pragma once

#include "data/models/catalog/price_list.h"
#include "data/models/parties/party_lookups.h"
#include "data/models/sales/return_reason.h"
#include "data/models/sales/sales_doc.h"
#include "presentation/kit/doc_form_page.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kelu {

class CatalogApi;
class InventoryApi;
class PartiesApi;
class SalesApi;
class V2Api;

namespace features::sales {

struct SalesFormArgs {
    bool isReturn = false;
    std::optional<std::int64_t> id;
    std::optional<std::int64_t> invoiceId;
};

struct SalesApis {
    std::shared_ptr<V2Api> v2;
    std::shared_ptr<SalesApi> sales;
    std::shared_ptr<CatalogApi> catalog;
    std::shared_ptr<PartiesApi> parties;
    std::shared_ptr<InventoryApi> inventory;
    static SalesApis over(std::shared_ptr<V2Api> api);
};

// What the sales declaration keeps besides the page's header and lines.
struct SalesDocState;

class SalesDocFormPage : public DocFormPage {
    Q_OBJECT
public:
    using Line = DocLine;

    SalesDocFormPage(SalesApis apis, SalesFormArgs args, std::optional<AppSession> session, QWidget *parent = nullptr);

    QString kind() const;
    const std::optional<rest::PartyRef> &customer() const { return party(); }
    std::optional<std::int64_t> priceListId() const;
    bool pricesIncludeTax() const { return head().pricesIncludeTax; }
    const std::optional<rest::SalesDoc> &originInvoice() const;

    // What the customer field hands to the form.
    void chooseCustomer(std::optional<rest::PartyRef> customer) { chooseParty(std::move(customer)); }

private:
    SalesDocFormPage(std::shared_ptr<SalesDocState> state, std::optional<AppSession> session, QWidget *parent);

    std::shared_ptr<SalesDocState> _state;
};

}  // namespace features::sales

}  // namespace kelu

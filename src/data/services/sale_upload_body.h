// The body of one invoice or return in the POS upload ("/pos/sync"): its header, its lines from
// the stored items and its payments. Pure.
#pragma once

#include "base/json/json_utils.h"
#include "data/db/tables/sale_invoices.h"
#include "domain/pos/pos_settings.h"

#include <string>

namespace kelu {

struct SaleUploadBody {
    // "client_uuid", "local_number", "document_date", "customer_name", "party_id" (only when
    // known), "currency", "prices_include_tax", "discount_percent", "discount_amount",
    // "grand_total", "notes", "lines", "payments", in this order.
    static Json document(const SaleInvoice &invoice, const PosSettings &settings);
    // The line of one stored item; none for an element that is no object or an empty one.
    static std::optional<Json> line(const Json &item);
    // A return: none. Stored tenders: as stored. A payment status without tenders: none. Else
    // the cash (total less card) and the card part, each when above 0.005.
    static Json payments(const SaleInvoice &invoice);
    // The shortest decimal text that reads back as the value, always with a fraction ("10.0").
    static std::string decimalText(double value);
};

}  // namespace kelu

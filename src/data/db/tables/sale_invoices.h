// "sale_invoices": one row per sale or return invoice, with its push state.
#pragma once

#include "data/db/table_declaration.h"

// A single column list describes the invoice row, and KELU_DB_TABLE turns it into the table. A row
// is known by its client_uuid, which has no default and must be given, while system_number and
// system_id may stay NULL. A row that sets neither push column starts with synced 0 and status
// 'pending'. The JSON columns default to '[]' or '{}', so a row that leaves them out still holds
// text that parses.
#define KELU_SALE_INVOICES_COLUMNS(C)                                              \
    C(clientUuid,     "client_uuid",     Text,     Required, nullptr,     Plain)   \
    C(manualNumber,   "manual_number",   Text,     NotNull,  "''",        Plain)   \
    C(systemNumber,   "system_number",   Text,     Null,     nullptr,     Plain)   \
    C(systemId,       "system_id",       Integer,  Null,     nullptr,     Plain)   \
    C(docType,        "doc_type",        Text,     NotNull,  "'sale'",    Plain)   \
    C(customerName,   "customer_name",   Text,     Null,     nullptr,     Plain)   \
    C(customerMobile, "customer_mobile", Text,     Null,     nullptr,     Plain)   \
    C(customerId,     "customer_id",     Integer,  Null,     nullptr,     Plain)   \
    C(paymentStatus,  "payment_status",  Text,     Null,     nullptr,     Plain)   \
    C(discountP,      "discount_p",      Real,     NotNull,  "0.0",       Plain)   \
    C(discountV,      "discount_v",      Real,     NotNull,  "0.0",       Plain)   \
    C(subtotal,       "subtotal",        Real,     NotNull,  "0.0",       Plain)   \
    C(taxAmount,      "tax_amount",      Real,     Null,     nullptr,     Plain)   \
    C(grandTotal,     "grand_total",     Real,     NotNull,  "0.0",       Plain)   \
    C(paidAmount,     "paid_amount",     Real,     Null,     nullptr,     Plain)   \
    C(paidCard,       "paid_card",       Real,     NotNull,  "0.0",       Plain)   \
    C(cashierId,      "cashier_id",      Integer,  Null,     nullptr,     Plain)   \
    C(notes,          "notes",           Text,     Null,     nullptr,     Plain)   \
    C(itemsJson,      "items_json",      Text,     NotNull,  "'[]'",      Plain)   \
    C(promoJson,      "promo_json",      Text,     NotNull,  "'{}'",      Plain)   \
    C(paymentsJson,   "payments_json",   Text,     NotNull,  "'[]'",      Plain)   \
    C(synced,         "synced",          Bool,     NotNull,  "0",         Plain)   \
    C(status,         "status",          Text,     NotNull,  "'pending'", Plain)   \
    C(lastError,      "last_error",      Text,     Null,     nullptr,     Plain)   \
    C(createdAt,      "created_at",      DateTime, Required, nullptr,     Plain)

namespace kelu {

// A column added to the list also needs an upgrade step for files that already have this table,
// with fromVersion 3 or a like check, because step 3 creates the table whole from this list.
// SQLite adds a NOT NULL column to an existing table only with a non-null default, as paid_card
// has.
KELU_DB_TABLE(SaleInvoices, SaleInvoice, "sale_invoices", KELU_SALE_INVOICES_COLUMNS, "client_uuid")

}  // namespace kelu

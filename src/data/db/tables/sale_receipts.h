// "sale_receipts": one row per payment, of an invoice or standing alone, with its push state.
#pragma once

#include "data/db/table_declaration.h"

// A single column list describes the receipt row, keyed by its own client_uuid.
// invoice_client_uuid is the link to an invoice and is NULL for a payment that stands alone. Only
// client_uuid and created_at lack a default among the columns that must have a value: a row given
// just these two reads as a cash payment of 0.0, offline, not synced and 'pending'.
#define KELU_SALE_RECEIPTS_COLUMNS(C)                                                  \
    C(clientUuid,        "client_uuid",         Text,     Required, nullptr,     Plain) \
    C(manualNumber,      "manual_number",       Text,     NotNull,  "''",        Plain) \
    C(systemNumber,      "system_number",       Text,     Null,     nullptr,     Plain) \
    C(invoiceClientUuid, "invoice_client_uuid", Text,     Null,     nullptr,     Plain) \
    C(paymentMethod,     "payment_method",      Text,     NotNull,  "'cash'",    Plain) \
    C(amount,            "amount",              Real,     NotNull,  "0.0",       Plain) \
    C(isOffline,         "is_offline",          Bool,     NotNull,  "1",         Plain) \
    C(synced,            "synced",              Bool,     NotNull,  "0",         Plain) \
    C(status,            "status",              Text,     NotNull,  "'pending'", Plain) \
    C(lastError,         "last_error",          Text,     Null,     nullptr,     Plain) \
    C(createdAt,         "created_at",          DateTime, Required, nullptr,     Plain)

namespace kelu {

KELU_DB_TABLE(SaleReceipts, SaleReceipt, "sale_receipts", KELU_SALE_RECEIPTS_COLUMNS, "client_uuid")

}  // namespace kelu

// Bills ("rst_bills") with their discount, service charge, computed totals, paid totals and the
// local sale invoice they were posted into; and the bill parts ("rst_bill_parts",
// "rst_bill_part_items"), which the schema carries but nothing fills yet. Money is REAL.
#pragma once

#include "data/db/table_declaration.h"

// Where the defaults apply, a new bill is a DRAFT with no discount, no service charge, every total
// at 0.0 and version 1, and its service charge counts as taxable. The discount and the service
// charge are each held twice: as the chosen rule (discount_type with discount_value,
// service_charge_mode with service_charge_value) and as the resulting amount (discount_total,
// service_charge_amount). A change to a rule leaves the stored amounts stale until they are
// computed and written again. uuid and created_at have no default, so the code that creates the
// bill has to provide both.
#define KELU_RST_BILLS_COLUMNS(C)                                                                 \
    C(uuid,                   "uuid",                      Text,     Required, nullptr,   Plain)  \
    C(sessionUuid,            "session_uuid",              Text,     Null,     nullptr,   Plain)  \
    C(orderUuid,              "order_uuid",                Text,     Null,     nullptr,   Plain)  \
    C(status,                 "status",                    Text,     NotNull,  "'DRAFT'", Plain)  \
    C(discountType,           "discount_type",             Text,     NotNull,  "'NONE'",  Plain)  \
    C(discountValue,          "discount_value",            Real,     NotNull,  "0.0",     Plain)  \
    C(discountBy,             "discount_by",               Integer,  Null,     nullptr,   Plain)  \
    C(serviceChargeMode,      "service_charge_mode",       Text,     NotNull,  "'NONE'",  Plain)  \
    C(serviceChargeValue,     "service_charge_value",      Real,     NotNull,  "0.0",     Plain)  \
    C(serviceChargeTaxable,   "service_charge_taxable",    Bool,     NotNull,  "1",       Plain)  \
    C(serviceChargeRemovedBy, "service_charge_removed_by", Integer,  Null,     nullptr,   Plain)  \
    C(subtotal,               "subtotal",                  Real,     NotNull,  "0.0",     Plain)  \
    C(discountTotal,          "discount_total",            Real,     NotNull,  "0.0",     Plain)  \
    C(serviceChargeAmount,    "service_charge_amount",     Real,     NotNull,  "0.0",     Plain)  \
    C(taxAmount,              "tax_amount",                Real,     NotNull,  "0.0",     Plain)  \
    C(grandTotal,             "grand_total",               Real,     NotNull,  "0.0",     Plain)  \
    C(paidTotal,              "paid_total",                Real,     NotNull,  "0.0",     Plain)  \
    C(tipTotal,               "tip_total",                 Real,     NotNull,  "0.0",     Plain)  \
    C(invoiceClientUuid,      "invoice_client_uuid",       Text,     Null,     nullptr,   Plain)  \
    C(invoiceNumber,          "invoice_number",            Text,     Null,     nullptr,   Plain)  \
    C(postedAt,               "posted_at",                 DateTime, Null,     nullptr,   Plain)  \
    C(checkoutStartedBy,      "checkout_started_by",       Integer,  Null,     nullptr,   Plain)  \
    C(checkoutDevice,         "checkout_device",           Text,     Null,     nullptr,   Plain)  \
    C(partyId,                "party_id",                  Integer,  Null,     nullptr,   Plain)  \
    C(customerName,           "customer_name",             Text,     Null,     nullptr,   Plain)  \
    C(createdAt,              "created_at",                DateTime, Required, nullptr,   Plain)  \
    C(version,                "version",                   Integer,  NotNull,  "1",       Plain)

namespace kelu {

// The columns for the invoice, the posting time, the checkout and the user ids may all be null,
// which marks a step that has not been recorded; 0 or an empty string would be a different value.
// A part below refers to its bill through bill_uuid, and a part item is keyed by part and item
// together. One order item can thus be shared between parts, each row with its own amount: an item
// of 12.0 could be held as 6.0 in one part and 6.0 in another. The same item cannot appear twice
// within one part, so a larger share means a larger amount in the existing row.
KELU_DB_TABLE(RstBills, RstBill, "rst_bills", KELU_RST_BILLS_COLUMNS, "uuid")

#define KELU_RST_BILL_PARTS_COLUMNS(C)                                        \
    C(uuid,     "uuid",      Text,    Required, nullptr,   Plain)             \
    C(billUuid, "bill_uuid", Text,    Required, nullptr,   Plain)             \
    C(label,    "label",     Text,    NotNull,  "''",      Plain)             \
    C(mode,     "mode",      Text,    NotNull,  "'ITEMS'", Plain)             \
    C(seatNo,   "seat_no",   Integer, Null,     nullptr,   Plain)             \
    C(amount,   "amount",    Real,    NotNull,  "0.0",     Plain)

KELU_DB_TABLE(RstBillParts, RstBillPart, "rst_bill_parts", KELU_RST_BILL_PARTS_COLUMNS, "uuid")

#define KELU_RST_BILL_PART_ITEMS_COLUMNS(C)                                   \
    C(partUuid, "part_uuid", Text, Required, nullptr, Plain)                  \
    C(itemUuid, "item_uuid", Text, Required, nullptr, Plain)                  \
    C(amount,   "amount",    Real, NotNull,  "0.0",   Plain)

KELU_DB_TABLE(RstBillPartItems, RstBillPartItem, "rst_bill_part_items", KELU_RST_BILL_PART_ITEMS_COLUMNS,
              "part_uuid", "item_uuid")

}  // namespace kelu

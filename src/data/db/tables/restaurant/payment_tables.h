// Payments taken against a bill ("rst_payments"; idempotency_key is UNIQUE, so one command's
// payment is stored once whatever its uuid) and the shares of a payment that pay for single
// order items ("rst_payment_allocations"). Rows are never deleted.
#pragma once

#include "data/db/table_declaration.h"

// The idempotency key is the one column here marked Unique, and it has no default, so the writer
// must supply a key that stays the same when a command is repeated. If a command is sent twice
// with key K but two different uuids, the second insert breaks the unique rule and adds no second
// payment. The tip has its own column beside amount. A NULL received_amount means that no value
// was recorded, which is not the same as 0.0.
#define KELU_RST_PAYMENTS_COLUMNS(C)                                                      \
    C(uuid,              "uuid",                Text,     Required, nullptr,       Plain) \
    C(billUuid,          "bill_uuid",           Text,     Required, nullptr,       Plain) \
    C(partUuid,          "part_uuid",           Text,     Null,     nullptr,       Plain) \
    C(method,            "method",              Text,     NotNull,  "'cash'",      Plain) \
    C(amount,            "amount",              Real,     NotNull,  "0.0",         Plain) \
    C(tipAmount,         "tip_amount",          Real,     NotNull,  "0.0",         Plain) \
    C(receivedAmount,    "received_amount",     Real,     Null,     nullptr,       Plain) \
    C(referenceNo,       "reference_no",        Text,     Null,     nullptr,       Plain) \
    C(status,            "status",              Text,     NotNull,  "'CONFIRMED'", Plain) \
    C(idempotencyKey,    "idempotency_key",     Text,     Required, nullptr,       Unique) \
    C(receivedBy,        "received_by",         Integer,  Null,     nullptr,       Plain) \
    C(deviceUuid,        "device_uuid",         Text,     Null,     nullptr,       Plain) \
    C(receiptClientUuid, "receipt_client_uuid", Text,     Null,     nullptr,       Plain) \
    C(voidReason,        "void_reason",         Text,     Null,     nullptr,       Plain) \
    C(createdAt,         "created_at",          DateTime, Required, nullptr,       Plain)

namespace kelu {

// An allocation joins a payment to an order item by payment_uuid and item_uuid, and each of the
// two has its own index, so the rows can be found from either side. A payment of 50.0 shared as
// 30.0 and 20.0 over two items is one row here and two allocation rows.
KELU_DB_TABLE(RstPayments, RstPayment, "rst_payments", KELU_RST_PAYMENTS_COLUMNS, "uuid")

#define KELU_RST_PAYMENT_ALLOCATIONS_COLUMNS(C)                               \
    C(uuid,        "uuid",         Text, Required, nullptr, Plain)            \
    C(paymentUuid, "payment_uuid", Text, Required, nullptr, Plain)            \
    C(itemUuid,    "item_uuid",    Text, Required, nullptr, Plain)            \
    C(amount,      "amount",       Real, NotNull,  "0.0",   Plain)

KELU_DB_TABLE(RstPaymentAllocations, RstPaymentAllocation, "rst_payment_allocations",
              KELU_RST_PAYMENT_ALLOCATIONS_COLUMNS, "uuid")

}  // namespace kelu

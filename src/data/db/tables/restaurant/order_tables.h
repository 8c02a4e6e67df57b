// Orders ("rst_orders"), their item lines ("rst_order_items") and the option values chosen
// for each item ("rst_order_item_options"). Names, labels and prices are copied in when an
// item is added; money, quantities and rates are REAL.
#pragma once

#include "data/db/table_declaration.h"

// The uuid and created_at have no default, so the writer supplies both, while an order written
// without a status starts as 'NEW', from source 'POS', with version 1. Both session columns may be
// NULL, so a reader cannot count on an order having a session, and a join on session_uuid drops
// the orders without one. A NULL sent_at beside a filled created_at is a valid state. The index
// idx_rst_orders_session lists session_uuid and then created_at, which lets one session's orders
// be read in order of creation without a separate sort.
#define KELU_RST_ORDERS_COLUMNS(C)                                                        \
    C(uuid,              "uuid",                Text,     Required, nullptr,     Plain)   \
    C(sessionUuid,       "session_uuid",        Text,     Null,     nullptr,     Plain)   \
    C(originSessionUuid, "origin_session_uuid", Text,     Null,     nullptr,     Plain)   \
    C(orderType,         "order_type",          Text,     NotNull,  "'DINE_IN'", Plain)   \
    C(displayNumber,     "display_number",      Integer,  NotNull,  "0",         Plain)   \
    C(status,            "status",              Text,     NotNull,  "'NEW'",     Plain)   \
    C(source,            "source",              Text,     NotNull,  "'POS'",     Plain)   \
    C(qrRequestUuid,     "qr_request_uuid",     Text,     Null,     nullptr,     Plain)   \
    C(waiterId,          "waiter_id",           Integer,  Null,     nullptr,     Plain)   \
    C(createdBy,         "created_by",          Integer,  Null,     nullptr,     Plain)   \
    C(deviceUuid,        "device_uuid",         Text,     Null,     nullptr,     Plain)   \
    C(customerName,      "customer_name",       Text,     Null,     nullptr,     Plain)   \
    C(customerMobile,    "customer_mobile",     Text,     Null,     nullptr,     Plain)   \
    C(note,              "note",                Text,     Null,     nullptr,     Plain)   \
    C(sentAt,            "sent_at",             DateTime, Null,     nullptr,     Plain)   \
    C(createdAt,         "created_at",          DateTime, Required, nullptr,     Plain)   \
    C(version,           "version",             Integer,  NotNull,  "1",         Plain)

namespace kelu {

// Three tables hang together by text keys: an item names its order in order_uuid, and a chosen
// option names its item in item_uuid. An option row has no order column, so reading an order's
// options goes through its items. For example, one order with two items, the first with three
// options, takes 1 + 2 + 3 = 6 rows. Because names, prices and the tax rate are stored on the item
// and option rows, a later change in the catalog leaves existing orders as they were. The quantity
// is REAL with a default of 1.0, so 0.5 can be stored.
KELU_DB_TABLE(RstOrders, RstOrder, "rst_orders", KELU_RST_ORDERS_COLUMNS, "uuid")

#define KELU_RST_ORDER_ITEMS_COLUMNS(C)                                                   \
    C(uuid,          "uuid",           Text,     Required, nullptr,     Plain)            \
    C(orderUuid,     "order_uuid",     Text,     Required, nullptr,     Plain)            \
    C(productId,     "product_id",     Text,     Required, nullptr,     Plain)            \
    C(name,          "name",           Text,     NotNull,  "''",        Plain)            \
    C(nameEn,        "name_en",        Text,     Null,     nullptr,     Plain)            \
    C(nameHe,        "name_he",        Text,     Null,     nullptr,     Plain)            \
    C(unitPrice,     "unit_price",     Real,     NotNull,  "0.0",       Plain)            \
    C(optionsTotal,  "options_total",  Real,     NotNull,  "0.0",       Plain)            \
    C(qty,           "qty",            Real,     NotNull,  "1.0",       Plain)            \
    C(discountType,  "discount_type",  Text,     NotNull,  "'NONE'",    Plain)            \
    C(discountValue, "discount_value", Real,     NotNull,  "0.0",       Plain)            \
    C(taxRate,       "tax_rate",       Real,     NotNull,  "0.0",       Plain)            \
    C(taxInclusive,  "tax_inclusive",  Bool,     NotNull,  "1",         Plain)            \
    C(note,          "note",           Text,     Null,     nullptr,     Plain)            \
    C(seatNo,        "seat_no",        Integer,  Null,     nullptr,     Plain)            \
    C(takeaway,      "takeaway",       Bool,     NotNull,  "0",         Plain)            \
    C(stationId,     "station_id",     Integer,  Null,     nullptr,     Plain)            \
    C(kitchenStatus, "kitchen_status", Text,     NotNull,  "'PENDING'", Plain)            \
    C(sentAt,        "sent_at",        DateTime, Null,     nullptr,     Plain)            \
    C(readyAt,       "ready_at",       DateTime, Null,     nullptr,     Plain)            \
    C(cancelledAt,   "cancelled_at",   DateTime, Null,     nullptr,     Plain)            \
    C(cancelledBy,   "cancelled_by",   Integer,  Null,     nullptr,     Plain)            \
    C(cancelReason,  "cancel_reason",  Text,     Null,     nullptr,     Plain)            \
    C(paidAmount,    "paid_amount",    Real,     NotNull,  "0.0",       Plain)            \
    C(createdAt,     "created_at",     DateTime, Required, nullptr,     Plain)            \
    C(version,       "version",        Integer,  NotNull,  "1",         Plain)

KELU_DB_TABLE(RstOrderItems, RstOrderItem, "rst_order_items", KELU_RST_ORDER_ITEMS_COLUMNS, "uuid")

#define KELU_RST_ORDER_ITEM_OPTIONS_COLUMNS(C)                                            \
    C(uuid,         "uuid",           Text,    Required, nullptr, Plain)                  \
    C(itemUuid,     "item_uuid",      Text,    Required, nullptr, Plain)                  \
    C(groupId,      "group_id",       Integer, Required, nullptr, Plain)                  \
    C(groupName,    "group_name",     Text,    NotNull,  "''",    Plain)                  \
    C(groupNameEn,  "group_name_en",  Text,    Null,     nullptr, Plain)                  \
    C(groupNameHe,  "group_name_he",  Text,    Null,     nullptr, Plain)                  \
    C(valueId,      "value_id",       Integer, Required, nullptr, Plain)                  \
    C(valueLabel,   "value_label",    Text,    NotNull,  "''",    Plain)                  \
    C(valueLabelEn, "value_label_en", Text,    Null,     nullptr, Plain)                  \
    C(valueLabelHe, "value_label_he", Text,    Null,     nullptr, Plain)                  \
    C(priceDelta,   "price_delta",    Real,    NotNull,  "0.0",   Plain)

KELU_DB_TABLE(RstOrderItemOptions, RstOrderItemOption, "rst_order_item_options", KELU_RST_ORDER_ITEM_OPTIONS_COLUMNS,
              "uuid")

}  // namespace kelu

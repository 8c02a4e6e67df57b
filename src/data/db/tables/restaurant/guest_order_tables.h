// Orders that leave the dining room or come from outside it: the delivery details of a
// "DELIVERY" order ("rst_delivery_orders", keyed by the order), table reservations
// ("rst_reservations"), and the requests guests send from a table's QR code
// ("rst_qr_requests") with their item lines ("rst_qr_request_items", numbered by the database
// in the order they arrived).
#pragma once

#include "data/db/table_declaration.h"

// The order's uuid is the key here, so an order has at most one delivery row and a change of
// address or driver updates that row instead of adding another. Only the fee and the status have
// defaults, 0.0 and NEW. The customer, address, zone, driver and expected time may be null, so a
// delivery can be saved before these are known, and readers must cope with their absence.
#define KELU_RST_DELIVERY_ORDERS_COLUMNS(C)                                           \
    C(orderUuid,      "order_uuid",      Text,     Required, nullptr, Plain)          \
    C(customerId,     "customer_id",     Integer,  Null,     nullptr, Plain)          \
    C(address,        "address",         Text,     Null,     nullptr, Plain)          \
    C(zoneId,         "zone_id",         Integer,  Null,     nullptr, Plain)          \
    C(deliveryFee,    "delivery_fee",    Real,     NotNull,  "0.0",   Plain)          \
    C(driverId,       "driver_id",       Integer,  Null,     nullptr, Plain)          \
    C(expectedAt,     "expected_at",     DateTime, Null,     nullptr, Plain)          \
    C(deliveryStatus, "delivery_status", Text,     NotNull,  "'NEW'", Plain)          \
    C(note,           "note",            Text,     Null,     nullptr, Plain)

namespace kelu {

// A reservation below needs its uuid and reserved_at; the other columns are nullable or have
// defaults, such as two guests, PENDING and POS. table_id and area_id are both optional, so a
// booking can be stored with no table chosen. A QR request starts as an ORDER in status
// DELIVERED_TO_POS, with decided_by, decided_at, reject_reason and order_uuid free to stay null
// until there is a decision to record. Its item lines keep their own names and unit price, so a
// line can be shown without looking up the product, and a later price change does not alter it.
// Sort the lines by id to get their arrival order. qty is REAL and may be fractional, such as 0.5,
// and options_json defaults to an empty JSON array.
KELU_DB_TABLE(RstDeliveryOrders, RstDeliveryOrder, "rst_delivery_orders", KELU_RST_DELIVERY_ORDERS_COLUMNS,
              "order_uuid")

#define KELU_RST_RESERVATIONS_COLUMNS(C)                                              \
    C(uuid,         "uuid",          Text,     Required, nullptr,     Plain)          \
    C(customerName, "customer_name", Text,     NotNull,  "''",        Plain)          \
    C(phone,        "phone",         Text,     Null,     nullptr,     Plain)          \
    C(reservedAt,   "reserved_at",   DateTime, Required, nullptr,     Plain)          \
    C(guestCount,   "guest_count",   Integer,  NotNull,  "2",         Plain)          \
    C(tableId,      "table_id",      Integer,  Null,     nullptr,     Plain)          \
    C(areaId,       "area_id",       Integer,  Null,     nullptr,     Plain)          \
    C(note,         "note",          Text,     Null,     nullptr,     Plain)          \
    C(status,       "status",        Text,     NotNull,  "'PENDING'", Plain)          \
    C(sessionUuid,  "session_uuid",  Text,     Null,     nullptr,     Plain)          \
    C(source,       "source",        Text,     NotNull,  "'POS'",     Plain)          \
    C(version,      "version",       Integer,  NotNull,  "1",         Plain)

KELU_DB_TABLE(RstReservations, RstReservation, "rst_reservations", KELU_RST_RESERVATIONS_COLUMNS, "uuid")

#define KELU_RST_QR_REQUESTS_COLUMNS(C)                                                   \
    C(uuid,         "uuid",          Text,     Required, nullptr,              Plain)     \
    C(kind,         "kind",          Text,     NotNull,  "'ORDER'",            Plain)     \
    C(tableId,      "table_id",      Integer,  Null,     nullptr,              Plain)     \
    C(sessionUuid,  "session_uuid",  Text,     Null,     nullptr,              Plain)     \
    C(status,       "status",        Text,     NotNull,  "'DELIVERED_TO_POS'", Plain)     \
    C(note,         "note",          Text,     Null,     nullptr,              Plain)     \
    C(receivedAt,   "received_at",   DateTime, Required, nullptr,              Plain)     \
    C(decidedBy,    "decided_by",    Integer,  Null,     nullptr,              Plain)     \
    C(decidedAt,    "decided_at",    DateTime, Null,     nullptr,              Plain)     \
    C(rejectReason, "reject_reason", Text,     Null,     nullptr,              Plain)     \
    C(orderUuid,    "order_uuid",    Text,     Null,     nullptr,              Plain)

KELU_DB_TABLE(RstQrRequests, RstQrRequest, "rst_qr_requests", KELU_RST_QR_REQUESTS_COLUMNS, "uuid")

#define KELU_RST_QR_REQUEST_ITEMS_COLUMNS(C)                                          \
    C(id,          "id",           Integer, NotNull,  nullptr, AutoIncrement)         \
    C(requestUuid, "request_uuid", Text,    Required, nullptr, Plain)                 \
    C(productId,   "product_id",   Text,    Required, nullptr, Plain)                 \
    C(name,        "name",         Text,    NotNull,  "''",    Plain)                 \
    C(nameEn,      "name_en",      Text,    Null,     nullptr, Plain)                 \
    C(nameHe,      "name_he",      Text,    Null,     nullptr, Plain)                 \
    C(qty,         "qty",          Real,    NotNull,  "1.0",   Plain)                 \
    C(unitPrice,   "unit_price",   Real,    NotNull,  "0.0",   Plain)                 \
    C(optionsJson, "options_json", Text,    NotNull,  "'[]'",  Plain)                 \
    C(note,        "note",         Text,    Null,     nullptr, Plain)

KELU_DB_TABLE(RstQrRequestItems, RstQrRequestItem, "rst_qr_request_items", KELU_RST_QR_REQUEST_ITEMS_COLUMNS, "id")

}  // namespace kelu

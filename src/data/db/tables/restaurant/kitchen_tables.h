// Kitchen tickets ("rst_kitchen_tickets"), the order items on each ticket
// ("rst_kitchen_ticket_items", keyed by ticket and item) and the requests to print a ticket on
// a station's printer ("rst_print_jobs"). Rows are never deleted.
#pragma once

#include "data/db/table_declaration.h"

// station_id is required and holds a single station, so an order whose items go to two stations
// needs two tickets. order_uuid is not unique, which allows that as well as later tickets for the
// same order. By default a ticket is NEW and OPEN with ticket_no 0, so the running number has to
// be set by the code that creates it.
#define KELU_RST_KITCHEN_TICKETS_COLUMNS(C)                                   \
    C(uuid,      "uuid",       Text,     Required, nullptr,  Plain)           \
    C(orderUuid, "order_uuid", Text,     Required, nullptr,  Plain)           \
    C(stationId, "station_id", Integer,  Required, nullptr,  Plain)           \
    C(kind,      "kind",       Text,     NotNull,  "'NEW'",  Plain)           \
    C(ticketNo,  "ticket_no",  Integer,  NotNull,  "0",      Plain)           \
    C(status,    "status",     Text,     NotNull,  "'OPEN'", Plain)           \
    C(createdAt, "created_at", DateTime, Required, nullptr,  Plain)

namespace kelu {

// A ticket item below is keyed by ticket and item, so an order item can be on several tickets but
// only once on each, with the quantity for that ticket in qty. A print job has nullable columns
// for both a ticket and a bill, so code that handles jobs must check which one is set before
// following it. station_id and printer_json may be null as well. Jobs default to PENDING with 0
// attempts and is_reprint off, and printed_at can stay null while nothing has been printed.
KELU_DB_TABLE(RstKitchenTickets, RstKitchenTicket, "rst_kitchen_tickets", KELU_RST_KITCHEN_TICKETS_COLUMNS, "uuid")

#define KELU_RST_KITCHEN_TICKET_ITEMS_COLUMNS(C)                              \
    C(ticketUuid, "ticket_uuid", Text, Required, nullptr, Plain)              \
    C(itemUuid,   "item_uuid",   Text, Required, nullptr, Plain)              \
    C(qty,        "qty",         Real, NotNull,  "1.0",   Plain)

KELU_DB_TABLE(RstKitchenTicketItems, RstKitchenTicketItem, "rst_kitchen_ticket_items",
              KELU_RST_KITCHEN_TICKET_ITEMS_COLUMNS, "ticket_uuid", "item_uuid")

#define KELU_RST_PRINT_JOBS_COLUMNS(C)                                        \
    C(uuid,        "uuid",         Text,     Required, nullptr,     Plain)    \
    C(ticketUuid,  "ticket_uuid",  Text,     Null,     nullptr,     Plain)    \
    C(billUuid,    "bill_uuid",    Text,     Null,     nullptr,     Plain)    \
    C(stationId,   "station_id",   Integer,  Null,     nullptr,     Plain)    \
    C(printerJson, "printer_json", Text,     Null,     nullptr,     Plain)    \
    C(status,      "status",       Text,     NotNull,  "'PENDING'", Plain)    \
    C(attempts,    "attempts",     Integer,  NotNull,  "0",         Plain)    \
    C(isReprint,   "is_reprint",   Bool,     NotNull,  "0",         Plain)    \
    C(lastError,   "last_error",   Text,     Null,     nullptr,     Plain)    \
    C(createdAt,   "created_at",   DateTime, Required, nullptr,     Plain)    \
    C(printedAt,   "printed_at",   DateTime, Null,     nullptr,     Plain)

KELU_DB_TABLE(RstPrintJobs, RstPrintJob, "rst_print_jobs", KELU_RST_PRINT_JOBS_COLUMNS, "uuid")

}  // namespace kelu

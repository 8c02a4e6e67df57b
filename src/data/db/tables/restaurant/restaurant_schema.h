// The restaurant's part of the schema: its 34 tables (entries 15 to 48 of the schema order,
// each SQL name beginning "rst_" or "product_option_") and its 24 indexes (entries 56 to 79,
// each name beginning "idx_rst_" or "idx_option_"). The create step makes them with the rest of
// the schema; upgrade step 19 picks them out by those prefixes. The partial unique index on the
// open table links is no schema entity: see db::createRestaurantConstraints.
#pragma once

#include "data/db/schema.h"

#include <vector>

namespace kelu {

namespace db {

inline constexpr IndexDefinition idxRstTablesArea{"idx_rst_tables_area", "rst_tables", "area_id"};
inline constexpr IndexDefinition idxRstSeatsTable{"idx_rst_seats_table", "rst_table_seats", "table_id"};
inline constexpr IndexDefinition idxOptionGroupsProduct{"idx_option_groups_product", "product_option_groups",
                                                        "product_id, active, sort_order"};
inline constexpr IndexDefinition idxOptionValuesGroup{"idx_option_values_group", "product_option_values",
                                                      "option_group_id"};
inline constexpr IndexDefinition idxRstSessionsStatus{"idx_rst_sessions_status", "rst_sessions", "status"};
inline constexpr IndexDefinition idxRstSessionTablesSession{"idx_rst_session_tables_session", "rst_session_tables",
                                                            "session_uuid"};
inline constexpr IndexDefinition idxRstOrdersSession{"idx_rst_orders_session", "rst_orders",
                                                     "session_uuid, created_at"};
inline constexpr IndexDefinition idxRstOrdersStatus{"idx_rst_orders_status", "rst_orders", "status"};
inline constexpr IndexDefinition idxRstItemsOrder{"idx_rst_items_order", "rst_order_items", "order_uuid"};
inline constexpr IndexDefinition idxRstItemsStation{"idx_rst_items_station", "rst_order_items",
                                                    "station_id, kitchen_status"};
inline constexpr IndexDefinition idxRstItemOptionsItem{"idx_rst_item_options_item", "rst_order_item_options",
                                                       "item_uuid"};
inline constexpr IndexDefinition idxRstTicketsStation{"idx_rst_tickets_station", "rst_kitchen_tickets",
                                                      "station_id, status"};
inline constexpr IndexDefinition idxRstPrintJobsStatus{"idx_rst_print_jobs_status", "rst_print_jobs",
                                                       "status, created_at"};
inline constexpr IndexDefinition idxRstBillsSession{"idx_rst_bills_session", "rst_bills", "session_uuid"};
inline constexpr IndexDefinition idxRstBillsOrder{"idx_rst_bills_order", "rst_bills", "order_uuid"};
inline constexpr IndexDefinition idxRstBillPartsBill{"idx_rst_bill_parts_bill", "rst_bill_parts", "bill_uuid"};
inline constexpr IndexDefinition idxRstPaymentsBill{"idx_rst_payments_bill", "rst_payments", "bill_uuid"};
inline constexpr IndexDefinition idxRstAllocPayment{"idx_rst_alloc_payment", "rst_payment_allocations",
                                                    "payment_uuid"};
inline constexpr IndexDefinition idxRstAllocItem{"idx_rst_alloc_item", "rst_payment_allocations", "item_uuid"};
inline constexpr IndexDefinition idxRstReservationsAt{"idx_rst_reservations_at", "rst_reservations", "reserved_at"};
inline constexpr IndexDefinition idxRstQrRequestsStatus{"idx_rst_qr_requests_status", "rst_qr_requests", "status"};
inline constexpr IndexDefinition idxRstQrItemsRequest{"idx_rst_qr_items_request", "rst_qr_request_items",
                                                      "request_uuid"};
inline constexpr IndexDefinition idxRstEventsEntity{"idx_rst_events_entity", "rst_events",
                                                    "entity_type, entity_uuid"};
inline constexpr IndexDefinition idxRstOutboxDue{"idx_rst_outbox_due", "rst_outbox", "status, next_attempt_at"};

// The restaurant's tables and indexes, each in schema order.
const std::vector<const TableInfo *> &restaurantTables();
const std::vector<const IndexDefinition *> &restaurantIndexes();

} // namespace db

}  // namespace kelu

// Writing one POS bootstrap reply into the local catalog tables, synchronously over the
// connection (the catalog download runs it as one job, inside one transaction).
//
// What each table does with rows the reply does not mention:
//   groups           upserted; groups not received are deleted (an empty list changes nothing)
//   products/prices  upserted; a full download first empties both (only when "items" is a list)
//   customers        upserted; a full download first empties them (only when "customers" is a list)
//   removals         the listed products (with their prices and quick products) and customers go
//   quick products   replaced by the received list, when the reply holds the list
//   promotions       replaced with their items, when the reply holds the list
//   print templates  upserted; templates not received are deleted (an empty list changes nothing)
// A key that is missing or holds no list leaves its table as it was.
#pragma once

#include "base/json/json_utils.h"
#include "data/repositories/catalog_mapping.h"
#include "data/v2/streamed_envelope.h"

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

namespace kelu {

class DbConnection;

struct CatalogStorage {
    // Where the time of one write went: building the rows, and the statements.
    struct Timings {
        std::chrono::nanoseconds mapping{0};
        std::chrono::nanoseconds sqlite{0};
    };

    // Writes the reply's catalog arrays in the order groups, items, customers, removals, quick
    // products, promotions, print templates. `full`: empty products, prices and customers
    // first. Returns the number of elements of "items". Database errors propagate.
    static std::int64_t applyReply(DbConnection &c, const Json &reply, bool full, const QDateTime &now,
                                   Timings *timings = nullptr);

    // The products of a reply envelope read from its bytes: each element of data.items is
    // mapped and written (its prices and the product, a few products to a statement) as it is
    // read, a full download emptying products and prices when the list begins; nothing of the body is copied and no
    // tree of the whole list is built. Returns the envelope without data.items, for applyReply
    // to write the rest. Run it inside the transaction that writes the rest: a reply that turns
    // out unreadable (StreamedEnvelope::Unreadable) or refused must roll the products back.
    // The text is parsed on a thread of its own while this one writes; if writing fails,
    // `abandonSource` (when given) ends a stream source so that the parsing thread stops waiting.
    static StreamedEnvelope writeStreamedItems(DbConnection &c, StreamedEnvelope::Source envelope, bool full,
                                               const QDateTime &now, Timings *timings = nullptr,
                                               const std::function<void()> &abandonSource = {});

    static void clearForFullDownload(DbConnection &c, bool products, bool customers);
    static void writeGroups(DbConnection &c, const std::vector<ProductGroupsCompanion> &rows);
    static void writeItems(DbConnection &c, const CatalogItemRows &rows, const QDateTime &now);
    static void writeCustomers(DbConnection &c, const std::vector<CustomersCompanion> &rows);
    static void applyRemovals(DbConnection &c, const CatalogRemovals &removals);
    static void replaceQuickProducts(DbConnection &c, const std::vector<QuickProductsCompanion> &rows);
    static void replacePromotions(DbConnection &c, const CatalogPromotionRows &rows);
    static void writePrintTemplates(DbConnection &c, const std::vector<PrintTemplatesCompanion> &rows);
};

}  // namespace kelu

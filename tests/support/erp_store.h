// ErpStore: the demo tenant's back office, the records the back-office screens read and change,
// kept for as long as the stand-in runs. Each collection is a list of JSON records in the
// server's order ("brands", "units", "items", "parties", "salesmen", "warehouses", "accounts",
// "sales-invoices", "receipts"...); a new record takes the next id. What a POST or PUT made is
// remembered under its "Idempotency-Key": the same key again gets the first answer back and
// changes nothing, as the tenant's server does.
//
// seedDemoCompany fills it with an Arabic demo company: about 2,000 items, 500 customers, 50
// suppliers (with salesmen among the customers), a chart of accounts, two warehouses, brands,
// units, and a month of sales invoices and receipt vouchers up to the given day. The store is
// plain data; tests read and steer it directly.
#pragma once

#include "base/json/json_utils.h"
#include "base/time/calendar_day.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

struct ErpStore {
    std::map<std::string, std::vector<Json>> records;
    std::int64_t nextId = 1000;

    // An answer remembered under its idempotency key.
    struct Kept {
        int status = 200;
        Json data;
    };
    std::map<std::string, Kept> answered;

    // Test controls: the next write is done and its answer is lost (the connection closes);
    // the next write is done and answered as a server failure (503), so the client cannot tell
    // it was made and its caller may try again; a list is refused with this message.
    bool loseNextAnswer = false;
    bool failAfterNextWrite = false;
    // The same for the next write whose path ends with this text (a post after its save).
    std::optional<std::string> failAfterNextWriteTo;
    std::optional<std::string> refuseLists;
    // The trial balance is answered without its "balanced" flag.
    bool trialWithoutBalanced = false;
    // The queries of the statement PDFs asked for, in order.
    std::vector<std::string> printed;

    std::vector<Json> &collection(const std::string &name) { return records[name]; }
    // The record of a collection with the id, or null.
    Json *find(const std::string &name, std::int64_t id);
    // Adds a record with a new id and returns it.
    Json add(const std::string &name, Json record);
    bool remove(const std::string &name, std::int64_t id);
};

void seedDemoCompany(ErpStore &store, CalendarDay today);

}  // namespace kelu

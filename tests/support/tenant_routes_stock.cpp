#include "support/tenant_routes_stock.h"

#include "support/tenant_api_root.h"
#include "support/tenant_routes_erp.h"
#include "support/tenant_routes_settings.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace kelu {

namespace {

const char *const kMoves = "stock-moves";
const char *const kTransfers = "stock-transfers";
const char *const kCounts = "stock-counts";

StandInReply stockNotFound() {
    return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("السجل غير موجود"));
}

StandInReply stockRefusal(const char *message) {
    return StandInReply::error(422, QStringLiteral("ERR_BUSINESS_RULE"), QString::fromUtf8(message));
}

std::int64_t stockIdOf(const StandInRequest &request) { return request.param(QStringLiteral("id")).toLongLong(); }

double stockRound(double value, double unit) { return std::round(value / unit) * unit; }

std::string stockNowText() { return QDateTime::currentDateTime().toString(Qt::ISODate).toStdString(); }

std::optional<std::int64_t> stockQueryId(const StandInRequest &request, const char *key) {
    const std::string text = erpQueryText(request, key);
    if (text.empty()) return std::nullopt;
    return std::atoll(text.c_str());
}

std::int64_t stockDefaultWarehouse(ErpStore &store) {
    for (const Json &warehouse : store.collection("warehouses")) {
        if (jsonField(warehouse, "is_default").is_boolean() && jsonField(warehouse, "is_default").get<bool>()) {
            return asInt(jsonField(warehouse, "id"));
        }
    }
    return store.collection("warehouses").empty() ? 0 : asInt(jsonField(store.collection("warehouses").front(), "id"));
}

// Every movement: the stored ones, then the posted sales documents' lines of the default
// warehouse, in date order (a day's moves in the order they were made).
std::vector<Json> allStockMoves(ErpStore &store) {
    std::vector<Json> out = store.collection(kMoves);
    const std::int64_t warehouse = stockDefaultWarehouse(store);
    for (const auto &[name, kind, sign] : {std::tuple{"sales-invoices", "sale", -1.0}, std::tuple{"sales-returns", "sale_return", 1.0}}) {
        for (const Json &doc : store.collection(name)) {
            if (asString(jsonField(doc, "status")) != "posted") continue;
            const std::int64_t from = jsonField(doc, "warehouse_id").is_number() ? asInt(jsonField(doc, "warehouse_id")) : warehouse;
            for (const Json &line : jsonField(doc, "lines")) {
                const double qty = jsonField(line, "qty_base").is_number() ? asDouble(jsonField(line, "qty_base")) : asDouble(jsonField(line, "qty"));
                out.push_back(Json{{"id", 50000000 + asInt(jsonField(line, "id"))}, {"item_id", jsonField(line, "item_id")},
                                   {"warehouse_id", from}, {"qty", sign * qty}, {"unit_cost", 0.0}, {"kind", kind},
                                   {"doc_type", name}, {"doc_id", jsonField(doc, "id")}, {"doc_no", jsonField(doc, "number")},
                                   {"date", jsonField(doc, "document_date")}});
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Json &a, const Json &b) {
        return asString(jsonField(a, "date")).substr(0, 10) < asString(jsonField(b, "date")).substr(0, 10);
    });
    return out;
}

struct StockHolding {
    double qty = 0;
    double inQty = 0;
    double inValue = 0;
    double avgCost() const { return inQty > 0 ? inValue / inQty : 0.0; }
};

// (item, warehouse) -> what is held.
std::map<std::pair<std::int64_t, std::int64_t>, StockHolding> stockHoldings(ErpStore &store) {
    std::map<std::pair<std::int64_t, std::int64_t>, StockHolding> out;
    for (const Json &move : allStockMoves(store)) {
        StockHolding &held = out[{asInt(jsonField(move, "item_id")), asInt(jsonField(move, "warehouse_id"))}];
        const double qty = asDouble(jsonField(move, "qty"));
        held.qty += qty;
        const double cost = asDouble(jsonField(move, "unit_cost"));
        if (qty > 0 && cost > 0) {
            held.inQty += qty;
            held.inValue += qty * cost;
        }
    }
    return out;
}

double stockAverageCost(ErpStore &store, std::int64_t item, std::int64_t warehouse) {
    const auto all = stockHoldings(store);
    const auto found = all.find({item, warehouse});
    if (found != all.end() && found->second.avgCost() > 0) return found->second.avgCost();
    // An item new to the warehouse takes its cost elsewhere.
    for (const auto &[key, held] : all) {
        if (key.first == item && held.avgCost() > 0) return held.avgCost();
    }
    return 0.0;
}

void addStockMove(ErpStore &store, const Json &doc, const char *docType, const char *kind, std::int64_t item, std::int64_t warehouse,
             double qty, double cost, const std::string &date) {
    store.add(kMoves, Json{{"item_id", item}, {"warehouse_id", warehouse}, {"qty", qty}, {"unit_cost", cost}, {"kind", kind},
                           {"doc_type", docType}, {"doc_id", jsonField(doc, "id")}, {"doc_no", jsonField(doc, "number")},
                           {"date", date}});
}

const Json *stockWarehouseOf(ErpStore &store, const Json &id) {
    return id.is_number() ? store.find("warehouses", asInt(id)) : nullptr;
}

double stockUnitFactor(ErpStore &store, std::int64_t itemId, const Json &unitId) {
    if (!unitId.is_number()) return 1.0;
    if (const Json *item = store.find("items", itemId)) {
        for (const Json &unit : jsonField(*item, "units")) {
            if (asInt(jsonField(unit, "id")) == asInt(unitId)) return std::max(asDouble(jsonField(unit, "factor"), 1.0), 1e-9);
        }
    }
    return 1.0;
}

bool stockDocPassesDates(const Json &doc, const StandInRequest &request) {
    const std::string date = asString(jsonField(doc, "document_date")).substr(0, 10);
    const std::string from = erpQueryText(request, "from");
    const std::string to = erpQueryText(request, "to");
    return (from.empty() || date >= from) && (to.empty() || date <= to);
}

// ---- balances and moves ------------------------------------------------------------------

void installBalanceRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    api.route("GET", kApi + QStringLiteral("/stock/balances"), [store](const StandInRequest &request) {
        const std::optional<std::int64_t> warehouseFilter = stockQueryId(request, "warehouse_id");
        const std::optional<std::int64_t> itemFilter = stockQueryId(request, "item_id");
        const std::string q = erpQueryText(request, "q");
        const bool nonZero = erpQueryText(request, "nonzero") == "true";
        std::vector<Json> rows;
        for (const auto &[key, held] : stockHoldings(*store)) {
            if (warehouseFilter && key.second != *warehouseFilter) continue;
            if (itemFilter && key.first != *itemFilter) continue;
            if (nonZero && std::abs(held.qty) < 1e-9) continue;
            const Json *item = store->find("items", key.first);
            const Json *warehouse = store->find("warehouses", key.second);
            if (!item || !warehouse) continue;
            const std::string name = asString(jsonField(*item, "name"));
            const std::string sku = asString(jsonField(*item, "sku"));
            if (!q.empty() && name.find(q) == std::string::npos && sku.find(q) == std::string::npos) continue;
            rows.push_back(Json{{"item_id", key.first}, {"sku", sku}, {"name", name}, {"warehouse_id", key.second},
                                {"warehouse", jsonField(*warehouse, "name")}, {"warehouse_code", jsonField(*warehouse, "code")},
                                {"qty", held.qty}, {"avg_cost", stockRound(held.avgCost(), 0.0001)},
                                {"total_value", stockRound(held.qty * held.avgCost(), 0.01)}});
        }
        return erpPage(rows, request, 50);
    });
    api.route("GET", kApi + QStringLiteral("/items/{id}/stock"), [store](const StandInRequest &request) {
        const std::int64_t itemId = stockIdOf(request);
        if (!store->find("items", itemId)) return stockNotFound();
        Json out = Json::array();
        const auto all = stockHoldings(*store);
        for (const Json &warehouse : store->collection("warehouses")) {
            const auto found = all.find({itemId, asInt(jsonField(warehouse, "id"))});
            if (found == all.end()) continue;
            out.push_back(Json{{"warehouse_id", jsonField(warehouse, "id")}, {"name", jsonField(warehouse, "name")},
                               {"code", jsonField(warehouse, "code")}, {"qty", found->second.qty},
                               {"total_value", stockRound(found->second.qty * found->second.avgCost(), 0.01)}});
        }
        return StandInReply::ok(out);
    });
    api.route("GET", kApi + QStringLiteral("/stock/kinds"), [](const StandInRequest &) {
        return StandInReply::ok(Json::array({"opening", "purchase", "purchase_return", "sale", "sale_return", "transfer_out",
                                             "transfer_in", "count"}));
    });
    api.route("GET", kApi + QStringLiteral("/stock/moves"), [store](const StandInRequest &request) {
        const std::optional<std::int64_t> itemId = stockQueryId(request, "item_id");
        if (!itemId) return erpRefused("item_id", "الصنف مطلوب");
        const std::optional<std::int64_t> warehouseFilter = stockQueryId(request, "warehouse_id");
        const std::string kind = erpQueryText(request, "kind");
        const std::string from = erpQueryText(request, "from");
        const std::string to = erpQueryText(request, "to");
        std::vector<Json> rows;
        double balance = 0;
        for (const Json &move : allStockMoves(*store)) {
            if (asInt(jsonField(move, "item_id")) != *itemId) continue;
            if (warehouseFilter && asInt(jsonField(move, "warehouse_id")) != *warehouseFilter) continue;
            // The balance after a move runs over every kind and date of the warehouses asked for.
            balance += asDouble(jsonField(move, "qty"));
            const std::string date = asString(jsonField(move, "date")).substr(0, 10);
            if (!kind.empty() && asString(jsonField(move, "kind")) != kind) continue;
            if ((!from.empty() && date < from) || (!to.empty() && date > to)) continue;
            rows.push_back(Json{{"id", jsonField(move, "id")}, {"move_date", date}, {"qty", jsonField(move, "qty")},
                                {"unit_cost", jsonField(move, "unit_cost")}, {"balance_qty_after", balance},
                                {"kind", jsonField(move, "kind")}, {"warehouse_id", jsonField(move, "warehouse_id")},
                                {"source_type", jsonField(move, "doc_type")}, {"source_id", jsonField(move, "doc_id")}});
        }
        return erpPage(rows, request, 50);
    });
    // The item of a barcode; the lookup by search text stays with the catalog's endpoint.
    const QString lookup = kApi + QStringLiteral("/items/lookup");
    StandInHandler search = api.handler("GET", lookup);
    api.route("GET", lookup, [store, search](const StandInRequest &request) {
        const std::string barcode = erpQueryText(request, "barcode");
        if (barcode.empty()) return search ? search(request) : stockNotFound();
        for (const Json &item : store->collection("items")) {
            for (const Json &code : jsonField(item, "barcodes")) {
                if (asString(jsonField(code, "barcode")) == barcode) return StandInReply::ok(Json{{"item", item}});
            }
        }
        return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("لا يوجد صنف بهذا الباركود"));
    });
}

// ---- transfers -----------------------------------------------------------------------------

// The draft a body describes, or the refusal of it.
std::optional<StandInReply> readStockTransfer(ErpStore &store, const Json &body, Json &doc) {
    const Json *from = stockWarehouseOf(store, jsonField(body, "from_warehouse_id"));
    const Json *to = stockWarehouseOf(store, jsonField(body, "to_warehouse_id"));
    if (!from) return erpRefused("from_warehouse_id", "مستودع المصدر غير موجود");
    if (!to) return erpRefused("to_warehouse_id", "مستودع الوجهة غير موجود");
    if (from == to) return erpRefused("to_warehouse_id", "مستودع المصدر يجب أن يختلف عن الوجهة");
    const Json &lines = jsonField(body, "lines");
    if (!lines.is_array() || lines.empty()) return erpRefused("lines", "أضف صنفاً واحداً على الأقل");
    Json kept = Json::array();
    std::set<std::int64_t> seen;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const Json &input = lines[at];
        const std::string key = "lines." + std::to_string(at) + ".";
        const std::int64_t itemId = asInt(jsonField(input, "item_id"));
        if (!store.find("items", itemId)) return erpRefused((key + "item_id").c_str(), "الصنف غير موجود");
        if (!seen.insert(itemId).second) return erpRefused((key + "item_id").c_str(), "الصنف مكرر في المستند");
        const Json &qty = jsonField(input, "qty");
        if (!qty.is_number() || qty.get<double>() <= 0) return erpRefused((key + "qty").c_str(), "الكمية يجب أن تكون أكبر من صفر");
        const Json &unit = jsonField(input, "item_unit_id");
        kept.push_back(Json{{"id", ++store.nextId}, {"item_id", itemId}, {"item_unit_id", unit.is_number() ? unit : Json()},
                            {"qty", qty}, {"qty_base", qty.get<double>() * stockUnitFactor(store, itemId, unit)},
                            {"received_qty_base", 0.0}, {"notes", jsonField(input, "notes")}});
    }
    const std::string date = asString(jsonField(body, "document_date"));
    doc["document_date"] = date.empty() ? Json() : Json(date);
    doc["from_warehouse_id"] = jsonField(*from, "id");
    doc["to_warehouse_id"] = jsonField(*to, "id");
    const std::string notes = asString(jsonField(body, "notes"));
    doc["notes"] = notes.empty() ? Json() : Json(notes);
    doc["lines"] = kept;
    return std::nullopt;
}

std::string nextTransferNumber(ErpStore &store) {
    int highest = 0;
    for (const Json &doc : store.collection(kTransfers)) {
        const std::string number = asString(jsonField(doc, "number"));
        if (number.rfind("TR-", 0) == 0) highest = std::max(highest, std::atoi(number.c_str() + 3));
    }
    char text[16];
    std::snprintf(text, sizeof text, "TR-%05d", highest + 1);
    return text;
}

void installTransferRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    const QString path = kApi + QStringLiteral("/stock-transfers");
    api.route("GET", path, [store](const StandInRequest &request) {
        const std::string status = erpQueryText(request, "status");
        const std::string q = erpQueryText(request, "q");
        std::vector<Json> rows;
        for (const Json &doc : store->collection(kTransfers)) {
            if (!status.empty() && asString(jsonField(doc, "status")) != status) continue;
            if (!stockDocPassesDates(doc, request)) continue;
            if (!q.empty() && asString(jsonField(doc, "number")).find(q) == std::string::npos) continue;
            rows.push_back(doc);
        }
        std::reverse(rows.begin(), rows.end());
        return erpPage(rows, request, 50);
    });
    api.route("GET", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        const Json *doc = store->find(kTransfers, stockIdOf(request));
        return doc ? StandInReply::ok(*doc) : stockNotFound();
    });
    api.route("POST", path, [store](const StandInRequest &request) {
        return erpOnce(*store, request, [&]() -> StandInReply {
            Json doc{{"number", ""}, {"status", "draft"}, {"in_transit", false}, {"posted_at", nullptr}, {"received_at", nullptr},
                     {"cancel_reason", nullptr}};
            if (std::optional<StandInReply> refusal = readStockTransfer(*store, request.json(), doc)) return *refusal;
            return StandInReply::ok(store->add(kTransfers, doc), 201);
        });
    });
    api.route("PUT", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        return erpOnce(*store, request, [&]() -> StandInReply {
            Json *doc = store->find(kTransfers, stockIdOf(request));
            if (!doc) return stockNotFound();
            if (asString(jsonField(*doc, "status")) != "draft") return stockRefusal("لا يُعدّل إلا مستند مسودة");
            Json changed = *doc;
            if (std::optional<StandInReply> refusal = readStockTransfer(*store, request.json(), changed)) return *refusal;
            *doc = changed;
            return StandInReply::ok(*doc);
        });
    });
    api.route("POST", path + QStringLiteral("/{id}/post"), [store](const StandInRequest &request) {
        return erpOnce(*store, request, [&]() -> StandInReply {
            Json *doc = store->find(kTransfers, stockIdOf(request));
            if (!doc) return stockNotFound();
            if (asString(jsonField(*doc, "status")) != "draft") return stockRefusal("المستند مُرحّل من قبل");
            const std::int64_t from = asInt(jsonField(*doc, "from_warehouse_id"));
            const std::string date = asString(jsonField(*doc, "document_date"), apiDate(localToday()));
            (*doc)["number"] = nextTransferNumber(*store);
            for (const Json &line : jsonField(*doc, "lines")) {
                const std::int64_t item = asInt(jsonField(line, "item_id"));
                addStockMove(*store, *doc, "stock_transfer", "transfer_out", item, from, -asDouble(jsonField(line, "qty_base")),
                        stockAverageCost(*store, item, from), date);
            }
            (*doc)["status"] = "posted";
            (*doc)["in_transit"] = true;
            (*doc)["posted_at"] = stockNowText();
            return StandInReply::ok(*doc);
        });
    });
    api.route("POST", path + QStringLiteral("/{id}/receive"), [store](const StandInRequest &request) {
        return erpOnce(*store, request, [&]() -> StandInReply {
            Json *doc = store->find(kTransfers, stockIdOf(request));
            if (!doc) return stockNotFound();
            if (!jsonField(*doc, "in_transit").is_boolean() || !jsonField(*doc, "in_transit").get<bool>()) {
                return stockRefusal("المستند ليس في الطريق");
            }
            // line id -> base quantity received now; no lines: the rest of every line.
            std::map<std::int64_t, double> now;
            const Json body = request.json();
            const Json &asked = jsonField(body, "lines");
            for (const Json &line : (*doc)["lines"]) {
                const double left = asDouble(jsonField(line, "qty_base")) - asDouble(jsonField(line, "received_qty_base"));
                if (!asked.is_array() || asked.empty()) now[asInt(jsonField(line, "id"))] = left;
            }
            if (asked.is_array()) {
                for (std::size_t at = 0; at < asked.size(); ++at) {
                    const std::int64_t lineId = asInt(jsonField(asked[at], "line_id"));
                    const double qty = asDouble(jsonField(asked[at], "qty_base"));
                    const Json *line = nullptr;
                    for (const Json &one : jsonField(*doc, "lines")) {
                        if (asInt(jsonField(one, "id")) == lineId) line = &one;
                    }
                    const std::string key = "lines." + std::to_string(at) + ".qty_base";
                    if (!line) return erpRefused(("lines." + std::to_string(at) + ".line_id").c_str(), "البند غير موجود");
                    const double left = asDouble(jsonField(*line, "qty_base")) - asDouble(jsonField(*line, "received_qty_base"));
                    if (qty < 0) return erpRefused(key.c_str(), "الكمية لا تكون سالبة");
                    if (qty > left + 1e-9) return erpRefused(key.c_str(), "الكمية أكبر من المتبقي للاستلام");
                    now[lineId] = qty;
                }
            }
            const std::int64_t from = asInt(jsonField(*doc, "from_warehouse_id"));
            const std::int64_t to = asInt(jsonField(*doc, "to_warehouse_id"));
            const std::string date = apiDate(localToday());
            bool all = true;
            for (Json &line : (*doc)["lines"]) {
                const auto found = now.find(asInt(jsonField(line, "id")));
                if (found != now.end() && found->second > 0) {
                    const std::int64_t item = asInt(jsonField(line, "item_id"));
                    addStockMove(*store, *doc, "stock_transfer", "transfer_in", item, to, found->second, stockAverageCost(*store, item, from), date);
                    line["received_qty_base"] = asDouble(jsonField(line, "received_qty_base")) + found->second;
                }
                all = all && asDouble(jsonField(line, "received_qty_base")) + 1e-9 >= asDouble(jsonField(line, "qty_base"));
            }
            if (all) {
                (*doc)["in_transit"] = false;
                (*doc)["received_at"] = stockNowText();
            }
            return StandInReply::ok(*doc);
        });
    });
    api.route("POST", path + QStringLiteral("/{id}/cancel"), [store](const StandInRequest &request) {
        return erpOnce(*store, request, [&]() -> StandInReply {
            Json *doc = store->find(kTransfers, stockIdOf(request));
            if (!doc) return stockNotFound();
            const std::string reason = asString(jsonField(request.json(), "reason"));
            if (reason.empty()) return erpRefused("reason", "سبب الإلغاء مطلوب");
            const std::string status = asString(jsonField(*doc, "status"));
            if (status == "cancelled") return stockRefusal("المستند ملغى من قبل");
            const bool inTransit = jsonField(*doc, "in_transit").is_boolean() && jsonField(*doc, "in_transit").get<bool>();
            if (status == "posted" && !inTransit) return stockRefusal("لا يُلغى نقل استُلم بالكامل");
            if (inTransit) {
                // What is still on the way goes back to the source.
                const std::int64_t from = asInt(jsonField(*doc, "from_warehouse_id"));
                for (const Json &line : jsonField(*doc, "lines")) {
                    const double left = asDouble(jsonField(line, "qty_base")) - asDouble(jsonField(line, "received_qty_base"));
                    const std::int64_t item = asInt(jsonField(line, "item_id"));
                    if (left > 0) addStockMove(*store, *doc, "stock_transfer", "transfer_in", item, from, left, stockAverageCost(*store, item, from),
                                          apiDate(localToday()));
                }
            }
            (*doc)["status"] = "cancelled";
            (*doc)["in_transit"] = false;
            (*doc)["cancel_reason"] = reason;
            return StandInReply::ok(Json{{"id", jsonField(*doc, "id")}, {"status", "cancelled"}});
        });
    });
}

// ---- counts --------------------------------------------------------------------------------

Json countListRow(const Json &doc) {
    Json row = doc;
    row["lines_count"] = jsonField(doc, "lines").is_array() ? jsonField(doc, "lines").size() : 0;
    row.erase("lines");
    return row;
}

void installCountRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    const QString path = kApi + QStringLiteral("/stock-counts");
    api.route("GET", path, [store](const StandInRequest &request) {
        const std::string status = erpQueryText(request, "status");
        std::vector<Json> rows;
        for (const Json &doc : store->collection(kCounts)) {
            if (!status.empty() && asString(jsonField(doc, "status")) != status) continue;
            rows.push_back(countListRow(doc));
        }
        std::reverse(rows.begin(), rows.end());
        return erpPage(rows, request, 30);
    });
    api.route("GET", path + QStringLiteral("/{id}"), [store](const StandInRequest &request) {
        const Json *doc = store->find(kCounts, stockIdOf(request));
        return doc ? StandInReply::ok(*doc) : stockNotFound();
    });
    api.route("POST", path, [store](const StandInRequest &request) {
        return erpOnce(*store, request, [&]() -> StandInReply {
            const Json body = request.json();
            const Json *warehouse = stockWarehouseOf(*store, jsonField(body, "warehouse_id"));
            if (!warehouse) return erpRefused("warehouse_id", "المستودع غير موجود");
            const std::string date = asString(jsonField(body, "document_date"));
            if (date.size() != 10) return erpRefused("document_date", "التاريخ مطلوب");
            Json doc{{"number", ""}, {"status", "draft"}, {"document_date", date}, {"warehouse_id", jsonField(*warehouse, "id")},
                     {"scope", jsonField(body, "scope")}, {"uncounted_policy", jsonField(body, "uncounted_policy")},
                     {"frozen_at", nullptr}, {"lines", Json::array()}};
            return StandInReply::ok(store->add(kCounts, doc), 201);
        });
    });
    api.route("POST", path + QStringLiteral("/{id}/freeze"), [store](const StandInRequest &request) {
        return erpOnce(*store, request, [&]() -> StandInReply {
            Json *doc = store->find(kCounts, stockIdOf(request));
            if (!doc) return stockNotFound();
            if (asString(jsonField(*doc, "status")) != "draft" || !jsonField(*doc, "frozen_at").is_null()) {
                return stockRefusal("الجرد مجمّد من قبل");
            }
            const std::int64_t warehouse = asInt(jsonField(*doc, "warehouse_id"));
            Json lines = Json::array();
            for (const auto &[key, held] : stockHoldings(*store)) {
                if (key.second != warehouse) continue;
                const Json *item = store->find("items", key.first);
                if (!item) continue;
                lines.push_back(Json{{"id", ++store->nextId}, {"item_id", key.first}, {"item_name", jsonField(*item, "name")},
                                     {"system_qty", held.qty}, {"counted_qty", nullptr}, {"diff_qty", 0.0},
                                     {"unit_cost", stockRound(held.avgCost(), 0.0001)}});
            }
            (*doc)["lines"] = lines;
            (*doc)["frozen_at"] = stockNowText();
            (*doc)["number"] = "CNT-" + std::to_string(asInt(jsonField(*doc, "id")));
            return StandInReply::ok(*doc);
        });
    });
    api.route("PUT", path + QStringLiteral("/{id}/lines"), [store](const StandInRequest &request) {
        return erpOnce(*store, request, [&]() -> StandInReply {
            Json *doc = store->find(kCounts, stockIdOf(request));
            if (!doc) return stockNotFound();
            if (asString(jsonField(*doc, "status")) != "draft" || jsonField(*doc, "frozen_at").is_null()) {
                return stockRefusal("لا تُدخل الكميات إلا لجرد مجمّد غير مُرحّل");
            }
            const Json body = request.json();
            const Json &counts = jsonField(body, "counts");
            if (!counts.is_array()) return erpRefused("counts", "الكميات مطلوبة");
            Json lines = (*doc)["lines"];
            int written = 0;
            for (std::size_t at = 0; at < counts.size(); ++at) {
                const std::int64_t itemId = asInt(jsonField(counts[at], "item_id"));
                Json *line = nullptr;
                for (Json &one : lines) {
                    if (asInt(jsonField(one, "item_id")) == itemId) line = &one;
                }
                const std::string key = "counts." + std::to_string(at) + ".";
                if (!line) return erpRefused((key + "item_id").c_str(), "الصنف خارج نطاق هذا الجرد");
                const Json &qty = jsonField(counts[at], "counted_qty");
                if (!qty.is_null() && (!qty.is_number() || qty.get<double>() < 0)) {
                    return erpRefused((key + "counted_qty").c_str(), "الكمية المعدودة لا تكون سالبة");
                }
                const Json &cost = jsonField(counts[at], "unit_cost");
                if (cost.is_number() && cost.get<double>() < 0) return erpRefused((key + "unit_cost").c_str(), "التكلفة لا تكون سالبة");
                (*line)["counted_qty"] = qty;
                (*line)["diff_qty"] = qty.is_number() ? qty.get<double>() - asDouble(jsonField(*line, "system_qty")) : 0.0;
                if (cost.is_number()) (*line)["unit_cost"] = cost;
                ++written;
            }
            (*doc)["lines"] = lines;
            return StandInReply::ok(Json{{"written", written}});
        });
    });
    api.route("POST", path + QStringLiteral("/{id}/post"), [store](const StandInRequest &request) {
        return erpOnce(*store, request, [&]() -> StandInReply {
            Json *doc = store->find(kCounts, stockIdOf(request));
            if (!doc) return stockNotFound();
            if (asString(jsonField(*doc, "status")) != "draft" || jsonField(*doc, "frozen_at").is_null()) {
                return stockRefusal("لا يُرحّل إلا جرد مجمّد غير مُرحّل");
            }
            for (const Json &line : jsonField(*doc, "lines")) {
                if (asDouble(jsonField(line, "diff_qty")) > 0 && asDouble(jsonField(line, "unit_cost")) <= 0) {
                    return stockRefusal("أدخل تكلفة الوحدة للأصناف الزائدة التي لا تكلفة سابقة لها");
                }
            }
            const std::int64_t warehouse = asInt(jsonField(*doc, "warehouse_id"));
            const std::string date = asString(jsonField(*doc, "document_date"));
            for (const Json &line : jsonField(*doc, "lines")) {
                const double diff = asDouble(jsonField(line, "diff_qty"));
                if (jsonField(line, "counted_qty").is_null() || std::abs(diff) < 1e-9) continue;
                addStockMove(*store, *doc, "stock_count", "count", asInt(jsonField(line, "item_id")), warehouse, diff,
                        asDouble(jsonField(line, "unit_cost")), date);
            }
            (*doc)["status"] = "posted";
            return StandInReply::ok(*doc);
        });
    });
}

// ---- reports -------------------------------------------------------------------------------

void installStockReportRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    api.route("GET", kApi + QStringLiteral("/stock/reports/valuation"), [store](const StandInRequest &request) {
        const std::optional<std::int64_t> warehouseFilter = stockQueryId(request, "warehouse_id");
        Json rows = Json::array();
        double stockValue = 0;
        for (const auto &[key, held] : stockHoldings(*store)) {
            if (warehouseFilter && key.second != *warehouseFilter) continue;
            if (std::abs(held.qty) < 1e-9) continue;
            const Json *item = store->find("items", key.first);
            const Json *warehouse = store->find("warehouses", key.second);
            if (!item || !warehouse) continue;
            const double value = stockRound(held.qty * held.avgCost(), 0.01);
            stockValue += value;
            rows.push_back(Json{{"item_id", key.first}, {"name", jsonField(*item, "name")}, {"warehouse", jsonField(*warehouse, "name")},
                                {"qty", held.qty}, {"avg_cost", stockRound(held.avgCost(), 0.0001)}, {"total_value", value}});
        }
        // The books hold what the documents posted at their own costs: the sales (posted at no
        // cost here) and the counts' adjustments are not in them.
        double ledger = 0;
        for (const Json &move : store->collection(kMoves)) {
            if (warehouseFilter && asInt(jsonField(move, "warehouse_id")) != *warehouseFilter) continue;
            if (asString(jsonField(move, "kind")) == "count") continue;
            ledger += asDouble(jsonField(move, "qty")) * asDouble(jsonField(move, "unit_cost"));
        }
        stockValue = stockRound(stockValue, 0.01);
        ledger = stockRound(ledger, 0.01);
        return StandInReply::ok(Json{{"stock_value", stockValue}, {"ledger_value", ledger},
                                     {"difference", stockRound(stockValue - ledger, 0.01)}, {"rows", rows}});
    });
    api.route("GET", kApi + QStringLiteral("/stock/reports/below-min"), [store](const StandInRequest &request) {
        const std::optional<std::int64_t> warehouseFilter = stockQueryId(request, "warehouse_id");
        std::map<std::int64_t, double> held;
        for (const auto &[key, one] : stockHoldings(*store)) {
            if (!warehouseFilter || key.second == *warehouseFilter) held[key.first] += one.qty;
        }
        Json out = Json::array();
        for (const Json &item : store->collection("items")) {
            const Json &min = jsonField(item, "min_qty");
            if (!min.is_number()) continue;
            const double qty = held[asInt(jsonField(item, "id"))];
            if (qty < min.get<double>()) {
                out.push_back(Json{{"item_id", jsonField(item, "id")}, {"sku", jsonField(item, "sku")}, {"name", jsonField(item, "name")},
                                   {"qty", qty}, {"min_qty", min}});
            }
        }
        return StandInReply::ok(out);
    });
    api.route("GET", kApi + QStringLiteral("/reports/gross_margin"), [store](const StandInRequest &request) {
        const std::string from = erpQueryText(request, "from");
        const std::string to = erpQueryText(request, "to");
        // Item -> {qty, revenue}.
        std::map<std::int64_t, std::pair<double, double>> sold;
        for (const Json &doc : store->collection("sales-invoices")) {
            if (asString(jsonField(doc, "status")) != "posted") continue;
            const std::string date = asString(jsonField(doc, "document_date")).substr(0, 10);
            if ((!from.empty() && date < from) || (!to.empty() && date > to)) continue;
            for (const Json &line : jsonField(doc, "lines")) {
                auto &[qty, revenue] = sold[asInt(jsonField(line, "item_id"))];
                qty += jsonField(line, "qty_base").is_number() ? asDouble(jsonField(line, "qty_base")) : asDouble(jsonField(line, "qty"));
                revenue += asDouble(jsonField(line, "net_amount"));
            }
        }
        const std::int64_t warehouse = stockDefaultWarehouse(*store);
        Json rows = Json::array();
        double revenueTotal = 0;
        double costTotal = 0;
        for (const auto &[itemId, figures] : sold) {
            const Json *item = store->find("items", itemId);
            const double cost = stockRound(figures.first * stockAverageCost(*store, itemId, warehouse), 0.01);
            const double revenue = stockRound(figures.second, 0.01);
            revenueTotal += revenue;
            costTotal += cost;
            rows.push_back(Json{{"item", item ? jsonField(*item, "name") : Json()}, {"qty", figures.first}, {"revenue", revenue},
                                {"cost", cost}, {"margin", stockRound(revenue - cost, 0.01)}});
        }
        const Json columns = Json::array({Json{{"key", "item"}, {"label", "الصنف"}}, Json{{"key", "qty"}, {"label", "الكمية"}, {"type", "number"}},
                                          Json{{"key", "revenue"}, {"label", "الإيراد"}, {"type", "money"}},
                                          Json{{"key", "cost"}, {"label", "التكلفة"}, {"type", "money"}},
                                          Json{{"key", "margin"}, {"label", "الهامش"}, {"type", "money"}}});
        Json totals = Json::object();
        if (!rows.empty()) {
            totals["الإيراد"] = stockRound(revenueTotal, 0.01);
            totals["التكلفة"] = stockRound(costTotal, 0.01);
            totals["الهامش"] = stockRound(revenueTotal - costTotal, 0.01);
        }
        return StandInReply::ok(Json{{"columns", columns}, {"rows", rows}, {"totals", totals}});
    });
}

}  // namespace

void seedStockOpening(ErpStore &store, CalendarDay today) {
    const std::vector<Json> &warehouses = store.collection("warehouses");
    if (warehouses.size() < 2) return;
    const std::int64_t main = asInt(jsonField(warehouses[0], "id"));
    const std::int64_t branch = asInt(jsonField(warehouses[1], "id"));
    const std::string date = apiDate(addDays(today, -40));
    std::set<std::int64_t> sold;
    for (const Json &doc : store.collection("sales-invoices")) {
        for (const Json &line : jsonField(doc, "lines")) sold.insert(asInt(jsonField(line, "item_id")));
    }
    int at = 0;
    for (Json &item : store.collection("items")) {
        const std::int64_t id = asInt(jsonField(item, "id"));
        ++at;
        const double cost = 1.5 + (at * 37 % 900) / 10.0;
        if (at <= 60 || sold.contains(id)) {
            store.add(kMoves, Json{{"item_id", id}, {"warehouse_id", main}, {"qty", double(20 + at * 13 % 180)}, {"unit_cost", cost},
                                   {"kind", "opening"}, {"doc_type", "opening"}, {"doc_id", nullptr}, {"doc_no", "OPEN"}, {"date", date}});
        }
        if (at <= 30) {
            store.add(kMoves, Json{{"item_id", id}, {"warehouse_id", branch}, {"qty", double(at % 5 == 0 ? 0 : 5 + at * 7 % 40)},
                                   {"unit_cost", cost}, {"kind", "opening"}, {"doc_type", "opening"}, {"doc_id", nullptr},
                                   {"doc_no", "OPEN"}, {"date", date}});
        }
        // Some items are kept above a minimum; a few of them have fallen under it.
        if (at <= 60 && at % 6 == 0) item["min_qty"] = at % 12 == 0 ? 400.0 : 10.0;
    }
}

void seedInventorySettings(SettingsTenant &settings) {
    Json &schema = settings.settings["schema"];
    if (!schema.is_array()) schema = Json::array();
    schema.push_back(Json{{"key", "inventory.cost_method"}, {"type", "enum"}, {"options", Json::array({"average", "fifo"})},
                          {"default", "average"}, {"locked_after_posting", true}});
    schema.push_back(Json{{"key", "inventory.allow_negative_stock"}, {"type", "bool"}, {"default", false},
                          {"locked_after_posting", false}});
    schema.push_back(Json{{"key", "inventory.default_warehouse_id"}, {"type", "int"}, {"default", nullptr},
                          {"locked_after_posting", false}});
    schema.push_back(Json{{"key", "inventory.reorder_days"}, {"type", "int"}, {"default", 14}, {"locked_after_posting", false}});
    settings.settings["values"]["inventory.cost_method"] = "average";
}

void installStockRoutes(TenantStandIn &api, std::shared_ptr<ErpStore> store) {
    installBalanceRoutes(api, store);
    installTransferRoutes(api, store);
    installCountRoutes(api, store);
    installStockReportRoutes(api, store);
}

}  // namespace kelu

/*
 * Answers the point-of-sale session endpoints from one SessionsTenant shared by the handlers, so a
 * session opened through one route shows up in the list and can be closed through another.
 * Requests are logged in that state before they are judged, which lets a test read what was sent
 * even when the reply is an error. Opening and closing go through the same stages: replay by
 * idempotency key, an optional verdict, the change itself, then an optional one-time failure. The
 * till sync route stands apart and merges the replies of two handlers passed to it.
 */
#include "support/tenant_routes_sessions.h"
#include "support/tenant_api_root.h"
#include "support/json_amount.h"

#include <QDateTime>

namespace kelu {

namespace {

// Gives a pointer into t.sessions rather than a copy, so the close route edits the stored session
// in place; null when no session has the id.
Json *sessionById(SessionsTenant &t, std::int64_t id) {
    for (Json &session : t.sessions) {
        if (asInt(jsonField(session, "id")) == id) return &session;
    }
    return nullptr;
}

}  // namespace

void installSessionRoutes(TenantStandIn &api, std::shared_ptr<SessionsTenant> tenant) {
    // Each wrapped handler holds its own shared_ptr, so the tenant state lives as long as the
    // routes that use it.
    auto keep = [tenant](auto handler) {
        return [tenant, handler](const StandInRequest &request) { return handler(*tenant, request); };
    };

    api.route("GET", kApi + "/pos-sessions", keep([](SessionsTenant &t, const StandInRequest &request) {
        t.listQueries.push_back(request.query);
        const QString status = request.queryValue(QStringLiteral("status"));
        // A missing or non-numeric value converts to 0 and is raised to 1, so a request without
        // per_page gets one session per page.
        const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
        const int perPage = std::max(1, request.queryValue(QStringLiteral("per_page")).toInt());
        Json matching = Json::array();
        for (const Json &session : t.sessions) {
            if (status.isEmpty() || QString::fromStdString(asString(jsonField(session, "status"))) == status) {
                matching.push_back(session);
            }
        }
        const int total = int(matching.size());
        Json items = Json::array();
        // With 45 matches and 20 per page, page 3 covers indexes 40 to 44; a page past the end
        // leaves items empty.
        for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) items.push_back(matching[std::size_t(i)]);
        // The page count rounds up, (45 + 19) / 20 = 3, and an empty list still reports one page.
        return StandInReply::page(items, page, perPage, total, std::max(1, (total + perPage - 1) / perPage));
    }));
    api.route("GET", kApi + "/pos-sessions/{id}", keep([](SessionsTenant &t, const StandInRequest &request) {
        if (Json *session = sessionById(t, request.param(QStringLiteral("id")).toLongLong())) return StandInReply::ok(*session);
        return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("الوردية غير موجودة"));
    }));
    api.route("POST", kApi + "/pos-sessions", keep([](SessionsTenant &t, const StandInRequest &request) {
        const Json body = request.json();
        t.openBodies.push_back(body);
        const std::string key = request.header("idempotency-key").value_or(QByteArray()).toStdString();
        // A repeated key gets the session as it was when opened, even if it has been closed since.
        // This comes before the verdict, so a retry of a successful open cannot be refused.
        if (const auto kept = t.openedUnder.find(key); !key.empty() && kept != t.openedUnder.end()) {
            return StandInReply::ok(kept->second, 201);
        }
        // A refusal returns before anything is stored, so the same key can still open a session
        // later.
        if (t.openVerdict) {
            if (std::optional<StandInReply> refusal = t.openVerdict(body)) return *refusal;
        }
        const double opening = amountOf(jsonField(body, "opening_float"));
        Json session = {{"id", ++t.nextId},
                        {"status", "open"},
                        {"opened_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()},
                        {"cash_account_id", jsonField(body, "cash_account_id")},
                        {"warehouse_id", jsonField(body, "warehouse_id")},
                        {"opening_float", opening},
                        {"expected_cash", opening},
                        {"invoices_count", 0},
                        {"sales_total", 0}};
        // New sessions go to the front, which makes the list newest first. The insertion may move
        // the stored sessions, so don't hold a pointer from sessionById across it.
        t.sessions.insert(t.sessions.begin(), session);
        if (!key.empty()) t.openedUnder[key] = session;
        // Fails once, after the session and its key are stored, like a reply lost after the server
        // did the work. A retry with the same key gets the kept session with 201; one without a
        // key opens a second session.
        if (t.failAfterNextOpen) {
            t.failAfterNextOpen = false;
            return StandInReply::error(503, QStringLiteral("ERR_UNAVAILABLE"), QStringLiteral("الخادم غير متاح"));
        }
        return StandInReply::ok(session, 201);
    }));
    api.route("POST", kApi + "/pos-sessions/{id}/close", keep([](SessionsTenant &t, const StandInRequest &request) {
        const std::int64_t id = request.param(QStringLiteral("id")).toLongLong();
        const Json body = request.json();
        t.closeBodies.push_back(body);
        const std::string key = request.header("idempotency-key").value_or(QByteArray()).toStdString();
        // Must precede the closed check below: otherwise a retry of a successful close would get
        // 422 instead of the kept reply.
        if (const auto kept = t.closedUnder.find(key); !key.empty() && kept != t.closedUnder.end()) return StandInReply::ok(kept->second);
        // Runs before the lookup, so the verdict can be asked about an id that matches no session.
        if (t.closeVerdict) {
            if (std::optional<StandInReply> refusal = t.closeVerdict(id, body)) return *refusal;
        }
        Json *session = sessionById(t, id);
        if (!session) return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("الوردية غير موجودة"));
        if (asString(jsonField(*session, "status")) == "closed") {
            return StandInReply::error(422, QStringLiteral("ERR_STATE"), QStringLiteral("الوردية مغلقة من قبل"));
        }
        // The difference is counted minus expected, so a shortage is negative: 480 counted against
        // 500 expected gives -20.
        const double counted = amountOf(jsonField(body, "counted_cash"));
        (*session)["status"] = "closed";
        (*session)["closed_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
        (*session)["counted_cash"] = counted;
        (*session)["difference"] = counted - amountOf(jsonField(*session, "expected_cash"));
        // Stored after the closing fields are set and before the simulated failure, so a retry
        // under this key sees the finished close.
        if (!key.empty()) t.closedUnder[key] = *session;
        if (t.failAfterNextClose) {
            t.failAfterNextClose = false;
            return StandInReply::error(503, QStringLiteral("ERR_UNAVAILABLE"), QStringLiteral("الخادم غير متاح"));
        }
        return StandInReply::ok(*session);
    }));
    api.route("GET", kApi + "/sales-invoices", keep([](SessionsTenant &t, const StandInRequest &request) {
        t.invoiceQueries.push_back(request.query);
        const std::int64_t session = request.queryValue(QStringLiteral("pos_session_id")).toLongLong();
        const int perPage = std::max(1, request.queryValue(QStringLiteral("per_page")).toInt());
        // The count check keeps the lookup from adding an empty entry for an unknown session,
        // which operator[] would do.
        const Json all = t.invoices.count(session) ? t.invoices[session] : Json::array();
        Json items = Json::array();
        for (const Json &doc : all) {
            if (int(items.size()) >= perPage) break;
            items.push_back(doc);
        }
        // Total counts the session's whole list, not just the items sent: 7 invoices at 3 per page
        // give 3 items, total 7 and 3 pages.
        const int total = int(all.size());
        return StandInReply::page(items, 1, perPage, total, std::max(1, (total + perPage - 1) / perPage));
    }));
    api.route("GET", kApi + "/cash-accounts", keep([](SessionsTenant &t, const StandInRequest &request) {
        // Unlike the one-time failures above, this flag is not reset here, so both lookups keep
        // failing until it is cleared.
        if (t.lookupsFail) return StandInReply::error(500, QStringLiteral("ERR_SERVER"), QStringLiteral("boom"));
        const QString type = request.queryValue(QStringLiteral("type"));
        Json items = Json::array();
        for (const Json &account : t.cashAccounts) {
            if (type.isEmpty() || QString::fromStdString(asString(jsonField(account, "type"))) == type) items.push_back(account);
        }
        return StandInReply::ok(items);
    }));
    api.route("GET", kApi + "/warehouses", keep([](SessionsTenant &t, const StandInRequest &) {
        if (t.lookupsFail) return StandInReply::error(500, QStringLiteral("ERR_SERVER"), QStringLiteral("boom"));
        return StandInReply::ok(t.warehouses);
    }));
}

// Serves one sync path from two handlers, chosen by the keys in the body. Each chosen handler
// receives the whole request, and documents run before shifts, so their results come first. A body
// with none of the keys gets an empty results list.
void installTillSyncRoute(TenantStandIn &api, StandInHandler documents, StandInHandler shifts) {
    api.route("POST", kApi + QStringLiteral("/pos/sync"), [documents, shifts](const StandInRequest &request) {
        const Json body = request.json();
        Json results = Json::array();
        std::vector<StandInHandler> parts;
        if (jsonHas(body, "invoices") || jsonHas(body, "returns")) parts.push_back(documents);
        if (jsonHas(body, "sessions")) parts.push_back(shifts);
        for (const StandInHandler &part : parts) {
            const StandInReply reply = part(request);
            // The first failed or dropped reply is passed on unchanged and ends the loop. If
            // shifts fail after documents succeeded, the documents handler has already run but its
            // results are not sent.
            if (reply.status != 200 || reply.drop != StandInReply::Drop::None) return reply;
            // The false argument turns off parse exceptions, so a malformed body yields a
            // discarded value instead of throwing.
            const Json envelope = Json::parse(reply.body.toStdString(), nullptr, false);
            for (const Json &result : jsonField(jsonField(envelope, "data"), "results")) results.push_back(result);
        }
        return StandInReply::ok(Json{{"results", results}});
    });
}

}  // namespace kelu

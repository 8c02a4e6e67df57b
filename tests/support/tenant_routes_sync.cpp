/*
 * Answers HTTP-style requests of a test API from one in-memory SyncTenant that the routes share.
 * Each handler runs inside the fault rule, so a request can be refused before it has an effect, or
 * take effect and then lose its answer. Uploads pass through two layers of deduplication: a known
 * idempotency key replays the stored answer, and otherwise the client id finds a document already
 * held. Ids for documents and receipts come from one counter, and the cancel and read routes work
 * on the status entries that uploads leave behind.
 */
#include "tenant_routes_sync.h"
#include "support/std_text.h"
#include "support/tenant_api_root.h"
#include "support/idempotency_key_of.h"


namespace kelu {

namespace {


// Runs the handler under the tenant's fault rule.
StandInReply underFault(SyncTenant &t, const StandInRequest &request, const std::function<StandInReply()> &handle) {
    return replyUnderFault(t.fault, request, handle);
}

} // namespace

StandInReply replyUnderFault(const StandInFaultRule &rule, const StandInRequest &request,
                             const std::function<StandInReply()> &handle) {
    const std::optional<StandInFault> fault = rule ? rule(request) : std::nullopt;
    if (!fault) return handle();
    // Without applyFirst a replacement reply returns before the handler runs, so the tenant's
    // state stays as it was and a retry counts as the first arrival.
    if (fault->reply && !fault->applyFirst) {
        StandInReply out = *fault->reply;
        out.delayMs += fault->delayMs;
        return out;
    }
    // The handler runs even when its reply is about to be replaced, because its changes to the
    // tenant are what a later retry must meet.
    StandInReply normal = handle();
    StandInReply out = fault->reply ? *fault->reply : normal;
    // The fault's delay adds to the delay the reply already has: 200 ms in the reply and 300 ms in
    // the fault make 500 ms.
    out.delayMs += fault->delayMs;
    if (fault->cutReply) out.drop = StandInReply::Drop::Cut;
    return out;
}

namespace {

std::optional<StandInReply> refusedDevice(const SyncTenant &t, const StandInRequest &request) {
    // An empty deviceToken turns the check off. Once one is set, a missing header reads as an
    // empty value and is refused like a wrong token.
    if (t.deviceToken.isEmpty()) return std::nullopt;
    if (request.header("X-Device-Token").value_or(QByteArray()) == t.deviceToken.toUtf8()) return std::nullopt;
    return StandInReply::error(401, QStringLiteral("ERR_UNAUTHENTICATED"), QStringLiteral("Device token missing"));
}

Json uploadDocuments(SyncTenant &t, const Json &body) {
    Json results = Json::array();
    // Invoices go before returns, which fixes the order of both the new ids and the results.
    for (const char *list : {"invoices", "returns"}) {
        const Json &documents = jsonField(body, list);
        if (!documents.is_array()) continue;
        const QString kind = QString::fromLatin1(list) == QLatin1String("invoices") ? QStringLiteral("invoice")
                                                                                    : QStringLiteral("return");
        for (const Json &document : documents) {
            const QString uuid = QString::fromStdString(asString(jsonField(document, "client_uuid")));
            // Counted before any decision, so unanswered, refused and repeated documents count as
            // received too.
            ++t.receivedByClientId[uuid];
            // Skips storing as well as answering: a new document left out here is still unknown
            // when it is sent again.
            if (t.unanswered && t.unanswered(uuid)) continue;
            auto held = t.documents.find(uuid);
            if (held == t.documents.end()) {
                if (t.verdict) {
                    // A refused document is not stored, so sending it again under another key, or
                    // none, asks the verdict afresh.
                    if (std::optional<Json> refusal = t.verdict(document)) {
                        Json result = *refusal;
                        result["client_uuid"] = utf8(uuid);
                        results.push_back(std::move(result));
                        continue;
                    }
                }
                SyncTenant::Document stored;
                stored.kind = kind;
                stored.id = ++t.nextId;
                const QString local = QString::fromStdString(asString(jsonField(document, "local_number")));
                // With nextId at 9000, a first invoice gets id 9001 and the number "INV-9001", and
                // a return after it "RET-9002". With keepsLocalNumbers on and local_number "A-17",
                // the number is "A-17"; an empty local number falls back to the prefix and id.
                stored.number = t.keepsLocalNumbers && !local.isEmpty()
                                    ? local
                                    : (kind == QLatin1String("invoice") ? QStringLiteral("INV-") : QStringLiteral("RET-")) +
                                          QString::number(stored.id);
                stored.body = document;
                held = t.documents.emplace(uuid, std::move(stored)).first;
                ++t.createdByClientId[uuid];
                t.invoiceStatus[held->second.id] = QStringLiteral("posted");
                if (kind == QLatin1String("return")) t.returnStatus[held->second.id] = QStringLiteral("posted");
            }
            // Reached by new and already held documents alike, so a repeat gets the id and number
            // of the first upload.
            results.push_back({{"client_uuid", utf8(uuid)},
                               {"status", "posted"},
                               {"id", held->second.id},
                               {"number", utf8(held->second.number)}});
        }
    }
    return results;
}

} // namespace

std::vector<QString> SyncTenant::duplicates() const {
    std::vector<QString> out;
    for (const auto &[uuid, count] : createdByClientId) {
        if (count > 1) out.push_back(uuid);
    }
    return out;
}

int SyncTenant::seenTwice() const {
    int out = 0;
    for (const auto &[uuid, count] : receivedByClientId) {
        // Counts ids, not arrivals: one id received three times adds 1.
        if (count > 1) ++out;
    }
    return out;
}

StandInFaultRule faultOnRequest(const QString &path, int nth, StandInFault fault) {
    // The counter is shared because the rule is a std::function and may be copied; all copies must
    // advance the same count.
    auto seen = std::make_shared<int>(0);
    return [path, nth, fault, seen](const StandInRequest &request) -> std::optional<StandInFault> {
        // The path is compared first, so requests to other paths do not advance the count. After
        // the n-th match the count has moved past nth, and the fault does not fire again.
        if (request.path != path || ++*seen != nth) return std::nullopt;
        return fault;
    };
}

StandInFault committedThenDropped() {
    StandInFault fault;
    // Needed along with the reply: without it replyUnderFault would return the dropped reply
    // before the handler ran, and nothing would be committed.
    fault.applyFirst = true;
    fault.reply = StandInReply::dropped();
    return fault;
}

StandInFault committedThenCut() {
    StandInFault fault;
    fault.applyFirst = true;
    fault.cutReply = true;
    return fault;
}

void installSyncRoutes(TenantStandIn &api, std::shared_ptr<SyncTenant> tenant) {
    // Each route holds its own shared_ptr, so the tenant lives as long as the routes do, even if
    // the caller lets go of it.
    auto keep = [tenant](auto handler) {
        return [tenant, handler](const StandInRequest &request) { return handler(*tenant, request); };
    };

    api.route("GET", kApi + "/pos/bootstrap", keep([](SyncTenant &t, const StandInRequest &request) {
        return underFault(t, request, [&] {
            if (auto refused = refusedDevice(t, request)) return *refused;
            const QString since = request.queryValue(QStringLiteral("since"));
            t.bootstrapSince.push_back(since);
            // Without a delta function, a request with "since" falls through to the full document,
            // and only that one goes over bootstrapLink.
            if (!since.isEmpty() && t.delta) return StandInReply::ok(t.delta(since));
            StandInReply full = StandInReply::ok(t.bootstrap);
            if (t.bootstrapLink) full.over(t.bootstrapLink);
            return full;
        });
    }));

    api.route("POST", kApi + "/pos/sync", keep([](SyncTenant &t, const StandInRequest &request) {
        return underFault(t, request, [&] {
            if (auto refused = refusedDevice(t, request)) return *refused;
            const QString key = keyOf(request);
            // Key and body are recorded before the replay check, so replayed requests show up in
            // these lists, while requests refused for their device token do not.
            t.syncKeys.push_back(key);
            const Json body = request.json();
            t.syncBodies.push_back(body);
            if (!key.isEmpty()) {
                const auto known = t.repliesByKey.find(key);
                // The key alone decides: the body is not compared or processed, so
                // receivedByClientId does not change on a replay.
                if (known != t.repliesByKey.end()) {
                    ++t.keyReplays;
                    return StandInReply::ok(known->second);
                }
            }
            Json data = {{"results", uploadDocuments(t, body)}};
            // Stored before the answer goes out, so a retry after a dropped or cut answer finds
            // it. Refusals inside the results are kept and replayed too.
            if (!key.isEmpty()) t.repliesByKey[key] = data;
            return StandInReply::ok(data);
        });
    }));

    api.route("POST", kApi + "/receipts", keep([](SyncTenant &t, const StandInRequest &request) {
        return underFault(t, request, [&] {
            const QString key = keyOf(request);
            t.receiptKeys.push_back(key);
            const Json body = request.json();
            const QString uuid = QString::fromStdString(asString(jsonField(body, "client_uuid")));
            // Receipts are deduplicated by client id alone; the key is only recorded. A repeat is
            // answered 201 with the first id and number, without asking the verdict again.
            auto held = t.receipts.find(uuid);
            if (held == t.receipts.end()) {
                if (t.receiptVerdict) {
                    if (std::optional<StandInReply> refusal = t.receiptVerdict(body)) return *refusal;
                }
                Json stored = body;
                // Takes the next value of the counter the documents use, so a receipt after
                // document 9002 becomes 9003, "RC-9003".
                stored["id"] = ++t.nextId;
                stored["number"] = "RC-" + std::to_string(t.nextId);
                held = t.receipts.emplace(uuid, std::move(stored)).first;
            }
            return StandInReply::ok({{"id", held->second["id"]}, {"number", held->second["number"]}}, 201);
        });
    }));

    api.route("POST", kApi + "/sales-invoices/{id}/cancel", keep([](SyncTenant &t, const StandInRequest &request) {
        return underFault(t, request, [&] {
            const std::int64_t id = request.param(QStringLiteral("id")).toLongLong();
            t.cancelBodies.push_back(request.json());
            t.cancelPaths.push_back(request.path);
            // The verdict comes before the lookup, so it can refuse an id the tenant does not
            // hold.
            if (t.cancelVerdict) {
                if (std::optional<StandInReply> refusal = t.cancelVerdict(id)) return *refusal;
            }
            // Checked with count because operator[] below would create an entry for an unknown id.
            // An id that is not a number arrives here as 0.
            if (!t.invoiceStatus.count(id))
                return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("No such invoice"));
            t.invoiceStatus[id] = QStringLiteral("cancelled");
            return StandInReply::ok({{"id", id}, {"status", "cancelled"}});
        });
    }));

    api.route("POST", kApi + "/sales-returns/{id}/cancel", keep([](SyncTenant &t, const StandInRequest &request) {
        return underFault(t, request, [&] {
            const std::int64_t id = request.param(QStringLiteral("id")).toLongLong();
            t.cancelBodies.push_back(request.json());
            t.cancelPaths.push_back(request.path);
            // Only ids uploaded as returns, or entered by a test, are found here; an invoice's id
            // gets 404. Cancelling twice succeeds both times.
            if (!t.returnStatus.count(id))
                return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("No such return"));
            t.returnStatus[id] = QStringLiteral("cancelled");
            return StandInReply::ok({{"id", id}, {"status", "cancelled"}});
        });
    }));

    api.route("GET", kApi + "/sales-invoices/{id}", keep([](SyncTenant &t, const StandInRequest &request) {
        return underFault(t, request, [&] {
            const std::int64_t id = request.param(QStringLiteral("id")).toLongLong();
            const auto found = t.invoiceStatus.find(id);
            if (found == t.invoiceStatus.end())
                return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("No such invoice"));
            return StandInReply::ok(
                {{"id", id}, {"number", "INV-" + std::to_string(id)}, {"status", utf8(found->second)}});
        });
    }));
}

}  // namespace kelu

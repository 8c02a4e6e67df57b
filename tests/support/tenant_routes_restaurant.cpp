/*
 * Answers a hub's calls from one RestaurantTenant that the routes share with the test, and records
 * what arrived. Each handler registered here is wrapped: replyUnderFault gets the request first,
 * then underKey looks for a stored answer, and only after that does the handler read or change the
 * tenant. Handlers therefore see no replays. The state is read at request time, so a test may
 * change it between requests.
 */
#include "tenant_routes_restaurant.h"
#include "support/tenant_routes_rst_floor.h"
#include "support/tenant_routes_rst_reports.h"
#include "support/tenant_routes_rst_settings.h"
#include "support/tenant_api_root.h"
#include "support/idempotency_key_of.h"

#include <QCryptographicHash>
#include <QUuid>

namespace kelu {

namespace {

// A null, a number or another type gives a null QString, where get<std::string>() would throw.
QString text(const Json &value) { return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString(); }

// The server's work on a request, or the stored answer of its key.
StandInReply underKey(RestaurantTenant &t, const StandInRequest &request,
                      const std::function<StandInReply(RestaurantTenant &, const StandInRequest &)> &handle) {
    const QString key = keyOf(request);
    // Keyless requests leave here: under the shared empty key, the second would get the first
    // one's stored answer.
    if (key.isEmpty()) return handle(t, request);
    ++t.requestsByKey[key];
    const auto known = t.repliesByKey.find(key);
    if (known != t.repliesByKey.end()) {
        ++t.keyReplays;
        return known->second;
    }
    // Three arrivals with one key give requestsByKey 3, keyReplays 2 and processedByKey 1. The
    // reply is kept after the work, so a handler that throws leaves no answer and the key runs
    // again.
    ++t.processedByKey[key];
    StandInReply reply = handle(t, request);
    // Errors are kept too: a post refused by postVerdict gets the same refusal when its key comes
    // again.
    t.repliesByKey[key] = reply;
    return reply;
}

// An invoice already made decides first, then billVerdict, then the bill's own status. So a bill
// once invoiced keeps answering posted, even if it comes back with another status or a verdict is
// set later.
Json billResult(RestaurantTenant &t, const Json &bill) {
    const QString uuid = text(jsonField(bill, "uuid"));
    auto made = t.invoices.find(uuid);
    if (made == t.invoices.end()) {
        if (t.billVerdict) {
            if (std::optional<Json> verdict = t.billVerdict(bill)) {
                Json result = *verdict;
                // takeSync drops results without a status, so the uuid is added just to those that
                // will be sent.
                if (result.is_object() && jsonHas(result, "status")) result["uuid"] = uuid.toStdString();
                return result;
            }
        }
        if (text(jsonField(bill, "status")) != QLatin1String("POSTED"))
            return Json{{"uuid", uuid.toStdString()}, {"status", "open"}};
        RestaurantTenant::Invoice invoice;
        // The counter moves before use: from 7000 the first invoice gets id 7001 and number
        // RST-7001.
        invoice.id = ++t.nextInvoiceId;
        invoice.number = QStringLiteral("RST-%1").arg(invoice.id);
        made = t.invoices.emplace(uuid, invoice).first;
        ++t.invoicesMade[uuid];
    }
    return Json{{"uuid", uuid.toStdString()},
                {"status", "posted"},
                {"invoice_id", made->second.id},
                {"invoice_number", made->second.number.toStdString()}};
}

// The uuids are counted before a bill is judged, so a bill with an error verdict still counts as
// received. Replays do not get this far: a count above 1 means another processed request or a
// repeat within one body.
StandInReply takeSync(RestaurantTenant &t, const StandInRequest &request) {
    const Json body = request.json();
    t.syncBodies.push_back(body);
    t.syncKeys.push_back(keyOf(request));
    for (const char *list : {"sessions", "orders", "bills"}) {
        const Json &entries = jsonField(body, list);
        if (!entries.is_array()) continue;
        for (const Json &entry : entries) ++t.receivedByUuid[text(jsonField(entry, "uuid"))];
    }
    const Json &events = jsonField(body, "events");
    if (events.is_array())
        for (const Json &event : events) ++t.receivedByUuid[text(jsonField(event, "event_id"))];
    Json bills = Json::array();
    const Json &sent = jsonField(body, "bills");
    if (sent.is_array()) {
        for (const Json &bill : sent) {
            Json result = billResult(t, bill);
            if (result.is_object() && jsonHas(result, "status")) bills.push_back(std::move(result));
        }
    }
    return StandInReply::ok(Json{{"bills", bills}});
}

// Serves PUT as well as POST. The record is made before postVerdict is asked, so refused requests
// are in posts and postOrder too.
StandInReply takePost(RestaurantTenant &t, const StandInRequest &request) {
    const QString path = request.path.mid(kApi.size());
    t.posts[path].push_back(request.json());
    t.postOrder.push_back(QString::fromLatin1(request.method) + QLatin1Char(' ') + path);
    if (t.postVerdict) {
        if (std::optional<StandInReply> reply = t.postVerdict(request)) return *reply;
    }
    return StandInReply::ok();
}

// Entries stay in the queue, so a pull with the same cursor gets them again. With entries at 1, 2
// and 3, cursor=1 answers the last two and cursor 3. A cursor that does not parse counts as 0.
StandInReply pullQr(RestaurantTenant &t, const StandInRequest &request) {
    const std::int64_t cursor = request.queryValue(QStringLiteral("cursor")).toLongLong();
    t.qrCursors.push_back(cursor);
    Json requests = Json::array();
    // Starting from the sent cursor makes a pull without news answer that same cursor; the max
    // below lets the queue be out of order.
    std::int64_t last = cursor;
    for (const auto &[at, entry] : t.qrQueue) {
        if (at <= cursor) continue;
        requests.push_back(entry);
        last = std::max(last, at);
    }
    Json data = Json::object();
    if (t.pollInterval) data["hub_poll_interval"] = *t.pollInterval;
    if (!t.omitCursor) data["cursor"] = last;
    data["requests"] = std::move(requests);
    return StandInReply::ok(data);
}

} // namespace

std::vector<QString> RestaurantTenant::keysProcessedTwice() const {
    std::vector<QString> out;
    for (const auto &[key, count] : processedByKey)
        if (count > 1) out.push_back(key);
    return out;
}

std::vector<QString> RestaurantTenant::invoicesMadeTwice() const {
    std::vector<QString> out;
    for (const auto &[uuid, count] : invoicesMade)
        if (count > 1) out.push_back(uuid);
    return out;
}

void installRestaurantRoutes(TenantStandIn &api, std::shared_ptr<RestaurantTenant> tenant) {
    const auto guarded = [tenant](std::function<StandInReply(RestaurantTenant &, const StandInRequest &)> handle) {
        return [tenant, handle](const StandInRequest &request) {
            // The callback refers to request, so it must run before replyUnderFault returns.
            return replyUnderFault(tenant->fault, request, [&] { return underKey(*tenant, request, handle); });
        };
    };
    api.route("GET", kApi + QStringLiteral("/hub/bootstrap"), guarded([](RestaurantTenant &s, const StandInRequest &) {
                  ++s.bootstrapRequests;
                  // Works on a copy: enrolled devices replace the whole devices list of this
                  // reply, while the test's bootstrap keeps its own.
                  Json data = s.bootstrap;
                  if (!s.enrolled.empty()) {
                      Json devices = Json::array();
                      for (const RestaurantTenant::Enrolled &device : s.enrolled) {
                          // The hash is over the secret's UTF-8 text as enroll returned it, dashes
                          // included, not over the UUID's 16 bytes.
                          const QByteArray key = QCryptographicHash::hash(device.secret.toUtf8(), QCryptographicHash::Sha256);
                          devices.push_back({{"device_uuid", device.deviceUuid.toStdString()},
                                             {"name", "Enrolled " + device.role.toStdString()},
                                             {"platform", "linux"},
                                             {"device_role", device.role.toStdString()},
                                             {"station_id", nullptr},
                                             {"lan_secret_hash", key.toHex().toStdString()}});
                      }
                      data["devices"] = std::move(devices);
                  }
                  return StandInReply::ok(data);
              }));
    api.route("POST", kApi + QStringLiteral("/hub/lan/enroll"), guarded([](RestaurantTenant &s, const StandInRequest &request) {
                  const QString device = s.deviceUuidOf ? s.deviceUuidOf(request)
                                                        : QString::fromUtf8(request.header("X-Device-Token").value_or(QByteArray()));
                  if (device.isEmpty()) return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("no device"));
                  const QString secret = QUuid::createUuid().toString(QUuid::WithoutBraces);
                  // Enrolling again replaces the device's entry, so bootstrap lists it once, with
                  // the newest secret.
                  std::erase_if(s.enrolled, [&](const RestaurantTenant::Enrolled &e) { return e.deviceUuid == device; });
                  s.enrolled.push_back({device, secret, s.enrolRole});
                  Json data{{"lan_secret", secret.toStdString()}, {"device_role", s.enrolRole.toStdString()}};
                  if (s.hubFingerprint) data["hub"] = {{"fp", s.hubFingerprint->toStdString()}};
                  return StandInReply::ok(data);
              }));
    api.route("PUT", kApi + QStringLiteral("/hub/lan/hub"), guarded([](RestaurantTenant &s, const StandInRequest &request) {
                  s.hubFingerprint = text(jsonField(request.json(), "tls_fingerprint"));
                  return StandInReply::ok(Json::object());
              }));
    api.route("POST", kApi + QStringLiteral("/hub/lan/devices"), guarded([](RestaurantTenant &s, const StandInRequest &request) {
                  s.reportedDevices.push_back(request.json());
                  return StandInReply::ok(Json::object());
              }));
    api.route("POST", kApi + QStringLiteral("/hub/qr/tokens/session"), guarded([](RestaurantTenant &s, const StandInRequest &request) {
                  const Json body = request.json();
                  s.qrTokenRequests.push_back(body);
                  const std::string url = "https://order.example/t/" + text(jsonField(body, "session_uuid")).toStdString();
                  return StandInReply::ok(Json{{"url", url}});
              }));
    api.route("GET", kApi + QStringLiteral("/rst/reservations"),
              guarded([](RestaurantTenant &s, const StandInRequest &) { return StandInReply::ok(s.reservations); }));
    api.route("GET", kApi + QStringLiteral("/hub/qr/pull"), guarded(pullQr));
    api.route("POST", kApi + QStringLiteral("/hub/sync"), guarded(takeSync));
    // takePost just records: a reservation posted here does not show up in the GET above.
    for (const char *path : {"/rst/availability", "/hub/qr/ack", "/hub/qr/status", "/rst/reservations"})
        api.route("POST", kApi + QString::fromLatin1(path), guarded(takePost));
    api.route("PUT", kApi + QStringLiteral("/rst/reservations/{uuid}"), guarded(takePost));
    // The floor and report routes are registered without guarded, so the fault rule and stored
    // answers do not apply to them.
    installRestaurantFloorRoutes(api, tenant);
    installRestaurantReportRoutes(api, tenant);
    installRestaurantSettingsRoutes(api, tenant);
}

}  // namespace kelu

/*
 * Plays the server's side of a device's life against one DeviceTenant: sign-in, registration,
 * settings, cash shifts and new products. Login puts a token into userTokens, and the later user
 * routes look the bearer token up there before they do anything else. Registration hands out a
 * separate device token, and attach needs both. Shifts change only through the sync route, whose
 * actions go to runSessionAction; the session routes read the same list back. Tests steer the
 * answers through the tenant's flags and lists, which the handlers read on each request.
 */
#include "support/tenant_routes_device.h"
#include "support/std_text.h"
#include "support/tenant_api_root.h"
#include "support/json_amount.h"

#include <QDateTime>

namespace kelu {

namespace {


QString bearerOf(const StandInRequest &request) {
    const std::optional<QByteArray> header = request.header("Authorization");
    // The match is exact, with the capital letter and the one space, seven characters in all.
    // Anything else gives an empty text, which is not among the tokens login hands out, so the
    // caller gets the 401.
    if (!header || !header->startsWith("Bearer ")) return {};
    return QString::fromUtf8(header->mid(7));
}

QString deviceTokenOf(const StandInRequest &request) {
    return QString::fromUtf8(request.header("X-Device-Token").value_or(QByteArray()));
}

StandInReply unauthorized() {
    return StandInReply::error(401, QStringLiteral("ERR_UNAUTHENTICATED"),
                               QStringLiteral("Unauthenticated"));
}

std::string nowText() {
    // UTC with whole seconds, as in "2026-01-15T08:30:00Z".
    return utf8(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
}

// Searches from the newest shift back, so with two open ones the later is found. The pointer leads
// into tenant.sessions; don't use it after openShift has added to that list.
Json *openSession(DeviceTenant &tenant) {
    for (auto it = tenant.sessions.rbegin(); it != tenant.sessions.rend(); ++it) {
        if ((*it)["status"] == "open") return &*it;
    }
    return nullptr;
}

Json syncResult(const Json &action, bool accepted, const char *message = nullptr) {
    // The action's own client_uuid goes back with the result, so the sender can match each result
    // to what it sent.
    Json result = {{"client_uuid", jsonField(action, "client_uuid")},
                   {"status", accepted ? "accepted" : "rejected"}};
    if (message) result["message"] = message;
    return result;
}

Json runSessionAction(DeviceTenant &tenant, const Json &action) {
    const std::string kind = asString(jsonField(action, "action"));
    Json *open = openSession(tenant);
    if (kind == "open") {
        // Without the flag a second open is accepted and stands beside the first. openSession then
        // finds the new shift, and the older one again once the new one is closed.
        if (open && tenant.rejectOpenWhileOpen) {
            return syncResult(action, false, "A shift is already open on this device");
        }
        const Json accountId = jsonField(action, "cash_account_id");
        // The name for an account id that isn't in cashAccounts; the open is still accepted.
        Json accountName = "Main drawer";
        for (const Json &account : tenant.cashAccounts) {
            if (jsonField(account, "id") == accountId) accountName = jsonField(account, "name");
        }
        tenant.openShift(amountOf(jsonField(action, "opening_float")), jsonField(action, "client_uuid"), accountId,
                         std::move(accountName));
        return syncResult(action, true);
    }
    if (kind == "close") {
        if (!open) return syncResult(action, false, "No open shift to close");
        // The difference is counted minus expected: 95 counted against 100 expected gives -5, a
        // shortage. The shift stays in the list with its new status, so the history routes still
        // show it.
        const double counted = amountOf(jsonField(action, "counted_cash"));
        (*open)["status"] = "closed";
        (*open)["closed_at"] = nowText();
        (*open)["counted_cash"] = counted;
        (*open)["difference"] = counted - amountOf((*open)["expected_cash"]);
        return syncResult(action, true);
    }
    return syncResult(action, false, "Unknown action");
}

}  // namespace

Json DeviceTenant::sessionJson() const { return sessionJson(username); }

Json &DeviceTenant::openShift(double openingFloat, Json clientUuid, Json cashAccountId, Json cashAccountName) {
    // Ids follow the length of the list: 100 for the first shift, 101 for the next. They stay
    // distinct because closing a shift doesn't take it out. The expected cash starts at the
    // opening float, so a close with no change in between compares the count with the float.
    sessions.push_back({{"id", 100 + int(sessions.size())},
                        {"client_uuid", std::move(clientUuid)},
                        {"status", "open"},
                        {"opened_at", nowText()},
                        {"closed_at", nullptr},
                        {"cash_account_id", std::move(cashAccountId)},
                        {"cash_account_name", std::move(cashAccountName)},
                        {"opening_float", openingFloat},
                        {"cash_receipts", 0},
                        {"card_receipts", 0},
                        {"other_receipts", 0},
                        {"returns_total", 0},
                        {"expected_cash", openingFloat},
                        {"counted_cash", nullptr},
                        {"difference", nullptr}});
    return sessions.back();
}

// Builds the main user's session first and then lays the named user's own values over it. A user
// in otherUsers gets an id by position, 4 for the first and 5 for the second; any other name keeps
// id 3.
Json DeviceTenant::sessionJson(const QString &user) const {
    std::string name = "Salma";
    int id = 3;
    for (std::size_t i = 0; i < otherUsers.size(); ++i) {
        if (otherUsers[i].username == user) {
            name = utf8(otherUsers[i].name);
            id = 4 + int(i);
        }
    }
    Json session = {{"user", {{"id", id}, {"name", name}, {"username", utf8(user)}}},
                    {"services", services},
                    {"permissions", permissions},
                    {"features", Json::object()},
                    {"company", {{"name", "Corner Shop"}, {"business_type", "retail"}}}};
    if (!restaurantRole.isEmpty()) {
        session["pos"] = {{"device", {{"restaurant_role", utf8(restaurantRole)}}}};
    }
    for (const User &other : otherUsers) {
        if (other.username != user || !other.session.is_object()) continue;
        for (auto it = other.session.begin(); it != other.session.end(); ++it) {
            // The "user" object is merged field by field, so an override of the name alone keeps
            // the id and username. Every other key replaces the whole value: an own "pos" drops
            // the restaurant role set above.
            if (it.key() == "user") {
                for (auto field = it->begin(); field != it->end(); ++field) session["user"][field.key()] = *field;
            } else {
                session[it.key()] = *it;
            }
        }
    }
    return session;
}

void installDeviceRoutes(TenantStandIn &api, std::shared_ptr<DeviceTenant> tenant) {
    // Handlers capture this plain pointer. It stays valid because keep stores the shared pointer
    // beside each handler, so a handler that uses t has to be wrapped in keep.
    DeviceTenant *t = tenant.get();
    auto keep = [tenant](auto handler) {
        return [tenant, handler](const StandInRequest &request) { return handler(request); };
    };

    api.route("GET", kApi + "/health",
              [](const StandInRequest &) { return StandInReply::json(200, Json{{"status", "ok"}}); });

    // ---- sign-in and session ------------------------------------------------------------
    api.route("POST", kApi + "/auth/login", keep([t](const StandInRequest &request) {
        const Json body = request.json();
        const QString user = QString::fromStdString(asString(jsonField(body, "username")));
        const QString password = QString::fromStdString(asString(jsonField(body, "password")));
        bool known = user == t->username && password == t->password;
        for (const DeviceTenant::User &other : t->otherUsers) known = known || (user == other.username && password == other.password);
        if (!known) {
            return StandInReply::error(401, QStringLiteral("ERR_INVALID_CREDENTIALS"),
                                       QStringLiteral("Wrong user name or password"));
        }
        // Checked after the password, so a wrong one gets 401 even while another session is
        // active. Only a JSON true in "force" gets past; a missing value or the text "true" is
        // refused.
        if (t->otherSessionActive && jsonField(body, "force") != true) {
            StandInReply refusal = StandInReply::error(409, QStringLiteral("OTHER_SESSION_ACTIVE"),
                                                       QStringLiteral("Signed in on another device"));
            // The list of sessions belongs at the top level of the error reply, so the finished
            // body is parsed, extended and written back.
            Json envelope = Json::parse(refusal.body.toStdString());
            envelope["sessions"] = t->otherSessions;
            refusal.body = QByteArray::fromStdString(envelope.dump());
            return refusal;
        }
        // The sign-in takes over from the other device, so the next login passes without "force"
        // until a test sets the flag again.
        t->otherSessionActive = false;
        const QString token = QStringLiteral("user-token-") + QString::number(t->userTokens.size() + 1);
        t->userTokens.insert(token);
        t->tokenUsers.insert(token, user);
        Json data = t->sessionJson(user);
        data["token"] = utf8(token);
        return StandInReply::ok(data);
    }));
    api.route("GET", kApi + "/auth/me", keep([t](const StandInRequest &request) {
        if (!t->userTokens.contains(bearerOf(request))) return unauthorized();
        // A token placed in userTokens without an entry in tokenUsers counts as the main user's.
        return StandInReply::ok(t->sessionJson(t->tokenUsers.value(bearerOf(request), t->username)));
    }));
    api.route("POST", kApi + "/auth/logout", keep([t](const StandInRequest &request) {
        // The removal is also the check: a second logout with the same token gets 401. The
        // tokenUsers entry stays, but the routes read it only after finding the token in
        // userTokens.
        if (!t->userTokens.remove(bearerOf(request))) return unauthorized();
        return StandInReply::ok(Json::object());
    }));

    // ---- device ---------------------------------------------------------------------------
    api.route("POST", kApi + "/device/register", keep([t](const StandInRequest &request) {
        const Json body = request.json();
        // Registration asks for no sign-in, only for the uuid. A refused body leaves the counter
        // and lastRegistration as they were.
        if (asString(jsonField(body, "device_uuid")).empty()) {
            return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"),
                                       QStringLiteral("device_uuid is required"));
        }
        ++t->registrations;
        t->lastRegistration = body;
        // Numbered by the counter, so registering the same uuid again gives a new token, and the
        // earlier one still attaches.
        const QString token = QStringLiteral("device-token-") + QString::number(t->registrations);
        t->deviceTokens.insert(token);
        t->deviceUuids.insert(token, QString::fromStdString(asString(jsonField(body, "device_uuid"))));
        return StandInReply::ok(Json{{"token", utf8(token)}});
    }));
    api.route("POST", kApi + "/auth/attach", keep([t](const StandInRequest &request) {
        if (!t->userTokens.contains(bearerOf(request))) return unauthorized();
        // The user's token is checked first; the separate error code tells a client to register
        // the device rather than sign in again.
        if (!t->deviceTokens.contains(deviceTokenOf(request))) {
            return StandInReply::error(401, QStringLiteral("ERR_DEVICE_UNKNOWN"),
                                       QStringLiteral("Unknown device"));
        }
        const QString user = t->tokenUsers.value(bearerOf(request), t->username);
        for (const DeviceTenant::User &other : t->otherUsers) {
            if (other.username == user) return StandInReply::ok(Json{{"cashier", other.cashier}});
        }
        return StandInReply::ok(Json{{"cashier", t->cashier}});
    }));
    api.route("POST", kApi + "/device/release", keep([t](const StandInRequest &request) {
        if (!t->userTokens.contains(bearerOf(request))) return unauthorized();
        return StandInReply::ok(Json::object());
    }));

    // ---- device settings ----------------------------------------------------------------
    api.route("GET", kApi + "/device/settings", keep([t](const StandInRequest &request) {
        if (!t->userTokens.contains(bearerOf(request))) return unauthorized();
        return StandInReply::ok(t->deviceSettings);
    }));
    api.route("PUT", kApi + "/device/settings", keep([t](const StandInRequest &request) {
        if (!t->userTokens.contains(bearerOf(request))) return unauthorized();
        const Json patch = request.json();
        if (!patch.is_object()) {
            return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"), QStringLiteral("bad patch"));
        }
        // Merges the top level only: a nested object replaces the stored one whole, and a null is
        // stored as null rather than removing the key. Keys not in the patch keep their values.
        for (const auto &[key, value] : patch.items()) t->deviceSettings[key] = value;
        t->acceptedSettingsPatches.append(patch);
        return StandInReply::ok(t->deviceSettings);
    }));

    // ---- POS sessions (cash shifts) ------------------------------------------------------
    api.route("GET", kApi + "/pos/session", keep([t](const StandInRequest &request) {
        if (!t->userTokens.contains(bearerOf(request))) return unauthorized();
        const Json *open = openSession(*t);
        // With no open shift the reply is still a success, with null as its data.
        return StandInReply::ok(open ? *open : Json());
    }));
    api.route("POST", kApi + "/pos/sync", keep([t](const StandInRequest &request) {
        if (!t->userTokens.contains(bearerOf(request))) return unauthorized();
        Json results = Json::array();
        const Json body = request.json();
        // Actions run in the order sent, and each sees what the earlier ones did: a close followed
        // by an open passes even with rejectOpenWhileOpen. A rejected action doesn't stop the rest
        // and shows only in its own result.
        for (const Json &action : jsonField(body, "sessions")) {
            results.push_back(runSessionAction(*t, action));
        }
        return StandInReply::ok(Json{{"results", results}});
    }));
    api.route("GET", kApi + "/pos/sessions", keep([t](const StandInRequest &request) {
        if (!t->userTokens.contains(bearerOf(request))) return unauthorized();
        // A missing or unreadable per_page becomes 0, which means no limit. The shifts go out
        // newest first, and the count passed on covers the whole list: of 5 shifts with per_page
        // 2, two are sent with a count of 5.
        const int perPage = request.queryValue(QStringLiteral("per_page")).toInt();
        Json items = Json::array();
        for (auto it = t->sessions.rbegin(); it != t->sessions.rend(); ++it) {
            if (perPage > 0 && int(items.size()) >= perPage) break;
            items.push_back(*it);
        }
        return StandInReply::page(items, 1, perPage, int(t->sessions.size()), 1);
    }));
    api.route("GET", kApi + "/pos/sessions/{id}", keep([t](const StandInRequest &request) {
        if (!t->userTokens.contains(bearerOf(request))) return unauthorized();
        // With the flag off every id gets the same 404 as an unknown shift.
        if (!t->detailEndpoint) {
            return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("Not found"));
        }
        for (const Json &session : t->sessions) {
            if (QString::number(asInt(session["id"])) == request.param(QStringLiteral("id"))) {
                // A session stored with its own document lists answers them.
                Json detail = session;
                if (!jsonHas(detail, "counts")) detail["counts"] = {{"invoices", 0}, {"returns", 0}};
                for (const char *list : {"invoices", "returns", "receipts"}) {
                    if (!jsonHas(detail, list)) detail[list] = Json::array();
                }
                return StandInReply::ok(detail);
            }
        }
        return StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND"), QStringLiteral("Not found"));
    }));

    // ---- quick product definition --------------------------------------------------------
    api.route("POST", kApi + "/pos/items", keep([t](const StandInRequest &request) {
        if (!t->userTokens.contains(bearerOf(request))) return unauthorized();
        const Json body = request.json();
        const QString barcode = QString::fromStdString(asString(jsonField(body, "barcode")));
        // An empty barcode is neither checked nor remembered, so many products can go without one.
        // A taken one is refused before an id is used up, with the message under the field's name.
        if (!barcode.isEmpty() && t->takenBarcodes.contains(barcode)) {
            return StandInReply::error(422, QStringLiteral("ERR_VALIDATION"),
                                       QStringLiteral("The given data was invalid."), Json::object(),
                                       Json{{"barcode", Json::array({"The barcode has already been taken."})}});
        }
        if (!barcode.isEmpty()) t->takenBarcodes.insert(barcode);
        const int id = t->nextItemId++;
        Json data = {{"id", id}, {"name", jsonField(body, "name")}, {"barcode", jsonField(body, "barcode")}};
        // The server writes prices as decimal texts.
        if (jsonHas(body, "price")) data["price"] = shortestDoubleText(asDouble(body["price"]));
        return StandInReply::ok(data);
    }));
}

}  // namespace kelu

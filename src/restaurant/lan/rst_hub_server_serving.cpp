// RstHubServer once a device has authenticated: its commands, its reads and the events pushed to it.
#include "restaurant/lan/rst_hub_server.h"

#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/domain/rst_permission.h"
#include "restaurant/hub/rst_dispatcher.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_pin_verifier.h"
#include "restaurant/hub/rst_queries.h"
#include "restaurant/lan/lan_config_dump.h"
#include "restaurant/lan/lan_protocol.h"
#include "restaurant/lan/rst_hub_connection.h"
#include "restaurant/lan/rst_hub_device_rows.h"

#include <QTimer>

#include <array>
#include <utility>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;


// Who may ask which query. A queue display also reads the configuration copy: its link asks for
// it like every other device's before it goes online.
bool mayAsk(const QString &role, const QString &query) {
    static const QStringList kitchen{QStringLiteral("open_tickets"), QStringLiteral("config_digest"),
                                     QStringLiteral("config_page"), QStringLiteral("store_config")};
    static const QStringList queue{QStringLiteral("ready_queue"), QStringLiteral("config_digest"),
                                   QStringLiteral("config_page")};
    // Only these two display roles are held to a list. Any other role, an empty one included,
    // falls through to true, so a new restricted role needs its own line here.
    if (role == QLatin1String("kds")) return kitchen.contains(query);
    if (role == QLatin1String("queue_display")) return queue.contains(query);
    return true;
}

// Names the hub recognises, whether or not a reader is plugged in for them. A query added to the
// readers must be named here too or queryData refuses it, and in mayAsk's lists if a display is to
// read it.
const QStringList &knownQueries() {
    static const QStringList names{
        QStringLiteral("floor"),        QStringLiteral("session_detail"),  QStringLiteral("order_detail"),
        QStringLiteral("open_counter_orders"), QStringLiteral("open_tickets"), QStringLiteral("ready_queue"),
        QStringLiteral("reservations"), QStringLiteral("open_deliveries"), QStringLiteral("qr_pending"),
        QStringLiteral("staff"),        QStringLiteral("store_config"),    QStringLiteral("shift_state"),
        QStringLiteral("config_digest"), QStringLiteral("config_page"),    QStringLiteral("pin_challenge")};
    return names;
}

// Starts from an array so that an actor without keys gives [] and not null.
Json keysJson(const RstActor &actor) {
    Json keys = Json::array();
    for (const auto &key : actor.keys) keys.push_back(key);
    return keys;
}

} // namespace

// Runs one command in a fixed order: rate limit, the two session commands, the acting user, an
// approval, then the dispatcher. Failures after the limit are thrown as RstException. The
// connection is held by shared pointer, so it outlives the waits even when it is removed from the
// list meanwhile.
QCoro::Task<void> RstHubServer::command(ConnectionPtr connection, Json messageId, Json message, Json payload) {
    // Checked before the type is read, so VERIFY_PIN and LOCK_USER use up the same allowance as
    // other commands.
    if (!connection->commandTimes.allow(nowMs())) {
        Json fields = Json::object();
        fields["reply_to"] = messageId;
        // Answered here rather than thrown, to carry the waiting time. The limit looks at one
        // second, so commands that filled it have left it 1000 ms later, and the error is marked
        // retryable.
        Json errorPayload = LanProtocol::errorPayload(std::string(rstErrorWire(RstError::rateLimited)), Json{{"retry_after_ms", 1000}}, true);
        fields["payload"] = std::move(errorPayload);
        send(*connection, QStringLiteral("ERROR"), fields);
        co_return;
    }
    const QString type = LanProtocol::textField(message, "command_type").value_or(QString());
    // Must come before the actor is looked up: this command creates the session, and without one
    // the check below would answer userLocked. It gets the payload unredacted because it needs the
    // proof.
    if (type == QLatin1String("VERIFY_PIN")) co_return co_await verifyPin(connection, messageId, std::move(payload));
    // Ends the staff session but leaves the device connected and authenticated. It answers OK even
    // when nobody was signed in, and changes nothing for a kds, whose actor does not come from the
    // session.
    if (type == QLatin1String("LOCK_USER")) {
        connection->actor.reset();
        Json fields = Json::object();
        fields["reply_to"] = messageId;
        fields["payload"] = Json{{"status", "OK"}, {"data", Json::object()}};
        send(*connection, QStringLiteral("RESULT"), std::move(fields));
        co_return;
    }
    std::optional<RstActor> actor = co_await currentActorOf(connection);
    if (!actor) throw RstException(RstError::userLocked);
    // Refused even with a staff session. A queue display without one has already been answered
    // userLocked by the line above.
    if (connection->role() == QLatin1String("queue_display")) throw RstException(RstError::notAuthorized);
    // Null when no approval was sent. It is copied out before the payload is moved into redacted
    // below.
    Json approval = payload.contains("approval") ? payload["approval"] : Json();
    // The elevated actor lives in this call alone and is not stored on the connection, so an
    // approval covers one command and the next starts from the plain session again.
    RstActor acting = co_await _pins.elevate(std::move(*actor), std::move(approval));
    // From here on the dispatcher sees the redacted payload, not what the device sent.
    Json cleaned = RstPinVerifier::redacted(std::move(payload));
    const std::optional<std::int64_t> expected = J::intOrNull(message.value("expected_version", Json()));
    const std::optional<QString> key = LanProtocol::textField(message, "idempotency_key");
    RstResult result = co_await _dispatcher->dispatch(std::move(acting), type, std::move(cleaned), expected, key);
    std::int64_t seq = 0;
    // A result without a seq of its own is answered with the hub's current one, so the reply's seq
    // is a number in both cases.
    if (result.seq) {
        seq = *result.seq;
    } else {
        seq = co_await currentSeq();
    }
    Json fields = Json::object();
    fields["reply_to"] = messageId;
    // Echoes the id the device sent, or null; whatever the command itself returns is in data.
    fields["entity_id"] = message.value("entity_id", Json());
    Json resultPayload = Json::object();
    // A replayed command still carries its seq and data, so a device that missed the first answer
    // can carry on from this one.
    resultPayload["status"] = result.replayed ? "DUPLICATE" : "OK";
    resultPayload["seq"] = seq;
    resultPayload["data"] = std::move(result.data);
    fields["payload"] = std::move(resultPayload);
    send(*connection, QStringLiteral("RESULT"), std::move(fields));
}

// Signs a staff member in on this connection. The session is replaced only once verify has
// returned, so an exception from it leaves the earlier session as it was.
QCoro::Task<void> RstHubServer::verifyPin(ConnectionPtr connection, Json messageId, Json payload) {
    const std::optional<std::int64_t> userId = J::intOrNull(payload.value("user_id", Json()));
    const std::optional<QString> proof = LanProtocol::textField(payload, "pin_proof");
    // The proof answers one challenge handed out by the query "pin_challenge".
    const std::optional<QString> challenge = LanProtocol::textField(payload, "challenge");
    if (!userId || !proof || !challenge) throw RstException(RstError::validationFailed);
    const QString role = connection->role();
    const std::optional<QString> device = connection->deviceUuid;
    const std::optional<std::int64_t> station = connection->stationId;
    RstActor actor = co_await _pins.verify(*proof, *userId, *challenge, role, device, station);
    Json data = Json::object();
    // A missing user id or discount limit goes out as null, which keeps "no limit set" apart from
    // a limit of 0.
    data["user_id"] = actor.userId ? Json(*actor.userId) : Json();
    data["name"] = actor.name;
    data["role"] = actor.role;
    data["keys"] = keysJson(actor);
    data["discount_limit"] = actor.discountLimit ? Json(*actor.discountLimit) : Json();
    // Last use of actor, since it is moved from here; the reply's data has to be built before.
    connection->actor = std::move(actor);
    Json fields = Json::object();
    fields["reply_to"] = messageId;
    fields["payload"] = Json{{"status", "OK"}, {"data", std::move(data)}};
    send(*connection, QStringLiteral("RESULT"), std::move(fields));
}

// Tells who is acting on this connection, or none when a PIN is needed first. A kds has no PIN
// session: its actor is built anew from the device, with the default keys of KITCHEN and the
// device's own station.
QCoro::Task<std::optional<RstActor>> RstHubServer::currentActorOf(ConnectionPtr connection) {
    if (connection->role() == QLatin1String("kds")) {
        RstActor kitchen;
        kitchen.name = connection->deviceUuid.value_or(QStringLiteral("kds")).toStdString();
        kitchen.role = "KITCHEN";
        kitchen.keys = RstPermission::defaultsFor("KITCHEN");
        if (connection->deviceUuid) kitchen.deviceUuid = connection->deviceUuid->toStdString();
        kitchen.deviceRole = "kds";
        kitchen.stationId = connection->stationId;
        co_return kitchen;
    }
    if (!connection->actor) co_return std::nullopt;
    // A copy goes into refresh, so connection->actor stays readable for other handlers and for
    // allowed() during the wait.
    RstActor session = *connection->actor;
    std::optional<RstActor> fresh = co_await _pins.refresh(std::move(session));
    // An empty answer ends the session too. New keys take effect at once for the POS events that
    // allowed() lets through and for the payment details in query.
    connection->actor = fresh;
    co_return fresh;
}

// Answers a read without asking for a staff session, since the staff list and the PIN challenge
// are needed before anyone can sign in.
QCoro::Task<void> RstHubServer::query(ConnectionPtr connection, Json messageId, Json payload) {
    const QString name = LanProtocol::textField(payload, "query").value_or(QString());
    Json args = J::map(payload.value("args", Json()));
    const QString role = connection->role();
    // An unknown name passes this line and fails in queryData instead: a kds asking for "floor"
    // gets notAuthorized, one asking for "foo" gets validationFailed.
    if (knownQueries().contains(name) && !mayAsk(role, name)) throw RstException(RstError::notAuthorized);
    Json data = co_await queryData(connection, name, std::move(args));
    // Looked at after the wait, so the session at the time of the reply counts. It applies to
    // whatever query was asked, plugged-in readers included.
    if (role == QLatin1String("waiter") && !(connection->actor && connection->actor->can("take_payment")))
        data = LanProtocol::stripPaymentDetails(data);
    Json fields = Json::object();
    fields["reply_to"] = messageId;
    Json resultPayload = Json::object();
    resultPayload["status"] = "OK";
    resultPayload["data"] = std::move(data);
    fields["payload"] = std::move(resultPayload);
    send(*connection, QStringLiteral("RESULT"), std::move(fields));
}

// The built-in names are matched first, so a reader registered under one of them is not reached.
// Only open_tickets is adjusted here and then passed on to its reader.
QCoro::Task<Json> RstHubServer::queryData(ConnectionPtr connection, QString name, Json args) {
    if (name == QLatin1String("floor")) co_return co_await _queries.floor();
    if (name == QLatin1String("session_detail")) {
        const QString uuid = LanProtocol::textField(args, "session_uuid").value_or(QString());
        // A session that is not found is no error: the device gets status OK with null data.
        std::optional<Json> detail = co_await _queries.sessionDetail(uuid);
        co_return detail ? std::move(*detail) : Json();
    }
    if (name == QLatin1String("staff")) co_return co_await _pins.lockList();
    if (name == QLatin1String("pin_challenge")) {
        // A connection holds a few challenges at most: asking for more withdraws the oldest.
        const QString challenge = _pins.challenge();
        connection->challenges.push_back(challenge);
        // With the default limit of 4, the fifth request makes the list five long and the first
        // challenge is withdrawn. verifyPin does not take answered ones off the list, so they
        // count until they are pushed out.
        while (int(connection->challenges.size()) > _options.challengesPerConnection) {
            _pins.withdraw(connection->challenges.front());
            connection->challenges.pop_front();
        }
        co_return Json{{"challenge", challenge.toStdString()}};
    }
    if (name == QLatin1String("store_config")) {
        Json config = _callbacks.storeConfigJson ? _callbacks.storeConfigJson() : Json();
        co_return config.is_object() ? config : Json();
    }
    if (name == QLatin1String("shift_state")) {
        // Stays empty when there is no callback or it does not know, and the device then reads
        // "unknown".
        std::optional<QString> state;
        if (_callbacks.shiftState) state = co_await _callbacks.shiftState();
        co_return Json{{"status", state.value_or(QStringLiteral("unknown")).toStdString()}};
    }
    if (name == QLatin1String("config_digest")) {
        // The same digest that announceConfigChanged pushes, so a device can compare the two.
        const QString digest = co_await _dump.digest();
        co_return Json{{"config_digest", digest.toStdString()}, {"schema_version", kSchemaVersion}};
    }
    if (name == QLatin1String("config_page")) {
        const QString table = LanProtocol::textField(args, "table").value_or(QString());
        // A negative offset is read as 0: -50 gives the first page.
        const std::int64_t offset = std::max<std::int64_t>(0, J::integer(args.value("offset", Json()), 0));
        co_return co_await _dump.page(table, offset);
    }
    // Overwrites what the display sent: one at station 3 asking for station 5 reads 3. A display
    // without a station sends null to the reader.
    if (name == QLatin1String("open_tickets") && connection->role() == QLatin1String("kds")) {
        // A kitchen display always reads its own station's tickets.
        args["station_id"] = connection->stationId ? Json(*connection->stationId) : Json();
    }
    auto reader = readers.find(name);
    // The name is checked again because query applies mayAsk to known names only; a reader under
    // an unlisted name would otherwise be open to the displays as well.
    if (!knownQueries().contains(name) || reader == readers.end()) throw RstException(RstError::validationFailed);
    // The entry must stay in readers until this returns, since a lambda's captures live in the
    // stored function and not in its coroutine.
    co_return co_await reader->second(std::move(args));
}

// Records how far the device has received events. It sends no reply, and drops a message without a
// usable seq.
QCoro::Task<void> RstHubServer::acknowledge(ConnectionPtr connection, Json payload) {
    const std::optional<std::int64_t> seq = J::intOrNull(payload.value("seq", Json()));
    if (!seq || !connection->deviceUuid) co_return;
    const QString id = *connection->deviceUuid;
    const std::int64_t value = *seq;
    const auto store = [id, value](DbConnection &c) { LanDeviceRows::setAcked(c, id, value); };
    co_await _db.run(store);
}

// Decides by the audience and the connection's role, and the order of the tests matters: each line
// relies on the roles already settled above it. An audience not named here reaches every role but
// the two displays.
bool RstHubServer::allowed(const Connection &connection, const QString &audience) const {
    const QString role = connection.role();
    if (audience == QLatin1String("PUBLIC")) return true;
    if (role == QLatin1String("queue_display")) return false;
    if (audience.startsWith(QLatin1String("STATION:"))) {
        if (role != QLatin1String("kds")) return true;
        bool ok = false;
        // 8 is the length of "STATION:", so "STATION:3" gives 3: the kds of station 3 gets the
        // event, that of station 5 does not. A kds without a station gets those of all stations,
        // and a number that does not parse reaches no kds that has one.
        const qint64 station = audience.mid(8).toLongLong(&ok);
        if (connection.stationId && (!ok || *connection.stationId != station)) return false;
        return true;
    }
    if (role == QLatin1String("kds")) return false;
    // Other devices get POS events only while someone who may take payments is signed in on them.
    if (audience == QLatin1String("POS") && role != QLatin1String("pos"))
        return connection.actor && connection.actor->can("take_payment");
    return true;
}

void RstHubServer::broadcast(const RstEmittedEvent &event) {
    // The event is written once for each form a role sees (in full, without the kitchen's prices,
    // or the queue display's number alone), and each device gets that text with a message_id of
    // its own, sent with the other events waiting for it (sendWaitingEvents).
    enum Form { full, kitchen, queue, forms };
    // Filled on first use. With one pos, two waiters and three kds allowed, two texts are written
    // for six waiting entries. A new form must stand before forms, which is the array's size.
    std::array<std::optional<LanProtocol::Stamped>, forms> written;
    const auto textOf = [&](Form form) -> const LanProtocol::Stamped & {
        std::optional<LanProtocol::Stamped> &text = written[form];
        if (text) return *text;
        Json fields = Json::object();
        fields["event_type"] = event.eventType.toStdString();
        fields["seq"] = event.seq;
        // An event about no entity carries null, not an empty string.
        fields["entity_id"] = event.entityId.isEmpty() ? Json() : Json(event.entityId.toStdString());
        if (form == kitchen)
            fields["payload"] = LanProtocol::stripKitchenPrices(event.payload);
        else if (form == queue)
            fields["payload"] = Json{{"display_number", event.payload.is_object()
                                                            ? event.payload.value("display_number", Json())
                                                            : Json()}};
        else
            fields["payload"] = event.payload;
        text = LanProtocol::stamped(QStringLiteral("EVENT"), _identity.pos, std::move(fields));
        return *text;
    };
    for (const auto &connection : _connections) {
        if (!connection->authenticated || !connection->isOpen() || !allowed(*connection, event.audience)) continue;
        const QString role = connection->role();
        const Form form = role == QLatin1String("kds")             ? kitchen
                          : role == QLatin1String("queue_display") ? queue
                                                                   : full;
        connection->waitingEvents.emplace_back(textOf(form), LanProtocol::newMessageId());
    }
    // Once the turn that published this is over, or once the spacing since the last events is.
    if (_eventTimer->isActive()) return;
    // Before the first sending the full spacing counts as elapsed. With 8 ms, a last sending 3 ms
    // ago gives a delay of 5, and one 20 ms ago gives 0, which fires when control is back in the
    // event loop.
    const qint64 since = _lastEvents.isValid() ? _lastEvents.elapsed() : _options.eventSpacing.count();
    _eventTimer->start(int(std::max<qint64>(0, _options.eventSpacing.count() - since)));
}

void RstHubServer::sendWaitingEvents() {
    _lastEvents.start();
    // Goes through a copy, so a connection removed while its events are sent neither upsets the
    // loop nor is freed during it.
    for (const auto &connection : std::vector<ConnectionPtr>(_connections)) sendWaitingEvents(*connection);
}

void RstHubServer::sendWaitingEvents(Connection &connection) {
    if (connection.waitingEvents.empty()) return;
    // Emptied before the first send: an event that arrives during sending goes into a new list,
    // and a nested call does not send these twice.
    std::vector<std::pair<LanProtocol::Stamped, QByteArray>> events = std::exchange(connection.waitingEvents, {});
    // Nothing is kept for a device whose socket closed meanwhile.
    for (const auto &[text, id] : events) {
        if (!connection.isOpen()) return;
        // The shared text is cut where the message_id belongs, so each device's own id goes in
        // without writing the JSON again.
        connection.socket->sendText({text.before, id, text.after});
    }
    if (connection.socket) _peakUnsent = std::max(_peakUnsent, connection.socket->unsentBytes());
}

QCoro::Task<void> RstHubServer::announceConfigChanged() {
    // Must come before digest(), which could otherwise return the value kept from before the
    // change.
    _dump.dropDigest();
    const QString digest = co_await _dump.digest();
    // Copied after the wait, so devices that authenticated during it are told as well. This event
    // skips allowed() and the spacing and has no seq; both displays get it, and both may ask for
    // the configuration.
    for (const auto &connection : std::vector<ConnectionPtr>(_connections)) {
        if (!connection->authenticated) continue;
        Json fields = Json::object();
        fields["event_type"] = "CONFIG_UPDATED";
        fields["payload"] = Json{{"config_digest", digest.toStdString()}};
        send(*connection, QStringLiteral("EVENT"), fields);
    }
}

}  // namespace kelu

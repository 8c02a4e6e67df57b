/*
 * Runs one coroutine loop that attempts a link, parks while the link holds and backs off after a
 * failure. An attempt connects with stored credentials or pairs first, then copies the
 * configuration before the phase becomes online. Client signals, a finished pairing and stop reach
 * the loop through wakeUp, which resumes parked waits by number from the event loop. The object
 * can be destroyed while a step waits, so steps hold a copy of the shared _alive flag and test it
 * before going on. Credentials, pinned fingerprint, last endpoint and configuration digest are
 * stored, and so carry over from one attempt to the next.
 */
#include "restaurant/lan/lan_device_link.h"

#include "core/models/store_config.h"
#include "core/services/secure_store.h"
#include "core/services/storage_service.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/domain/rst_exception.h"

#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <map>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// The link object went away while a step waited: the rest of the step touches nothing.
struct LinkGone {};

// Meant for the point right after a co_await, during which the destructor may have run. Throwing
// unwinds the nested steps up to loop, which returns without reading a member; the flag itself
// outlives the object through the caller's copy.
void check(const std::shared_ptr<bool> &alive) {
    if (!*alive) throw LinkGone{};
}

QString key(const char *name) { return QString::fromLatin1(name); }

} // namespace

LanDeviceLink::LanDeviceLink(LanHubClient &client, AppDatabase &db, LanHubBrowse browse, StorageService &storage,
                             SecureStore &secrets, Options options, QObject *parent)
    : QObject(parent), _client(client), _db(db), _browse(std::move(browse)), _storage(storage), _secrets(secrets),
      _options(std::move(options)), _udp(_options.udp), _dump(db) {
    // generateDouble lies in [0, 1), so the default factor runs from 0.8 to just under 1.2 and
    // devices that lose the same hub together do not retry in step.
    if (!_options.jitter)
        _options.jitter = [] { return 0.8 + 0.4 * QRandomGenerator::global()->generateDouble(); };
}

// The flag falls before stop, so a step waiting on the network or on storage finds the link gone.
// The resumptions stop schedules have this object as their context, and Qt drops them with it.
LanDeviceLink::~LanDeviceLink() {
    *_alive = false;
    stop();
}

std::chrono::milliseconds LanDeviceLink::backoffDelay(int failures, double factor, std::chrono::milliseconds unit) {
    // The clamp keeps the shift small however long the hub is away. With 4 or more failures 1 << 4
    // gives 16, capped to 15; at a factor of 0.8 and a unit of 1000 ms that is 12000 ms. The
    // factor applies after the cap, so a wait can exceed 15 units.
    const int exponent = std::clamp(failures, 0, 4);
    const double units = std::min(double(1 << exponent), 15.0);
    return std::chrono::milliseconds(std::llround(units * factor * double(unit.count())));
}

void LanDeviceLink::setPhase(LanLinkPhase phase) {
    // needsCode is told every time, so that the code entry refreshes its offer.
    if (phase == _phase && phase != LanLinkPhase::needsCode) return;
    _phase = phase;
    emit phaseChanged(phase);
}

void LanDeviceLink::wakeUp() {
    // The numbers are copied first because resumeWaiter erases from _waiting, which would
    // invalidate the iterator of a loop running over the map itself.
    std::vector<std::uint64_t> ids;
    for (const auto &entry : _waiting) ids.push_back(entry.first);
    for (std::uint64_t id : ids) resumeWaiter(id);
}

void LanDeviceLink::start() {
    if (_running) return;
    _running = true;
    _states = connect(&_client, &LanHubClient::stateChanged, this, &LanDeviceLink::onClientState);
    _changes = connect(&_client, &RstGateway::changes, this, &LanDeviceLink::onChange);
    // The new number makes a loop from before a stop end itself, even if it is still inside an
    // attempt. The task starts running at once and goes on after its handle is dropped, so the
    // signals are connected before it.
    QCoro::Task<void> running = loop(_alive, ++_run);
    Q_UNUSED(running);
}

void LanDeviceLink::stop() {
    const bool wasRunning = _running;
    _running = false;
    disconnect(_states);
    disconnect(_changes);
    // The signals are already disconnected, so the state change of the teardown does not come back
    // to onClientState. _running is false before wakeUp, so the loop, once resumed, sees that it
    // has to end.
    if (wasRunning) _client.teardown();
    wakeUp();
}

void LanDeviceLink::onClientState(HubLinkState state) {
    // The phase is set before the loop is woken, because the loop reads it at the top of its next
    // pass and breaks on these two.
    if (state == HubLinkState::revoked) setPhase(LanLinkPhase::revoked);
    if (state == HubLinkState::updateRequired) setPhase(LanLinkPhase::updateRequired);
    // A fallen link is tried again; after a revocation or a refused version the loop ends.
    if (state == HubLinkState::disconnected || state == HubLinkState::revoked ||
        state == HubLinkState::updateRequired)
        wakeUp();
}

// A configuration notice copies all tables, but only if the client's digest differs from the
// stored one. An availability notice copies its single table without reading or storing the
// digest.
void LanDeviceLink::onChange(const RstChange &change) {
    if (change.type == QLatin1String("CONFIG_UPDATED")) {
        QCoro::Task<void> restoring = restoreOnNotice(_alive, false);
        Q_UNUSED(restoring);
    } else if (change.type == QLatin1String("PRODUCT_AVAILABILITY_CHANGED")) {
        QCoro::Task<void> restoring = restoreOnNotice(_alive, true);
        Q_UNUSED(restoring);
    }
}

// Nobody awaits this task, so LinkGone and other exceptions end here; a failed table copy has by
// then been reported through tablesRestored.
QCoro::Task<void> LanDeviceLink::restoreOnNotice(Alive alive, bool availabilityOnly) {
    try {
        if (availabilityOnly) {
            const QStringList tables{QStringLiteral("rst_unavailable_products")};
            co_await restoreTables(alive, tables);
        } else {
            co_await restoreConfigIfChanged(alive);
        }
    } catch (...) {
        // the stored digest is unchanged: the next announcement or link copies again
    }
}

namespace {

// Parks the loop until the link resumes it by its number.
struct Parked {
    std::map<std::uint64_t, std::coroutine_handle<>> &waiting;
    std::uint64_t id;
    // Always suspends: a wakeUp that came before the wait finds no entry and is not remembered.
    // That is why the loop looks at the client's state before it parks.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { waiting[id] = handle; }
    void await_resume() const noexcept {}
};

} // namespace

// The limit's timer and wakeUp can both name the same wait. Whichever comes first erases the entry
// and the other returns here, so a handle is not resumed twice.
void LanDeviceLink::resumeWaiter(std::uint64_t id) {
    auto found = _waiting.find(id);
    if (found == _waiting.end()) return;
    const std::coroutine_handle<> handle = found->second;
    _waiting.erase(found);
    // Resumed from the event loop, once; never after the link is gone.
    QTimer::singleShot(0, this, [handle] { handle.resume(); });
}

QCoro::Task<void> LanDeviceLink::waitForWake(Alive alive, std::optional<std::chrono::milliseconds> limit) {
    if (!*alive) co_return;
    // Each wait gets a fresh number, so the timer of a wait that wakeUp ended early cannot cut a
    // later one short.
    const std::uint64_t id = ++_nextWaiter;
    if (limit) QTimer::singleShot(*limit, this, [this, id] { resumeWaiter(id); });
    co_await Parked{_waiting, id};
}

QCoro::Task<std::optional<QString>> LanDeviceLink::secret(const char *name) {
    std::optional<QString> value = co_await _secrets.read(key(name));
    // An empty value counts as missing, so callers have one case to test.
    if (value && value->isEmpty()) value.reset();
    co_return value;
}

QCoro::Task<std::optional<HubCredentials>> LanDeviceLink::credentials() {
    const std::optional<QString> text = co_await secret(kCredentialsKey);
    if (!text) co_return std::nullopt;
    // With exceptions turned off, broken text gives a discarded value. It counts as no
    // credentials, and the attempt goes on to pairing instead of failing each time on the same
    // text.
    const Json value = Json::parse(text->toStdString(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) co_return std::nullopt;
    co_return HubCredentials::fromJson(value);
}

QCoro::Task<void> LanDeviceLink::loop(Alive alive, std::uint64_t run) {
    int failures = 0;
    // A loop that a stop ended stays ended, also when the link was started again meanwhile.
    const auto current = [&] { return *alive && _running && _run == run; };
    while (current()) {
        if (_phase == LanLinkPhase::revoked || _phase == LanLinkPhase::updateRequired) break;
        bool linked = false;
        std::optional<RstError> failure;
        try {
            linked = co_await connectOnce(alive);
        } catch (const LinkGone &) {
            co_return;
        } catch (const RstException &e) {
            // Only an RstException leaves a code to act on; after any other exception failure
            // stays empty and the loop just backs off.
            failure = e.error();
        } catch (...) {
        }
        if (!*alive) co_return;
        if (linked) {
            // Until the link falls, a stop or a pairing; a link that already fell is tried again.
            if (_client.state() == HubLinkState::online) co_await waitForWake(alive, std::nullopt);
            if (!*alive) co_return;
            failures = 0;
            continue;
        }
        if (failure == RstError::deviceRevoked) {
            setPhase(LanLinkPhase::revoked);
            break;
        }
        // Only the credentials go. The cloud secret and the pinned fingerprint stay, so the next
        // attempt can pair again without a typed code.
        if (failure == RstError::authFailed) {
            // The hub no longer knows this device's token: pair again at the next attempt.
            QCoro::Task<void> removing = _secrets.remove(key(kCredentialsKey));
            try {
                co_await std::move(removing);
            } catch (...) {
            }
            if (!*alive) co_return;
        }
        // A stop, a revocation or a refused version may have come during the attempt, by signal or
        // from the schema test in connectOnce; the loop then ends without another wait.
        if (!current() || _phase == LanLinkPhase::revoked || _phase == LanLinkPhase::updateRequired) break;
        // needsCode is kept through the back-off, so the code entry does not vanish between
        // attempts.
        if (_phase != LanLinkPhase::needsCode) setPhase(LanLinkPhase::searching);
        // failures rises only after the wait, so the first wait is one unit. With a unit of 1000
        // ms and a steady factor of 1.1 the waits are 1100, 2200, 4400, 8800 and then 16500 ms.
        const std::chrono::milliseconds wait = backoffDelay(failures, _options.jitter(), _options.backoffUnit);
        emit backingOff(qint64(wait.count()));
        co_await waitForWake(alive, wait);
        if (!*alive) co_return;
        ++failures;
    }
}

QCoro::Task<std::vector<HubOffer>> LanDeviceLink::discover(Alive alive, std::optional<QString> pos) {
    const QString tag = _storage.prefString(QStringLiteral("rst.lan.tenant_tag")).value_or(QString());
    std::vector<HubOffer> offers;
    if (_browse) {
        QCoro::Task<std::vector<HubOffer>> browsing = _browse(pos, tag);
        offers = co_await std::move(browsing);
        check(alive);
    }
    // The broadcast runs only if there is no browse or it found nothing, so the two results are
    // never mixed.
    if (offers.empty()) {
        QCoro::Task<std::vector<HubOffer>> broadcasting = _udp.discover(pos, tag);
        offers = co_await std::move(broadcasting);
        check(alive);
    }
    co_return offers;
}

// Gives true once the link is up and the configuration is in place, and false when no hub was
// found, a code is needed or the schema differs. A refusal by the hub is thrown, for loop to tell
// a revocation from a rejected token.
QCoro::Task<bool> LanDeviceLink::connectOnce(Alive alive) {
    std::optional<HubCredentials> credentials = co_await this->credentials();
    check(alive);
    // The fingerprint inside the credentials goes before the separately pinned one, which may come
    // from the enrolment or an earlier pairing.
    std::optional<QString> expected = credentials ? credentials->fingerprint : std::nullopt;
    if (!expected) expected = co_await secret(kHubFingerprintKey);
    check(alive);
    if (credentials && !expected) {
        // Credentials that pin no certificate would trust whatever answers on first use.
        QCoro::Task<void> removing = _secrets.remove(key(kCredentialsKey));
        co_await std::move(removing);
        check(alive);
        credentials.reset();
    }

    bool linked = false;
    const std::optional<QString> lastHost = _storage.prefString(key(kLastHostKey));
    // A missing port reads as an empty string, for which toInt reports false; that rules out both
    // the direct attempt and the remembered offer further down.
    bool portOk = false;
    const int lastPort = _storage.prefString(key(kLastPortKey)).value_or(QString()).toInt(&portOk);
    if (credentials && lastHost && !lastHost->isEmpty() && portOk) {
        HubEndpoint stored{*lastHost, lastPort, expected};
        std::optional<RstException> refused;
        try {
            QCoro::Task<void> connecting = _client.connectTo(stored, *credentials);
            co_await std::move(connecting);
            linked = true;
        } catch (const RstException &e) {
            // Only hubUnavailable leads on to the search. Any other code is the outcome of the
            // attempt, held back until the alive check is done.
            if (!e.is(RstError::hubUnavailable)) refused = e;
        } catch (...) {
            // time-out, refused connection or certificate: look for the hub instead
        }
        check(alive);
        if (refused) throw *refused;
    }

    if (!linked) {
        // With credentials the search is for their hub alone; without them any hub of the tenant
        // tag will do.
        const std::optional<QString> wantedPos = credentials ? std::optional<QString>(credentials->pos) : std::nullopt;
        std::vector<HubOffer> offers = co_await discover(alive, wantedPos);
        // Filtering comes before the first offer is taken, so one that does not match the expected
        // fingerprint cannot hide a matching one behind it.
        std::erase_if(offers, [&](const HubOffer &offer) { return !offer.matchesFingerprint(expected); });
        if (offers.empty() && !credentials && lastHost && !lastHost->isEmpty() && portOk) {
            // A device that was paired and whose credentials are gone pairs again with the hub it
            // last reached, also when no search finds that hub (one paired by its address).
            HubOffer remembered;
            remembered.host = *lastHost;
            remembered.port = lastPort;
            remembered.pairingOpen = true;
            offers.push_back(remembered);
        }
        if (offers.empty()) co_return false;
        // One offer is tried per attempt; if it fails, the search runs anew after the back-off.
        const HubOffer offer = offers.front();
        const HubEndpoint endpoint = offer.endpoint(expected);
        if (!credentials) {
            // Without a certificate known from the enrolment the cloud secret alone pins nothing
            // the operator saw: such a device pairs by the code the hub shows.
            std::optional<QString> lanSecret;
            if (expected) lanSecret = co_await secret(kSecretKey);
            check(alive);
            bool unknown = !lanSecret;
            if (lanSecret) {
                try {
                    QCoro::Task<HubCredentials> pairing = _client.pairViaCloud(endpoint, *lanSecret);
                    credentials = co_await std::move(pairing);
                } catch (const RstException &e) {
                    check(alive);
                    // Only deviceUnknown falls back to the typed code; other refusals leave the
                    // attempt and are handled in loop.
                    if (!e.is(RstError::deviceUnknown)) throw;
                    unknown = true;
                }
                check(alive);
            }
            if (unknown) {
                // If the hub's pairing is not open, no offer is pending and pairWithCode throws
                // pairingClosed until a later attempt finds it open.
                _pendingOffer = offer.pairingOpen ? std::optional<HubOffer>(offer) : std::nullopt;
                setPhase(LanLinkPhase::needsCode);
                co_return false;
            }
            // Saved before connecting: if the connection then fails, the next attempt uses these
            // credentials instead of pairing again.
            co_await saveCredentials(*credentials, offer);
            check(alive);
        }
        QCoro::Task<void> connecting = _client.connectTo(endpoint, *credentials);
        co_await std::move(connecting);
        check(alive);
        // The endpoint is stored after the connection succeeded, so a hub that moved to a new
        // address is reached directly next time.
        QCoro::Task<void> host = _storage.savePrefString(key(kLastHostKey), offer.host);
        co_await std::move(host);
        QCoro::Task<void> port = _storage.savePrefString(key(kLastPortKey), QString::number(offer.port));
        co_await std::move(port);
        check(alive);
    }

    const std::optional<std::int64_t> schema = _client.schemaVersion();
    // A hub that reports no version passes. With a different one, say 22 against 21 here, the link
    // closes before any row is copied into tables whose columns may differ.
    if (schema && *schema != kSchemaVersion) {
        setPhase(LanLinkPhase::updateRequired);
        _client.teardown();
        co_return false;
    }
    // A failed table copy throws and fails the attempt before online is announced, while
    // adoptStoreConfig swallows its own failures and lets the link go on.
    co_await restoreConfigIfChanged(alive);
    co_await adoptStoreConfig(alive);
    setPhase(LanLinkPhase::online);
    co_return true;
}

QCoro::Task<void> LanDeviceLink::saveCredentials(const HubCredentials &credentials, const HubOffer &offer) {
    // The parameters are references, which keep nothing alive across a suspension, so both are
    // copied into the coroutine frame before the first co_await.
    const HubCredentials kept = credentials;
    const HubOffer where = offer;
    QCoro::Task<void> writing = _secrets.write(key(kCredentialsKey), QString::fromStdString(kept.toJson().dump()));
    co_await std::move(writing);
    // Also kept apart from the credentials, so that it survives their removal after authFailed and
    // still pins the next pairing.
    if (kept.fingerprint) {
        QCoro::Task<void> pinning = _secrets.write(key(kHubFingerprintKey), *kept.fingerprint);
        co_await std::move(pinning);
    }
    QCoro::Task<void> host = _storage.savePrefString(key(kLastHostKey), where.host);
    co_await std::move(host);
    QCoro::Task<void> port = _storage.savePrefString(key(kLastPortKey), QString::number(where.port));
    co_await std::move(port);
}

QCoro::Task<void> LanDeviceLink::restoreConfigIfChanged(Alive alive) {
    // Read once, before the copy. If the hub's configuration changes during the copy, the older
    // digest is stored and the next comparison copies again. With no digest stored yet the two
    // differ, so the first link copies everything.
    const std::optional<QString> digest = _client.configDigest();
    if (!digest || digest == _storage.prefString(key(kConfigDigestKey))) co_return;
    const LanLinkPhase before = _phase;
    setPhase(LanLinkPhase::syncingConfig);
    co_await restoreTables(alive, LanConfigDump::tables());
    // Stored only after the tables are written: a failure in between costs a repeated copy, not a
    // missed one.
    QCoro::Task<void> storing = _storage.savePrefString(key(kConfigDigestKey), *digest);
    co_await std::move(storing);
    check(alive);
    // Returns to online after a notice on a running link. During an attempt the phase was another
    // one, and connectOnce sets online itself after the store configuration.
    if (before == LanLinkPhase::online) setPhase(LanLinkPhase::online);
}

QCoro::Task<void> LanDeviceLink::restoreTables(Alive alive, QStringList tables) {
    // Everything is fetched before anything is written: a link lost half-way writes nothing.
    auto fetched = std::make_shared<std::vector<std::pair<QString, Json>>>();
    try {
        for (const QString &table : tables) {
            Json rows = Json::array();
            // The offset advances by the page size, not by the rows received, so the hub has to
            // page with the same kPageRows. A table of 950 rows is asked for at 0, 400 and 800.
            for (std::int64_t offset = 0;; offset += LanConfigDump::kPageRows) {
                Json args = Json::object();
                args["table"] = table.toStdString();
                args["offset"] = offset;
                const Json page = co_await _client.query(QStringLiteral("config_page"), std::move(args));
                check(alive);
                for (const auto &row : J::mapList(page.value("rows", Json()))) rows.push_back(row);
                // A page without a done flag counts as the last, so an incomplete answer cannot
                // keep the loop asking forever.
                if (J::boolean(page.value("done", Json()), true)) break;
            }
            fetched->emplace_back(table, std::move(rows));
        }
        // The job shares ownership of the rows, so they live as long as the transaction needs
        // them, even if this coroutine is gone.
        auto job = [fetched](DbConnection &c) {
            for (const auto &[table, rows] : *fetched) LanConfigDump::replaceTable(c, table, rows);
        };
        QCoro::Task<void> writing = _db.transaction(std::move(job));
        co_await std::move(writing);
        check(alive);
    } catch (const LinkGone &) {
        throw;
    } catch (...) {
        // An error that arrives after the link was destroyed becomes LinkGone, because emitting
        // would touch the dead object.
        if (!*alive) throw LinkGone{};
        emit tablesRestored(tables, false);
        throw;
    }
    // Comes after the transaction, so watchers that read again find the new rows.
    _dump.notifyReplaced();
    emit tablesRestored(tables, true);
}

QCoro::Task<void> LanDeviceLink::adoptStoreConfig(Alive alive) {
    try {
        const Json data = co_await _client.query(QStringLiteral("store_config"));
        check(alive);
        if (!data.is_object()) co_return;
        const StoreConfig config = StoreConfig::fromJson(data);
        QCoro::Task<void> saving = _storage.saveStoreConfig(config);
        co_await std::move(saving);
    } catch (const LinkGone &) {
        throw;
    } catch (...) {
        // a device goes on with the store configuration it has
    }
}

QCoro::Task<void> LanDeviceLink::pairWithCode(QString code) {
    if (!_pendingOffer) throw RstException(RstError::pairingClosed);
    // Copied because an attempt of the loop may replace or clear _pendingOffer while this waits.
    const HubOffer offer = *_pendingOffer;
    const Alive alive = _alive;
    // A fingerprint pinned earlier still applies to a typed code: it goes into the endpoint the
    // client pairs with.
    const std::optional<QString> pinned = co_await secret(kHubFingerprintKey);
    check(alive);
    const HubEndpoint endpoint = offer.endpoint(pinned);
    QCoro::Task<HubCredentials> pairing = _client.pairViaCode(endpoint, code);
    const HubCredentials credentials = co_await std::move(pairing);
    check(alive);
    co_await saveCredentials(credentials, offer);
    check(alive);
    // Ends the loop's back-off, so its next attempt reads the credentials just saved. A failed
    // pairing throws to the caller before this and leaves the loop waiting.
    wakeUp();
}

QCoro::Task<void> LanDeviceLink::pairManually(QString code, QString host, int port) {
    HubOffer offer;
    offer.host = host.trimmed();
    offer.port = port;
    offer.pairingOpen = true;
    // The typed address stays pending after a failed try, so pairWithCode can repeat it with
    // another code until the loop puts its own result there.
    _pendingOffer = offer;
    co_await pairWithCode(std::move(code));
}

QCoro::Task<void> LanDeviceLink::forget() {
    // Stopped first, so the loop begins no new attempt on entries that are being removed.
    stop();
    for (const char *name : {kCredentialsKey, kSecretKey, kHubFingerprintKey}) {
        QCoro::Task<void> removing = _secrets.remove(key(name));
        co_await std::move(removing);
    }
    // Without the digest, the next link copies all tables again. The tenant tag is not removed, so
    // a later search still uses it.
    for (const char *name : {kLastHostKey, kLastPortKey, kConfigDigestKey}) {
        QCoro::Task<void> removing = _storage.removePref(key(name));
        co_await std::move(removing);
    }
}

QCoro::Task<void> LanDeviceLink::saveEnrollment(std::optional<QString> hubFingerprint, QString lanSecret,
                                                QString tenantTag) {
    QCoro::Task<void> writing = _secrets.write(key(kSecretKey), lanSecret);
    co_await std::move(writing);
    QCoro::Task<void> tagging = _storage.savePrefString(QStringLiteral("rst.lan.tenant_tag"), tenantTag);
    co_await std::move(tagging);
    // An absent or empty fingerprint leaves one that is already pinned as it is. Without any,
    // connectOnce does not use the secret and asks for the code.
    if (hubFingerprint && !hubFingerprint->isEmpty()) {
        QCoro::Task<void> pinning = _secrets.write(key(kHubFingerprintKey), hubFingerprint->toLower());
        co_await std::move(pinning);
    }
}

}  // namespace kelu

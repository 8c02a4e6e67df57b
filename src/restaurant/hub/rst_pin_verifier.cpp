/*
 * Checks staff PIN proofs against one-time challenges and locks a user out after repeated
 * failures. A device gets a salt from lockList and a value from challenge, and verify turns its
 * proof into an actor. Failure counts and locks are kept in memory and written to the database
 * after each change, while challenges live in memory only. Elevation by a second person runs
 * through the same verify, so it obeys the same limits.
 */
#include "restaurant/hub/rst_pin_verifier.h"

#include "base/json/json_utils.h"
#include "data/db/app_database.h"
#include "data/db/tables/restaurant/staff_device_tables.h"
#include "data/db/tables/sync_meta.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/hub/rst_crypto.h"
#include "restaurant/hub/rst_pin_proof.h"

#include <algorithm>

namespace kelu {

namespace {

const QString kFailuresKey = QStringLiteral("rst.pin_failures");

std::optional<RstStaffMember> activeStaff(DbConnection &c, std::int64_t userId) {
    const auto &t = RstStaffTable::instance();
    return t.selectOne(c, t.userId.eq(userId) && t.active.eq(true));
}

// Shared by verify and refresh, so name, role and permissions come from the staff row just read,
// while device and station come from the caller.
RstActor actorOf(const RstStaffMember &row, std::optional<QString> deviceUuid, const QString &deviceRole,
                 std::optional<std::int64_t> stationId) {
    return RstActor::fromStaff(deviceUuid ? std::optional<std::string>(deviceUuid->toStdString()) : std::nullopt,
                               row.name.toStdString(), row.permissionsJson.toStdString(), row.posRole.toStdString(),
                               row.userId, deviceRole.toStdString(), stationId);
}

} // namespace

// An empty clock falls back to the system time. Challenge deadlines and locks are both measured
// with _clock.
RstPinVerifier::RstPinVerifier(AppDatabase &db, Clock clock)
    : _db(db), _clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })) {}

QString RstPinVerifier::challenge() {
    const QDateTime now = _clock();
    // Expired challenges are dropped whenever a new one is issued, so those never answered don't
    // pile up.
    for (auto it = _challenges.begin(); it != _challenges.end();) {
        if (it->second <= now) it = _challenges.erase(it);
        else ++it;
    }
    const QString value = RstCrypto::nonce();
    _challenges[value] = now.addSecs(kChallengeSeconds);
    return value;
}

// A challenge is good for one try: it is erased whether fresh or expired. One that ends exactly
// now counts as expired, as in challenge().
bool RstPinVerifier::takeChallenge(const QString &value) {
    auto it = _challenges.find(value);
    if (it == _challenges.end()) return false;
    const bool fresh = it->second > _clock();
    _challenges.erase(it);
    return fresh;
}

QCoro::Task<void> RstPinVerifier::load() {
    _loaded = true;
    try {
        auto read = [](DbConnection &c) { return db::syncMetaValue(c, kFailuresKey); };
        const std::optional<QString> stored = co_await _db.run(read);
        // Parsing without exceptions yields a discarded value for broken text, which is not an
        // object and so leaves the table empty.
        const Json table = Json::parse(stored.value_or(QStringLiteral("{}")).toStdString(), nullptr, false);
        if (!table.is_object()) co_return;
        for (auto it = table.begin(); it != table.end(); ++it) {
            bool ok = false;
            // JSON keys are strings, so the user id is parsed back; an entry with another key is
            // skipped and the rest still read.
            const std::int64_t userId = QString::fromStdString(it.key()).toLongLong(&ok);
            if (!ok || !it->is_object()) continue;
            Failure f;
            const Json &until = jsonField(*it, "until");
            if (until.is_string()) {
                // Must match the format save() writes: local time with milliseconds.
                const QDateTime at = QDateTime::fromString(QString::fromStdString(until.get<std::string>()), Qt::ISODateWithMs);
                if (at.isValid()) f.lockedUntil = at;
            }
            const Json &count = jsonField(*it, "count");
            const Json &minutes = jsonField(*it, "minutes");
            f.count = count.is_number_integer() ? count.get<std::int64_t>() : 0;
            f.lockMinutes = minutes.is_number_integer() ? minutes.get<std::int64_t>() : 0;
            _failures[userId] = f;
        }
    } catch (...) {
        // A damaged table is read as far as it goes.
    }
}

// Writes the whole table, not one entry. The text is built before the first suspension, so the
// database work doesn't touch _failures.
QCoro::Task<void> RstPinVerifier::save() {
    Json table = Json::object();
    for (const auto &[userId, f] : _failures) {
        table[std::to_string(userId)] = {
            {"count", f.count},
            {"until", f.lockedUntil ? Json(f.lockedUntil->toLocalTime().toString(Qt::ISODateWithMs).toStdString()) : Json()},
            {"minutes", f.lockMinutes}};
    }
    auto write = [text = QString::fromStdString(table.dump())](DbConnection &c) {
        db::writeSyncMeta(c, kFailuresKey, text);
    };
    co_await _db.run(std::move(write));
}

QCoro::Task<RstActor> RstPinVerifier::verify(QString proof, std::int64_t userId, QString challengeText,
                                             QString deviceRole, std::optional<QString> deviceUuid,
                                             std::optional<std::int64_t> stationId) {
    if (!_loaded) co_await load();
    {
        auto it = _failures.find(userId);
        const QDateTime now = _clock();
        // The lock is tested before the challenge is taken, so a refused try during a lock uses up
        // no challenge and doesn't add to the count.
        if (it != _failures.end() && it->second.lockedUntil && *it->second.lockedUntil > now) {
            const std::int64_t left = now.msecsTo(*it->second.lockedUntil);
            throw RstException(RstError::pinLocked, std::nullopt, {{"retry_after_ms", left}});
        }
    }
    // Taken before the proof is checked, so a wrong PIN uses it up too and the next try needs a
    // new one.
    if (!takeChallenge(challengeText)) throw RstException(RstError::validationFailed, "challenge");
    auto lookup = [userId](DbConnection &c) { return activeStaff(c, userId); };
    const std::optional<RstStaffMember> row = co_await _db.run(lookup);
    // An unknown or inactive user falls through to the failure path and gets the same answer as a
    // wrong PIN.
    if (row && RstPinProof::verifyPinProof(proof, row->pinHash, challengeText)) {
        // Success forgets the count and the lock length together; without an entry there is
        // nothing to save.
        if (_failures.erase(userId)) co_await save();
        co_return actorOf(*row, deviceUuid, deviceRole, stationId);
    }
    Failure &entry = _failures[userId];
    const std::int64_t n = entry.count + 1;
    if (n < kMaxFailures) {
        entry.count = n;
        entry.lockedUntil.reset();
        co_await save();
        // With a limit of 5, the second failure in a row would report 3 remaining.
        throw RstException(RstError::pinInvalid, std::nullopt, {{"remaining", kMaxFailures - n}});
    }
    // Each further lock doubles the last one within 1 to 15 minutes: 0 gives 1, then 2, 4, 8, and
    // 16 is cut to 15.
    const std::int64_t minutes = std::clamp<std::int64_t>(entry.lockMinutes * 2, 1, 15);
    // The count starts over after the lock, but lockMinutes stays, so the next round of failures
    // locks for longer.
    entry.count = 0;
    entry.lockMinutes = minutes;
    entry.lockedUntil = _clock().addSecs(minutes * 60);
    co_await save();
    throw RstException(RstError::pinLocked, std::nullopt, {{"retry_after_ms", minutes * 60000}});
}

// Without an approval object the actor comes back unchanged. Otherwise the approver's own PIN is
// verified, and failures count against the approver, not the actor.
QCoro::Task<RstActor> RstPinVerifier::elevate(RstActor actor, Json approval) {
    if (!approval.is_object()) co_return std::move(actor);
    // Copies, not references: the approval is an ordered object, and looking a key up with []
    // would insert it and move the ones read before.
    const Json userId = approval.value("user_id", Json());
    const Json proof = approval.value("pin_proof", Json());
    const Json challengeText = approval.value("challenge", Json());
    if (!userId.is_number_integer() || !proof.is_string() || !challengeText.is_string())
        throw RstException(RstError::validationFailed, "approval");
    const RstActor approver = co_await verify(QString::fromStdString(proof.get<std::string>()),
                                              userId.get<std::int64_t>(),
                                              QString::fromStdString(challengeText.get<std::string>()));
    co_return actor.approvedBy(approver);
}

// Works on its own copy of the payload. The approver's user_id stays, so the approval can still be
// attributed.
RstPinVerifier::Json RstPinVerifier::redacted(Json payload) {
    if (payload.is_object()) {
        auto it = payload.find("approval");
        if (it != payload.end() && it->is_object()) {
            it->erase("pin_proof");
            it->erase("challenge");
        }
    }
    return payload;
}

QCoro::Task<RstPinVerifier::Json> RstPinVerifier::lockList() {
    auto read = [](DbConnection &c) {
        const auto &t = RstStaffTable::instance();
        Json out = Json::array();
        for (const auto &row : t.select(c, t.active.eq(true), {t.name.asc()})) {
            auto record = RstPinProof::parsePinHash(row.pinHash);
            // Staff without a readable PIN record are left out, as no proof of theirs could be
            // verified. The others get the salt and iterations that pinProof needs; the check
            // value isn't included.
            if (!record) continue;
            out.push_back({{"user_id", row.userId},
                           {"name", row.name.toStdString()},
                           {"pos_role", row.posRole.toStdString()},
                           {"salt", record->salt.toBase64().toStdString()},
                           {"iterations", record->iterations}});
        }
        return out;
    };
    co_return co_await _db.run(read);
}

// Rebuilds the actor from the current staff row, so changed permissions take effect. An actor
// without a user id is returned as it is, and none means the user is no longer active staff.
QCoro::Task<std::optional<RstActor>> RstPinVerifier::refresh(RstActor actor) {
    if (!actor.userId) co_return actor;
    auto lookup = [userId = *actor.userId](DbConnection &c) { return activeStaff(c, userId); };
    const std::optional<RstStaffMember> row = co_await _db.run(lookup);
    if (!row) co_return std::nullopt;
    std::optional<QString> device;
    if (actor.deviceUuid) device = QString::fromStdString(*actor.deviceUuid);
    co_return actorOf(*row, device, QString::fromStdString(actor.deviceRole), actor.stationId);
}

}  // namespace kelu

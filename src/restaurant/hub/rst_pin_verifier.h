// RstPinVerifier: the hub's check of staff PIN proofs. It hands out one-use challenges, checks a
// proof made for one of them against the staff member's stored record, counts failures per user
// id and locks a user out after five failures in a row (1, 2, 4, 8, then 15 minutes), and turns
// a verified staff row into an RstActor. The failure table lives in memory and in "sync_meta"
// under "rst.pin_failures", so a lock survives a restart.
//
// The hub keeps exactly one verifier, shared by its own gateway and the LAN server: one try
// budget and one lock table per staff member, whichever way the PIN comes in.
#pragma once

#include "restaurant/domain/rst_actor.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace kelu {

class AppDatabase;

class RstPinVerifier {
public:
    using Json = nlohmann::ordered_json;
    using Clock = std::function<QDateTime()>; // local time

    static constexpr int kMaxFailures = 5;
    static constexpr int kChallengeSeconds = 120;

    explicit RstPinVerifier(AppDatabase &db, Clock clock = {});

    // A fresh challenge for one PIN proof; it is good once, for two minutes.
    QString challenge();
    // The challenge is no longer good (its holder asked for too many, or went away).
    void withdraw(const QString &challenge) { _challenges.erase(challenge); }

    // The staff member's actor when the proof matches; PIN_LOCKED {"retry_after_ms"} while
    // locked out, PIN_INVALID {"remaining"} otherwise. An unknown, used or expired challenge is
    // VALIDATION_FAILED "challenge" and costs no try.
    QCoro::Task<RstActor> verify(QString proof, std::int64_t userId, QString challenge, QString deviceRole = QStringLiteral("pos"),
                                 std::optional<QString> deviceUuid = {}, std::optional<std::int64_t> stationId = {});

    // The acting actor raised by the approval map {"user_id", "pin_proof", "challenge"}; the actor
    // unchanged when the value is no map; VALIDATION_FAILED "approval" for any other map.
    QCoro::Task<RstActor> elevate(RstActor actor, Json approval);

    // The payload with its approval's proof and challenge removed, for anything that is kept or
    // logged.
    static Json redacted(Json payload);

    // Active staff with a usable PIN record, by name: user_id, name, pos_role, salt, iterations.
    QCoro::Task<Json> lockList();

    // The actor rebuilt from its current active staff row; none when the row is gone.
    QCoro::Task<std::optional<RstActor>> refresh(RstActor actor);

private:
    struct Failure {
        std::int64_t count = 0;
        std::int64_t lockMinutes = 0;
        std::optional<QDateTime> lockedUntil;
    };
    QCoro::Task<void> load();
    QCoro::Task<void> save();
    bool takeChallenge(const QString &challenge);

    AppDatabase &_db;
    Clock _clock;
    std::map<std::int64_t, Failure> _failures;
    bool _loaded = false;
    std::map<QString, QDateTime> _challenges; // challenge -> when it stops being good
};

}  // namespace kelu

// The pairing of a new device by code: the window the operator opens on the hub (one at a time,
// 300 s, five wrong proofs) and the request of a device that proved the code and waits for the
// operator's answer.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <functional>

namespace kelu {

struct LanPairingWindow {
    QString code; // 6 decimal digits
    QString deviceRole;
    std::optional<std::int64_t> stationId;
    QDateTime expiresAt;
    int attempts = 0;
};

struct LanPairRequest {
    QString deviceUuid;
    QString name;
    std::optional<QString> platform;
    QString deviceRole;
    std::optional<std::int64_t> stationId;
    // The start of the hub's certificate fingerprint, shown beside the request so the operator
    // can compare it with the one the device shows.
    QString fingerprintPrefix;
};


// What the hub's screens implement to put a pairing request before the operator. `answer` may be
// called once, at any time; the runtime counts no answer within 120 s as a refusal and ignores
// an answer after that.
class LanPairingPrompt {
public:
    virtual ~LanPairingPrompt() = default;
    virtual void ask(const LanPairRequest &request, std::function<void(bool approved)> answer) = 0;
};

}  // namespace kelu

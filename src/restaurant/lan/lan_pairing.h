// The pairing of a new device by code: the window the operator opens on the hub (one at a time,
// 300 s, five wrong proofs in all) and the request of a device that proved the code and waits for
// the operator's answer.
#pragma once

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

namespace kelu {

// Every wrong proof counts, whoever sends it: the fifth ends the window. A peer guessing the code
// therefore gets five tries of a million per window the operator opens (each proof tests one code:
// the key exchange leaves nothing to search offline), and a correct guess still waits for the
// operator's approval. What a stranger can do is end the window early with five wrong proofs; the
// operator then opens a new one with a new code.
struct LanPairingWindow {
    static constexpr int kWrongProofs = 5;

    QString code; // 6 decimal digits
    QString deviceRole;
    std::optional<std::int64_t> stationId;
    QDateTime expiresAt;
    int attempts = 0; // wrong proofs so far

    // Counts a wrong proof; the tries left (0 when none).
    int countWrong() { return std::max(0, kWrongProofs - ++attempts); }
    bool exhausted() const { return attempts >= kWrongProofs; }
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
    // The address the device's proof came from, shown beside its name.
    QString peerAddress;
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

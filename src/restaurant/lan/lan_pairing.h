// The pairing of a new device by code: the window the operator opens on the hub (one at a time,
// 300 s, five wrong proofs per peer address) and the request of a device that proved the code and waits for the
// operator's answer.
#pragma once

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace kelu {

// Wrong proofs are counted per peer address: five end the window for that address, so a
// stranger cannot close it for the device being paired; many from all addresses together end
// it for everyone.
struct LanPairingWindow {
    static constexpr int kWrongPerPeer = 5;
    static constexpr int kWrongInAll = 25;

    QString code; // 6 decimal digits
    QString deviceRole;
    std::optional<std::int64_t> stationId;
    QDateTime expiresAt;
    int attempts = 0; // wrong proofs from every address
    std::map<QString, int> wrongByPeer;

    bool refuses(const QString &peer) const {
        const auto it = wrongByPeer.find(peer);
        return it != wrongByPeer.end() && it->second >= kWrongPerPeer;
    }
    // Counts a wrong proof from the peer; the tries it has left (0 when none).
    int countWrong(const QString &peer) {
        ++attempts;
        return std::max(0, kWrongPerPeer - ++wrongByPeer[peer]);
    }
    bool exhausted() const { return attempts >= kWrongInAll; }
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

// A peer on 127.0.0.1 that speaks TLS and WebSocket frames by hand, for what a well-behaved
// client never does: frames without a mask, oversized frames, plain HTTP requests, and a peer
// that stops reading what the hub sends it, or one that comes from another loopback address.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QSslSocket>
#include <QTest>
#include <QtEndian>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace kelu {

class RawWebSocketPeer {
public:
    // From `from` when given (an address of the loopback range), else from what the system picks.
    explicit RawWebSocketPeer(int port, const QHostAddress &from = QHostAddress()) {
        if (!from.isNull()) socket.bind(from);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.setSslConfiguration(tls);
        QObject::connect(&socket, &QSslSocket::readyRead, [this] {
            if (reading) received += socket.readAll();
        });
        QObject::connect(&socket, &QSslSocket::disconnected, [this] { closed = true; });
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(port));
        encrypted = QTest::qWaitFor([this] { return socket.isEncrypted() || closed; }, 60000) && socket.isEncrypted();
    }

    // Sends the upgrade request and waits for the hub's 101.
    bool upgrade() {
        socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        const bool answered = QTest::qWaitFor([this] { return received.contains("\r\n\r\n") || closed; }, 60000);
        const bool upgraded = answered && received.startsWith("HTTP/1.1 101");
        received = received.mid(received.indexOf("\r\n\r\n") + 4);
        return upgraded;
    }
    // From now on nothing more is read: what the hub sends piles up on its side.
    void stopReading() {
        reading = false;
        socket.setReadBufferSize(4096);
    }

    // What was written and has not left yet, before and after encryption.
    qint64 unsent() const { return socket.bytesToWrite() + socket.encryptedBytesToWrite(); }

    // One text frame; masked as a client must, unless told otherwise.
    void sendText(const QByteArray &text, bool masked = true) { socket.write(frame(0x1, text, masked)); }

    static QByteArray frame(std::uint8_t opcode, const QByteArray &payload, bool masked) {
        QByteArray out;
        out.append(char(0x80 | opcode));
        const char maskBit = masked ? char(0x80) : char(0);
        const qsizetype size = payload.size();
        if (size < 126) {
            out.append(char(maskBit | char(size)));
        } else if (size <= 0xFFFF) {
            out.append(char(maskBit | 126));
            char length[2];
            qToBigEndian(quint16(size), length);
            out.append(length, 2);
        } else {
            out.append(char(maskBit | 127));
            char length[8];
            qToBigEndian(quint64(size), length);
            out.append(length, 8);
        }
        if (!masked) return out + payload;
        static std::mt19937 random(7);
        char key[4];
        for (char &b : key) b = char(random());
        out.append(key, 4);
        QByteArray body = payload;
        for (qsizetype i = 0; i < body.size(); ++i) body[i] = char(body[i] ^ key[i % 4]);
        return out + body;
    }

    // The close code of a close frame the hub sent, or 0 when none came yet.
    int closeCode() const {
        for (const auto &[opcode, payload] : frames())
            if (opcode == 0x8 && payload.size() >= 2) return qFromBigEndian<quint16>(payload.constData());
        return 0;
    }
    // The text messages the hub sent, in order (the hub sends each in one frame).
    std::vector<QByteArray> texts() const {
        std::vector<QByteArray> out;
        for (const auto &[opcode, payload] : frames())
            if (opcode == 0x1) out.push_back(payload);
        return out;
    }

    // The complete frames received so far (the hub's frames carry no mask).
    std::vector<std::pair<std::uint8_t, QByteArray>> frames() const {
        std::vector<std::pair<std::uint8_t, QByteArray>> out;
        for (qsizetype i = 0; i + 2 <= received.size();) {
            const std::uint8_t opcode = std::uint8_t(received[i]) & 0x0F;
            qsizetype length = std::uint8_t(received[i + 1]) & 0x7F;
            qsizetype at = i + 2;
            if (length == 126) {
                if (at + 2 > received.size()) break;
                length = qFromBigEndian<quint16>(received.constData() + at);
                at += 2;
            } else if (length == 127) {
                if (at + 8 > received.size()) break;
                length = qsizetype(qFromBigEndian<quint64>(received.constData() + at));
                at += 8;
            }
            if (at + length > received.size()) break;
            out.emplace_back(opcode, received.mid(at, length));
            i = at + length;
        }
        return out;
    }

    QSslSocket socket;
    QByteArray received;
    bool reading = true;
    bool encrypted = false;
    bool closed = false;
};

}  // namespace kelu

// LanWebSocket: the hub's end of one WebSocket, spoken over the TLS socket LanTlsListener hands
// over with the upgrade request still unread. The hub frames and reads the protocol itself, so
// that every frame a peer sends is seen (control frames too: a ping is answered by the same write
// as any message, under the same bound), what a peer leaves unread is bounded at every write,
// and a close ends the TCP connection even when the peer never answers it.
//
// Reading: whatever the TLS socket holds is read at once and in full; the socket holds at most
// `readBytesPerTurn`, so one turn of the event loop reads a bounded amount of any one peer while
// the system's own buffers keep the link at the speed of the network. A peer whose unsent output
// is over half the bound is not read until it took most of it, so a peer that asks faster than
// it reads is held back rather than answered into memory, and one that never reads ends at the
// bound only through what the hub sends it unasked.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <map>

class QSslSocket;

namespace kelu {

struct LanWebSocketLimits {
    // A message (all its frames together) over this closes the connection (1009) as soon as a
    // frame header announces it, before any of it is held.
    qint64 maxMessageBytes = 4 * 1024 * 1024;
    // Output the peer has not taken yet; a write that finds more is not made and the connection
    // is dropped.
    qint64 maxUnsentBytes = 4 * 1024 * 1024;
    qint64 readBytesPerTurn = 256 * 1024;
    // After the hub's close frame, the time the peer has to take it before the socket is dropped.
    std::chrono::milliseconds closeLimit{2000};
};

class LanWebSocket : public QObject {
    Q_OBJECT
public:
    using Limits = LanWebSocketLimits;

    // Takes the socket; its upgrade request is answered by open().
    LanWebSocket(QSslSocket *socket, Limits limits, QObject *parent = nullptr);
    ~LanWebSocket() override;

    // The request's header fields (names lower case, values trimmed) of an HTTP request head, the
    // request line left out.
    static std::map<QByteArray, QByteArray> headerFields(const QByteArray &head);
    // Whether the request head is a GET that asks for a WebSocket upgrade.
    static bool asksForUpgrade(const QByteArray &head);

    // Answers the waiting request with 101 and starts reading frames; false (the connection
    // dropped) when the request is not a WebSocket upgrade of version 13.
    bool open();

    // Connected, upgraded and no close begun.
    bool isOpen() const { return _open; }
    QHostAddress peerAddress() const { return _peerAddress; }
    qint64 unsentBytes() const;
    void setMaxUnsentBytes(qint64 bytes) { _limits.maxUnsentBytes = bytes; }

    // One text frame of the UTF-8 text. Nothing is written once a close began.
    void sendText(const QByteArray &utf8);
    // One text frame of the parts' text, one after the other.
    void sendText(std::initializer_list<QByteArrayView> parts);
    // Sends a close frame and ends the connection once it left, or at the close limit.
    void close(std::uint16_t code = 1000);
    // Ends the connection at once, unsent output dropped.
    void abort();

signals:
    // Every complete control frame and the first frame of every message the peer sent, before it
    // is acted on; a receiver may close here.
    void frameReceived();
    void textMessageReceived(const QByteArray &utf8);
    // Once, when the connection has ended.
    void disconnected();

private:
    void readAvailable();
    // Handles the frames complete in the input; false once the connection is closing.
    bool takeFrames();
    bool takeFrame(std::uint8_t head, const char *payload, qint64 size);
    void writeFrame(std::uint8_t opcode, std::initializer_list<QByteArrayView> parts);
    void ended();

    QPointer<QSslSocket> _socket;
    Limits _limits;
    QHostAddress _peerAddress;
    bool _open = false;
    bool _ended = false;
    bool _paused = false; // not read while its output waits
    QByteArray _input;      // received and not yet taken as whole frames
    QByteArray _message;    // the data frames of the message under way
    std::uint8_t _messageOpcode = 0; // 1 text, 2 binary, 0 none under way
    QByteArray _frame;      // the frame being written, kept for the next one
    QTimer _closeTimer;
};

}  // namespace kelu

/*
 * Turns the bytes of an upgraded TLS connection into text messages and back. open() answers the
 * peeked request and connects readyRead; from then on readAvailable() appends what the socket
 * holds to _input, takeFrames() cuts whole frames out of it and takeFrame() acts on them, joining
 * fragments in _message. Frames go out through writeFrame(), which checks the unsent bound; the
 * same count decides whether reading pauses. A write or a signal's receiver can end the connection
 * midway, so _open is tested again before the input is touched further.
 */
#include "restaurant/lan/lan_web_socket.h"

#include <QCryptographicHash>
#include <QList>
#include <QSslSocket>
#include <QtEndian>

#include <cstring>
#include <utility>

namespace kelu {

namespace {

const QByteArray kEndOfHead = QByteArrayLiteral("\r\n\r\n");

// Control opcodes start at closing: takeFrames() tells them from data frames by that order.
enum Opcode : std::uint8_t { continuation = 0x0, text = 0x1, binary = 0x2, closing = 0x8, ping = 0x9, pong = 0xA };

enum CloseCode : std::uint16_t { protocolError = 1002, tooMuchData = 1009 };

// XORs the masked payload in place with the frame's key.
void unmask(char *data, qint64 size, const char key[4]) {
    std::uint64_t wide = 0;
    // Repeats the 4-byte key twice, byte by byte, so the word has the right layout in either byte
    // order.
    for (int i = 0; i < 8; ++i) reinterpret_cast<char *>(&wide)[i] = key[i % 4];
    qint64 i = 0;
    for (; i + 8 <= size; i += 8) {
        // The payload can start at any offset in the input, so words go through memcpy rather than
        // an unaligned access.
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        word ^= wide;
        std::memcpy(data + i, &word, 8);
    }
    // i is a multiple of 8 here, so the key stays in step: of 13 bytes, the last five use key
    // bytes 0, 1, 2, 3, 0.
    for (; i < size; ++i) data[i] = char(data[i] ^ key[i % 4]);
}

} // namespace

LanWebSocket::LanWebSocket(QSslSocket *socket, Limits limits, QObject *parent)
    : QObject(parent), _socket(socket), _limits(limits), _peerAddress(socket->peerAddress()) {
    socket->setParent(this);
    socket->setReadBufferSize(_limits.readBytesPerTurn);
    _closeTimer.setSingleShot(true);
    connect(&_closeTimer, &QTimer::timeout, this, &LanWebSocket::abort);
    // Reading pauses above half the bound and is taken up here at a quarter: with 4 MiB, 2 MiB and
    // 1 MiB. readyRead tells only of new bytes, so those the socket already holds need this call.
    connect(socket, &QSslSocket::encryptedBytesWritten, this, [this] {
        if (_paused && unsentBytes() <= _limits.maxUnsentBytes / 4) readAvailable();
    });
    connect(socket, &QSslSocket::disconnected, this, &LanWebSocket::ended);
    // An error that leaves the socket connected does not end the connection. One that closes it
    // may also raise disconnected; ended() acts on the first only.
    connect(socket, &QSslSocket::errorOccurred, this, [this] {
        if (_socket && _socket->state() == QAbstractSocket::UnconnectedState) ended();
    });
}

LanWebSocket::~LanWebSocket() {
    // The socket is a child and is deleted after this object's members are gone; its signals must
    // not reach them then.
    if (_socket) _socket->disconnect(this);
}

std::map<QByteArray, QByteArray> LanWebSocket::headerFields(const QByteArray &head) {
    std::map<QByteArray, QByteArray> fields;
    const QList<QByteArray> lines = head.split('\n');
    // Starts past the request line. Splitting at the line feed leaves a carriage return, which
    // trimmed() takes off.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        QByteArray &value = fields[line.left(colon).trimmed().toLower()];
        // A field given twice reads as its values joined by commas.
        const QByteArray more = line.mid(colon + 1).trimmed();
        value = value.isEmpty() ? more : value + ", " + more;
    }
    return fields;
}

bool LanWebSocket::asksForUpgrade(const QByteArray &head) {
    if (!head.startsWith("GET ")) return false;
    const std::map<QByteArray, QByteArray> fields = headerFields(head);
    // Compares whole list items in lower case, so "keep-alive, Upgrade" holds the token upgrade.
    // The name must be given in lower case, as headerFields() stores it.
    const auto has = [&](const char *name, const char *token) {
        const auto it = fields.find(name);
        if (it == fields.end()) return false;
        for (const QByteArray &part : it->second.toLower().split(','))
            if (part.trimmed() == token) return true;
        return false;
    };
    const auto key = fields.find("sec-websocket-key");
    return has("upgrade", "websocket") && has("connection", "upgrade") && key != fields.end() && !key->second.isEmpty();
}

bool LanWebSocket::open() {
    if (!_socket || _socket->state() != QAbstractSocket::ConnectedState) return false;
    const QByteArray waiting = _socket->peek(_socket->bytesAvailable());
    const qsizetype end = waiting.indexOf(kEndOfHead);
    const QByteArray head = end < 0 ? QByteArray() : waiting.left(end);
    if (end < 0 || !asksForUpgrade(head)) {
        abort();
        return false;
    }
    // Only the head is consumed: bytes behind it are already the peer's first frames.
    _socket->skip(end + kEndOfHead.size());
    const std::map<QByteArray, QByteArray> fields = headerFields(head);
    const auto version = fields.find("sec-websocket-version");
    // The version is not part of asksForUpgrade(), so a peer with another one reaches this point
    // and is told which to use.
    if (version == fields.end() || version->second != "13") {
        _socket->write("HTTP/1.1 426 Upgrade Required\r\nSec-WebSocket-Version: 13\r\nContent-Length: 0\r\n"
                       "Connection: close\r\n\r\n");
        _socket->disconnectFromHost();
        _closeTimer.start(_limits.closeLimit);
        return false;
    }
    // The protocol's fixed GUID is appended to the client's key and hashed; the client compares
    // the result. at() finds the key because asksForUpgrade() required it.
    const QByteArray accept = QCryptographicHash::hash(fields.at("sec-websocket-key") +
                                                           "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                                       QCryptographicHash::Sha1)
                                  .toBase64();
    _socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Accept: " +
                   accept + "\r\n\r\n");
    _open = true;
    connect(_socket, &QSslSocket::readyRead, this, &LanWebSocket::readAvailable);
    // Frames that came with the request raise no further readyRead. The call is queued so that the
    // caller can connect to the signals after open() returns.
    if (_socket->bytesAvailable() > 0) QMetaObject::invokeMethod(this, &LanWebSocket::readAvailable, Qt::QueuedConnection);
    return true;
}

qint64 LanWebSocket::unsentBytes() const {
    // Counts both plain bytes not yet encrypted and encrypted bytes the system has not taken.
    return _socket ? _socket->bytesToWrite() + _socket->encryptedBytesToWrite() : 0;
}

void LanWebSocket::sendText(const QByteArray &utf8) {
    if (_open) writeFrame(text, {QByteArrayView(utf8)});
}

void LanWebSocket::sendText(std::initializer_list<QByteArrayView> parts) {
    if (_open) writeFrame(text, parts);
}

void LanWebSocket::writeFrame(std::uint8_t opcode, std::initializer_list<QByteArrayView> parts) {
    // Tests the socket and not _open, because close() clears _open before it sends its frame here.
    if (!_socket || _socket->state() != QAbstractSocket::ConnectedState) return;
    // A peer that leaves this much unread is not reading: it is dropped rather than buffered for.
    if (unsentBytes() > _limits.maxUnsentBytes) {
        abort();
        return;
    }
    qint64 size = 0;
    for (const QByteArrayView &part : parts) size += part.size();
    char head[10];
    qint64 headSize = 2;
    // 0x80 marks the final frame: a message is never split on the way out. Sizes up to 125 fit the
    // second byte; 300 is written as 126, 0x01, 0x2C, and 65536 needs the eight-byte form.
    head[0] = char(0x80 | opcode);
    if (size < 126) {
        head[1] = char(size);
    } else if (size <= 0xFFFF) {
        head[1] = char(126);
        qToBigEndian(quint16(size), head + 2);
        headSize = 4;
    } else {
        head[1] = char(127);
        qToBigEndian(quint64(size), head + 2);
        headSize = 10;
    }
    // One write of the whole frame: each write to the socket costs more than the copy.
    _frame.resize(qsizetype(headSize + size));
    char *out = _frame.data();
    std::memcpy(out, head, std::size_t(headSize));
    out += headSize;
    for (const QByteArrayView &part : parts) {
        // An empty view may hold a null pointer, which memcpy must not be given even for no bytes.
        if (part.isEmpty()) continue;
        std::memcpy(out, part.data(), std::size_t(part.size()));
        out += part.size();
    }
    _socket->write(_frame.constData(), _frame.size());
    // A large frame leaves no large buffer behind.
    if (_frame.capacity() > 64 * 1024) _frame = QByteArray();
}

void LanWebSocket::close(std::uint16_t code) {
    if (!_open) return;
    // Cleared first, so that a nested close() returns at once and no text follows the close frame.
    _open = false;
    char body[2];
    qToBigEndian(code, body);
    writeFrame(closing, {QByteArrayView(body, 2)});
    _message.clear();
    _input.clear();
    if (!_socket) return;
    _socket->disconnectFromHost(); // once the close frame left
    // The write may have aborted, or the disconnect finished at once; the limit is needed only
    // while the socket lingers.
    if (_socket && _socket->state() != QAbstractSocket::UnconnectedState) _closeTimer.start(_limits.closeLimit);
}

void LanWebSocket::abort() {
    _open = false;
    _closeTimer.stop();
    if (_socket) _socket->abort();
    // Called directly too, since a socket that is gone or already unconnected emits nothing.
    ended();
}

void LanWebSocket::ended() {
    _open = false;
    if (_ended) return;
    _ended = true;
    _closeTimer.stop();
    _input.clear();
    _message.clear();
    emit disconnected();
}

void LanWebSocket::readAvailable() {
    if (!_open || !_socket) return;
    // A peer that does not take its answers is not read: what it sends waits in the system, which
    // holds the peer back, and no answer piles up here.
    if (unsentBytes() > _limits.maxUnsentBytes / 2) {
        _paused = true;
        return;
    }
    _paused = false;
    const qint64 available = _socket->bytesAvailable();
    if (available <= 0) return;
    const qsizetype had = _input.size();
    _input.resize(had + available);
    const qint64 read = _socket->read(_input.data() + had, available);
    // Cuts the input back to what was really read; a failed read returns -1 and adds nothing.
    _input.resize(had + std::max<qint64>(0, read));
    takeFrames();
}

bool LanWebSocket::takeFrames() {
    qsizetype at = 0;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(_input.constData());
    while (_open) {
        const qsizetype left = _input.size() - at;
        if (left < 2) break;
        const std::uint8_t head = bytes[at];
        const std::uint8_t second = bytes[at + 1];
        const std::uint8_t opcode = head & 0x0F;
        qsizetype headSize = 2;
        // The low seven bits are the size itself up to 125; 126 and 127 announce a two- or
        // eight-byte size behind them.
        quint64 size = second & 0x7F;
        if (size == 126) {
            if (left < 4) break;
            size = qFromBigEndian<quint16>(bytes + at + 2);
            headSize = 4;
        } else if (size == 127) {
            if (left < 10) break;
            size = qFromBigEndian<quint64>(bytes + at + 2);
            headSize = 10;
        }
        const bool control = opcode >= closing;
        // Every frame a client sends is masked; reserved bits and opcodes are not used here.
        if (!(second & 0x80) || (head & 0x70) || (control && (!(head & 0x80) || size > 125)) ||
            (opcode > binary && !control) || opcode > pong) {
            close(protocolError);
            return false;
        }
        // The first comparison keeps a huge announced size from wrapping the sum in the second.
        if (!control && (size > quint64(_limits.maxMessageBytes) ||
                         quint64(_message.size()) + size > quint64(_limits.maxMessageBytes))) {
            close(tooMuchData);
            return false;
        }
        headSize += 4;
        // An incomplete frame stays in the input still masked and is parsed again from its header
        // after the next read, so no byte is unmasked twice. A 300-byte payload needs 4 + 4 + 300
        // = 308 bytes.
        if (quint64(left) < quint64(headSize) + size) break;
        char *payload = _input.data() + at + headSize;
        unmask(payload, qint64(size), _input.constData() + at + headSize - 4);
        // data() may have detached the input into a new buffer, so the pointer is taken again.
        bytes = reinterpret_cast<const std::uint8_t *>(_input.constData());
        at += headSize + qsizetype(size);
        // The fragments of one message count as that message.
        if (control || opcode != continuation) emit frameReceived();
        // A receiver that closed has cleared the input, and payload no longer points at valid
        // bytes.
        if (!_open) return false;
        if (!takeFrame(head, payload, qint64(size))) return false;
    }
    if (!_open) return false;
    // A large message leaves no large buffer behind.
    if (at == _input.size()) _input.clear();
    else if (at > 0) _input.remove(0, at);
    return true;
}

bool LanWebSocket::takeFrame(std::uint8_t head, const char *payload, qint64 size) {
    const std::uint8_t opcode = head & 0x0F;
    const bool last = head & 0x80;
    switch (opcode) {
    // Control frames return before the fragment check, so a ping between two fragments leaves the
    // message under way untouched.
    case ping:
        writeFrame(pong, {QByteArrayView(payload, size)});
        return _open;
    case pong:
        return true;
    case closing: {
        // The peer's own code is sent back, or 1000 when it gave none. It is read before close()
        // clears the input.
        std::uint16_t code = 1000;
        if (size >= 2) code = qFromBigEndian<quint16>(payload);
        close(code);
        return false;
    }
    default:
        break;
    }
    // Refuses a continuation with no message under way, and a new text or binary frame while one
    // is unfinished.
    if ((opcode == continuation) != (_messageOpcode != 0)) {
        close(protocolError);
        return false;
    }
    if (opcode != continuation) _messageOpcode = opcode;
    if (!last) {
        _message.append(payload, size);
        return true;
    }
    const std::uint8_t kind = _messageOpcode;
    _messageOpcode = 0;
    // Binary messages are put together under the same size bound, then dropped without a signal.
    if (kind != text) {
        _message.clear();
        return true;
    }
    QByteArray message;
    if (_message.isEmpty()) {
        // A deep copy, so the text outlives the input if the receiver closes during the signal.
        message = QByteArray(payload, size);
    } else {
        _message.append(payload, size);
        message = std::exchange(_message, QByteArray());
    }
    emit textMessageReceived(message);
    return _open;
}

}  // namespace kelu

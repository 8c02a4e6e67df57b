/*
 * Sends bytes to a Bluetooth printer over a Linux RFCOMM socket and asks BlueZ over D-Bus for
 * powered adapters and paired devices. These system calls sit in a Platform of replaceable
 * functions, which the client runs on worker threads and awaits because they can block. The
 * connection is a shared descriptor and its address: connect() sets both, and closeConnection()
 * clears both before a new connect, after a failed write or a detected hang-up, and on
 * destruction. Until connect() has succeeded, write() and connectionStatus() return false.
 */
#include "data/services/printing/rfcomm_printer_client.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoro/QCoroFuture>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kelu {

namespace {

// The kernel's Bluetooth socket interface (linux/bluetooth.h, rfcomm.h).
constexpr int kAfBluetooth = 31;
constexpr int kBtProtoRfcomm = 3;

struct BdAddr {
    unsigned char b[6];
} __attribute__((packed));

// Handed to connect() as a raw sockaddr, so order and sizes must match the kernel's own structure:
// 2 bytes of family, 6 of address, then the channel.
struct SockaddrRc {
    sa_family_t family;
    BdAddr address;
    unsigned char channel;
};

// Accepts six two-digit hex parts separated by colons, with spaces around the whole ignored. On
// false, `out` may already be partly filled.
bool parseMac(const QString &text, BdAddr &out) {
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 6) return false;
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const uint value = parts[i].toUInt(&ok, 16);
        if (!ok || value > 255 || parts[i].size() != 2) return false;
        // For "AA:BB:CC:DD:EE:FF" the first part, AA, lands in b[5] and the last, FF, in b[0].
        out.b[5 - i] = static_cast<unsigned char>(value);  // stored little end first
    }
    return true;
}

// Every managed object of BlueZ: path -> interface -> property -> value.
using Properties = QMap<QString, QVariant>;
using Interfaces = QMap<QString, Properties>;

QMap<QString, Interfaces> bluezObjects() {
    QMap<QString, Interfaces> objects;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                                       QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                       QStringLiteral("GetManagedObjects"));
    // Blocks for up to 3 seconds. An error or a time-out gives an empty map, which the callers
    // report as no powered adapter and no paired devices.
    const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return objects;
    // Must stay const: on a non-const argument, calls such as beginMapEntry() pick the overloads
    // that write instead of read. The reply is read strictly in sequence, so every begin below
    // needs its matching end before the next entry.
    const QDBusArgument argument = reply.arguments().front().value<QDBusArgument>();
    argument.beginMap();
    while (!argument.atEnd()) {
        QDBusObjectPath path;
        Interfaces interfaces;
        argument.beginMapEntry();
        argument >> path;
        argument.beginMap();
        while (!argument.atEnd()) {
            QString name;
            Properties properties;
            argument.beginMapEntry();
            argument >> name;
            argument.beginMap();
            while (!argument.atEnd()) {
                QString key;
                QDBusVariant value;
                argument.beginMapEntry();
                argument >> key >> value;
                argument.endMapEntry();
                properties.insert(key, value.variant());
            }
            argument.endMap();
            argument.endMapEntry();
            interfaces.insert(name, properties);
        }
        argument.endMap();
        argument.endMapEntry();
        objects.insert(path.path(), interfaces);
    }
    argument.endMap();
    return objects;
}

// send() may take just part of the data: if 600 of 1000 bytes go out, the next round sends the 400
// from offset 600. On false, some bytes may already have reached the printer.
bool writeAll(int fd, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a broken connection into an error return; without it SIGPIPE would
        // end the process by default.
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace

// Blocks until the remote device answers or the attempt fails. The caller owns the returned
// descriptor; on failure the result is -1 with the reason in errno.
int openRfcommSocket(const QString &address, int channel) {
    SockaddrRc target{};
    if (!parseMac(address, target.address)) {
        errno = EINVAL;
        return -1;
    }
    target.family = kAfBluetooth;
    target.channel = static_cast<unsigned char>(channel);
    const int fd = ::socket(kAfBluetooth, SOCK_STREAM | SOCK_CLOEXEC, kBtProtoRfcomm);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&target), sizeof target) != 0) {
        // close() can overwrite errno, so the reason connect() failed is put back afterwards.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

RfcommPrinterClient::Platform RfcommPrinterClient::systemPlatform() {
    Platform platform;
    platform.adapterOn = [] {
        const auto objects = bluezObjects();
        for (const auto &interfaces : objects) {
            const auto adapter = interfaces.find(QStringLiteral("org.bluez.Adapter1"));
            if (adapter != interfaces.end() && adapter->value(QStringLiteral("Powered")).toBool()) return true;
        }
        return false;
    };
    platform.paired = [] {
        std::vector<BtDevice> devices;
        const auto objects = bluezObjects();
        for (const auto &interfaces : objects) {
            const auto device = interfaces.find(QStringLiteral("org.bluez.Device1"));
            if (device == interfaces.end() || !device->value(QStringLiteral("Paired")).toBool()) continue;
            BtDevice out;
            out.address = device->value(QStringLiteral("Address")).toString();
            out.name = device->value(QStringLiteral("Name")).toString();
            // A device without a name is listed under its alias.
            if (out.name.isEmpty()) out.name = device->value(QStringLiteral("Alias")).toString();
            devices.push_back(std::move(out));
        }
        return devices;
    };
    platform.open = [](const QString &address) { return openRfcommSocket(address, 1); };
    return platform;
}

// Functions the caller left empty are filled from the system's, so a caller can replace just one
// of the three.
RfcommPrinterClient::RfcommPrinterClient(Platform platform) : _platform(std::move(platform)) {
    if (!_platform.adapterOn || !_platform.paired || !_platform.open) {
        const Platform system = systemPlatform();
        if (!_platform.adapterOn) _platform.adapterOn = system.adapterOn;
        if (!_platform.paired) _platform.paired = system.paired;
        if (!_platform.open) _platform.open = system.open;
    }
}

RfcommPrinterClient::~RfcommPrinterClient() {
    closeConnection();
}

// Works without an open connection too, so callers need not check first. The -1 is written through
// the shared pointer, which tells a write that has yet to start that the connection is gone.
void RfcommPrinterClient::closeConnection() {
    if (_fd && *_fd >= 0) {
        ::close(*_fd);
        *_fd = -1;
    }
    _fd.reset();
    _address.clear();
}

QString RfcommPrinterClient::connectedAddress() const {
    return _fd && *_fd >= 0 ? _address : QString();
}

QCoro::Task<bool> RfcommPrinterClient::isEnabled() {
    QFuture<bool> asking = QtConcurrent::run(_platform.adapterOn);
    const bool on = co_await asking;
    co_return on;
}

QCoro::Task<std::vector<BtDevice>> RfcommPrinterClient::pairedDevices() {
    QFuture<std::vector<BtDevice>> asking = QtConcurrent::run(_platform.paired);
    std::vector<BtDevice> devices = co_await asking;
    co_return devices;
}

QCoro::Task<bool> RfcommPrinterClient::connectionStatus() {
    if (!_fd || *_fd < 0) co_return false;
    pollfd state{*_fd, POLLOUT, 0};
    // With a zero time-out poll() returns at once. A full send buffer merely leaves POLLOUT unset
    // and still counts as connected; a hang-up or an error drops the connection.
    if (::poll(&state, 1, 0) < 0 || (state.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        closeConnection();
        co_return false;
    }
    co_return true;
}

// The old connection goes first, even for the same address, so a failed attempt leaves the client
// disconnected.
QCoro::Task<bool> RfcommPrinterClient::connect(QString address) {
    closeConnection();
    // Connecting waits for the remote device: off the UI thread.
    QFuture<int> opening = QtConcurrent::run(_platform.open, address);
    const int fd = co_await opening;
    if (fd < 0) co_return false;
    _fd = std::make_shared<int>(fd);
    _address = address;
    co_return true;
}

QCoro::Task<bool> RfcommPrinterClient::write(QByteArray bytes) {
    if (!_fd || *_fd < 0) co_return false;
    // The worker holds its own reference, so the descriptor's storage survives a closeConnection()
    // or the client's destruction during the write.
    std::shared_ptr<int> fd = _fd;
    QFuture<bool> writing = QtConcurrent::run([fd, bytes] { return *fd >= 0 && writeAll(*fd, bytes); });
    const bool ok = co_await writing;
    // A reconnect may have replaced _fd during the wait; comparing the pointers keeps an old
    // write's failure from closing the new connection.
    if (!ok && _fd == fd) closeConnection();
    co_return ok;
}

}  // namespace kelu

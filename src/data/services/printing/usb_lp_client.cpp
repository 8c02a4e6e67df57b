#include "data/services/printing/usb_lp_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoro/QCoroFuture>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace kelu {

namespace {

QString readLine(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

// A sysfs hexadecimal id ("0483") as a decimal text ("1155"); empty when it does not parse.
QString decimalId(const QString &hex) {
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    return ok ? QString::number(value) : QString();
}

// Writes everything; the error text of the first failure, or empty.
std::string writeToNode(const QString &node, const QByteArray &bytes) {
    const int fd = ::open(QFile::encodeName(node).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return node.toStdString() + ": " + std::strerror(errno);
    qsizetype done = 0;
    std::string error;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            error = node.toStdString() + ": " + std::strerror(errno);
            break;
        }
        done += n;
    }
    if (::close(fd) != 0 && error.empty()) error = node.toStdString() + ": " + std::strerror(errno);
    return error;
}

// One lp interface under class/usbmisc with the ids of the USB device it belongs to.
struct LpEntry {
    QString entry;
    UsbPrinterInfo info;
};

std::vector<LpEntry> lpEntries(const QString &sysRoot) {
    std::vector<LpEntry> out;
    const QDir classDir(QDir(sysRoot).filePath(QStringLiteral("class/usbmisc")));
    for (const QString &entry : classDir.entryList({QStringLiteral("lp*")}, QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        // "device" is the USB interface; its parent is the USB device with the ids.
        const QString interfaceDir =
            QFileInfo(classDir.filePath(entry + QStringLiteral("/device"))).canonicalFilePath();
        if (interfaceDir.isEmpty()) continue;
        const QString deviceDir = QFileInfo(interfaceDir).path();
        LpEntry lp;
        lp.entry = entry;
        lp.info.vendorId = decimalId(readLine(deviceDir + QStringLiteral("/idVendor")));
        lp.info.productId = decimalId(readLine(deviceDir + QStringLiteral("/idProduct")));
        lp.info.name = readLine(deviceDir + QStringLiteral("/product"));
        lp.info.address = lp.info.vendorId + QLatin1Char(':') + lp.info.productId;
        out.push_back(std::move(lp));
    }
    return out;
}

}  // namespace

UsbLpClient::UsbLpClient(QString sysRoot, QString devRoot)
    : _sysRoot(std::move(sysRoot)), _devRoot(std::move(devRoot)) {}

std::vector<UsbPrinterInfo> UsbLpClient::printers() const {
    std::vector<UsbPrinterInfo> out;
    for (LpEntry &lp : lpEntries(_sysRoot)) out.push_back(std::move(lp.info));
    return out;
}

std::optional<QString> UsbLpClient::deviceNode(const QString &vendorId, const QString &productId) const {
    for (const LpEntry &lp : lpEntries(_sysRoot))
        if (lp.info.vendorId == vendorId && lp.info.productId == productId)
            return QDir(_devRoot).filePath(QStringLiteral("usb/") + lp.entry);
    return std::nullopt;
}

void UsbLpClient::startScan() {
    if (!QFileInfo(_sysRoot).isDir())
        throw std::runtime_error("USB devices cannot be listed: " + _sysRoot.toStdString() + " is missing");
    if (_listener) _listener(printers());
}

QCoro::Task<bool> UsbLpClient::isConnected(UsbPrinterInfo printer) {
    const auto node = deviceNode(printer.vendorId, printer.productId);
    co_return node && QFileInfo::exists(*node) &&
        ::access(QFile::encodeName(*node).constData(), W_OK) == 0;
}

QCoro::Task<void> UsbLpClient::connect(UsbPrinterInfo) {
    // Access to a printer node is granted by the system's device rules (the "lp" group); there
    // is nothing to ask for here, so the caller's polling sees it once it is given.
    co_return;
}

QCoro::Task<void> UsbLpClient::send(UsbPrinterInfo printer, QByteArray bytes) {
    const auto node = deviceNode(printer.vendorId, printer.productId);
    if (!node) throw std::runtime_error("USB printer " + printer.address.toStdString() + " is not attached");
    // The node may block while the printer takes the job: written off the UI thread.
    QFuture<std::string> writing = QtConcurrent::run(writeToNode, *node, bytes);
    const std::string error = co_await writing;
    if (!error.empty()) throw std::runtime_error(error);
}

}  // namespace kelu

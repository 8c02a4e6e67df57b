// USB thermal printers of a Linux system: found through the kernel's USB printer class devices
// ("class/usbmisc/lp*" under sysfs, with the idVendor, idProduct and product of their USB
// device) and written through their device nodes ("usb/lpN" under /dev).
#pragma once

#include "data/services/printing/usb_printer_client.h"

#include <QString>

#include <optional>

namespace kelu {

class UsbLpClient : public UsbPrinterClient {
public:
    // The roots stand for "/sys" and "/dev" (another tree in tests).
    explicit UsbLpClient(QString sysRoot = QStringLiteral("/sys"), QString devRoot = QStringLiteral("/dev"));

    void setListener(Listener listener) override { _listener = std::move(listener); }
    void startScan() override;
    void stopScan() override {}
    QCoro::Task<bool> isConnected(UsbPrinterInfo printer) override;
    QCoro::Task<void> connect(UsbPrinterInfo printer) override;
    QCoro::Task<void> send(UsbPrinterInfo printer, QByteArray bytes) override;

    // The printers the system lists now.
    std::vector<UsbPrinterInfo> printers() const;
    // The device node of the printer with these ids, when one is listed.
    std::optional<QString> deviceNode(const QString &vendorId, const QString &productId) const;

private:
    QString _sysRoot;
    QString _devRoot;
    Listener _listener;
};

}  // namespace kelu

// What the USB transport needs of the system's USB thermal printers: the printers currently
// known, a scan, access checks and raw writes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QCoro/QCoroTask>

#include <functional>
#include <vector>

namespace kelu {

// One printer as the client reports it; the ids are decimal texts.
struct UsbPrinterInfo {
    QString name;
    QString connectionType = QStringLiteral("usb");
    QString vendorId;
    QString productId;
    QString address;  // "vendor:product"
};

class UsbPrinterClient {
public:
    using Listener = std::function<void(const std::vector<UsbPrinterInfo> &)>;

    virtual ~UsbPrinterClient() = default;

    // Called with the whole list of known printers whenever it changes during a scan; an empty
    // listener stops the reports.
    virtual void setListener(Listener listener) = 0;
    // Throws when the system's printers cannot be looked at.
    virtual void startScan() = 0;
    virtual void stopScan() = 0;
    // Whether the program may write to the printer now.
    virtual QCoro::Task<bool> isConnected(UsbPrinterInfo printer) = 0;
    // Asks for access (the system may ask the user).
    virtual QCoro::Task<void> connect(UsbPrinterInfo printer) = 0;
    // Throws std::runtime_error when the printer is missing or the write fails.
    virtual QCoro::Task<void> send(UsbPrinterInfo printer, QByteArray bytes) = 0;
};

}  // namespace kelu

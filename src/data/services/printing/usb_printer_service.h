// Raw ESC/POS jobs to a USB thermal printer given by its vendor and product ids, and the scan
// that offers USB printers in the settings.
#pragma once

#include "data/services/printing/usb_printer_client.h"
#include "domain/printing/print_result.h"

#include <QByteArray>
#include <QString>
#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <vector>

namespace kelu {

struct UsbPrinterDevice {
    QString name;
    int vendorId = 0;
    int productId = 0;
    // "vendor:product" in decimal: the form kept in "printer_address".
    QString address() const { return QString::number(vendorId) + QLatin1Char(':') + QString::number(productId); }
};

class UsbPrinterService {
public:
    struct Timing {
        std::chrono::milliseconds poll{500};   // between two access checks after a connect
        int polls = 16;                        // about 8 s in all
        std::chrono::milliseconds scan{1500};  // the scan's listening window
    };

    // Over the process-wide client (UsbLpClient on this system).
    UsbPrinterService();
    explicit UsbPrinterService(std::shared_ptr<UsbPrinterClient> client);
    UsbPrinterService(std::shared_ptr<UsbPrinterClient> client, Timing timing);

    // Never throws: no access after the polls gives "لم يُمنح إذن USB — اقبل النافذة المنبثقة ثم
    // أعد المحاولة"; any other failure "خطأ في طباعة USB: " and its text.
    QCoro::Task<PrintResult> printBytes(QByteArray bytes, int vendorId, int productId) const;
    // The USB printers seen during one scan; a failed scan throws to the caller.
    QCoro::Task<std::vector<UsbPrinterDevice>> listDevices() const;

    UsbPrinterClient &client() const { return *_client; }

private:
    std::shared_ptr<UsbPrinterClient> _client;
    Timing _timing;
};

}  // namespace kelu

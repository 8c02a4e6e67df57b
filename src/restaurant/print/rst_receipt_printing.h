// RstReceiptPrinting: what the hub prints on the till's receipt printer (the one of the POS
// printer settings) for table service: the preliminary bill, the receipt of a payment (or, for a
// bill that became a sale, the sale invoice) and the QR slip of a newly opened table. Kitchen
// tickets go through the print queue, which reaches its printers through `transport` too.
//
// The printer is read from the preferences on every print: "printer_address", the type, the
// printer language ("en" prints English, anything else Arabic) and the paper size. No print
// fails the command that asked for it: each hook gives what became of the print as a
// PrintResult (no printer set: noPrinter; a failure before the bytes left: prepareFailed with
// its text; else the transport's answer), which the engine puts into the command's result.
#pragma once

#include "domain/printing/esc_pos.h"
#include "domain/printing/print_result.h"
#include "restaurant/domain/rst_actor.h"
#include "restaurant/print/rst_printer_target.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>

namespace kelu {

class ApiClient;
class AppDatabase;
class BluetoothPrinterService;
class NetworkPrinterService;
class PrintService;
class PrintTemplateRepository;
class RstConfigRepository;
class RstQueries;
class SaleRepository;
class StorageService;
class UsbPrinterService;
struct RstBill;

// The three printer services a target's type leads to.
struct RstPrinters {
    NetworkPrinterService &network;
    BluetoothPrinterService &bluetooth;
    UsbPrinterService &usb;
};

struct RstReceiptPrintingServices {
    StorageService &storage;
    ApiClient &api;
    AppDatabase &db;
    RstQueries &queries;
    RstConfigRepository &config;
    PrintTemplateRepository &templates;
    SaleRepository &sales;
    PrintService &print;
    RstPrinters printers;
    // The trimmed name of a staff member; none for none, a missing row or an empty name.
    std::function<std::optional<QString>(std::optional<std::int64_t> userId)> staffName;
};

class RstReceiptPrinting {
public:
    using Json = nlohmann::ordered_json;

    struct BillDetail {
        Json detail;        // the session's or the counter order's read model
        QString tableLabel; // the tables' numbers joined with "+"; empty for a counter order
    };

    explicit RstReceiptPrinting(RstReceiptPrintingServices services) : _s(std::move(services)) {}

    // The engine's preliminary-bill hook.
    QCoro::Task<PrintResult> printPrelimBill(QString billUuid);
    // The engine's receipt hook: the payment of that uuid, else the bill's last one.
    QCoro::Task<PrintResult> printReceipt(QString billUuid, std::optional<QString> paymentUuid, RstActor actor);
    // A SESSION_OPENED event's payload: the slip guests scan to order, when the restaurant has QR
    // ordering per session.
    QCoro::Task<PrintResult> printSessionQr(Json payload);

    QCoro::Task<std::optional<BillDetail>> billDetail(RstBill bill);
    QCoro::Task<PrintResult> sendToReceiptPrinter(kelu::EscPosBytes bytes);

    // The receipt printer as a target: for "network" an address "host:port" (a colon after the
    // first character; 9100 when the port does not read) or a bare host on 9100.
    static RstPrinterTarget receiptTarget(const QString &type, const QString &address);
    // The bytes to the printer the target names, by its type; "usb" takes "vendor:product" in
    // decimal. Never throws: every problem is a failed result.
    static QCoro::Task<PrintResult> transport(RstPrinters printers, RstPrinterTarget target, kelu::EscPosBytes bytes);

private:
    std::string printLang() const;
    std::string paperSize() const;
    std::string currency() const;
    std::string storeName() const;
    bool hasPrinter() const;

    RstReceiptPrintingServices _s;
};

}  // namespace kelu

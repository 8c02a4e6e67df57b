/*
 * Prints bills, payment receipts and QR slips on the till's printer. Each hook gathers its rows,
 * has a layout render them to ESC/POS bytes and passes these to sendToReceiptPrinter, which builds
 * a target from the preferences and lets transport choose the service by type. A posted bill
 * leaves this path, since the print service prints its sale invoice. The hooks catch what is
 * thrown on the way and return it as a failed result, so a caller has just the PrintResult to look
 * at.
 */
#include "restaurant/print/rst_receipt_printing.h"

#include "core/models/store_config.h"
#include "core/services/storage_service.h"
#include "data/db/app_database.h"
#include "data/db/db_connection.h"
#include "data/db/tables/restaurant/bill_tables.h"
#include "data/network/api_client.h"
#include "data/repositories/sale_repository.h"
#include "data/services/printing/bluetooth_printer_service.h"
#include "data/services/printing/network_printer_service.h"
#include "data/services/printing/print_service.h"
#include "data/services/printing/usb_printer_service.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/hub/rst_bill_steps.h"
#include "restaurant/hub/rst_queries.h"
#include "restaurant/hub/rst_service_rows.h"
#include "restaurant/print/bill_print_layouts.h"
#include "restaurant/print/qr_slip_image.h"

#include <QStringList>

#include <exception>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// A missing key, or an object that isn't one, gives a shared null value instead of throwing, which
// lets lookups be nested: the waiter_id of an absent session is simply null. The reference points
// into the object passed in, so that object must outlive it.
const Json &field(const Json &object, const char *key) {
    static const Json none;
    if (!object.is_object()) return none;
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

PrintResult failedBefore(const std::string &why) { return PrintResult::failure(PrintCode::prepareFailed, why); }

// An exception_ptr can't be inspected directly, so it is rethrown here to reach its text.
// Something thrown that doesn't derive from std::exception has no text to read and gives a fixed
// one.
std::string textOf(const std::exception_ptr &error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// None when no row has this uuid; the print hooks turn that into a failed result. The query holds
// its own copy of the uuid, and the lambda stays in the coroutine frame until the await is over.
QCoro::Task<std::optional<RstBill>> billOf(AppDatabase &db, QString uuid) {
    auto read = [uuid](DbConnection &c) {
        const auto &t = RstBillsTable::instance();
        return t.selectOne(c, t.uuid.eq(uuid));
    };
    co_return co_await db.run(read);
}

}  // namespace

// A missing address and an empty one both count as no printer. The hooks ask this before
// rendering, so nothing is prepared that could not be sent.
bool RstReceiptPrinting::hasPrinter() const {
    const std::optional<QString> address = _s.storage.printerAddress();
    return address && !address->isEmpty();
}

std::string RstReceiptPrinting::printLang() const {
    return _s.storage.printerLang() == QLatin1String("en") ? "en" : "ar";
}

std::string RstReceiptPrinting::paperSize() const { return _s.storage.printerPaperSize().toStdString(); }

// Without a cached store configuration the symbol is empty and the print goes on; storeName does
// the same with the name.
std::string RstReceiptPrinting::currency() const {
    const std::optional<StoreConfig> store = _s.storage.cachedStoreConfig();
    return store ? store->currencySymbol : std::string();
}

std::string RstReceiptPrinting::storeName() const {
    const std::optional<StoreConfig> store = _s.storage.cachedStoreConfig();
    return store ? store->companyName : std::string();
}

// The session decides when the bill has one; otherwise the bill's order is read. None when the
// query finds nothing, which both callers report as a failure.
QCoro::Task<std::optional<RstReceiptPrinting::BillDetail>> RstReceiptPrinting::billDetail(RstBill bill) {
    std::optional<Json> detail;
    if (bill.sessionUuid) {
        detail = co_await _s.queries.sessionDetail(*bill.sessionUuid);
    } else {
        const QString order = bill.orderUuid.value_or(QString());
        detail = co_await _s.queries.orderDetail(order);
    }
    if (!detail) co_return std::nullopt;
    QStringList numbers;
    // Detail without a session, or without a list of tables, skips the loop and leaves the label
    // empty.
    const Json &tableIds = field(field(*detail, "session"), "table_ids");
    if (tableIds.is_array()) {
        for (const Json &id : tableIds) {
            // An id that doesn't read as an integer is looked up as 0. A table the configuration
            // doesn't know is left out of the label, so tables numbered 4 and 5 give "4+5", and
            // just "4" if the second is unknown.
            const std::int64_t tableId = J::intOrNull(id).value_or(0);
            const std::optional<RstDiningTable> table = co_await _s.config.table(tableId);
            if (table) numbers << table->number;
        }
    }
    co_return BillDetail{*detail, numbers.join(QLatin1Char('+'))};
}

QCoro::Task<PrintResult> RstReceiptPrinting::printPrelimBill(QString billUuid) {
    if (!hasPrinter()) co_return PrintResult::failure(PrintCode::noPrinter);
    try {
        const std::optional<RstBill> bill = co_await billOf(_s.db, billUuid);
        if (!bill) co_return failedBefore("no bill " + billUuid.toStdString());
        const std::optional<BillDetail> detail = co_await billDetail(*bill);
        if (!detail) co_return failedBefore("no detail of bill " + billUuid.toStdString());
        const TableBillTemplate layout(_s.templates);
        const kelu::EscPosBytes bytes = co_await layout.render(detail->detail, currency(), printLang(), paperSize(),
                                                               storeName(), detail->tableLabel.toStdString());
        // Awaited inside the try, so an exception thrown while sending also ends in the catch
        // below rather than in the caller.
        co_return co_await sendToReceiptPrinter(bytes);
    } catch (...) {
        co_return failedBefore(textOf(std::current_exception()));
    }
}

// Takes one of two ways by the bill's status: a posted bill is printed as its sale invoice, and
// there the payment uuid and the actor play no part; any other bill gets a receipt for one
// payment.
QCoro::Task<PrintResult> RstReceiptPrinting::printReceipt(QString billUuid, std::optional<QString> paymentUuid,
                                                          RstActor actor) {
    if (!hasPrinter()) co_return PrintResult::failure(PrintCode::noPrinter);
    try {
        const std::optional<RstBill> bill = co_await billOf(_s.db, billUuid);
        if (!bill) co_return failedBefore("no bill " + billUuid.toStdString());
        if (bill->status == QLatin1String("POSTED")) {
            // The bill became a sale invoice: the store's ordinary receipt of it.
            if (!bill->invoiceClientUuid) co_return failedBefore("the posted bill has no invoice");
            std::optional<SaleInvoice> invoice = co_await _s.sales.invoiceByUuid(*bill->invoiceClientUuid);
            if (!invoice) co_return failedBefore("no sale invoice " + bill->invoiceClientUuid->toStdString());
            const QString lang = QString::fromStdString(printLang());
            co_return co_await _s.print.printSaleInvoice(std::move(*invoice), lang);
        }
        auto readPayments = [billUuid](DbConnection &c) { return RstBilling::paymentsOfBill(c, billUuid); };
        const std::vector<RstPayment> payments = co_await _s.db.run(readPayments);
        if (payments.empty()) co_return failedBefore("the bill has no payment");
        // The check for an empty list above keeps this subtraction from wrapping around. The last
        // payment stays chosen when no uuid is given and also when the uuid matches none of the
        // bill's payments.
        std::size_t chosen = payments.size() - 1;
        if (paymentUuid) {
            for (std::size_t i = 0; i < payments.size(); ++i)
                if (payments[i].uuid == *paymentUuid) chosen = i;
        }
        const RstPayment &payment = payments[chosen];
        const std::optional<BillDetail> detail = co_await billDetail(*bill);
        if (!detail) co_return failedBefore("no detail of bill " + billUuid.toStdString());
        const std::optional<std::int64_t> waiterId = J::intOrNull(field(field(detail->detail, "session"), "waiter_id"));
        std::string cashier = actor.name;
        // The acting person's name comes first, then the name of whoever received the payment; if
        // neither is known, the cashier stays empty.
        if (cashier.empty()) cashier = _s.staffName(payment.receivedBy).value_or(QString()).toStdString();
        std::optional<std::string> waiter;
        if (const std::optional<QString> name = _s.staffName(waiterId)) waiter = name->toStdString();
        // The receipt number is the payment's place in the list, counted from 1: with three
        // payments and none named, chosen is 2 and the number is 3. An absent received amount or
        // reference keeps its key with a null value.
        Json paymentMap{{"uuid", payment.uuid.toStdString()},
                        {"no", static_cast<std::int64_t>(chosen + 1)},
                        {"method", payment.method.toStdString()},
                        {"amount", payment.amount},
                        {"tip_amount", payment.tipAmount},
                        {"received_amount", payment.receivedAmount ? Json(*payment.receivedAmount) : Json()},
                        {"reference_no", payment.referenceNo ? Json(payment.referenceNo->toStdString()) : Json()},
                        {"bill", RstServiceRows::billJson(*bill)}};
        const PaymentReceiptTemplate layout(_s.templates);
        const kelu::EscPosBytes bytes =
            co_await layout.render(detail->detail, cashier, currency(), printLang(), paperSize(), paymentMap,
                                   storeName(), detail->tableLabel.toStdString(), waiter);
        co_return co_await sendToReceiptPrinter(bytes);
    } catch (...) {
        co_return failedBefore(textOf(std::current_exception()));
    }
}

// A slip that isn't wanted or can't apply counts as success, so opening a table doesn't report a
// print failure. Failures begin once a token has been asked for, or when something throws.
QCoro::Task<PrintResult> RstReceiptPrinting::printSessionQr(Json payload) {
    try {
        const std::optional<Json> enabled = co_await _s.config.setting(QStringLiteral("qr_enabled"));
        const std::optional<Json> perSession = co_await _s.config.setting(QStringLiteral("qr_session_only"));
        // Both settings must read as true before anything else is looked at.
        if (!J::boolean(enabled.value_or(Json())) || !J::boolean(perSession.value_or(Json())))
            co_return PrintResult::success();
        const std::optional<QString> base = _s.storage.baseUrl();
        const Json &tableIds = field(payload, "table_ids");
        // Unlike the other hooks, a missing printer is a success here. This check also guarantees
        // that the list has a first element for the next line.
        if (!base || !hasPrinter() || !tableIds.is_array() || tableIds.empty()) co_return PrintResult::success();
        // One slip is printed per session, for its first table: with table ids 7 and 8, the token
        // and the label are both those of 7.
        const std::int64_t tableId = J::integer(tableIds.front());
        const Json body{{"table_id", tableId}, {"session_uuid", field(payload, "uuid")}};
        ApiCallOptions options;
        options.withDevice = true;
        options.withCashier = true;
        const ApiResponse reply = co_await _s.api.post(*base, QStringLiteral("/hub/qr/tokens/session"), body, options);
        // Any status outside 200 to 299 stops here, before the body is read.
        if (reply.statusCode < 200 || reply.statusCode > 299) co_return failedBefore("the QR token was refused");
        const std::optional<std::string> url = J::stringOrNull(field(field(reply.body, "data"), "url"));
        if (!url) co_return failedBefore("the QR token reply has no url");
        const std::string lang = printLang();
        const std::optional<RstDiningTable> table = co_await _s.config.table(tableId);
        // A table the configuration doesn't know is labelled with its id instead of its number.
        const std::string number = table ? table->number.toStdString() : std::to_string(tableId);
        const std::string label = (lang == "en" ? std::string("Table") : std::string("طاولة")) + " " + number;
        const QrSlipImage slip;
        const kelu::EscPosBytes bytes = co_await slip.render(lang, paperSize(), storeName(), label, *url);
        co_return co_await sendToReceiptPrinter(bytes);
    } catch (...) {
        co_return failedBefore(textOf(std::current_exception()));
    }
}

// Of these fields, transport reads the type, host and port. The paper width set here doesn't shape
// the print: the layouts get theirs from paperSize().
RstPrinterTarget RstReceiptPrinting::receiptTarget(const QString &type, const QString &address) {
    RstPrinterTarget target;
    target.type = type.toStdString();
    target.paperMm = 80;
    target.copies = 1;
    target.mode = "raster";
    target.codepage = 22;
    target.beep = 3;
    target.port = 9100;
    target.host = address.toStdString();
    // Only a network address is split, because the colons of a Bluetooth or USB address belong to
    // the address itself. "printer:9101" gives host "printer" and port 9101, "printer:abc" gives
    // the same host on 9100, and "printer" is kept whole.
    if (type == QLatin1String("network")) {
        const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
        if (colon > 0) {
            target.host = address.left(colon).toStdString();
            bool ok = false;
            const int port = address.mid(colon + 1).toInt(&ok);
            target.port = ok ? port : 9100;
        }
    }
    return target;
}

// Reads the preferences again, so the bytes go to the printer set at the moment of sending, even
// if it changed while the print was being prepared.
QCoro::Task<PrintResult> RstReceiptPrinting::sendToReceiptPrinter(kelu::EscPosBytes bytes) {
    const QString address = _s.storage.printerAddress().value_or(QString());
    const RstPrinterTarget target = receiptTarget(_s.storage.printerType(), address);
    co_return co_await transport(_s.printers, target, std::move(bytes));
}

// The target and the bytes are taken by value, so they live in the coroutine frame while a service
// is sending. RstPrinters holds references, so the three services must outlive the task.
QCoro::Task<PrintResult> RstReceiptPrinting::transport(RstPrinters printers, RstPrinterTarget target,
                                                       kelu::EscPosBytes bytes) {
    const QString address = QString::fromStdString(target.host.value_or(std::string()));
    const QByteArray data(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    try {
        if (target.type == "network") co_return co_await printers.network.printBytes(data, address, target.port);
        if (target.type == "bluetooth") co_return co_await printers.bluetooth.printBytes(data, address);
        if (target.type == "usb") {
            const QStringList parts = address.split(QLatin1Char(':'));
            bool vendorOk = false;
            bool productOk = false;
            // Both parts must read as decimal numbers: "1208:514" gives vendor 1208 and product
            // 514, while "0x04b8:514" or a text without a colon is answered as a bad USB address
            // and nothing is sent.
            const int vendor = parts.size() >= 2 ? parts[0].toInt(&vendorOk) : 0;
            const int product = parts.size() >= 2 ? parts[1].toInt(&productOk) : 0;
            if (!vendorOk || !productOk)
                co_return PrintResult::answered(PrintCode::badUsbAddress, "USB printer is not configured");
            co_return co_await printers.usb.printBytes(data, vendor, product);
        }
    } catch (...) {
        // Whatever a service throws gets this code, for Bluetooth and USB as well as for the
        // network.
        co_return PrintResult::failure(PrintCode::networkFailed, textOf(std::current_exception()));
    }
    // Reached only when the type matched none of the three above, so no bytes were sent.
    const std::string why = "unknown printer type " + target.type;
    PrintResult unknown = PrintResult::failure(PrintCode::prepareFailed, why);
    unknown.message = why;
    co_return unknown;
}

}  // namespace kelu

/*
 * Sends raw jobs to a USB printer and collects the printers a scan reports, both through a
 * UsbPrinterClient. A job checks access, asks for it only when it is missing, polls until it is
 * granted or the polls run out, and then sends. A scan installs a listener, waits out the
 * listening window and removes the listener before it builds the device list. The listener belongs
 * to the client, so scans that share a client must not overlap.
 */
#include "data/services/printing/usb_printer_service.h"

#include "data/services/printing/usb_lp_client.h"
#include "domain/printing/printer_address.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <exception>

namespace kelu {

namespace {

// Created on first use and shared by every service built without a client of its own.
std::shared_ptr<UsbPrinterClient> processClient() {
    static const std::shared_ptr<UsbPrinterClient> client = std::make_shared<UsbLpClient>();
    return client;
}

QCoro::Task<void> sleepFor(std::chrono::milliseconds duration) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

// Text that does not parse becomes 0, which listDevices relies on to drop entries without ids.
int idOf(const QString &text) {
    return parseAddressInteger(text.toStdString()).value_or(0);
}

// Sequenced so that an awaited call never sits inside the catch of another.
QCoro::Task<bool> connectedOrNo(UsbPrinterClient &client, UsbPrinterInfo printer) {
    try {
        QCoro::Task<bool> asking = client.isConnected(std::move(printer));
        const bool connected = co_await asking;
        co_return connected;
    } catch (...) {
        // A check that throws counts as no access yet, so polling goes on instead of ending the
        // job.
        co_return false;
    }
}

}  // namespace

UsbPrinterService::UsbPrinterService() : UsbPrinterService(processClient()) {}

UsbPrinterService::UsbPrinterService(std::shared_ptr<UsbPrinterClient> client)
    : UsbPrinterService(std::move(client), Timing()) {}

UsbPrinterService::UsbPrinterService(std::shared_ptr<UsbPrinterClient> client, Timing timing)
    : _client(std::move(client)), _timing(timing) {}

QCoro::Task<PrintResult> UsbPrinterService::printBytes(QByteArray bytes, int vendorId, int productId) const {
    UsbPrinterInfo printer;
    printer.address = QString::number(vendorId) + QLatin1Char(':') + QString::number(productId);
    printer.name = QStringLiteral("USB ") + printer.address;
    printer.vendorId = QString::number(vendorId);
    printer.productId = QString::number(productId);
    std::string failure;
    try {
        QCoro::Task<bool> first = connectedOrNo(*_client, printer);
        bool connected = co_await first;
        if (!connected) {
            QCoro::Task<void> asking = _client->connect(printer);
            co_await asking;
            // Each poll waits before it checks: with a 500 ms pause, access granted after 1.2 s is
            // seen by the third poll, at about 1.5 s. The loop ends early once access is there.
            for (int poll = 0; poll < _timing.polls && !connected; ++poll) {
                QCoro::Task<void> pause = sleepFor(_timing.poll);
                co_await pause;
                QCoro::Task<bool> again = connectedOrNo(*_client, printer);
                connected = co_await again;
            }
            if (!connected) co_return PrintResult::failure(PrintCode::usbNoAccess);
        }
        QCoro::Task<void> sending = _client->send(printer, std::move(bytes));
        co_await sending;
        co_return PrintResult::success();
    } catch (const std::exception &error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    co_return PrintResult::failure(PrintCode::usbFailed, failure);
}

QCoro::Task<std::vector<UsbPrinterDevice>> UsbPrinterService::listDevices() const {
    // Shared with the listener, so the list stays alive as long as any copy of the listener does.
    auto collected = std::make_shared<std::vector<UsbPrinterInfo>>();
    // Must be set before startScan, because a client may report from inside that call, as
    // UsbLpClient does.
    _client->setListener([collected](const std::vector<UsbPrinterInfo> &printers) {
        // A report carries the whole list, so it replaces the previous one; appending would
        // duplicate printers.
        collected->clear();
        for (const auto &printer : printers)
            if (printer.connectionType.compare(QStringLiteral("usb"), Qt::CaseInsensitive) == 0)
                collected->push_back(printer);
    });
    std::exception_ptr failure;
    try {
        _client->startScan();
    } catch (...) {
        // Held back so that stopScan and the listener's removal still run before the caller sees
        // the failure.
        failure = std::current_exception();
    }
    if (!failure) {
        QCoro::Task<void> window = sleepFor(_timing.scan);
        co_await window;
    }
    _client->stopScan();
    _client->setListener({});
    if (failure) std::rethrow_exception(failure);

    std::vector<UsbPrinterDevice> devices;
    for (const auto &printer : *collected) {
        UsbPrinterDevice device;
        device.vendorId = idOf(printer.vendorId);
        device.productId = idOf(printer.productId);
        // Only 0:0 is dropped; an entry with one usable id, such as 1155:0, stays.
        if (device.vendorId == 0 && device.productId == 0) continue;
        device.name = printer.name.isEmpty() ? QStringLiteral("USB ") + device.address() : printer.name;
        devices.push_back(std::move(device));
    }
    co_return devices;
}

}  // namespace kelu

/*
 * Sends a finished byte job to a Bluetooth printer through a client that holds one connection.
 * printBytes runs a fixed chain of address, permission, adapter, connection and write, and the
 * first step that fails decides the result code. Errors of the permission and adapter queries are
 * absorbed into a yes or no, those of connecting and writing become a failure result, while
 * pairedDevices lets them through to its caller.
 */
#include "data/services/printing/bluetooth_printer_service.h"

#include "data/services/printing/rfcomm_printer_client.h"

#include <exception>

namespace kelu {

namespace {
std::shared_ptr<BluetoothPrinterClient> processClient() {
    // Created at first use and shared by every default-constructed service in the process, so they
    // all work on the same single connection.
    static const std::shared_ptr<BluetoothPrinterClient> client = std::make_shared<RfcommPrinterClient>();
    return client;
}
}  // namespace

bool bluetoothPermissionAllows(std::optional<PermissionStatus> status) {
    if (!status) return true;
    switch (*status) {
    case PermissionStatus::restricted:
    case PermissionStatus::permanentlyDenied:
        return false;
    default:
        return true;
    }
}

BluetoothPrinterService::BluetoothPrinterService() : BluetoothPrinterService(processClient()) {}

BluetoothPrinterService::BluetoothPrinterService(std::shared_ptr<BluetoothPrinterClient> client,
                                                 PermissionRequest permissions)
    : _client(std::move(client)), _permissions(std::move(permissions)) {}

QCoro::Task<bool> BluetoothPrinterService::ensurePermissions() const {
    // With no permission service to ask, nothing can refuse, so printing goes on.
    if (!_permissions) co_return true;
    std::optional<PermissionStatus> status;
    try {
        QCoro::Task<std::optional<PermissionStatus>> asking = _permissions();
        status = co_await asking;
    } catch (...) {
        // A request that throws counts as no answer, which bluetoothPermissionAllows lets pass;
        // the steps after it then show whether Bluetooth can be used.
        status = std::nullopt;
    }
    co_return bluetoothPermissionAllows(status);
}

QCoro::Task<bool> BluetoothPrinterService::isBluetoothOn() const {
    try {
        QCoro::Task<bool> asking = _client->isEnabled();
        const bool on = co_await asking;
        co_return on;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<std::vector<BtDevice>> BluetoothPrinterService::pairedDevices() const {
    QCoro::Task<std::vector<BtDevice>> asking = _client->pairedDevices();
    std::vector<BtDevice> devices = co_await asking;
    co_return devices;
}

QCoro::Task<PrintResult> BluetoothPrinterService::printBytes(QByteArray bytes, QString address) const {
    if (address.isEmpty()) co_return PrintResult::failure(PrintCode::bluetoothNoPrinter);
    QCoro::Task<bool> permitted = ensurePermissions();
    if (!co_await permitted) co_return PrintResult::failure(PrintCode::bluetoothNoPermission);
    QCoro::Task<bool> on = isBluetoothOn();
    if (!co_await on) co_return PrintResult::failure(PrintCode::bluetoothOff);
    std::string failure;
    try {
        QCoro::Task<bool> status = _client->connectionStatus();
        const bool open = co_await status;
        if (!open) {
            QCoro::Task<bool> connecting = _client->connect(address);
            const bool connected = co_await connecting;
            if (!connected) co_return PrintResult::failure(PrintCode::bluetoothConnectFailed);
        }
        QCoro::Task<bool> writing = _client->write(std::move(bytes));
        const bool written = co_await writing;
        if (written) co_return PrintResult::success();
        co_return PrintResult::failure(PrintCode::bluetoothWriteFailed);
    } catch (const std::exception &error) {
        // The text is copied because what() points into the exception, which may be gone once the
        // handler ends.
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    co_return PrintResult::failure(PrintCode::bluetoothFailed, failure);
}

}  // namespace kelu

// Raw ESC/POS jobs to a Bluetooth thermal printer given by its MAC address, and what the
// settings need to offer one: permissions, the adapter's state and the paired devices.
#pragma once

#include "data/services/printing/bluetooth_printer_client.h"
#include "domain/printing/print_result.h"

#include <QByteArray>
#include <QString>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

// The answer of the system's permission service for one permission.
enum class PermissionStatus { denied, granted, restricted, limited, permanentlyDenied, provisional };

// Whether Bluetooth may be used given the answer for "Bluetooth connect": none, granted or
// limited yes; restricted or permanently denied no; any other answer (denied) yes.
bool bluetoothPermissionAllows(std::optional<PermissionStatus> connectStatus);

class BluetoothPrinterService {
public:
    // Asks for the Bluetooth connect, Bluetooth scan and location permissions together and gives
    // the answer for Bluetooth connect (none when the system has no such service, as here).
    using PermissionRequest = std::function<QCoro::Task<std::optional<PermissionStatus>>()>;

    // Over the system's Bluetooth (RfcommPrinterClient).
    BluetoothPrinterService();
    explicit BluetoothPrinterService(std::shared_ptr<BluetoothPrinterClient> client,
                                     PermissionRequest permissions = {});

    // Never throws; each failure is a result with the texts of the transport table.
    QCoro::Task<PrintResult> printBytes(QByteArray bytes, QString address) const;
    QCoro::Task<bool> ensurePermissions() const;
    // The adapter's state; false on any error.
    QCoro::Task<bool> isBluetoothOn() const;
    // The client's paired devices in its order; errors reach the caller.
    QCoro::Task<std::vector<BtDevice>> pairedDevices() const;

private:
    std::shared_ptr<BluetoothPrinterClient> _client;
    PermissionRequest _permissions;
};

}  // namespace kelu

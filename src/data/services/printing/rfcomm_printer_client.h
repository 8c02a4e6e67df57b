// Bluetooth printers of a Linux system: the adapter and the paired devices as BlueZ reports them
// on the system bus, and the printer reached over one RFCOMM (serial port) socket.
#pragma once

#include "data/services/printing/bluetooth_printer_client.h"

#include <functional>
#include <memory>

namespace kelu {

class RfcommPrinterClient : public BluetoothPrinterClient {
public:
    // The system's side, replaceable as a whole or in part (other stacks, tests).
    struct Platform {
        std::function<bool()> adapterOn;
        std::function<std::vector<BtDevice>()> paired;
        // A connected stream socket to the printer at the MAC address, or -1 (errno set).
        std::function<int(const QString &address)> open;
    };
    // BlueZ over D-Bus and RFCOMM channel 1.
    static Platform systemPlatform();

    explicit RfcommPrinterClient(Platform platform = systemPlatform());
    ~RfcommPrinterClient() override;

    QCoro::Task<bool> isEnabled() override;
    QCoro::Task<std::vector<BtDevice>> pairedDevices() override;
    QCoro::Task<bool> connectionStatus() override;
    QCoro::Task<bool> connect(QString address) override;
    QCoro::Task<bool> write(QByteArray bytes) override;

    // The address of the open connection, or empty.
    QString connectedAddress() const;

private:
    void closeConnection();

    Platform _platform;
    // The descriptor is shared with a write that may still run on a worker.
    std::shared_ptr<int> _fd;
    QString _address;
};

// A connected RFCOMM socket to `address` ("AA:BB:CC:DD:EE:FF") on `channel`, or -1 (errno set).
int openRfcommSocket(const QString &address, int channel = 1);

}  // namespace kelu

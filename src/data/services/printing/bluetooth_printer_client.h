// What the Bluetooth transport needs of the system's Bluetooth: the adapter's state, the paired
// devices and one serial connection to a printer at a time.
#pragma once

#include <QByteArray>
#include <QString>
#include <QCoro/QCoroTask>

#include <vector>

namespace kelu {

// A paired device: its name and MAC address (the form kept in "printer_address").
struct BtDevice {
    QString name;
    QString address;
    friend bool operator==(const BtDevice &, const BtDevice &) = default;
};

class BluetoothPrinterClient {
public:
    virtual ~BluetoothPrinterClient() = default;

    virtual QCoro::Task<bool> isEnabled() = 0;
    virtual QCoro::Task<std::vector<BtDevice>> pairedDevices() = 0;
    // Whether the one connection the client holds is open.
    virtual QCoro::Task<bool> connectionStatus() = 0;
    // Opens the connection to `address` (closing any other); true on success.
    virtual QCoro::Task<bool> connect(QString address) = 0;
    // Writes to the open connection; true when every byte went out.
    virtual QCoro::Task<bool> write(QByteArray bytes) = 0;
};

}  // namespace kelu

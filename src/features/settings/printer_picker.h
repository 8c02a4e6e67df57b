// The printer picker: a sheet in which the user picks the connection type (system printer,
// Bluetooth, USB or network) and then a device from the scanned list, or types a network
// printer's address and port. Nothing is stored until a row is chosen or the network form is
// saved; the sheet then closes.
#pragma once

#include "core/models/printer_kind.h"
#include "features/settings/settings_controller.h"

#include <QDialog>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedLayout;
class QLabel;

namespace kelu {

class SegmentedToggle;
class TaskLauncher;

// One row of the scanned list.
using PrinterEntry = std::variant<BtDevice, UsbPrinterDevice, SystemPrinterEntry>;
QString printerEntryAddress(const PrinterEntry &entry);
QString printerEntryName(const PrinterEntry &entry);

// The network form's host and port: the host trimmed (none when that leaves nothing); the port
// the trimmed text read as a decimal number from 1 to 65535, else 9100.
std::optional<std::pair<QString, int>> networkPrinterInput(const QString &host, const QString &port);

class PrinterPicker : public QDialog {
    Q_OBJECT
public:
    explicit PrinterPicker(SettingsController &controller, QWidget *parent = nullptr);

    PrinterKind type() const { return _type; }
    void setType(PrinterKind type);
    // Starts the scan of the selected type again.
    void retry();
    // Whether a scan is running.
    bool loading() const { return _loading; }
    const std::vector<PrinterEntry> &entries() const { return _entries; }
    QListWidget *list() const { return _list; }
    QLineEdit *hostField() const { return _host; }
    QLineEdit *portField() const { return _port; }
    QPushButton *saveButton() const { return _save; }
    QLabel *emptyMessage() const { return _empty; }
    // Chooses the listed entry (as a tap on its row does).
    void choose(int row);
    void saveNetwork();

signals:
    void listReady();

private:
    void _load();
    void _show();

    SettingsController &_c;
    TaskLauncher *_tasks;
    PrinterKind _type;
    bool _loading = false;
    std::vector<PrinterEntry> _entries;
    SegmentedToggle *_types = nullptr;
    QWidget *_typeHolder = nullptr;
    QStackedLayout *_pages = nullptr;
    QListWidget *_list = nullptr;
    QLabel *_empty = nullptr;
    QWidget *_busy = nullptr;
    QWidget *_network = nullptr;
    QLineEdit *_host = nullptr;
    QLineEdit *_port = nullptr;
    QPushButton *_save = nullptr;
};

}  // namespace kelu

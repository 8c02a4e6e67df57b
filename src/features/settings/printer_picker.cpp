/*
 * Lets the user pick a printer by connection type, either from a scanned list or by typing a host
 * and port. setType() switches the type and _load() scans for it, or skips the scan for a network
 * printer; _show() then chooses the page from _type, _loading and _entries, so these must be set
 * before it runs. A click on a row goes to choose() and the form's button to saveNetwork(). Both
 * store the choice through the controller and accept the dialog only once that has succeeded.
 */
#include "features/settings/printer_picker.h"

#include "core/l10n/app_strings.h"
#include "core/services/storage_service.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"
#include "features/settings/settings_tiles.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelu {

namespace {

// Prefills the port field when none is stored, and replaces a typed port that is not usable.
constexpr int kDefaultPort = 9100;

// These values are indexes into _pages, so their order must match the order in which the
// constructor adds the pages.
enum Page { busyPage, listPage, emptyPage, networkPage };

// The order in which the types are offered in the toggle.
const PrinterKind kTypes[] = {PrinterKind::system, PrinterKind::bluetooth, PrinterKind::usb, PrinterKind::network};

QString typeLabel(PrinterKind kind) {
    switch (kind) {
    case PrinterKind::system: return AppStrings::printerSystem();
    case PrinterKind::usb: return QStringLiteral("USB");
    case PrinterKind::network: return AppStrings::printerNetwork();
    // Bluetooth leaves the switch and is answered after it, so each path returns a value without a
    // default label, and a compiler can still warn about an unhandled new kind.
    case PrinterKind::bluetooth: break;
    }
    return AppStrings::printerBluetooth();
}

template <typename T>
std::vector<PrinterEntry> entriesOf(std::vector<T> items) {
    std::vector<PrinterEntry> out;
    for (T &item : items) out.emplace_back(std::move(item));
    return out;
}

// A coroutine that keeps a bare pointer to the controller, which must therefore outlive the scan.
// Each branch awaits one kind of device and wraps the results as PrinterEntry, so the picker
// handles one list type.
QCoro::Task<std::vector<PrinterEntry>> scan(SettingsController *controller, PrinterKind type) {
    switch (type) {
    case PrinterKind::system: {
        std::vector<SystemPrinterEntry> printers = co_await controller->scanSystemPrinters();
        co_return entriesOf(std::move(printers));
    }
    case PrinterKind::usb: {
        std::vector<UsbPrinterDevice> devices = co_await controller->scanUsbPrinters();
        co_return entriesOf(std::move(devices));
    }
    case PrinterKind::network: co_return std::vector<PrinterEntry>{};
    case PrinterKind::bluetooth: break;
    }
    std::vector<BtDevice> devices = co_await controller->scanPrinters();
    co_return entriesOf(std::move(devices));
}

}  // namespace

QString printerEntryAddress(const PrinterEntry &entry) {
    if (const auto *usb = std::get_if<UsbPrinterDevice>(&entry)) return usb->address();
    if (const auto *system = std::get_if<SystemPrinterEntry>(&entry)) return system->id;
    // Bluetooth is what remains after the two tests. std::get throws if the entry holds another
    // alternative, so a new one needs its own test above, here and in printerEntryName.
    return std::get<BtDevice>(entry).address;
}

QString printerEntryName(const PrinterEntry &entry) {
    if (const auto *usb = std::get_if<UsbPrinterDevice>(&entry)) return usb->name;
    if (const auto *system = std::get_if<SystemPrinterEntry>(&entry)) return system->name;
    return std::get<BtDevice>(entry).name;
}

// Only an empty host rejects the input; a bad port falls back to the default. So " printer " with
// "70000" gives "printer" and 9100, as does "abc" for the port, while "9101" is kept.
std::optional<std::pair<QString, int>> networkPrinterInput(const QString &host, const QString &port) {
    const QString trimmedHost = host.trimmed();
    if (trimmedHost.isEmpty()) return std::nullopt;
    bool ok = false;
    const int number = port.trimmed().toInt(&ok, 10);
    const int chosen = ok && number >= 1 && number <= 65535 ? number : kDefaultPort;
    return std::make_pair(trimmedHost, chosen);
}

PrinterPicker::PrinterPicker(SettingsController &controller, QWidget *parent)
    : QDialog(parent), _c(controller), _tasks(new TaskLauncher(this, QStringLiteral("printerPicker"))),
      _type(controller.printerType()) {
    setObjectName(QStringLiteral("printerPicker"));
    setWindowTitle(AppStrings::choosePrinter());
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xl, AppSpace::m, AppSpace::xl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);

    auto *handle = new QFrame;
    handle->setFixedSize(40, 4);
    handle->setObjectName(QStringLiteral("pickerGrip"));
    layout->addWidget(handle, 0, Qt::AlignHCenter);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(AppStrings::choosePrinter());
    title->setProperty("role", QStringLiteral("dialogTitle"));
    header->addWidget(title, 1);
    auto *refresh = new QPushButton(QStringLiteral("⟳"));
    refresh->setObjectName(QStringLiteral("refreshPrinters"));
    refresh->setProperty("role", QStringLiteral("text"));
    connect(refresh, &QPushButton::clicked, this, &PrinterPicker::retry);
    header->addWidget(refresh);
    layout->addLayout(header);

    _typeHolder = new QWidget;
    auto *typeRow = new QHBoxLayout(_typeHolder);
    typeRow->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_typeHolder);

    auto *pages = new QWidget;
    _pages = new QStackedLayout(pages);
    auto *busy = new QProgressBar;
    // An empty range makes the bar show endless activity instead of a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumHeight(6);
    _busy = busy;
    _pages->addWidget(_busy);
    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("printerList"));
    _list->setFrameShape(QFrame::NoFrame);
    if (QScreen *screen = QGuiApplication::primaryScreen()) _list->setMaximumHeight(screen->availableSize().height() / 2);
    // The row number doubles as the index into _entries, which holds because _show() adds exactly
    // one item per entry, in order.
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(_list->row(item)); });
    _pages->addWidget(_list);
    _empty = new QLabel;
    _empty->setObjectName(QStringLiteral("printerEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    _empty->setMinimumHeight(96);
    _pages->addWidget(_empty);

    _network = new QWidget;
    auto *form = new QVBoxLayout(_network);
    form->setContentsMargins(0, 0, 0, 0);
    auto *fields = new QHBoxLayout;
    auto *hostColumn = new QVBoxLayout;
    hostColumn->setSpacing(AppSpace::xxs);
    hostColumn->addWidget(new QLabel(AppStrings::ipAddress()));
    _host = new QLineEdit(_c.networkHost());
    _host->setObjectName(QStringLiteral("printerHost"));
    _host->setPlaceholderText(QStringLiteral("192.168.1.50"));
    _host->setLayoutDirection(Qt::LeftToRight);
    hostColumn->addWidget(_host);
    auto *portColumn = new QVBoxLayout;
    portColumn->setSpacing(AppSpace::xxs);
    portColumn->addWidget(new QLabel(AppStrings::port()));
    const QString port = _c.networkPort();
    _port = new QLineEdit(port.isEmpty() ? QString::number(kDefaultPort) : port);
    _port->setObjectName(QStringLiteral("printerPort"));
    _port->setInputMethodHints(Qt::ImhDigitsOnly);
    _port->setLayoutDirection(Qt::LeftToRight);
    portColumn->addWidget(_port);
    fields->addLayout(hostColumn, 3);
    fields->addLayout(portColumn, 1);
    form->addLayout(fields);
    _save = new QPushButton(AppStrings::savePrinter());
    _save->setObjectName(QStringLiteral("savePrinter"));
    connect(_save, &QPushButton::clicked, this, &PrinterPicker::saveNetwork);
    form->addWidget(_save);
    // The fields keep to the top of the sheet, their labels right above them.
    form->addStretch(1);
    _pages->addWidget(_network);
    layout->addWidget(pages, 1);

    // _type already holds the controller's type, so this call sees no change and only builds the
    // toggle. The first load therefore has to be started separately.
    setType(_type);
    _load();
}

void PrinterPicker::setType(PrinterKind type) {
    const bool changed = type != _type;
    _type = type;
    // setType() can run from inside the old toggle's own callback. Deleting the toggle at once
    // would destroy that callback while it is still running, so deletion waits for the event loop.
    if (_types) _types->deleteLater();
    std::vector<SegmentedToggle::Option> options;
    for (PrinterKind kind : kTypes) options.push_back({typeLabel(kind), int(kind)});
    _types = new SegmentedToggle(std::move(options), int(_type), [this](int value) {
        const PrinterKind next = PrinterKind(value);
        // Choosing the current type again neither rebuilds the toggle nor starts a scan.
        if (next == _type) return;
        setType(next);
    });
    _types->setObjectName(QStringLiteral("printerTypes"));
    _typeHolder->layout()->addWidget(_types);
    if (changed) _load();
}

void PrinterPicker::retry() { _load(); }

// Drops the old entries first, so a scan that fails shows the empty page and not the previous
// results.
void PrinterPicker::_load() {
    _entries.clear();
    // A network printer is typed in, not found, so listReady is emitted before this call returns.
    // For the other types it follows the end of the scan, whether that succeeded or failed.
    if (_type == PrinterKind::network) {
        _loading = false;
        _show();
        emit listReady();
        return;
    }
    _loading = true;
    _show();
    _tasks->start(
        scan(&_c, _type),
        [this](std::vector<PrinterEntry> entries) {
            _entries = std::move(entries);
            _loading = false;
            _show();
            emit listReady();
        },
        [this](std::exception_ptr) {
            _loading = false;
            _show();
            emit listReady();
        },
        QStringLiteral("scan"));
}

void PrinterPicker::_show() {
    // Tested first because the network form needs neither entries nor a finished scan.
    if (_type == PrinterKind::network) {
        _pages->setCurrentIndex(networkPage);
        return;
    }
    if (_loading) {
        _pages->setCurrentIndex(busyPage);
        return;
    }
    if (_entries.empty()) {
        const QString fallback = _type == PrinterKind::usb ? AppStrings::noUsbDevices() : AppStrings::noPairedDevices();
        // An error reported by the controller takes precedence over the plain message that nothing
        // was found.
        _empty->setText(_c.printerError().value_or(fallback));
        _pages->setCurrentIndex(emptyPage);
        return;
    }
    _list->clear();
    const QString storedAddress = _c.printerAddress().value_or(QString());
    // A matching address marks an entry as current only if the stored printer is of the type being
    // shown.
    const bool sameType = _c.printerType() == _type;
    for (const PrinterEntry &entry : _entries) {
        const QString address = printerEntryAddress(entry);
        const QString name = printerEntryName(entry);
        const bool current = sameType && address == storedAddress;
        const QString title = name.isEmpty() ? address : name;
        // The address stands on a second line between Unicode isolate marks (left-to-right isolate
        // and its end), which keep its parts in order inside right-to-left text. A device without
        // a name shows its address in both lines.
        auto *item = new QListWidgetItem((current ? QStringLiteral("✓ ") : QString()) + title + QLatin1Char('\n') +
                                         QChar(0x2066) + address + QChar(0x2069));
        item->setData(Qt::UserRole, current);
        _list->addItem(item);
    }
    _pages->setCurrentIndex(listPage);
}

void PrinterPicker::choose(int row) {
    // Rejects a row of -1, which QListWidget gives for an unknown item, before the cast to an
    // unsigned index.
    if (row < 0 || std::size_t(row) >= _entries.size()) return;
    const PrinterEntry entry = _entries[std::size_t(row)];
    // The lambda is no coroutine itself: it runs at once and returns the task that fits the
    // entry's type, so its captures by reference are used only during this statement.
    QCoro::Task<void> saving = [&]() -> QCoro::Task<void> {
        if (const auto *usb = std::get_if<UsbPrinterDevice>(&entry)) return _c.selectUsbPrinter(*usb);
        if (const auto *system = std::get_if<SystemPrinterEntry>(&entry)) return _c.selectSystemPrinter(*system);
        return _c.selectPrinter(std::get<BtDevice>(entry));
    }();
    // The dialog closes only after the choice has been stored. On an error it stays open with a
    // message, and the user can choose again.
    _tasks->start(std::move(saving), [this] { accept(); },
                  [this](std::exception_ptr error) { showError(this, TaskLauncher::messageOf(error, AppStrings::genericError())); });
}

void PrinterPicker::saveNetwork() {
    const std::optional<std::pair<QString, int>> input = networkPrinterInput(_host->text(), _port->text());
    // Without a host nothing is sent, no message appears and the form stays open.
    if (!input) return;
    _tasks->start(_c.selectNetworkPrinter(input->first, input->second), [this] { accept(); },
                  [this](std::exception_ptr error) { showError(this, TaskLauncher::messageOf(error, AppStrings::genericError())); });
}

}  // namespace kelu

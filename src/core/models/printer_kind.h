// PrinterKind: the ways a receipt reaches its printer. The preference "printer_type" stores it as
// "bluetooth", "usb", "network" or "system"; anything else reads as Bluetooth, the default.
#pragma once

#include <QString>

namespace kelu {

enum class PrinterKind { bluetooth, usb, network, system };

PrinterKind printerKindOf(const QString &stored);
QString printerKindText(PrinterKind kind);

}  // namespace kelu

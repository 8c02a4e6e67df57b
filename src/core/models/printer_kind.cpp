/*
 * Converts between the stored text and the enum, with Bluetooth as the last resort both ways, so
 * each kind survives a round trip.
 */
#include "core/models/printer_kind.h"

namespace kelu {

PrinterKind printerKindOf(const QString &stored) {
    // The match is exact and case-sensitive: "USB" falls through to Bluetooth.
    if (stored == QLatin1String("usb")) return PrinterKind::usb;
    if (stored == QLatin1String("network")) return PrinterKind::network;
    if (stored == QLatin1String("system")) return PrinterKind::system;
    return PrinterKind::bluetooth;
}

QString printerKindText(PrinterKind kind) {
    switch (kind) {
    case PrinterKind::usb: return QStringLiteral("usb");
    case PrinterKind::network: return QStringLiteral("network");
    case PrinterKind::system: return QStringLiteral("system");
    case PrinterKind::bluetooth: break;
    }
    return QStringLiteral("bluetooth");
}

}  // namespace kelu

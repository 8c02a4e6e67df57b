// A PDF sent to one of the system's printers without a dialog.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace kelu {

// One of the operating system's installed printers: the name a job is sent to, and the name a
// person reads (its description, or the same name when it has none).
struct SystemPrinterEntry {
    QString id;
    QString name;
    friend bool operator==(const SystemPrinterEntry &, const SystemPrinterEntry &) = default;
};

// The installed printers, in the system's order.
std::vector<SystemPrinterEntry> installedSystemPrinters();

// Prints every page of `pdf` on the printer named `printerName` with its default settings.
// False when there is no such printer, the PDF cannot be read or the job is refused.
bool printPdfOnSystemPrinter(const QByteArray &pdf, const QString &printerName);

}  // namespace kelu

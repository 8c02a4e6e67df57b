// A PDF sent to one of the system's printers without a dialog.
#pragma once

#include <QByteArray>
#include <QString>

namespace kelu {

// Prints every page of `pdf` on the printer named `printerName` with its default settings.
// False when there is no such printer, the PDF cannot be read or the job is refused.
bool printPdfOnSystemPrinter(const QByteArray &pdf, const QString &printerName);

}  // namespace kelu

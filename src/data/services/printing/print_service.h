// PrintService: the one way the program prints a receipt. For an invoice of the local database
// it picks the stored template, gathers the document's print variables (locally and, when it can
// be reached, from the server), renders through HTML (PDF from the plug-in, rasterised for a
// thermal printer or sent to a system printer) or through the JSON template model (an ESC/POS
// picture or text job, or a picture on a PDF page), and sends the job to the configured
// Bluetooth, USB, network or system printer. It also prints the test page and the cash-shift
// summary. Every rendering and sending failure is a PrintResult with its code.
#pragma once

#include "data/db/tables/print_templates.h"
#include "data/db/tables/sale_invoices.h"
#include "data/services/printing/bluetooth_printer_service.h"
#include "data/services/printing/network_printer_service.h"
#include "data/services/printing/usb_printer_service.h"
#include "domain/printing/print_definition.h"
#include "domain/printing/print_item_rows.h"
#include "domain/printing/print_result.h"
#include "domain/printing/shift_summary_layout.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

namespace rest {
struct ShiftDetail;
}
class ProductRepository;
class PrintTemplateRepository;
class StorageService;
class V2Api;

class ReceiptLogoLoader;

class PrintService {
public:
    // The stored template of a document kind ("invoice", "return"), print language and paper
    // (PrintTemplateRepository.bestFor), or none.
    using TemplateLookup =
        std::function<QCoro::Task<std::optional<PrintTemplate>>(QString kind, QString lang, QString paper)>;
    // Product id -> display name in the print language, for the ids found (ProductRepository).
    using ProductNameLookup = std::function<QCoro::Task<std::map<std::string, std::string>>(
        std::vector<std::string> ids, std::string lang)>;
    // The developer preview: the receipt as PNG, answered yes to print.
    using PreviewCallback = std::function<QCoro::Task<bool>(QByteArray png)>;
    // The HTML engine's PDF of a filled document on the paper ("58mm" or other).
    using HtmlToPdf = std::function<QCoro::Task<QByteArray>(QString html, std::string paper)>;
    // A PDF printed on the system printer of that name, without a dialog.
    using SystemPrint = std::function<bool(const QByteArray &pdf, const QString &printerName)>;

    struct Collaborators {
        std::shared_ptr<StorageService> storage;
        TemplateLookup templates;
        ProductNameLookup productNames;
        std::shared_ptr<BluetoothPrinterService> bluetooth;
        std::shared_ptr<UsbPrinterService> usb;
        std::shared_ptr<NetworkPrinterService> network;
        std::shared_ptr<V2Api> api;  // may be null: no server payload
        PreviewCallback preview;     // may be empty: no preview
        HtmlToPdf htmlToPdf;         // empty: the plug-in (htmlToPdf)
        SystemPrint systemPrint;     // empty: printPdfOnSystemPrinter
    };

    // The lookups over the local database: PrintTemplateRepository.bestFor, and the display names
    // of ProductRepository.byIds.
    static TemplateLookup templatesFrom(std::shared_ptr<PrintTemplateRepository> templates);
    static ProductNameLookup productNamesFrom(std::shared_ptr<ProductRepository> products);

    explicit PrintService(Collaborators collaborators);
    ~PrintService();
    PrintService(const PrintService &) = delete;
    PrintService &operator=(const PrintService &) = delete;

    // `lang`: a print language chosen by the caller, else the "printer_lang" preference. A
    // failure of the template lookup or of the system print call of the HTML road throws.
    QCoro::Task<PrintResult> printSaleInvoice(SaleInvoice invoice, std::optional<QString> lang = std::nullopt);
    QCoro::Task<PrintResult> testPrint();
    // The cash-shift summary of the server's shift detail: interim while open, final once closed.
    QCoro::Task<PrintResult> printShiftSummary(rest::ShiftDetail detail);
    QCoro::Task<PrintResult> printShiftSummary(ShiftSummaryData detail);
    // Starts the HTML engine once per run so the first HTML receipt does not wait; never fails.
    QCoro::Task<void> warmUpHtmlEngine();
    QCoro::Task<std::vector<UsbPrinterDevice>> scanUsbDevices();

    // The print variables of an invoice before the server's values are merged in.
    QCoro::Task<PrintJson> localVariables(SaleInvoice invoice, std::string lang);

    // Seams for the time-out of the server payload (6 s).
    std::chrono::milliseconds payloadTimeout{6000};

private:
    QCoro::Task<PrintResult> _send(QByteArray bytes, QString address);
    // A job made while it is sent; a piece that cannot be made fails with `sourceFailure` and
    // the error's text.
    QCoro::Task<PrintResult> _sendChunks(PrintChunkSource job, QString address, PrintCode sourceFailure);
    // `rows`: what the items table prints, made as it is drawn; none: the "items" of `variables`.
    // `moneyDecimals`: the digits every amount of the variables is written with.
    QCoro::Task<PrintResult> _renderAndPrint(PrintDefinition definition, PrintJson variables,
                                             std::optional<PrintItemRows> rows, QString address, bool rtl,
                                             std::string lang, int moneyDecimals);
    QCoro::Task<PrintResult> _printImageViaSystem(PrintDefinition definition, PrintJson variables,
                                                  std::optional<PrintItemRows> rows, std::string paper, bool rtl,
                                                  QString address, int moneyDecimals);
    // A built-in layout (test page, shift summary) to the configured printer: the system printer
    // through an image, every other kind through the thermal raster.
    QCoro::Task<PrintResult> _printLayout(PrintDefinition definition, std::string paper, std::string lang,
                                          QString address);
    QCoro::Task<PrintResult> _printHtml(QString html, std::string paper, QString address);
    QCoro::Task<bool> _previewImageOk(const QImage &image);
    QCoro::Task<bool> _previewPdfOk(QByteArray pdf, std::string paper);
    QCoro::Task<QImage> _logoFor(const PrintDefinition &definition, const PrintJson &variables);
    bool _printPdf(const QByteArray &pdf, const QString &address) const;
    bool _devPreviewOn() const;

    Collaborators _c;
    std::unique_ptr<ReceiptLogoLoader> _logos;
    bool _warmUpStarted = false;
};

// What the summary layout reads of the server's shift detail, its times in local time.
ShiftSummaryData shiftSummaryDataOf(const rest::ShiftDetail &detail);

// `_definitionFrom`: the payload's "template"."definition" when it is a non-empty map.
std::optional<PrintJson> payloadDefinition(const std::optional<PrintJson> &payload);
// `_decodeDefinition`: a non-empty JSON object decoded from the text, else none.
std::optional<PrintJson> decodeDefinition(const std::optional<QString> &text);

}  // namespace kelu

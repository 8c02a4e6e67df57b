/*
 * Turns a sale, a shift summary or a test page into a print job and hands it to the transport
 * chosen in the settings. For a sale, the stored template, the server's payload and the local
 * lines are gathered first and merged into one set of variables. A stored HTML template then goes
 * through a PDF, while a block definition is drawn as text, as raster bands or as one picture for
 * a system printer. Shift summaries and test pages build their own definition and join at the
 * drawing step. Expected failures come back as a PrintResult with a code. Storage is shared by all
 * these steps, and the printer kind is read from it again when the job is sent.
 */
#include "data/services/printing/print_service.h"

#include "base/outcome/exception_text.h"
#include "core/models/cashier.h"
#include "core/models/store_config.h"
#include "core/services/storage_service.h"
#include "data/models/pos/shift_detail.h"
#include "data/repositories/print_template_repository.h"
#include "data/repositories/product_repository.h"
#include "data/services/printing/escpos_renderer.h"
#include "data/services/printing/html_pdf_renderer.h"
#include "data/services/printing/print_payload_fetch.h"
#include "data/services/printing/receipt_logo_loader.h"
#include "data/services/printing/receipt_raster.h"
#include "data/services/printing/system_printer.h"
#include "domain/calc/currency_registry.h"
#include "domain/pos/product_name.h"
#include "domain/printing/escpos_text_renderer.h"
#include "domain/printing/html_template.h"
#include "domain/printing/print_darkness.h"
#include "domain/printing/print_setup.h"
#include "domain/printing/print_variable_merge.h"
#include "domain/printing/printer_address.h"
#include "domain/printing/printout_too_long.h"
#include "domain/printing/sale_print_lines.h"
#include "domain/printing/sale_print_variables.h"
#include "domain/printing/test_page_layout.h"
#include "domain/printing/user_margins.h"

#include <QBuffer>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoro/QCoroFuture>
#include <QDateTime>

#include <exception>
#include <stdexcept>

namespace kelu {

namespace {

// A PDF rasterised off the UI thread: the picture, or the error's text.
// A rasterised receipt: its picture for the preview, or without one its raster job already made.
struct RasterOutcome {
    QImage image;
    QByteArray job;
    // The worker's exception as text. The awaiting side reads an empty string as success.
    std::string error;
};

// A failed save is not reported: a null image simply leaves the bytes empty, which _previewImageOk
// takes as nothing to show.
QByteArray pngOf(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// None when no store config is cached, which is different from a store whose fields are blank.
std::optional<SalePrintStore> storeOf(const StorageService &storage) {
    const std::optional<StoreConfig> config = storage.cachedStoreConfig();
    if (!config) return std::nullopt;
    SalePrintStore store;
    store.companyName = config->companyName;
    store.vatNumber = config->vatNumber;
    // A null tax rate becomes empty text rather than a zero, so an unset rate can still be told
    // from a rate of 0.
    store.taxRateText = config->taxRate.is_null() ? std::string() : asString(config->taxRate);
    store.taxInclusive = config->taxInclusive;
    store.logoUrl = config->logoUrl.value_or("");
    store.receiptFooter = config->receiptFooter;
    return store;
}

// The digits of the store's currency (two for a currency the till does not know).
int moneyDecimalsOf(const StorageService &storage) {
    const std::optional<StoreConfig> config = storage.cachedStoreConfig();
    // A missing config and a blank currency code also get two digits, without asking the registry.
    if (!config || config->currency.empty()) return 2;
    try {
        return CurrencyRegistry::get(config->currency).decimals;
    } catch (const std::exception &) {
        return 2;
    }
}

// The text as UTF-8, converted a piece at a time: a long sale's lines are never held three times
// over, as a conversion of the whole text at once would hold them for a moment.
std::string utf8InPieces(const QString &text) {
    // Counted in UTF-16 units, not bytes: a text of 70000 units is converted as 32768, 32768 and
    // 4464.
    constexpr qsizetype kPiece = 32768;
    std::string out;
    out.reserve(std::size_t(text.size()));  // a sale's lines are mostly ASCII: one byte a character
    for (qsizetype at = 0; at < text.size();) {
        qsizetype length = std::min(kPiece, text.size() - at);
        // A pair of surrogates stays in one piece.
        if (at + length < text.size() && text.at(at + length - 1).isHighSurrogate()) --length;
        // The view copies nothing, so only the UTF-8 form of this piece is held besides the input
        // and the output.
        const QByteArray piece = QStringView(text).mid(at, length).toUtf8();
        out.append(piece.constData(), std::size_t(piece.size()));
        // Moves on by the possibly shortened length. With a high surrogate at index 32767 the
        // first piece has 32767 units, and the next one starts with the whole pair. Only a full
        // piece is ever shortened, so the length stays above zero and the loop ends.
        at += length;
    }
    return out;
}

// Copies the invoice into the plain standard types the printing domain works with. The decimals
// are not set here: salePrintParts fills them in from the store's currency.
SalePrintDocument documentOf(const SaleInvoice &invoice) {
    SalePrintDocument doc;
    if (invoice.systemNumber) doc.systemNumber = invoice.systemNumber->toStdString();
    doc.manualNumber = invoice.manualNumber.toStdString();
    doc.docType = invoice.docType.toStdString();
    if (invoice.customerName) doc.customerName = invoice.customerName->toStdString();
    if (invoice.customerMobile) doc.customerMobile = invoice.customerMobile->toStdString();
    doc.discountV = invoice.discountV;
    doc.subtotal = invoice.subtotal;
    doc.taxAmount = invoice.taxAmount;
    doc.grandTotal = invoice.grandTotal;
    doc.paidAmount = invoice.paidAmount;
    doc.paidCard = invoice.paidCard;
    doc.itemsJson = utf8InPieces(invoice.itemsJson);
    doc.promoJson = invoice.promoJson.toStdString();
    doc.paymentsJson = invoice.paymentsJson.toStdString();
    // The printed date is in the till's own time zone: a sale made at 22:30 UTC prints as 01:30 of
    // the next day at UTC+3.
    const QDateTime local = invoice.createdAt.toLocalTime();
    doc.year = local.date().year();
    doc.month = local.date().month();
    doc.day = local.date().day();
    doc.hour = local.time().hour();
    doc.minute = local.time().minute();
    return doc;
}

// Converts to local time and drops the seconds.
LocalClock clockOf(const QDateTime &time) {
    const QDateTime local = time.toLocalTime();
    return LocalClock{local.date().year(), local.date().month(), local.date().day(), local.time().hour(),
                      local.time().minute()};
}

// Asked before the logo is loaded, so a definition that draws no logo costs no loading.
bool hasLogoBlock(const PrintDefinition &definition) {
    for (const auto &block : definition.blocks())
        if (printMember(block, "type") == "logo") return true;
    return false;
}

}  // namespace

// Flattens the server's shift record, its summary and its invoices into the one structure the
// shift layout reads. Times that are absent stay unset, so a shift that has not been closed
// carries no closing time.
ShiftSummaryData shiftSummaryDataOf(const rest::ShiftDetail &detail) {
    ShiftSummaryData data;
    data.id = detail.shift.id;
    if (detail.shift.openedAt) data.openedAt = clockOf(*detail.shift.openedAt);
    if (detail.shift.closedAt) data.closedAt = clockOf(*detail.shift.closedAt);
    data.expectedCash = detail.shift.expectedCash;
    data.countedCash = detail.shift.countedCash;
    data.overShort = detail.shift.overShort;
    data.isOpen = detail.shift.isOpen;
    // A shift without a cash account name gets empty text, not a missing value.
    data.cashAccountName = detail.shift.cashAccountName.value_or(QString()).toStdString();
    data.openingFloat = detail.summary.openingFloat;
    data.cashReceipts = detail.summary.cashReceipts;
    data.cardReceipts = detail.summary.cardReceipts;
    data.otherReceipts = detail.summary.otherReceipts;
    data.returnsTotal = detail.summary.returnsTotal;
    // Kept apart from expectedCash above: that one comes from the shift record, this one from the
    // summary, and the two need not agree.
    data.summaryExpectedCash = detail.summary.expectedCash;
    data.invoiceCount = detail.invoiceCount;
    data.returnCount = detail.returnCount;
    for (const auto &invoice : detail.invoices)
        data.invoices.push_back({invoice.total, int(invoice.status)});
    return data;
}

// Returns a copy, so the definition does not depend on the payload staying alive. An empty object
// counts as none: for {"template":{"definition":{}}} the caller goes on to the stored template
// instead of printing nothing.
std::optional<PrintJson> payloadDefinition(const std::optional<Json> &payload) {
    if (!payload) return std::nullopt;
    const PrintJson &definition = printMember(printMember(*payload, "template"), "definition");
    if (definition.is_object() && !definition.empty()) return definition;
    return std::nullopt;
}

std::optional<PrintJson> decodeDefinition(const std::optional<QString> &text) {
    if (!text || text->trimmed().isEmpty()) return std::nullopt;
    // With exceptions turned off, malformed text gives a discarded value. That is not an object,
    // so the check below turns it into none, and a broken template is handled like a missing one.
    PrintJson decoded = PrintJson::parse(text->toStdString(), nullptr, false);
    if (decoded.is_object() && !decoded.empty()) return decoded;
    return std::nullopt;
}

namespace {

// The parameters are taken by value because a coroutine may be suspended after its caller has
// returned. The copies in its frame, the shared repository pointer among them, stay alive until
// the lookup ends.
QCoro::Task<std::optional<PrintTemplate>> bestTemplate(std::shared_ptr<PrintTemplateRepository> repository,
                                                       QString kind, QString lang, QString paper) {
    QCoro::Task<std::optional<PrintTemplate>> lookup = repository->bestFor(std::move(kind), std::move(lang), std::move(paper));
    std::optional<PrintTemplate> found = co_await lookup;
    co_return found;
}

// Keeps an absent name apart from an empty one, which a plain conversion to text would lose.
std::optional<std::string> utf8(const std::optional<QString> &text) {
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

// Looks the products up in one call and maps each id to its name in the print language. An id the
// repository does not return gets no entry in the map.
QCoro::Task<std::map<std::string, std::string>> displayNames(std::shared_ptr<ProductRepository> repository,
                                                             std::vector<std::string> ids, std::string lang) {
    std::vector<QString> keys;
    for (const auto &id : ids) keys.push_back(QString::fromStdString(id));
    QCoro::Task<std::map<QString, Product>> lookup = repository->byIds(std::move(keys));
    std::map<QString, Product> products = co_await lookup;
    std::map<std::string, std::string> names;
    for (const auto &[id, product] : products)
        names[id.toStdString()] =
            productDisplayName(product.name.toStdString(), utf8(product.nameEn), utf8(product.nameHe), lang);
    co_return names;
}

}  // namespace

// The lambda holds a share of the repository and passes it on as an argument, so a running lookup
// keeps its own share even if the function object is destroyed meanwhile.
PrintService::TemplateLookup PrintService::templatesFrom(std::shared_ptr<PrintTemplateRepository> templates) {
    return [templates](QString kind, QString lang, QString paper) {
        return bestTemplate(templates, std::move(kind), std::move(lang), std::move(paper));
    };
}

// Binds the catalogue in the same way as the templates. A service built without this lookup still
// prints, as salePrintParts tests it before calling.
PrintService::ProductNameLookup PrintService::productNamesFrom(std::shared_ptr<ProductRepository> products) {
    return [products](std::vector<std::string> ids, std::string lang) {
        return displayNames(products, std::move(ids), std::move(lang));
    };
}

// Gives defaults to the PDF renderer, the system print call and the three printer services, and
// leaves the rest as passed. Storage must be given, because it is dereferenced without a test. The
// template lookup, the product names and the preview may be empty, as they are tested before use.
PrintService::PrintService(Collaborators collaborators)
    : _c(std::move(collaborators)), _logos(std::make_unique<ReceiptLogoLoader>()) {
    if (!_c.htmlToPdf) _c.htmlToPdf = [](QString html, std::string paper) { return htmlToPdf(std::move(html), std::move(paper)); };
    if (!_c.systemPrint) _c.systemPrint = printPdfOnSystemPrinter;
    if (!_c.network) _c.network = std::make_shared<NetworkPrinterService>();
    if (!_c.usb) _c.usb = std::make_shared<UsbPrinterService>();
    if (!_c.bluetooth) _c.bluetooth = std::make_shared<BluetoothPrinterService>();
}

// Defined here, where ReceiptLogoLoader is a complete type, as the unique_ptr needs that to delete
// it.
PrintService::~PrintService() = default;

// Needs both the callback and the setting. The callback is tested first, so callers may use
// _c.preview without another test once this returns true.
bool PrintService::_devPreviewOn() const {
    return _c.preview && _c.storage->printerDevPreview();
}

namespace {

// A sale's print variables with its lines apart: the tree holds an empty "items" list in their place.
struct SalePrintParts {
    PrintJson tree;
    // Const here, so anything that changes the lines, such as naming their products, has to happen
    // before they are stored.
    std::shared_ptr<const SalePrintLines> lines;
};

// Reads the lines, looks up their product names and builds the variables around them. The large
// texts are dropped as soon as they have been read, because this frame lives on through the
// catalogue lookup.
QCoro::Task<SalePrintParts> salePrintParts(PrintService::ProductNameLookup productNames,
                                           std::shared_ptr<StorageService> storage, SaleInvoice invoice,
                                           std::string lang) {
    SalePrintDocument document = documentOf(invoice);
    // Set before SalePrintLines is built from the document below.
    document.decimals = moneyDecimalsOf(*storage);
    // Frees the invoice's own copy of the item text. Nothing after this line may read the invoice.
    invoice = SaleInvoice();
    auto lines = std::make_shared<SalePrintLines>(document);
    // The lines are read: their text is not needed any more.
    document.itemsJson = std::string();
    std::map<std::string, std::string> names;
    const std::vector<std::string> ids = lines->productIds();
    // A sale without product ids skips the catalogue altogether.
    if (!ids.empty() && productNames) {
        try {
            QCoro::Task<std::map<std::string, std::string>> lookup = productNames(ids, lang);
            names = co_await lookup;
        } catch (...) {
            // Without the catalogue each line prints its product id.
            names.clear();
        }
    }
    // The cashier is the one in storage at the time of printing. The invoice is not asked who made
    // the sale, so a reprint can carry another name.
    const std::optional<Cashier> cashier = storage->cashier();
    SalePrintParts parts;
    parts.tree =
        salePrintVariablesWithoutLines(document, lines->discountTotal(), storeOf(*storage),
                                       cashier ? cashier->name : std::string(), lang);
    // Has to come before the move below, after which the lines are reachable only through a
    // pointer to const.
    lines->nameProducts(names);
    parts.lines = std::move(lines);
    co_return parts;
}

}  // namespace

// Builds the same variables as a sale's printout, but from local data alone and with every line
// written into the tree. This suits a caller who wants the whole tree at once.
QCoro::Task<PrintJson> PrintService::localVariables(SaleInvoice invoice, std::string lang) {
    QCoro::Task<SalePrintParts> gathering =
        salePrintParts(_c.productNames, _c.storage, std::move(invoice), std::move(lang));
    SalePrintParts parts = co_await gathering;
    PrintJson tree = std::move(parts.tree);
    // Replaces the empty list that salePrintParts left in this place.
    tree["items"] = parts.lines->list();
    co_return tree;
}

// Chooses between three ways to print. A stored HTML template comes first; failing that, a block
// definition goes to a system printer as one picture or to the other printers as a job in chunks.
// The definition comes from the server's payload if it has one and from the stored template
// otherwise.
QCoro::Task<PrintResult> PrintService::printSaleInvoice(SaleInvoice invoice, std::optional<QString> langArg) {
    // Checked before the lookups, so a till without a printer answers at once and does no network
    // work.
    const QString address = _c.storage->printerAddress().value_or(QString());
    if (address.isEmpty()) co_return PrintResult::failure(PrintCode::noPrinter);
    const std::string paper = _c.storage->printerPaperSize().toStdString();
    // The caller's language wins over the printer setting, and both are normalised, so the later
    // comparisons see one form.
    const std::string lang = normalizePrintLang((langArg ? *langArg : _c.storage->printerLang()).toStdString());
    // Any type other than exactly "return" is printed with the invoice template.
    const QString kind = invoice.docType == QStringLiteral("return") ? QStringLiteral("return") : QStringLiteral("invoice");

    std::optional<PrintTemplate> stored;
    if (_c.templates) {
        // A failing lookup fails the call.
        QCoro::Task<std::optional<PrintTemplate>> lookup =
            _c.templates(kind, QString::fromStdString(lang), QString::fromStdString(paper));
        stored = co_await lookup;
    }

    std::optional<Json> payload;
    // A sale without a server id has nothing to fetch and is printed from local data alone. The id
    // is read here because the invoice is moved away further down.
    if (invoice.systemId) {
        QCoro::Task<std::optional<Json>> fetch = fetchPrintPayload(
            _c.api, kind, *invoice.systemId, QString::fromStdString(paper), QString::fromStdString(lang), payloadTimeout);
        payload = co_await fetch;
    }
    const int decimals = moneyDecimalsOf(*_c.storage);
    // The invoice is given up here; the kind and the server id were taken from it before.
    QCoro::Task<SalePrintParts> gathering = salePrintParts(_c.productNames, _c.storage, std::move(invoice), lang);
    SalePrintParts parts = co_await gathering;
    PrintJson variables = std::move(parts.tree);
    // The server's items meet the sale's lines row by row where they are drawn.
    PrintJson serverItems;
    if (payload && printMember(*payload, "variables").is_object()) {
        PrintJson &server = (*payload)["variables"];
        if (auto it = server.find("items"); it != server.end()) {
            // Taken out before the merge, so the server's rows do not enter the tree beside the
            // local ones. Moving leaves a null behind, and the erase that follows removes the key
            // itself so that the null is not merged either.
            serverItems = std::move(*it);
            server.erase("items");
        }
        variables = mergePrintVariables(variables, server);
    }
    PrintItemRows rows = saleItemRows(std::move(parts.lines), std::move(serverItems));
    // A stored HTML template wins even when the payload brings a definition. Blank HTML is treated
    // as absent and falls through to the blocks.
    if (stored && stored->html && !stored->html->trimmed().isEmpty()) {
        // The HTML is filled in one go, so the rows are written out in full here. This must come
        // before the zeros are trimmed, or the amounts in the rows would keep theirs.
        variables["items"] = rows.value();
        const PrintJson reduced = trimDecimalZeros(variables, decimals);
        HtmlFillResult fill = fillHtmlTemplate(stored->html->toStdString(), reduced);
        if (fill.status != HtmlFillResult::ok) co_return PrintResult::failure(PrintCode::htmlTooLarge);
        const std::string filled = applyUserMargins(std::move(fill.html), _c.storage->printerMarginLeft(),
                                                    _c.storage->printerMarginRight());
        QCoro::Task<PrintResult> html = _printHtml(QString::fromStdString(filled), paper, address);
        PrintResult result = co_await html;
        co_return result;
    }

    std::optional<PrintJson> definition = payloadDefinition(payload);
    // An unreadable or empty payload definition also leads here, not just a missing payload.
    if (!definition && stored) definition = decodeDefinition(stored->definitionJson);
    if (!definition) co_return PrintResult::failure(PrintCode::noTemplate);
    // The margins go into the definition before it is parsed, so both drawing paths below get them
    // in the same way.
    const PrintJson margined =
        withUserMargins(*definition, _c.storage->printerMarginLeft(), _c.storage->printerMarginRight());
    PrintDefinition printDefinition(margined, lang);
    // A definition without blocks would print a blank slip: it is no template at all.
    if (printDefinition.isEmpty()) co_return PrintResult::failure(PrintCode::noTemplate);
    const bool rtl = isRtlPrintLang(lang);
    if (_c.storage->printerKind() == PrinterKind::system) {
        QCoro::Task<PrintResult> system =
            _printImageViaSystem(printDefinition, std::move(variables), std::move(rows), paper, rtl, address, decimals);
        PrintResult result = co_await system;
        co_return result;
    }
    // A long receipt's lines are made one at a time as they are drawn.
    QCoro::Task<PrintResult> thermal =
        _renderAndPrint(printDefinition, std::move(variables), std::move(rows), address, rtl, lang, decimals);
    PrintResult result = co_await thermal;
    co_return result;
}

// Renders the HTML to a PDF and then parts by printer kind: a system printer gets the PDF, the
// others a raster job made from it. Each stage has its own failure code, so the result tells a
// failed render from a failed rasterising.
QCoro::Task<PrintResult> PrintService::_printHtml(QString html, std::string paper, QString address) {
    QByteArray pdf;
    std::exception_ptr failure;
    // The exception is stored and turned into a result after the handler, a pattern the other
    // steps here follow too.
    try {
        QCoro::Task<QByteArray> render = _c.htmlToPdf(std::move(html), paper);
        pdf = co_await render;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return PrintResult::failure(PrintCode::htmlFailed, exceptionText(failure));

    if (_c.storage->printerKind() != PrinterKind::system) {
        QByteArray job;
        try {
            // Rasterised on a worker: the HTML engine goes on with the next receipt meanwhile.
            // Without a preview to ask, the raster job is made there too, in the same run.
            const double scale = _c.storage->printerContentScale();
            const bool preview = _devPreviewOn();
            const int threshold = printDarknessThreshold(currentPrintDarkness());
            QFuture<RasterOutcome> rasterising = QtConcurrent::run([pdf, paper, scale, preview, threshold] {
                RasterOutcome out;
                try {
                    QImage image = applyContentScale(pdfToThermalImage(pdf, paper), scale);
                    if (preview) {
                        out.image = std::move(image);
                    } else {
                        out.job = toByteArray(thermalImageJobNow(image, threshold));
                    }
                } catch (const std::exception &error) {
                    out.error = error.what();
                }
                return out;
            });
            RasterOutcome raster = co_await rasterising;
            // Throws the worker's text again, so its errors and those of the packing below end in
            // the same handler.
            if (!raster.error.empty()) throw std::runtime_error(raster.error);
            if (preview) {
                QImage image = std::move(raster.image);
                QCoro::Task<bool> asking = _previewImageOk(image);
                const bool ok = co_await asking;
                // Leaves before anything has been packed or sent.
                if (!ok) co_return PrintResult::failure(PrintCode::previewDeclined);
                // With a preview, packing waits for the answer, so a declined receipt is not
                // packed for nothing.
                QCoro::Task<EscPosBytes> packing = thermalImageJob(std::move(image));
                const EscPosBytes packed = co_await packing;
                job = toByteArray(packed);
            } else {
                job = std::move(raster.job);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) co_return PrintResult::failure(PrintCode::rasterFailed, exceptionText(failure));
        QCoro::Task<PrintResult> sending = _send(std::move(job), address);
        PrintResult result = co_await sending;
        co_return result;
    }

    QByteArray scaled;
    try {
        scaled = maybeScalePdf(pdf, paper, _c.storage->printerContentScale());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return PrintResult::failure(PrintCode::rasterFailed, exceptionText(failure));
    // The preview shows the scaled PDF, the same bytes that are printed afterwards.
    QCoro::Task<bool> asking = _previewPdfOk(scaled, paper);
    const bool ok = co_await asking;
    if (!ok) co_return PrintResult::failure(PrintCode::previewDeclined);
    // A failure of the system print call itself reaches the caller.
    co_return _printPdf(scaled, address) ? PrintResult::success() : PrintResult::failure(PrintCode::systemFailed);
}

// Gives a null image when no block asks for a logo, and callers turn a null image into a null
// pointer for the renderer. The logo's location is read from the variables and not from the cached
// config, so it follows whatever the merge produced.
QCoro::Task<QImage> PrintService::_logoFor(const PrintDefinition &definition, const PrintJson &variables) {
    if (!hasLogoBlock(definition)) co_return QImage();
    const QString url = QString::fromStdString(printText(printMember(printMember(variables, "store"), "logo_url")));
    QCoro::Task<QImage> loading = _logos->logo(url);
    QImage logo = co_await loading;
    co_return logo;
}

// Makes a job for a printer that takes ESC/POS bytes. Rows are none for layouts that do not come
// from a sale.
QCoro::Task<PrintResult> PrintService::_renderAndPrint(PrintDefinition definition, PrintJson variables,
                                                       std::optional<PrintItemRows> rows, QString address, bool rtl,
                                                       std::string lang, int moneyDecimals) {
    PrintJson vars = trimDecimalZeros(std::move(variables), moneyDecimals);
    // The rows are held outside the tree, so trimming the variables did not reach them.
    if (rows) rows = rows->trimmed(moneyDecimals);
    PrintChunkSource job;
    // Declared outside the try block so that it outlives it: bands may still be drawn from the
    // logo during the sending at the end.
    QImage logo;
    std::exception_ptr failure;
    try {
        // Hebrew is drawn as a picture even when the definition asks for text. A text job goes to
        // the printer without a preview.
        if (definition.renderMode() == "text" && lang != "he") {
            // A text job is made whole: it reads every row at once.
            if (rows) vars["items"] = rows->value();
            const EscPosBytes text = EscPosTextRenderer(22).render(definition, rtl, vars);
            job = singleChunk(toByteArray(text));
        } else {
            QCoro::Task<QImage> loading = _logoFor(definition, vars);
            logo = co_await loading;
            const QImage *logoPtr = logo.isNull() ? nullptr : &logo;
            EscPosRenderer renderer;
            if (_devPreviewOn()) {
                // The preview needs the whole picture at once, so with it on the receipt is drawn
                // in full here and again in bands for the printer.
                QCoro::Task<QImage> drawing = renderer.renderImage(definition, logoPtr, rtl, vars, rows);
                QImage preview = co_await drawing;
                QCoro::Task<bool> asking = _previewImageOk(preview);
                const bool ok = co_await asking;
                if (!ok) co_return PrintResult::failure(PrintCode::previewDeclined);
            }
            // Drawn band by band while the printer takes the bands before.
            job = renderer.renderChunks(definition, rtl, vars, logoPtr, rows);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return preparationFailure(PrintCode::prepareFailed, failure);
    // Bands can still fail to draw while the job is being sent, so the code for a failed
    // preparation goes along.
    QCoro::Task<PrintResult> sending = _sendChunks(std::move(job), address, PrintCode::prepareFailed);
    PrintResult result = co_await sending;
    co_return result;
}

// Draws the whole receipt as one picture and prints it as a PDF, since a system printer takes
// documents and not printer commands.
QCoro::Task<PrintResult> PrintService::_printImageViaSystem(PrintDefinition definition, PrintJson variables,
                                                            std::optional<PrintItemRows> rows, std::string paper,
                                                            bool rtl, QString address, int moneyDecimals) {
    std::exception_ptr failure;
    bool printed = false;
    try {
        const PrintJson vars = trimDecimalZeros(std::move(variables), moneyDecimals);
        if (rows) rows = rows->trimmed(moneyDecimals);
        QCoro::Task<QImage> loading = _logoFor(definition, vars);
        const QImage logo = co_await loading;
        EscPosRenderer renderer;
        QCoro::Task<QImage> drawing = renderer.renderImage(definition, logo.isNull() ? nullptr : &logo, rtl, vars, rows);
        QImage image = co_await drawing;
        // Scaled before the preview, so the picture shown has the size that is printed.
        image = applyContentScale(image, _c.storage->printerContentScale());
        QCoro::Task<bool> asking = _previewImageOk(image);
        const bool ok = co_await asking;
        if (!ok) co_return PrintResult::failure(PrintCode::previewDeclined);
        const QByteArray pdf = imageToPdf(image, paper);
        // Lets go of the pixels before the print call, as the PDF is all that is needed from here
        // on.
        image = QImage();
        printed = _printPdf(pdf, address);
    } catch (...) {
        failure = std::current_exception();
    }
    // The system print call is inside the try block, so unlike in _printHtml its exception is
    // reported as a failed preparation. A plain false from it gives systemFailed below.
    if (failure) co_return preparationFailure(PrintCode::prepareFailed, failure);
    co_return printed ? PrintResult::success() : PrintResult::failure(PrintCode::systemFailed);
}

bool PrintService::_printPdf(const QByteArray &pdf, const QString &address) const {
    return _c.systemPrint(pdf, address);
}

// Answers true when the preview is off or the picture cannot be encoded, so only a refusal stops
// the print. The image is taken by reference: the caller must keep it alive until the task is
// done, as the callers here do by awaiting it with a local image.
QCoro::Task<bool> PrintService::_previewImageOk(const QImage &image) {
    if (!_devPreviewOn()) co_return true;
    QByteArray png = pngOf(image);
    if (png.isEmpty()) co_return true;
    QCoro::Task<bool> asking = _c.preview(std::move(png));
    const bool ok = co_await asking;
    co_return ok;
}

QCoro::Task<bool> PrintService::_previewPdfOk(QByteArray pdf, std::string paper) {
    // Tested here as well as in _previewImageOk, to spare rasterising a PDF nobody will see.
    if (!_devPreviewOn()) co_return true;
    QImage image;
    try {
        image = rasterPdfToImage(pdf, paperGeometry(paper).dpi());
    } catch (...) {
        // A preview that cannot be made does not stop the print.
        co_return true;
    }
    QCoro::Task<bool> asking = _previewImageOk(image);
    const bool ok = co_await asking;
    co_return ok;
}

// Wraps finished bytes as a job of one chunk, so they take the same route as a job drawn in bands.
QCoro::Task<PrintResult> PrintService::_send(QByteArray bytes, QString address) {
    QCoro::Task<PrintResult> sending = _sendChunks(singleChunk(std::move(bytes)), std::move(address), PrintCode::prepareFailed);
    PrintResult result = co_await sending;
    co_return result;
}

// Sends the job by the printer kind set at this moment. A network printer is given the chunk
// source itself, while USB and Bluetooth wait until the last chunk has been made. `sourceFailure`
// is the code to report when making a chunk fails, as opposed to sending it.
QCoro::Task<PrintResult> PrintService::_sendChunks(PrintChunkSource job, QString address, PrintCode sourceFailure) {
    const PrinterKind kind = _c.storage->printerKind();
    if (kind == PrinterKind::network) {
        const NetworkPrinterTarget target = parseNetworkPrinterAddress(address.toStdString());
        QCoro::Task<PrintResult> network =
            _c.network->printChunks(std::move(job), QString::fromStdString(target.host), target.port, sourceFailure);
        PrintResult result = co_await network;
        co_return result;
    }
    // The other transports take a job whole.
    std::optional<UsbPrinterId> usbId;
    if (kind == PrinterKind::usb) {
        // Parsed before the chunks are gathered, so a bad address is reported without drawing the
        // receipt first.
        usbId = parseUsbPrinterAddress(address.toStdString());
        if (!usbId) co_return PrintResult::failure(PrintCode::badUsbAddress);
    }
    QByteArray bytes;
    std::exception_ptr failure;
    try {
        QCoro::Task<QByteArray> gathering = gatherChunks(std::move(job));
        bytes = co_await gathering;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return preparationFailure(sourceFailure, failure);
    if (usbId) {
        QCoro::Task<PrintResult> usb = _c.usb->printBytes(std::move(bytes), usbId->vendorId, usbId->productId);
        PrintResult result = co_await usb;
        co_return result;
    }
    // Whatever is neither network nor USB ends here. The callers send system printers another way
    // before they get this far.
    QCoro::Task<PrintResult> bluetooth = _c.bluetooth->printBytes(std::move(bytes), address);
    PrintResult result = co_await bluetooth;
    co_return result;
}

// Prints a definition that already holds its final text: it passes no variables and no rows, so a
// placeholder in it would have nothing to draw on. The margins are not added here either and must
// be in the definition already.
QCoro::Task<PrintResult> PrintService::_printLayout(PrintDefinition definition, std::string paper,
                                                   std::string lang, QString address) {
    const bool rtl = isRtlPrintLang(lang);
    if (_c.storage->printerKind() == PrinterKind::system) {
        QCoro::Task<PrintResult> system =
            _printImageViaSystem(definition, PrintJson::object(), std::nullopt, paper, rtl, address, 2);
        PrintResult result = co_await system;
        co_return result;
    }
    QCoro::Task<PrintResult> thermal =
        _renderAndPrint(definition, PrintJson::object(), std::nullopt, address, rtl, lang, 2);
    PrintResult result = co_await thermal;
    co_return result;
}

QCoro::Task<PrintResult> PrintService::testPrint() {
    const QString address = _c.storage->printerAddress().value_or(QString());
    if (address.isEmpty()) co_return PrintResult::failure(PrintCode::noPrinter);
    const std::string paper = _c.storage->printerPaperSize().toStdString();
    const std::string lang = normalizePrintLang(_c.storage->printerLang().toStdString());
    // Gets the margins directly, as _printLayout adds none.
    const PrintDefinition definition =
        testPageDefinition(paper, lang, _c.storage->printerMarginLeft(), _c.storage->printerMarginRight());
    QCoro::Task<PrintResult> printing = _printLayout(definition, paper, lang, address);
    PrintResult result = co_await printing;
    co_return result;
}

// Converts the server's form of the shift and leaves the work to the overload below.
QCoro::Task<PrintResult> PrintService::printShiftSummary(rest::ShiftDetail detail) {
    QCoro::Task<PrintResult> printing = printShiftSummary(shiftSummaryDataOf(detail));
    PrintResult result = co_await printing;
    co_return result;
}

// Prints a shift from the data given, with a built-in layout: no stored template is looked up and
// no payload is fetched. Without a cached config or a cashier, the names are passed as empty text
// and the slip is still printed.
QCoro::Task<PrintResult> PrintService::printShiftSummary(ShiftSummaryData detail) {
    const QString address = _c.storage->printerAddress().value_or(QString());
    if (address.isEmpty()) co_return PrintResult::failure(PrintCode::noPrinter);
    const std::string paper = _c.storage->printerPaperSize().toStdString();
    const std::string lang = normalizePrintLang(_c.storage->printerLang().toStdString());
    const std::optional<StoreConfig> config = _c.storage->cachedStoreConfig();
    const std::optional<Cashier> cashier = _c.storage->cashier();
    const PrintDefinition definition = shiftSummaryDefinition(
        detail, cashier ? cashier->name : std::string(), printFontFor(lang), lang, paper,
        clockOf(QDateTime::currentDateTime()), _c.storage->printerMarginLeft(), _c.storage->printerMarginRight(),
        config ? config->companyName : std::string(), config ? config->currencySymbol : std::string());
    QCoro::Task<PrintResult> printing = _printLayout(definition, paper, lang, address);
    PrintResult result = co_await printing;
    co_return result;
}

// Renders a tiny page and throws the PDF away, so that the engine has already run once before the
// first receipt. Errors are swallowed, as a failed warm-up is no reason to trouble the caller.
QCoro::Task<void> PrintService::warmUpHtmlEngine() {
    if (_warmUpStarted) co_return;
    // Set before the render is awaited, so a second call made meanwhile returns at once and does
    // not start another.
    _warmUpStarted = true;
    try {
        QCoro::Task<QByteArray> render =
            _c.htmlToPdf(QStringLiteral("<html><body style=\"margin:0\">.</body></html>"), "80mm");
        co_await render;
    } catch (...) {
        // Lets a later call try again after a failure.
        _warmUpStarted = false;
    }
}

// Asks the USB service directly, so it works whatever printer kind is set. An exception from the
// scan reaches the caller.
QCoro::Task<std::vector<UsbPrinterDevice>> PrintService::scanUsbDevices() {
    QCoro::Task<std::vector<UsbPrinterDevice>> scan = _c.usb->listDevices();
    std::vector<UsbPrinterDevice> devices = co_await scan;
    co_return devices;
}

}  // namespace kelu

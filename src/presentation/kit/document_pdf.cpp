/*
 * Fetches a document's PDF from the server and shows it in a print preview. The opening coroutine
 * sends the query, waits for the bytes, sets up an A4 printer and hands both to a preview dialog
 * that owns them. The dialog then redraws the pages as pictures whenever Qt asks. A failed request
 * or a document without pages ends in an error message instead of a preview.
 */
#include "presentation/kit/document_pdf.h"

#include "core/i18n/current_language_code.h"
#include "core/l10n/kit_texts.h"
#include "data/v2/v2_api.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>

namespace kelu {

namespace {

// The preview owns the printer and the document it draws.
class DocumentPreview : public QPrintPreviewDialog {
public:
    // The base is initialised before the members, so it takes the raw pointer while the parameter
    // still owns the printer; the move then changes the owner, not the address.
    DocumentPreview(std::unique_ptr<QPrinter> printer, QByteArray bytes, QWidget *parent)
        : QPrintPreviewDialog(printer.get(), parent), _printer(std::move(printer)),
          _bytes(std::move(bytes)) {
        setObjectName(QStringLiteral("documentPdfPreview"));
        setAttribute(Qt::WA_DeleteOnClose);
        // The PDF document reads from the open buffer, so the buffer must live as long as it does.
        // Members are destroyed in reverse order, so the document goes first; keep their
        // declaration order.
        _buffer.setData(_bytes);
        _buffer.open(QIODevice::ReadOnly);
        _document.load(&_buffer);
        connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) { _draw(target); });
    }
    int pages() const { return _document.pageCount(); }

private:
    void _draw(QPrinter *target) {
        QPainter painter(target);
        const QRectF page = target->pageRect(QPrinter::DevicePixel);
        for (int i = 0; i < _document.pageCount(); ++i) {
            // A painter starts on the printer's first page, so a new one is asked for only from
            // the second; otherwise a blank sheet would come first.
            if (i > 0) target->newPage();
            const QSizeF points = _document.pagePointSize(i);
            const QSizeF fitted = points.scaled(page.size(), Qt::KeepAspectRatio);
            // Drawn from a picture of at most 300 dpi: sharp on paper, quick in the preview.
            const QSizeF sharp = points * (300.0 / 72.0);
            // Both sizes have the page's proportions, so comparing widths is enough. A 595 x 842
            // point page is 2479 x 3508 pixels at 300 dpi; if it fits 8000 pixels wide on the
            // target, the smaller picture is rendered and stretched, and at 1000 wide the fitted
            // size is used.
            const QSize pixels = sharp.width() < fitted.width() ? sharp.toSize() : fitted.toSize();
            const QImage image = _document.render(i, pixels);
            // The painter's origin is the printable area's corner.
            const QRectF where(QPointF(0, 0), fitted);
            painter.drawImage(where, image);
        }
    }

    std::unique_ptr<QPrinter> _printer;
    QByteArray _bytes;
    QBuffer _buffer;
    QPdfDocument _document;
};

}  // namespace

Json documentPdfQuery(const Json &query) {
    Json sent = Json::object();
    sent["lang"] = currentLanguageCode().toStdString();
    if (query.is_object()) {
        // Copied after the default, so a caller's own "lang" replaces the current language.
        for (const auto &[key, value] : query.items()) sent[key] = value;
    }
    return sent;
}

// The screen may close during the request, hence the guarded pointer. The api is held by reference
// and must outlive the wait; the other arguments are copies.
QCoro::Task<void> openDocumentPdf(QWidget *context, V2Api &api, QString path, QString jobName, Json query) {
    QPointer<QWidget> screen = context;
    const Json sent = documentPdfQuery(query);
    QByteArray bytes;
    std::exception_ptr failure;
    try {
        bytes = co_await api.pdf(path, sent);
    } catch (...) {
        // The failure is kept so that the screen is checked first, whichever way the request
        // ended.
        failure = std::current_exception();
    }
    if (!screen) co_return;
    if (failure) {
        showError(screen, TaskLauncher::messageOf(failure, KitTexts::pdfFailed()));
        co_return;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    auto *preview = new DocumentPreview(std::move(printer), std::move(bytes), screen->window());
    if (preview->pages() <= 0) {
        // Deleted by hand because a dialog that was never opened gets no close to trigger its own
        // deletion.
        delete preview;
        showError(screen, KitTexts::pdfFailed());
        co_return;
    }
    // Returns at once, without waiting for the dialog, which deletes itself when closed.
    preview->open();
}

}  // namespace kelu

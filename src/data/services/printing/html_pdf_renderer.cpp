/*
 * Turns an HTML document into PDF bytes by way of a file. htmlToPdf prepares a private data
 * folder, has the plug-in print the HTML into a file of its own choosing, then reads that file
 * into memory and deletes it. The failures handled along the way reach the caller as HtmlPdfError,
 * whose short code tells the step that failed.
 */
#include "data/services/printing/html_pdf_renderer.h"

#include "data/services/printing/webview_folders.h"
#include "runner/lintel_channel.h"

#include <QDir>
#include <QFile>

namespace kelu {

QCoro::Task<QString> Lintel::renderToPdf(std::optional<QString> browserExecutableFolder, QString html,
                                         QString userDataFolder, double widthMm) {
    // Millimetres become inches here: 80 mm is handed on as about 3.15.
    QCoro::Task<runner::MethodReply> call = runner::LintelChannel::renderToPdf(
        std::move(html), widthMm / 25.4, std::move(userDataFolder), std::move(browserExecutableFolder));
    runner::MethodReply reply = co_await call;
    if (reply.isError())
        throw HtmlPdfError(reply.code, reply.message.empty() ? reply.code : reply.message);
    if (reply.isNotImplemented())
        throw HtmlPdfError("not_implemented", "renderToPdf is not available");
    const auto *path = reply.value.getIf<std::string>();
    if (!path || path->empty()) throw HtmlPdfError("no_path", "WebView2 لم يُرجِع مسار PDF");
    co_return QString::fromStdString(*path);
}

QByteArray takePdfFile(const QString &path) {
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    QByteArray bytes = opened ? file.readAll() : QByteArray();
    // The outcome and its text are taken before close(), which may reset the file's error.
    const bool failed = !opened || file.error() != QFileDevice::NoError;
    const QString reason = file.errorString();
    file.close();
    if (QFile::exists(path)) QFile::remove(path);
    // Thrown only after the removal, so a failed read does not leave the receipt on disk.
    if (failed) throw HtmlPdfError("read", "cannot read the PDF file: " + reason.toStdString());
    return bytes;
}

QCoro::Task<QByteArray> htmlToPdf(QString html, std::string paper) {
    const double widthMm = paper == "58mm" ? 58 : 80;
    QString userData;
    try {
        userData = QDir(webViewDataFolder()).filePath(QStringLiteral("pdf"));
        // Thrown inside the try, so that it leaves with the code "folder" like an error from
        // webViewDataFolder().
        if (!makePrivateFolder(userData)) throw std::runtime_error("cannot create " + userData.toStdString());
    } catch (const std::exception &error) {
        throw HtmlPdfError("folder", error.what());
    }
    std::optional<QString> browser = webViewBrowserFolder();
    QCoro::Task<QString> render =
        Lintel::renderToPdf(std::move(browser), std::move(html), QDir::toNativeSeparators(userData), widthMm);
    QString path = co_await render;
    QByteArray bytes = takePdfFile(path);
    co_return bytes;
}

}  // namespace kelu

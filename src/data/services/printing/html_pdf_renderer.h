// HTML receipts turned into PDF by the HTML-to-PDF plug-in, and the file hand-over.
#pragma once

#include <QByteArray>
#include <QString>
#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>
#include <string>

namespace kelu {

// A failure answered by the plug-in (its code and message) or of the hand-over around it.
class HtmlPdfError : public std::runtime_error {
public:
    HtmlPdfError(std::string code, std::string message)
        : std::runtime_error(message), _code(std::move(code)) {}
    const std::string &code() const { return _code; }

private:
    std::string _code;
};

namespace Lintel {
// The plug-in's "renderToPdf": the path of the PDF it wrote. Throws HtmlPdfError with the
// plug-in's code and message, or "no_path" ("WebView2 لم يُرجِع مسار PDF") for an empty answer.
QCoro::Task<QString> renderToPdf(std::optional<QString> browserExecutableFolder, QString html,
                                 QString userDataFolder, double widthMm);
}  // namespace Lintel

// The PDF bytes of a filled HTML document on "58mm" (58 mm wide) or other (80 mm) paper: the
// plug-in writes the file, which is read and then deleted, on success and on failure.
QCoro::Task<QByteArray> htmlToPdf(QString html, std::string paper);

// Reads the whole file and deletes it whether reading worked or not; throws the read error.
QByteArray takePdfFile(const QString &path);

}  // namespace kelu

/*
 * Downloads a picture into memory, decodes it and keeps the last one that decoded along with the
 * address asked for. A repeated address is answered from that pair without touching the network; a
 * download that throws or a body that does not decode ends as a null image, not as an exception.
 */
#include "data/services/printing/receipt_logo_loader.h"

#include "core/services/api_config.h"
#include "core/utils/secure_url.h"
#include "data/network/trust_store.h"

#include <QBuffer>
#include <QNetworkAccessManager>

#include <exception>

namespace kelu {

ReceiptLogoLoader::ReceiptLogoLoader(ReceiptLogoLoaderOptions options)
    : _options(std::move(options)),
      _tls(_options.extraRoots ? *_options.extraRoots : TrustStore::readPemFile(ApiConfig::extraRootsFile()),
           _options.withSystemRoots),
      _network(std::make_unique<QNetworkAccessManager>()) {}

ReceiptLogoLoader::~ReceiptLogoLoader() = default;

QCoro::Task<QImage> ReceiptLogoLoader::logo(QString url) {
    if (url.isEmpty()) co_return QImage();
    if (url == _url && !_image.isNull()) {
        // A copy: the task would move the kept image out of a member named in co_return.
        QImage kept = _image;
        co_return kept;
    }
    // An address that secureUrl gives nothing for becomes an empty URL, which the host check below
    // turns away.
    const QUrl target(QString::fromStdString(secureUrl(url.toStdString()).value_or(std::string())));
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        co_return QImage();
    // The buffer lives in the coroutine frame, so it outlasts the awaited download that writes
    // into it.
    QBuffer body;
    body.open(QIODevice::WriteOnly);
    bool loaded = false;
    try {
        QCoro::Task<void> download =
            downloadCapped(*_network, sameOriginGet(target, _tls.configuration(), int(timeout.count())), &body, _options.maxBytes);
        co_await download;
        loaded = true;
    } catch (const std::exception &) {
        loaded = false;
    }
    QImage image;
    if (loaded) image = QImage::fromData(body.data());
    // Picture and address change together and only on success, so a failed address is tried again
    // at the next call.
    if (!image.isNull()) {
        _image = image;
        _url = url;
    }
    co_return image;
}

}  // namespace kelu

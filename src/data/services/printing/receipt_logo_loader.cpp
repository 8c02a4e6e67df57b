#include "data/services/printing/receipt_logo_loader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <qcoro/qcoronetworkreply.h>

namespace kelu {

ReceiptLogoLoader::ReceiptLogoLoader() : _network(std::make_unique<QNetworkAccessManager>()) {}
ReceiptLogoLoader::~ReceiptLogoLoader() = default;

QCoro::Task<QImage> ReceiptLogoLoader::logo(QString url) {
    if (url.isEmpty()) co_return QImage();
    if (url == _url && !_image.isNull()) co_return _image;
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(int(timeout.count()));
    QPointer<QNetworkReply> reply = _network->get(request);
    co_await reply.data();
    QImage image;
    if (reply) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && status == 200) image = QImage::fromData(reply->readAll());
        reply->deleteLater();
    }
    if (!image.isNull()) {
        _image = image;
        _url = url;
    }
    co_return image;
}

}  // namespace kelu

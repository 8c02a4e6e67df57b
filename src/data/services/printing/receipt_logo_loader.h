// The store's logo for receipts, fetched once per address and kept for the rest of the run.
#pragma once

#include "data/network/capped_download.h"
#include "data/network/client_tls.h"

#include <QImage>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace kelu {

struct ReceiptLogoLoaderOptions {
    // Trusted roots beyond the system's and the embedded ones; none given: the program's own
    // (the REST client's extra roots file).
    std::optional<QList<QSslCertificate>> extraRoots;
    bool withSystemRoots = true;
    qint64 maxBytes = kMaxImageBytes;
};

class ReceiptLogoLoader {
public:
    explicit ReceiptLogoLoader(ReceiptLogoLoaderOptions options = {});
    ~ReceiptLogoLoader();

    // The logo at `url` ("http://" upgraded to "https://" as for every stored link): the kept one
    // for the same address, else a fresh download over the REST client's trust store, following
    // same-origin redirects only and refused above the size cap (status 200, decoded). Null for
    // an empty address or a failed load, which leaves the kept one as it was.
    QCoro::Task<QImage> logo(QString url);

    // The download's limits: 2 s to connect and 3 s for the answer.
    std::chrono::milliseconds timeout{5000};

private:
    ReceiptLogoLoaderOptions _options;
    ClientTls _tls;
    std::unique_ptr<QNetworkAccessManager> _network;
    QString _url;
    QImage _image;
};

}  // namespace kelu

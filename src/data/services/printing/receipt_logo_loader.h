// The store's logo for receipts, fetched once per address and kept for the rest of the run.
#pragma once

#include <QImage>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace kelu {

class ReceiptLogoLoader {
public:
    ReceiptLogoLoader();
    ~ReceiptLogoLoader();

    // The logo at `url`: the kept one for the same address, else a fresh download (status 200,
    // decoded). Null for an empty address or a failed load, which leaves the kept one as it was.
    QCoro::Task<QImage> logo(QString url);

    // The download's limits: 2 s to connect and 3 s for the answer.
    std::chrono::milliseconds timeout{5000};

private:
    std::unique_ptr<QNetworkAccessManager> _network;
    QString _url;
    QImage _image;
};

}  // namespace kelu

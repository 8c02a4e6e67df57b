// A GET whose body is handed on as it arrives and refused once it passes a size: images and
// logos never sit whole in memory beyond their cap, however large the reply.
#pragma once

#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;

namespace kelu {

// The largest image the program downloads (product and group images, the receipt logo).
inline constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;

// A GET of `url` verified against `ssl`, with a transfer time-out, following at most 5 redirects
// that stay on the same origin (scheme, host and port).
QNetworkRequest sameOriginGet(const QUrl &url, const QSslConfiguration &ssl, int timeoutMs);

// Sends the request and writes the body to `sink` chunk by chunk. Fails with std::runtime_error
// (the text says why) on a transport failure, a status that is not 2xx, a declared or received
// length above `maxBytes` (the transfer is stopped at once) or a sink that refuses a write.
QCoro::Task<void> downloadCapped(QNetworkAccessManager &manager, QNetworkRequest request, QIODevice *sink,
                                 qint64 maxBytes);

}  // namespace kelu

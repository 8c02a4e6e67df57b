/*
 * Streams a GET into a sink under a size cap. The reply's signals run drain, which moves waiting
 * bytes to the sink and, on a breach or a refused write, sets a flag and queues an abort. The
 * coroutine wakes when the reply has finished and turns a flag, a transport error or a bad status
 * into an exception. A failed call can leave part of the body in the sink.
 */
#include "data/network/capped_download.h"

#include <QCoro/QCoroNetworkReply>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>
#include <stdexcept>
#include <string>

namespace kelu {

namespace {

constexpr qint64 kChunk = 256 * 1024;

// The coroutine may resume from within the reply's own signal, so the reply is deleted later, from
// the event loop.
struct LaterDelete {
    void operator()(QNetworkReply *reply) const {
        if (reply) reply->deleteLater();
    }
};

}  // namespace

QNetworkRequest sameOriginGet(const QUrl &url, const QSslConfiguration &ssl, int timeoutMs) {
    QNetworkRequest request(url);
    request.setSslConfiguration(ssl);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    return request;
}

QCoro::Task<void> downloadCapped(QNetworkAccessManager &manager, QNetworkRequest request, QIODevice *sink,
                                 qint64 maxBytes) {
    std::unique_ptr<QNetworkReply, LaterDelete> reply(manager.get(request));
    // Qt stops reading from the socket while this much is waiting to be read.
    reply->setReadBufferSize(kChunk);
    QNetworkReply *const r = reply.get();
    qint64 received = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    // The transfer is stopped from the event loop, never from inside the reply's own signal.
    auto stop = [r] { QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection); };
    auto drain = [&, r] {
        if (tooLarge || writeFailed) return;
        const QVariant declared = r->header(QNetworkRequest::ContentLengthHeader);
        // Runs on metaDataChanged too, so a declared length above the cap can stop the transfer
        // before anything is written.
        if (declared.isValid() && declared.toLongLong() > maxBytes) {
            tooLarge = true;
            stop();
            return;
        }
        while (r->bytesAvailable() > 0) {
            const QByteArray chunk = r->read(kChunk);
            received += chunk.size();
            // Counted before the write: with a cap of 100 and 90 stored, a chunk of 20 makes 110
            // and is not written.
            if (received > maxBytes) {
                tooLarge = true;
                stop();
                return;
            }
            if (sink->write(chunk) != chunk.size()) {
                writeFailed = true;
                stop();
                return;
            }
        }
    };
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, drain);
    QObject::connect(r, &QNetworkReply::readyRead, r, drain);
    if (!r->isFinished()) co_await r;
    // drain refers to locals of this coroutine, and the reply outlives them until its deferred
    // deletion.
    QObject::disconnect(r, nullptr, r, nullptr);
    // Asked before error(), since the abort makes the reply report an error that would hide the
    // real reason.
    if (tooLarge)
        throw std::runtime_error("the download is larger than " + std::to_string(maxBytes) + " bytes");
    if (writeFailed) throw std::runtime_error("the download cannot be stored: " + sink->errorString().toStdString());
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (r->error() != QNetworkReply::NoError) throw std::runtime_error(r->errorString().toStdString());
    if (status < 200 || status > 299) throw std::runtime_error("HTTP " + std::to_string(status));
    // Takes what was still buffered when the reply finished; this can set the flags, hence the
    // second checks.
    drain();
    if (tooLarge)
        throw std::runtime_error("the download is larger than " + std::to_string(maxBytes) + " bytes");
    if (writeFailed) throw std::runtime_error("the download cannot be stored: " + sink->errorString().toStdString());
}

}  // namespace kelu

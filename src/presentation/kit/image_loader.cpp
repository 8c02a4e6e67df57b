/*
 * Turns picture addresses into decoded images held in a cost-limited memory cache. A lookup that
 * misses marks the address pending and launches a coroutine that reads the bytes. Its completion
 * handler then decodes, shrinks, stores and signals, or records the failure and signals that
 * instead. The pending and failed sets keep repeated lookups, such as those made while painting,
 * from launching the same load again.
 */
#include "presentation/kit/image_loader.h"

#include "data/network/image_cache.h"
#include "presentation/kit/task_launcher.h"

#include <algorithm>

namespace kelu {

namespace {
// About 96 MB of decoded pixels (costs are in KiB).
constexpr int kMemoryKiB = 96 * 1024;
}  // namespace

ImageLoader::ImageLoader(ImageCache *cache, int maxSide, QObject *parent)
    : QObject(parent), _cache(cache), _maxSide(maxSide),
      _launcher(new TaskLauncher(this, QStringLiteral("image load"))), _images(kMemoryKiB) {
    _clock.start();
}

std::optional<QImage> ImageLoader::image(const QString &url) {
    if (url.isEmpty() || _failed.contains(url)) return std::nullopt;
    // QImage shares its pixels, so returning a copy is cheap, and the copy stays valid if the
    // cache later evicts the entry.
    if (const QImage *found = _images.object(url)) return *found;
    // An evicted picture is in neither set, so asking for it again loads it afresh.
    if (!_pending.contains(url)) _start(url);
    return std::nullopt;
}

std::optional<qint64> ImageLoader::msSinceLoaded(const QString &url) const {
    const auto found = _arrivedAt.constFind(url);
    if (found == _arrivedAt.cend()) return std::nullopt;
    return _clock.elapsed() - *found;
}

namespace {

struct Fetched {
    QByteArray bytes;
    QString error;  // empty: fetched
};

// An image that cannot be had is an expected event (logged once, at warn level, by the loader),
// not a fault: the failure comes back as a value.
QCoro::Task<Fetched> fetch(ImageCache &cache, QString url) {
    Fetched out;
    try {
        out.bytes = co_await cache.load(url);
    } catch (const std::exception &e) {
        out.error = QString::fromUtf8(e.what());
    } catch (...) {
        out.error = QStringLiteral("unknown error");
    }
    co_return out;
}

}  // namespace

void ImageLoader::_start(const QString &url) {
    _pending.insert(url);
    ++_requests;
    ImageCache &cache = _cache ? *_cache : appImageCache();
    _launcher->start(fetch(cache, url), [this, url](Fetched fetched) {
        // Done before either signal goes out, so a slot that asks loading() already gets the
        // finished state.
        _pending.remove(url);
        QImage picture;
        if (fetched.error.isEmpty()) {
            picture = QImage::fromData(fetched.bytes);
            if (picture.isNull()) fetched.error = QStringLiteral("not a picture");
        }
        if (!fetched.error.isEmpty()) {
            _failed.insert(url);
            logImageError(url, fetched.error);
            emit failedToLoad(url);
            return;
        }
        // With a limit of 512, a 2048 × 1024 picture becomes 512 × 256; a smaller one is not
        // enlarged.
        if (_maxSide > 0 && std::max(picture.width(), picture.height()) > _maxSide) {
            picture = picture.scaled(_maxSide, _maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        // A 1000 × 1000 picture at 4 bytes a pixel costs 4,000,000 / 1024 = 3906. The lower bound
        // of 1 makes pictures under 1 KiB count against the limit too.
        const int cost = std::max(1, int(picture.sizeInBytes() / 1024));
        // QCache takes ownership of the new image.
        _images.insert(url, new QImage(std::move(picture)), cost);
        _arrivedAt.insert(url, _clock.elapsed());
        emit loaded(url);
    });
}

}  // namespace kelu

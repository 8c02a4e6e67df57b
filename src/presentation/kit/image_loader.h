// ImageLoader: the pictures screens paint (product tiles, the image viewer), decoded once and kept
// in memory. Asking for a picture that is not there yet starts its download through the image
// cache (at most one per address at a time) and answers nothing; `loaded` tells when it has
// come. A picture that fails is logged once and not asked for again by this loader. Pictures
// larger than the loader's size limit are kept scaled down to it, so that memory follows what
// is shown, not the originals.
#pragma once

#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace kelu {

class ImageCache;
class TaskLauncher;

class ImageLoader : public QObject {
    Q_OBJECT
public:
    // `cache` null: the program's image cache. `maxSide` 0: pictures kept at their own size.
    explicit ImageLoader(ImageCache *cache = nullptr, int maxSide = 0, QObject *parent = nullptr);

    // The decoded picture, or none while it loads (the load is started) or after a failure.
    std::optional<QImage> image(const QString &url);
    bool failed(const QString &url) const { return _failed.contains(url); }
    bool loading(const QString &url) const { return _pending.contains(url); }
    // How long ago the picture arrived (for a fade-in), or none when it is not here.
    std::optional<qint64> msSinceLoaded(const QString &url) const;
    int requests() const { return _requests; }
    // How many pictures are on their way.
    int pending() const { return int(_pending.size()); }

signals:
    void loaded(const QString &url);
    void failedToLoad(const QString &url);

private:
    void _start(const QString &url);

    ImageCache *_cache;
    int _maxSide;
    TaskLauncher *_launcher;
    QCache<QString, QImage> _images;
    QHash<QString, qint64> _arrivedAt;
    QSet<QString> _pending;
    QSet<QString> _failed;
    QElapsedTimer _clock;
    int _requests = 0;
};

}  // namespace kelu

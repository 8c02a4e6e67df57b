// ImageCache: the product and group images the screens show, downloaded once and kept on disk.
//
// The files live in "keluImages" in the per-user cache folder, made private to the user (mode
// 0700, files 0600), with a JSON index "keluImages.json" beside them. At most 3000 entries are
// kept (the ones used longest ago go first) and entries unused for 30 days are removed.
// Downloads are plain GETs over the same kind of trust store as ApiClient, with no tokens or
// other headers, capped in size.
#pragma once

#include "data/network/capped_download.h"
#include "data/network/client_tls.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace kelu {

struct ImageCacheOptions {
    // Empty: "keluImages" in the per-user cache folder.
    QString folder;
    int maxEntries = 3000;
    std::chrono::hours maxAge{24 * 30};
    QList<QSslCertificate> extraRoots;
    bool withSystemRoots = true;
    // The largest image accepted; a larger reply is stopped as soon as its size shows.
    qint64 maxBytes = kMaxImageBytes;
};

class ImageCache {
public:
    explicit ImageCache(ImageCacheOptions options = {});
    ~ImageCache();
    ImageCache(const ImageCache &) = delete;
    ImageCache &operator=(const ImageCache &) = delete;

    static QString defaultFolder();

    // The image's bytes, from the cache or downloaded into it (streamed to its file). Fails with
    // std::runtime_error (the text says why) for a URL that is not http(s), a failed download, a
    // status that is not 2xx or a reply larger than `maxBytes`; nothing is cached then.
    QCoro::Task<QByteArray> load(QString url);

    // The cached file of the URL, when there is one.
    std::optional<QString> cachedFile(const QString &url);
    int entryCount();
    const QString &folder() const { return _folder; }

private:
    struct Entry {
        QString file;
        qint64 lastUsedMs = 0;
    };

    void _open();
    void _saveIndex() const;
    void _trim();
    void _touch(const QString &url);
    qint64 _useTime();
    QNetworkAccessManager &_manager();

    ImageCacheOptions _options;
    QString _folder;
    ClientTls _tls;
    bool _opened = false;
    QHash<QString, Entry> _entries;
    qint64 _lastUse = 0;
    std::unique_ptr<QNetworkAccessManager> _network;
};

// The one cache of the run (made on first use, trusting the program's roots).
ImageCache &appImageCache();

// Records a failed image load: the first failure of a URL in a run is printed and logged (warn,
// app, "image load failed"); later ones of the same URL are not.
void logImageError(const QString &url, const QString &error);

}  // namespace kelu

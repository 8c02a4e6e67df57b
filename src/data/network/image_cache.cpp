/*
 * Keeps downloaded images as files in one folder, with an in-memory table from URL to file name
 * and last use that is mirrored in a JSON index. The public calls first run _open, which fills the
 * table from the index once and trims it. A load answers from disk when it can; otherwise it
 * streams the reply into a file, enters it in the table, trims and saves the index. _lastUse is
 * the shared clock that orders the entries for eviction.
 */
#include "data/network/image_cache.h"

#include "core/logging/app_logger.h"
#include "core/services/api_config.h"
#include "data/network/capped_download.h"
#include "data/network/trust_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace kelu {

namespace {

constexpr QFile::Permissions kPrivateFolder =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kPrivateFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr int kDownloadTimeoutMs = 30000;

QString indexPath(const QString &folder) {
    return folder + QStringLiteral("/keluImages.json");
}

// The SHA-256 in hex gives 64 characters whatever the URL holds, so no slash or dot from it
// reaches the path. The name follows from the URL alone, which lets _open check an index entry by
// computing it again.
QString fileNameFor(const QString &url) {
    return QString::fromLatin1(
               QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex()) +
           QStringLiteral(".img");
}

// Makes the folder private to this user, creating it (and its parents) when needed.
void preparePrivateFolder(const QString &folder) {
    const QFileInfo info(folder);
    if (!info.exists()) {
        QDir().mkpath(info.absolutePath());
        // Made with its final mode at once, so the folder is not open to others even briefly;
        // mkpath above makes only the parents.
        QDir().mkdir(folder, kPrivateFolder);
    }
    // Also tightens a folder that already existed with wider permissions.
    QFile::setPermissions(folder, kPrivateFolder);
}

}  // namespace

// _folder and _tls are built from _options, which therefore has to stay declared before them in
// the class.
ImageCache::ImageCache(ImageCacheOptions options)
    : _options(std::move(options)),
      _folder(_options.folder.isEmpty() ? defaultFolder() : _options.folder),
      _tls(_options.extraRoots, _options.withSystemRoots) {}

// Defined here, where QNetworkAccessManager is a complete type; the header only forward-declares
// it, and the unique_ptr needs the full type to delete it.
ImageCache::~ImageCache() = default;

QString ImageCache::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/keluImages");
}

QNetworkAccessManager &ImageCache::_manager() {
    if (!_network) _network = std::make_unique<QNetworkAccessManager>();
    return *_network;
}

// Runs its body once per cache. A missing or malformed index yields an empty array, so the cache
// then starts empty and _trim clears the image files left in the folder.
void ImageCache::_open() {
    if (_opened) return;
    _opened = true;
    preparePrivateFolder(_folder);
    QFile index(indexPath(_folder));
    if (index.open(QIODevice::ReadOnly)) {
        const QJsonArray entries = QJsonDocument::fromJson(index.readAll()).object()
                                       .value(QStringLiteral("entries")).toArray();
        for (const QJsonValue &value : entries) {
            const QJsonObject entry = value.toObject();
            const QString url = entry.value(QStringLiteral("url")).toString();
            const QString file = entry.value(QStringLiteral("file")).toString();
            // Only names this cache makes: an edited index cannot point outside the folder.
            if (url.isEmpty() || file != fileNameFor(url)) continue;
            if (!QFile::exists(_folder + QLatin1Char('/') + file)) continue;
            // JSON numbers are doubles; milliseconds since the epoch lie far below 2^53, so the
            // round trip is exact.
            const auto used = qint64(entry.value(QStringLiteral("used")).toDouble());
            _entries.insert(url, Entry{file, used});
            // Carries on from the latest stored use, so new uses sort after old ones even if the
            // system clock was set back.
            _lastUse = std::max(_lastUse, used);
        }
    }
    _trim();
}

// Writes the whole table each time. QSaveFile replaces the old index only on commit, so a failed
// write leaves the previous one in place and the cache goes on from memory.
void ImageCache::_saveIndex() const {
    QJsonArray entries;
    for (auto it = _entries.cbegin(); it != _entries.cend(); ++it) {
        entries.append(QJsonObject{{QStringLiteral("url"), it.key()},
                                   {QStringLiteral("file"), it->file},
                                   {QStringLiteral("used"), double(it->lastUsedMs)}});
    }
    QSaveFile file(indexPath(_folder));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("entries"), entries}}).toJson(
        QJsonDocument::Compact));
    if (file.commit()) QFile::setPermissions(indexPath(_folder), kPrivateFile);
}

// Drops entries by age first, then by number, then deletes stray files. The index is saved only if
// an entry went.
void ImageCache::_trim() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 oldest =
        now - std::chrono::duration_cast<std::chrono::milliseconds>(_options.maxAge).count();
    QList<QPair<qint64, QString>> byUse;
    bool changed = false;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->lastUsedMs < oldest) {
            QFile::remove(_folder + QLatin1Char('/') + it->file);
            it = _entries.erase(it);
            changed = true;
        } else {
            byUse.append({it->lastUsedMs, it.key()});
            ++it;
        }
    }
    // With 3002 entries left and a limit of 3000 the excess is 2; a negative limit counts as 0.
    const qsizetype excess = byUse.size() - std::max(0, _options.maxEntries);
    if (excess > 0) {
        // Pairs compare by time first, so the entries used longest ago come to the front.
        std::sort(byUse.begin(), byUse.end());
        for (qsizetype i = 0; i < excess; ++i) {
            const auto entry = _entries.take(byUse[i].second);
            QFile::remove(_folder + QLatin1Char('/') + entry.file);
        }
        changed = true;
    }
    // Files that no entry names (left by an interrupted run) go as well.
    QSet<QString> known;
    for (const Entry &entry : std::as_const(_entries)) known.insert(entry.file);
    const QStringList files = QDir(_folder).entryList({QStringLiteral("*.img")}, QDir::Files);
    for (const QString &file : files) {
        if (!known.contains(file)) QFile::remove(_folder + QLatin1Char('/') + file);
    }
    if (changed) _saveIndex();
}

// With _lastUse at 1000 and the clock still at 1000, the result is 1001.
qint64 ImageCache::_useTime() {
    // Strictly rising, so that two uses within one millisecond keep their order.
    _lastUse = std::max(QDateTime::currentMSecsSinceEpoch(), _lastUse + 1);
    return _lastUse;
}

void ImageCache::_touch(const QString &url) {
    auto it = _entries.find(url);
    if (it == _entries.end()) return;
    it->lastUsedMs = _useTime();
    _saveIndex();
}

// Looking a file up does not count as a use; only load renews the time.
std::optional<QString> ImageCache::cachedFile(const QString &url) {
    _open();
    const auto it = _entries.constFind(url);
    if (it == _entries.cend()) return std::nullopt;
    return _folder + QLatin1Char('/') + it->file;
}

int ImageCache::entryCount() {
    _open();
    return int(_entries.size());
}

QCoro::Task<QByteArray> ImageCache::load(QString url) {
    _open();
    if (const auto path = cachedFile(url)) {
        QFile file(*path);
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray bytes = file.readAll();
            _touch(url);
            co_return bytes;
        }
        // The entry's file could not be opened: forget it and download the image again below.
        _entries.remove(url);
    }

    const QUrl target(url);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) ||
        target.host().isEmpty()) {
        throw std::runtime_error("not an image address: " + url.toStdString());
    }
    QNetworkRequest request(target);
    request.setSslConfiguration(_tls.configuration());
    request.setTransferTimeout(kDownloadTimeoutMs);
    request.setMaximumRedirectsAllowed(5);

    // The body goes straight to its file, never whole into memory; a reply over the cap is
    // stopped and leaves nothing behind.
    const QString name = fileNameFor(url);
    const QString path = _folder + QLatin1Char('/') + name;
    preparePrivateFolder(_folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot store the image: " + file.errorString().toStdString());
    // The request and the file live in this coroutine's frame until the download ends. If it
    // throws, the file is destroyed uncommitted and QSaveFile discards what was written.
    QCoro::Task<void> download = downloadCapped(_manager(), request, &file, _options.maxBytes);
    co_await download;
    if (!file.commit()) throw std::runtime_error("cannot store the image: " + file.errorString().toStdString());
    QFile::setPermissions(path, kPrivateFile);
    // Must come before _trim, which deletes any .img file that no entry names, this new one
    // included.
    _entries.insert(url, Entry{name, _useTime()});
    _trim();
    _saveIndex();
    QFile stored(path);
    if (!stored.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the stored image: " + stored.errorString().toStdString());
    QByteArray bytes = stored.readAll();
    co_return bytes;
}

ImageCache &appImageCache() {
    static ImageCache cache([] {
        ImageCacheOptions options;
        // An empty path or an unreadable file gives no extra roots, and the cache still works with
        // the others.
        options.extraRoots = TrustStore::readPemFile(ApiConfig::extraRootsFile());
        return options;
    }());
    return cache;
}

void logImageError(const QString &url, const QString &error) {
    // Lasts for the whole run and is not reset when the URL loads later.
    static QSet<QString> logged;
    if (logged.contains(url)) return;
    logged.insert(url);
    qDebug().noquote() << QStringLiteral("[image] ✗ ") + url + QStringLiteral(" — ") + error;
    AppLogger::instance().warn(LogCategory::app, "image load failed",
                               {.data = nlohmann::ordered_json{{"url", url.toStdString()}},
                                .error = error.toStdString()});
}

}  // namespace kelu

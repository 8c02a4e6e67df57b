// Pictures served by the tenant stand-in for the image viewer and the product tiles: a real PNG
// under "/img/{name}" (one per name, so each address is its own picture), "/broken/{name}"
// answering 404, and an image cache in a temporary folder that trusts the stand-in.
#pragma once

#include "support/tenant_fixture.h"

#include "data/network/image_cache.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace kelu {

inline QByteArray pngPicture(const QString &name, QSize size = {400, 300}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(qHash(name) % 360), 160, 220));
    QPainter painter(&image);
    painter.setBrush(QColor(255, 255, 255, 180));
    painter.drawEllipse(QRect(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PictureFixture : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        api.route("GET", QStringLiteral("/img/{name}"), [](const StandInRequest &request) {
            return StandInReply::raw(200, pngPicture(request.param("name")), "image/png");
        });
        api.route("GET", QStringLiteral("/broken/{name}"), [](const StandInRequest &) {
            return StandInReply::raw(404, "gone", "text/plain");
        });
        ImageCacheOptions options;
        options.folder = folder.filePath(QStringLiteral("keluImages"));
        options.extraRoots = {api.caCertificate()};
        options.withSystemRoots = false;
        cache = std::make_unique<ImageCache>(options);
    }

    QString picture(const QString &name) const { return api.origin() + QStringLiteral("/img/") + name; }
    QString broken(const QString &name) const { return api.origin() + QStringLiteral("/broken/") + name; }
    int picturesAsked() const {
        int count = 0;
        for (const StandInRequest &request : api.requests()) count += request.path.startsWith(QLatin1String("/img/"));
        return count;
    }

    QTemporaryDir folder;
    std::unique_ptr<ImageCache> cache;
};

}  // namespace kelu

// The receipt logo: fetched over the REST client's trust store, same-origin redirects only, capped.
#include "support/tenant_stand_in.h"

#include "data/services/printing/receipt_logo_loader.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace kelu {

namespace {

QByteArray pngOf(QColor color) {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ReceiptLogoLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(api.listen());
        api.route("GET", QStringLiteral("/logo.png"),
                  [](const StandInRequest &) { return StandInReply::raw(200, pngOf(Qt::red), "image/png"); });
        api.route("GET", QStringLiteral("/elsewhere.png"), [this](const StandInRequest &) {
            // The same stand-in under another host name: another origin.
            return StandInReply::redirect(api.origin(true) + QStringLiteral("/logo.png"));
        });
        api.route("GET", QStringLiteral("/moved.png"), [this](const StandInRequest &) {
            return StandInReply::redirect(api.origin() + QStringLiteral("/logo.png"));
        });
        api.route("GET", QStringLiteral("/huge.png"),
                  [](const StandInRequest &) { return StandInReply::generated(400LL * 1024 * 1024, false); });
    }

    kelu::ReceiptLogoLoaderOptions trusting() const {
        kelu::ReceiptLogoLoaderOptions o;
        o.extraRoots = QList<QSslCertificate>{api.caCertificate()};
        o.withSystemRoots = false;
        return o;
    }

    QImage logo(kelu::ReceiptLogoLoader &loader, const QString &path) {
        return QCoro::waitFor(loader.logo(api.origin() + path));
    }

    TenantStandIn api;
};

TEST_F(ReceiptLogoLoaderTest, LoadsOnlyWhatTheClientSettingsAllow) {
    struct Case {
        const char *path;
        bool loaded;
    };
    const Case cases[] = {
        {"/logo.png", true},
        {"/moved.png", true},        // a redirect on the same origin is followed
        {"/elsewhere.png", false},   // one to another origin is not
        {"/huge.png", false},        // over the size cap
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        kelu::ReceiptLogoLoader loader(trusting());
        const QImage image = logo(loader, QString::fromLatin1(c.path));
        EXPECT_EQ(!image.isNull(), c.loaded);
        if (c.loaded) { EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red)); }
    }
    // A server outside the trust store is refused.
    kelu::ReceiptLogoLoaderOptions untrusting = trusting();
    untrusting.extraRoots = QList<QSslCertificate>{};
    kelu::ReceiptLogoLoader stranger(untrusting);
    EXPECT_TRUE(logo(stranger, QStringLiteral("/logo.png")).isNull());
}

// The logo of every receipt after the first comes from the loader's own copy: one request.
TEST_F(ReceiptLogoLoaderTest, ALogoIsFetchedOnceForEveryReceipt) {
    kelu::ReceiptLogoLoader loader(trusting());
    for (int receipt = 0; receipt < 6; ++receipt) {
        SCOPED_TRACE(receipt);
        const QImage image = logo(loader, QStringLiteral("/logo.png"));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    }
    EXPECT_EQ(api.requestsTo("GET", QStringLiteral("/logo.png")).size(), 1);
}

}  // namespace

}  // namespace kelu

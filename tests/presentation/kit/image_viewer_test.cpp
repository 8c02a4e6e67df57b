// The image viewer over real pictures from the stand-in: the picture loads with a progress
// indicator and fits whole; a failed load shows the broken-picture mark; the caption needs a
// name; a double tap zooms 2.5 times around its point and the next one resets; a single tap and
// the close button close it. PNGs in Arabic and English, wide and narrow, under
// build/screens/kit.
#include "presentation/kit/picture_fixture.h"
#include "support/pump_until.h"

#include "presentation/kit/image_loader.h"
#include "presentation/kit/image_viewer.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace kelu {

namespace {

class ImageViewerTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        window.resize(900, 600);
        window.show();
        loader = new ImageLoader(cache.get(), 0, &window);
    }

    // Nothing may still be on its way when the stand-in and the cache go.
    void TearDown() override { ASSERT_TRUE(pumpUntil([&] { return loader->pending() == 0; })); }

    ImageViewer *open(const QString &url, const QString &name, const QString &subtitle = {}) {
        auto *viewer = new ImageViewer(&window, url, name, subtitle, loader);
        return viewer;
    }

    QWidget window;
    ImageLoader *loader = nullptr;
};

}  // namespace

TEST(DoubleTapTransform, ZoomsAroundThePointFromTheIdentityAndResetsOtherwise) {
    const QPointF point(200, 120);
    const QTransform zoomed = doubleTapTransform({}, point);
    EXPECT_DOUBLE_EQ(zoomed.m11(), 2.5);
    EXPECT_DOUBLE_EQ(zoomed.m22(), 2.5);
    // The tapped point stays where it is; another point moves away from it 2.5 times as far.
    EXPECT_EQ(zoomed.map(point), point);
    EXPECT_EQ(zoomed.map(QPointF(210, 120)), QPointF(225, 120));
    EXPECT_TRUE(doubleTapTransform(zoomed, point).isIdentity());
    EXPECT_TRUE(doubleTapTransform(QTransform::fromTranslate(5, 0), point).isIdentity());
}

TEST_F(ImageViewerTest, APictureLoadsFittedWholeWithItsCaptionAndIsWrittenOut) {
    ImageViewer *viewer = open(picture(QStringLiteral("apple")), QStringLiteral("تفاح أحمر"), QStringLiteral("12.50 ₪"));
    EXPECT_EQ(viewer->geometry(), window.rect());
    EXPECT_TRUE(viewer->loading());
    ASSERT_TRUE(pumpUntil([&] { return !viewer->loading(); }));
    EXPECT_FALSE(viewer->failed());
    // 400 × 300 in 900 × 600: the height decides.
    EXPECT_EQ(viewer->pictureRect(), QRectF(50, 0, 800, 600));
    EXPECT_TRUE(viewer->hasCaption());

    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/kit");
    QDir().mkpath(folder);
    for (const auto &[form, size] : {std::pair{"wide", QSize(1280, 800)}, std::pair{"narrow", QSize(420, 800)}}) {
        for (const auto direction : {Qt::RightToLeft, Qt::LeftToRight}) {
            window.setLayoutDirection(direction);
            window.resize(size);
            // A copy: a lambda may not capture a structured binding under clang 14, which the
            // co_await check parses this file with.
            const QSize wanted = size;
            ASSERT_TRUE(pumpUntil([&] { return viewer->size() == wanted && viewer->opacity() >= 1.0; }));
            window.grab().save(QStringLiteral("%1/image-viewer-%2-%3.png")
                                   .arg(folder, direction == Qt::RightToLeft ? "ar" : "en", form));
        }
    }
    // The same address is not downloaded again.
    ImageViewer *again = open(picture(QStringLiteral("apple")), QString());
    EXPECT_FALSE(again->loading());
    EXPECT_EQ(picturesAsked(), 1);
}

TEST_F(ImageViewerTest, AFailedPictureShowsTheBrokenMarkAndAnEmptyNameNoCaption) {
    ImageViewer *viewer = open(broken(QStringLiteral("x")), QString(), QStringLiteral("12.50 ₪"));
    ASSERT_TRUE(pumpUntil([&] { return viewer->failed(); }));
    EXPECT_FALSE(viewer->loading());
    EXPECT_FALSE(viewer->hasCaption());
    EXPECT_TRUE(viewer->pictureRect().isEmpty());
}

TEST_F(ImageViewerTest, DoubleTapsZoomAndResetAndATapOrTheCrossCloses) {
    ImageViewer *viewer = open(picture(QStringLiteral("pear")), QStringLiteral("كمثرى"));
    ASSERT_TRUE(pumpUntil([&] { return !viewer->loading(); }));
    QSignalSpy closed(viewer, &ImageViewer::closed);
    const QPoint at(300, 200);
    QTest::mouseDClick(viewer, Qt::LeftButton, {}, at);
    EXPECT_EQ(viewer->transform(), doubleTapTransform({}, at));
    QTest::mouseDClick(viewer, Qt::LeftButton, {}, at);
    EXPECT_TRUE(viewer->transform().isIdentity());
    EXPECT_EQ(closed.count(), 0);

    // One tap closes once it is clear that no second one follows.
    QTest::mouseClick(viewer, Qt::LeftButton, {}, at);
    ASSERT_TRUE(closed.count() == 1 || closed.wait(30000));

    ImageViewer *other = open(picture(QStringLiteral("pear")), QStringLiteral("كمثرى"));
    QSignalSpy closedToo(other, &ImageViewer::closed);
    QTest::mouseClick(other->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closedToo.count(), 1);
}

QCoro::Task<void> viewThenMark(QWidget *window, QString url, ImageLoader *loader, bool *done) {
    co_await showImageViewer(window, QStringLiteral("تفاح"), url, QString(), loader);
    *done = true;
}

TEST_F(ImageViewerTest, ShowImageViewerCompletesWhenTheViewerCloses) {
    bool done = false;
    QCoro::Task<void> task = viewThenMark(&window, picture(QStringLiteral("fig")), loader, &done);
    ImageViewer *viewer = window.findChild<ImageViewer *>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(done);
    QTest::keyClick(viewer, Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([&] { return done; }));
}

}  // namespace kelu

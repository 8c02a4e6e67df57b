// The rounded frame's stamp against the stroke it stands for: on every kind of picture, place,
// colour, transform and clip the pixels are the stroke's, byte for byte, and the stamp is copied
// exactly where the frame lies on a known opaque colour, unscaled, at whole pixels, inside the
// painted part; everywhere else the frame is stroked. And the till's cart lines, whose stepper
// frames are stamped, against the same lines with every frame stroked: the same pixels, in both
// directions, on both palettes, under the program's theme, with rows cut by the list's edges.
#include "sale_page_fixture.h"

#include "presentation/kit/picture_language.h"

#include "features/till/order_line_delegate.h"
#include "features/till/order_lines_view.h"
#include "features/till/rounded_frame_stamp.h"

#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace kelu {

namespace {

struct FrameCase {
    const char *name;
    QImage::Format format;
    QRect box;
    qreal radius;
    QColor pen;
    QColor background;
    // What lies under the frame as the caller tells it; the background when unset.
    std::optional<std::optional<QColor>> told;
    std::function<void(QPainter &)> setUp;
    bool copied;
};

const QColor kGrey(0xD1, 0xD5, 0xDB);
const QColor kNight(0x11, 0x18, 0x27);

std::vector<FrameCase> frameCases() {
    const auto none = [](QPainter &) {};
    return {
        {"light row", QImage::Format_RGB32, QRect(13, 7, 132, 44), 8, kGrey, Qt::white, {}, none, true},
        {"dark row, translucent pen", QImage::Format_ARGB32_Premultiplied, QRect(40, 21, 97, 44), 8,
         QColor(255, 255, 255, 90), kNight, {}, none, true},
        {"narrow with a wide radius", QImage::Format_RGB32, QRect(3, 3, 18, 30), 12, Qt::black, QColor(0xF3, 0xF4, 0xF6), {},
         none, true},
        {"moved by whole pixels", QImage::Format_RGB32, QRect(10, 10, 120, 44), 8, kGrey, Qt::white, {},
         [](QPainter &p) { p.translate(37, 11); }, true},
        {"moved by half a pixel", QImage::Format_RGB32, QRect(10, 10, 120, 44), 8, kGrey, Qt::white, {},
         [](QPainter &p) { p.translate(0.5, 0); }, false},
        {"scaled", QImage::Format_RGB32, QRect(10, 10, 60, 22), 8, kGrey, Qt::white, {}, [](QPainter &p) { p.scale(2, 2); },
         false},
        {"past the picture's edge", QImage::Format_RGB32, QRect(250, 10, 120, 44), 8, kGrey, Qt::white, {}, none, false},
        {"clip through the frame", QImage::Format_RGB32, QRect(10, 10, 120, 44), 8, kGrey, Qt::white, {},
         [](QPainter &p) { p.setClipRect(QRect(0, 0, 60, 40)); }, false},
        {"clip around the frame", QImage::Format_RGB32, QRect(10, 10, 120, 44), 8, kGrey, Qt::white, {},
         [](QPainter &p) { p.setClipRect(QRect(5, 5, 140, 60)); }, true},
        {"colour under it unknown", QImage::Format_RGB32, QRect(10, 10, 120, 44), 8, kGrey, Qt::white,
         std::optional<QColor>(), none, false},
        {"translucent colour under it", QImage::Format_ARGB32_Premultiplied, QRect(10, 10, 120, 44), 8, kGrey,
         QColor(255, 255, 255, 128), {}, none, false},
        {"half opacity", QImage::Format_RGB32, QRect(10, 10, 120, 44), 8, kGrey, Qt::white, {},
         [](QPainter &p) { p.setOpacity(0.5); }, false},
        {"16-bit picture", QImage::Format_RGB16, QRect(10, 10, 120, 44), 8, kGrey, Qt::white, {}, none, false},
    };
}

// The pixels where two pictures of one size and kind differ.
int differingPixels(const QImage &a, const QImage &b) {
    if (a.size() != b.size() || a.format() != b.format()) return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return differing;
}

// The frame drawn on a picture of `c`'s kind filled with its background, by `draw`.
QImage drawn(const FrameCase &c, const std::function<void(QPainter &)> &draw) {
    QImage picture(320, 120, c.format);
    picture.fill(c.background);
    QPainter painter(&picture);
    c.setUp(painter);
    draw(painter);
    painter.end();
    return picture;
}

TEST(RoundedFrameStamp, GivesTheStrokesPixelsAndIsCopiedOnlyWhereThatHolds) {
    for (const FrameCase &c : frameCases()) {
        SCOPED_TRACE(c.name);
        const std::optional<QColor> told = c.told ? *c.told : std::optional<QColor>(c.background);
        const QImage stroked = drawn(c, [&](QPainter &p) { strokeRoundedFrame(p, c.box, c.radius, c.pen); });
        RoundedFrameStamp stamp;
        const QImage stamped = drawn(c, [&](QPainter &p) { stamp.paint(p, c.box, c.radius, c.pen, told); });
        EXPECT_EQ(differingPixels(stamped, stroked), 0);
        EXPECT_EQ(stamp.copies(), c.copied ? 1 : 0);
        // The stamp made once serves again elsewhere on the picture.
        const QRect moved = c.box.translated(3, c.box.height() + 6);
        const QImage strokedAgain = drawn(c, [&](QPainter &p) {
            strokeRoundedFrame(p, c.box, c.radius, c.pen);
            strokeRoundedFrame(p, moved, c.radius, c.pen);
        });
        const QImage stampedAgain = drawn(c, [&](QPainter &p) {
            stamp.paint(p, c.box, c.radius, c.pen, told);
            stamp.paint(p, moved, c.radius, c.pen, told);
        });
        EXPECT_EQ(differingPixels(stampedAgain, strokedAgain), 0);
    }
}

TEST(RoundedFrameStamp, ServesEachSizeAndPenColourOnPixmaps) {
    // A pixmap, as a widget's picture is grabbed, takes the stamp too.
    QPixmap pixmap(200, 200);
    pixmap.fill(Qt::white);
    QImage expected(200, 200, QImage::Format_RGB32);
    expected.fill(Qt::white);
    RoundedFrameStamp stamp;
    {
        QPainter onPixmap(&pixmap);
        QPainter onImage(&expected);
        // Two sizes in two pen colours, one size twice: each frame is a copy of the stamp of its
        // size and colour.
        int top = 4;
        for (const QColor &pen : {kGrey, QColor(0x25, 0x63, 0xEB)}) {
            for (const QRect &box : {QRect(4, top, 90, 44), QRect(100, top, 96, 44), QRect(4, top + 48, 90, 44)}) {
                stamp.paint(onPixmap, box, 8, pen, QColor(Qt::white));
                strokeRoundedFrame(onImage, box, 8, pen);
            }
            top += 96;
        }
    }
    EXPECT_EQ(stamp.copies(), 6);
    EXPECT_EQ(differingPixels(pixmap.toImage().convertToFormat(QImage::Format_RGB32), expected), 0);
}

class StampedLines : public SaleScreenFixture {
protected:
    void addLines() {
        add(QStringLiteral("tea"), std::nullopt, 2);
        ASSERT_TRUE(controller->setLineDiscount(0, 10, 0));
        add(QStringLiteral("misc"));
        add(QStringLiteral("rice"), std::nullopt, 1250);
        add(QStringLiteral("tea"), std::nullopt, 12);
    }

    // The view's picture with its frames copied, against the same picture with the viewport's
    // colour laid as a texture (which the stamp does not take for plain: every frame stroked).
    static void expectCopiedAsStroked(OrderLinesView &view) {
        const auto *delegate = qobject_cast<const OrderLineDelegate *>(view.list()->itemDelegate());
        ASSERT_NE(delegate, nullptr);
        QWidget *viewport = view.viewport();
        const QPalette before = viewport->palette();
        const int copiesBefore = delegate->stepperFrames().copies();
        const QImage copied = view.grab().toImage();
        EXPECT_GT(delegate->stepperFrames().copies(), copiesBefore);

        QPalette textured = before;
        QPixmap tile(8, 8);
        tile.fill(before.color(viewport->backgroundRole()));
        textured.setBrush(viewport->backgroundRole(), QBrush(tile));
        viewport->setPalette(textured);
        const int plainCopies = delegate->stepperFrames().copies();
        const QImage stroked = view.grab().toImage();
        EXPECT_EQ(delegate->stepperFrames().copies(), plainCopies);
        EXPECT_EQ(differingPixels(copied, stroked), 0);
        viewport->setPalette(before);
    }

    OrderLineActions lineActions() {
        OrderLineActions actions;
        actions.remove = [this](int i) { controller->removeAt(i); };
        actions.editPrice = [](int) {};
        return actions;
    }
};

// In both directions, on both palettes, with rows cut by the list's edges and the list scrolled.
TEST_F(StampedLines, TheLinesPictureIsTheSameWithTheStepperFramesCopiedOrStroked) {
    addLines();
    OrderLinesView view(*controller, lineActions());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QWidget *viewport = view.viewport();
    const QPalette plain = viewport->palette();
    struct Case {
        const char *name;
        Qt::LayoutDirection direction;
        bool dark;
        QSize size;
        int scrolled;
    };
    for (const Case &c : {Case{"all rows, left to right", Qt::LeftToRight, false, QSize(520, 400), 0},
                          Case{"all rows, right to left, dark", Qt::RightToLeft, true, QSize(520, 400), 0},
                          Case{"rows cut by the edges", Qt::LeftToRight, false, QSize(480, 150), 23},
                          Case{"rows cut, right to left, dark", Qt::RightToLeft, true, QSize(480, 150), 61}}) {
        SCOPED_TRACE(c.name);
        view.list()->setLayoutDirection(c.direction);
        QPalette palette = plain;
        if (c.dark) {
            palette.setColor(QPalette::Window, QColor(0x11, 0x18, 0x27));
            palette.setColor(QPalette::Mid, QColor(0x37, 0x41, 0x51));
        }
        viewport->setPalette(palette);
        view.resize(c.size);
        QCoreApplication::processEvents();
        view.list()->verticalScrollBar()->setValue(c.scrolled);
        expectCopiedAsStroked(view);
    }
}

// Under the program's own theme (its palette and style sheet), light and dark, the frames are
// copied too, with the same pixels.
TEST_F(StampedLines, UnderTheProgramsThemeTheFramesAreCopiedWithTheSamePixels) {
    addLines();
    const PictureLanguage keep;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(PictureLanguage::themeName(dark).toStdString());
        PictureLanguage::use(AppLanguage(AppLanguage::ar), dark);
        OrderLinesView view(*controller, lineActions());
        view.resize(520, 400);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        expectCopiedAsStroked(view);
    }
}

}  // namespace

}  // namespace kelu

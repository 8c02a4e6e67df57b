// Draws the start-up window offscreen in Arabic and in English and checks, from the ink in the
// picture, that the mark and the text run right to left in Arabic and left to right in English
// in the theme's font. The pictures are left in <build>/test-output for a person to look at.
#include "core/brand/brand_header.h"
#include "core/brand/brand_mark.h"
#include "core/brand/brand_window.h"
#include "core/i18n/locale_controller.h"
#include "core/l10n/home_texts.h"
#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "core/theme/app_theme.h"
#include "support/wait_outcome.h"

#include <QApplication>
#include <QDir>
#include <QGlyphRun>
#include <QLabel>
#include <QLayout>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <functional>

namespace kelu {

namespace {

// Starts with left at its largest and right at -1, so the first matching pixel sets both. With no
// ink these values can satisfy an ordering check by accident (any left edge is greater than -1),
// which is why the tests assert the count first.
struct Ink {
    double sumX = 0;
    int count = 0;
    int left = INT_MAX;
    int right = -1;
    double centreX() const { return count ? sumX / count : -1; }
};

// The area is clipped to the image because pixelColor is valid only inside it. QRect's right() and
// bottom() are inclusive, hence the <= in both loops.
Ink inkIn(const QImage &image, const QRect &area, const std::function<bool(QColor)> &isInk) {
    Ink ink;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!isInk(image.pixelColor(x, y))) continue;
            ink.sumX += x;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

bool isBrandGreen(QColor c) {
    return std::abs(c.red() - 0x1B) <= 8 && std::abs(c.green() - 0x7A) <= 8 &&
           std::abs(c.blue() - 0x6E) <= 8;
}
bool isAmber(QColor c) {
    return std::abs(c.red() - 0xE8) <= 20 && std::abs(c.green() - 0xA3) <= 20 &&
           std::abs(c.blue() - 0x3D) <= 20;
}
// The last term keeps the tile's green out: its green and red channels differ by 0x7A - 0x1B = 95,
// well over 40.
bool isTextInk(QColor c) {
    return c.red() < 120 && c.green() < 120 && c.blue() < 130 && std::abs(c.green() - c.red()) < 40;
}
// Red above 150 can't also be text ink, which needs red below 120, so both words can be measured
// within the same label.
bool isRedInk(QColor c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; }

// Lists the families whose glyphs are really drawn, so a fallback font shows up even when the
// requested font was found. Glyph runs exist only once a line is laid out; the width of 2000 keeps
// the short text on that one line.
QStringList drawingFamilies(const QString &text, const QFont &font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine().setLineWidth(2000);
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        if (!families.contains(run.rawFont().familyName())) families << run.rawFont().familyName();
    }
    return families;
}

// Window coordinates are used as image pixels, which holds at a device pixel ratio of 1.
QRect areaOf(const QWidget *widget, const QWidget *window) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

class BrandWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        _storage = valueOf(StorageService::create(
            PreferenceStore::open(_dir.filePath(QStringLiteral("prefs.json"))),
            std::make_unique<MemorySecureStore>()));
        _locale = std::make_unique<LocaleController>(*_storage);
    }
    // Layout direction belongs to the whole application, so English is restored before the next
    // test can inherit Arabic.
    void TearDown() override { valueOf(_locale->setLanguage(AppLanguage::en)); }

    // Holds copies only, since the window and its widgets are gone when draw() returns.
    struct Drawn {
        QImage image;
        QRect mark, word, sample;
        QString wordFamily;
        QStringList wordDrawnBy;
    };

    // Shows the window in the language with a two-word sample line whose first word is red.
    Drawn draw(AppLanguage language, const QString &firstWord, const QString &secondWord) {
        valueOf(_locale->setLanguage(language));
        BrandWindow window;
        AppTheme::light(language).applyTo(&window);
        auto *sample = new QLabel(QStringLiteral("<span style=\"color:#DC2626\">%1</span> %2")
                                      .arg(firstWord, secondWord));
        sample->setTextFormat(Qt::RichText);
        sample->setStyleSheet(QStringLiteral("font-size: 28px;"));
        // The label was made without a parent; adding it to the layout hands it to the window,
        // which deletes it.
        window.layout()->addWidget(sample);
        window.layout()->setAlignment(sample, Qt::AlignHCenter);
        window.resize(520, 360);
        window.show();
        // A fatal assertion needs a function that returns void, so this one only records the
        // failure and drawing goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));

        Drawn drawn;
        drawn.image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The rectangles are read after the window is shown, when the layout has placed the
        // widgets.
        drawn.mark = areaOf(window.header()->mark(), &window);
        drawn.word = areaOf(window.header()->wordLabel(), &window);
        drawn.sample = areaOf(sample, &window);
        const QFont wordFont = window.header()->wordLabel()->font();
        // QFontInfo gives the family that was matched, where the QFont itself would only repeat
        // the one requested.
        drawn.wordFamily = QFontInfo(wordFont).family();
        drawn.wordDrawnBy = drawingFamilies(window.header()->wordLabel()->text(), wordFont);

        const QString out = QStringLiteral(KELU_BUILD_DIR "/test-output");
        // QImage::save does not create missing folders.
        QDir().mkpath(out);
        drawn.image.save(QStringLiteral("%1/brand_window_%2.png").arg(out, language.code()));
        return drawn;
    }

    // Members are destroyed in reverse order: the controller, then the storage it was built on,
    // then the folder with the preferences file.
    QTemporaryDir _dir;
    std::shared_ptr<StorageService> _storage;
    std::unique_ptr<LocaleController> _locale;
};

} // namespace

TEST_F(BrandWindowTest, ArabicRunsRightToLeftInTajawal) {
    const Drawn d = draw(AppLanguage::ar, QStringLiteral("أهلاً"), QStringLiteral("بك"));
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(HomeTexts::appName(), QStringLiteral("قيلو"));
    EXPECT_EQ(d.wordFamily, QStringLiteral("Tajawal"));
    EXPECT_EQ(d.wordDrawnBy, QStringList{QStringLiteral("Tajawal")});

    // The tile is searched for in the whole picture and not just in the mark's rectangle, so its
    // place comes from the pixels alone.
    const Ink tile = inkIn(d.image, d.image.rect(), isBrandGreen);
    const Ink smile = inkIn(d.image, d.mark, isAmber);
    const Ink word = inkIn(d.image, d.word, isTextInk);
    ASSERT_GT(tile.count, 500);
    ASSERT_GT(smile.count, 20);
    ASSERT_GT(word.count, 50);
    EXPECT_NEAR(smile.centreX(), tile.centreX(), 1.5) << "the smile sits in the middle of the tile";
    // Comparing the nearest edges is stricter than comparing centres: even a slight overlap fails.
    EXPECT_GT(tile.left, word.right) << "the mark stands to the right of the word";

    const Ink first = inkIn(d.image, d.sample, isRedInk);
    const Ink second = inkIn(d.image, d.sample, isTextInk);
    ASSERT_GT(first.count, 30);
    ASSERT_GT(second.count, 30);
    // The markup names the red word first in both languages, so only the text direction can put it
    // on the right here.
    EXPECT_GT(first.left, second.right) << "the first word is drawn at the right";
}

TEST_F(BrandWindowTest, EnglishRunsLeftToRightInPoppins) {
    const Drawn d = draw(AppLanguage::en, QStringLiteral("Welcome"), QStringLiteral("back"));
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(HomeTexts::appName(), QStringLiteral("Kelu"));
    EXPECT_EQ(d.wordFamily, QStringLiteral("Poppins"));
    EXPECT_EQ(d.wordDrawnBy, QStringList{QStringLiteral("Poppins")});

    const Ink tile = inkIn(d.image, d.image.rect(), isBrandGreen);
    const Ink word = inkIn(d.image, d.word, isTextInk);
    ASSERT_GT(tile.count, 500);
    ASSERT_GT(word.count, 50);
    // The mirror of the Arabic check: the tile's last column must come before the word's first.
    EXPECT_LT(tile.right, word.left) << "the mark stands to the left of the word";

    const Ink first = inkIn(d.image, d.sample, isRedInk);
    const Ink second = inkIn(d.image, d.sample, isTextInk);
    ASSERT_GT(first.count, 30);
    ASSERT_GT(second.count, 30);
    EXPECT_LT(first.right, second.left) << "the first word is drawn at the left";
}

}  // namespace kelu

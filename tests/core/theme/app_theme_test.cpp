/*
 * Checks the light and dark themes from their raw colours to the pixels they paint. The first
 * tests compare palettes, sheets and font families as values. The font test shapes real text and
 * asks which fonts supplied the glyphs. The later ones put a theme on a window, show it, and read
 * back palettes, a grabbed picture or the geometry of an open list, so they need a platform that
 * can expose windows. The painting test also routes Qt's messages through a file-level pointer to
 * notice a sheet that did not parse.
 */
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QRawFont>
#include <QTextLayout>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kelu {

namespace {

// The families and weights of the fonts that actually draw the text (fallbacks included).
QStringList drawingFonts(const QString &text, const QFont &font) {
    // Asking a QFont for its family only repeats the request. Laying the text out makes Qt pick
    // real fonts, and the glyph runs then tell which ones were used.
    QTextLayout layout(text, font);
    layout.beginLayout();
    // Glyph runs exist only for lines created between beginLayout and endLayout. The width of 2000
    // is ample for the short samples, so a single line holds all the text.
    layout.createLine().setLineWidth(2000);
    layout.endLayout();
    QStringList families;
    // A run ends where the font changes, so a fallback for even one character shows up as a run
    // with another family name.
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QString name =
            QStringLiteral("%1 %2").arg(run.rawFont().familyName()).arg(run.rawFont().weight());
        // Text mixing directions splits into several runs of the same font. Keeping one entry per
        // name leaves a single item, such as "Tajawal 400", when no other font took part.
        if (!families.contains(name)) families << name;
    }
    return families;
}

} // namespace

TEST(AppThemeTest, PalettesHoldTheirColours) {
    EXPECT_EQ(AppPalette::light.background, QColor(0xF4, 0xF6, 0xF7));
    EXPECT_EQ(AppPalette::light.accent, QColor(0x1B, 0x7A, 0x6E));
    EXPECT_EQ(AppPalette::light.inputBorder, QColor(0xCB, 0xD2, 0xD9));
    EXPECT_EQ(AppPalette::dark.background, QColor(0x10, 0x18, 0x1D));
    EXPECT_EQ(AppPalette::dark.accent, QColor(0x4C, 0xC2, 0xAE));
    EXPECT_EQ(AppPalette::dark.textMuted, QColor(0x8A, 0x99, 0xA3));

    const AppTheme light = AppTheme::light(AppLanguage::ar);
    const AppTheme dark = AppTheme::dark(AppLanguage::ar);
    EXPECT_FALSE(light.isDark());
    EXPECT_TRUE(dark.isDark());
    EXPECT_EQ(light.palette().color(QPalette::Window), AppPalette::light.background);
    // Base is the background of input fields and lists, so it takes the surface colour, while
    // Window takes the page background.
    EXPECT_EQ(dark.palette().color(QPalette::Base), AppPalette::dark.surface);
    // The primary colour is the brand green in both brightnesses.
    EXPECT_EQ(dark.palette().color(QPalette::Highlight), QColor(0x1B, 0x7A, 0x6E));
    // The sheet writes its colours in lower case hex, and contains is case-sensitive, so the
    // expected text has to be lower case too.
    EXPECT_TRUE(dark.styleSheet().contains(QStringLiteral("#1b7a6e")));
    EXPECT_TRUE(dark.styleSheet().contains(QStringLiteral("#1b2830")));
    // This looks for any percent sign at all, so a sheet rule with a literal percentage would fail
    // here as well as a leftover %1.
    EXPECT_FALSE(dark.styleSheet().contains(QLatin1Char('%'))) << "every placeholder filled";
    EXPECT_FALSE(light.styleSheet().contains(QLatin1Char('%')));
}

TEST(AppThemeTest, EachLanguageGetsItsFamilyInBothThemes) {
    struct Case {
        AppLanguage language;
        const char *family;
    };
    for (const Case &c : {Case{AppLanguage::ar, "Tajawal"}, Case{AppLanguage::en, "Poppins"},
                          Case{AppLanguage::he, "Rubik"}}) {
        SCOPED_TRACE(c.family);
        EXPECT_EQ(AppTheme::light(c.language).fontFamily(), QString::fromLatin1(c.family));
        EXPECT_EQ(AppTheme::dark(c.language).fontFamily(), QString::fromLatin1(c.family));
        // The first family is the one Qt tries before the others. Using value(0) gives an empty
        // string for an empty list, which fails the comparison instead of stopping the run.
        EXPECT_EQ(AppTheme::dark(c.language).font().families().value(0),
                  QString::fromLatin1(c.family));
        EXPECT_TRUE(AppTheme::light(c.language)
                        .styleSheet()
                        .contains(QStringLiteral("font-family: \"%1\"").arg(c.family)));
    }
}

TEST(AppThemeTest, CarriedFontsDrawEveryScriptOfTheirLanguage) {
    // The fonts have to be registered before a QFont names them; otherwise Qt would quietly choose
    // a substitute and the checks below would see that one.
    const QStringList families = AppFonts::load();
    for (const char *family : {"Tajawal", "Poppins", "Rubik"})
        EXPECT_TRUE(families.contains(QString::fromLatin1(family))) << family;

    // Each family and weight is one font of its own weight covering all its scripts, so Latin
    // digits in the Arabic interface are Tajawal's own and not a system fallback, and bold text
    // is the bold cut, not a thickened regular.
    struct Case {
        const char *family;
        QString text;
    };
    // The samples mix scripts on purpose: Arabic or Hebrew beside Latin letters and digits, and
    // for Poppins the letter Ł, which lies outside the basic Latin range.
    for (const Case &c :
         {Case{"Tajawal", QStringLiteral("قيلو للمبيعات 12.50")},
          Case{"Tajawal", QStringLiteral("Kelu 2026")},
          Case{"Poppins", QStringLiteral("Kelu sales 12.50 Ł")},
          Case{"Rubik", QStringLiteral("קלואה 12.50 Kelu")}}) {
        for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::Bold, QFont::ExtraBold}) {
            SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(weight));
            QFont font(QString::fromLatin1(c.family));
            font.setPixelSize(20);
            font.setWeight(weight);
            // Exactly one entry is allowed. Bold Rubik must give just "Rubik 700"; digits from
            // another font would add a second entry, and a regular cut drawn thicker would still
            // report 400.
            EXPECT_EQ(drawingFonts(c.text, font),
                      QStringList{QStringLiteral("%1 %2").arg(c.family).arg(weight)});
        }
    }
}

TEST(AppThemeTest, PaletteOfFollowsTheThemeWhereTheWidgetIsShown) {
    QWidget window;
    AppTheme::light(AppLanguage::en).applyTo(&window);
    auto *layout = new QVBoxLayout(&window);
    auto *lightLabel = new QLabel(QStringLiteral("light"));
    auto *panel = new QWidget;
    auto *darkLabel = new QLabel(QStringLiteral("dark"), panel);
    layout->addWidget(lightLabel);
    layout->addWidget(panel);
    // The panel already sits inside the light window when it gets the dark theme, so the two
    // themes are nested and the inner one has to win for what it holds.
    AppTheme::dark(AppLanguage::en).applyTo(panel);

    // Comparing addresses requires paletteOf to return the shared palette object itself, not an
    // equal copy.
    EXPECT_EQ(&AppColors::paletteOf(lightLabel), &AppPalette::light);
    EXPECT_EQ(&AppColors::paletteOf(panel), &AppPalette::dark);
    // This label was never given a theme. Its answer must come from the panel, its nearest themed
    // ancestor, and not from the window further out.
    EXPECT_EQ(&AppColors::paletteOf(darkLabel), &AppPalette::dark);
}

TEST(AppThemeTest, ModesChooseTheirTheme) {
    EXPECT_FALSE(AppTheme::forMode(ThemeMode::Light, AppLanguage::ar).isDark());
    EXPECT_TRUE(AppTheme::forMode(ThemeMode::Dark, AppLanguage::ar).isDark());
}

namespace {
// A Qt message handler is a plain function and cannot capture a local list, so the list is reached
// through this pointer. It points into a running test's stack and is set back to null once that
// test stops listening.
QStringList *capturedWarnings = nullptr;
void captureWarnings(QtMsgType type, const QMessageLogContext &, const QString &message) {
    // Qt numbers its info type above fatal, so this comparison lets info messages in along with
    // warnings and errors. The test looks only for messages that mention parsing, so the extra
    // ones do not matter.
    if (capturedWarnings && type >= QtWarningMsg) capturedWarnings->append(message);
}
} // namespace

TEST(AppThemeTest, StyleSheetParsesAndPaintsTheControls) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        const AppTheme theme = dark ? AppTheme::dark(AppLanguage::en) : AppTheme::light(AppLanguage::en);
        QStringList warnings;
        // The pointer is set before the handler goes in, so messages from the very first use of
        // the theme are kept.
        capturedWarnings = &warnings;
        const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);

        QWidget window;
        theme.applyTo(&window);
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QPushButton(QStringLiteral("Pay"));
        auto *field = new QLineEdit;
        auto *chip = new QPushButton(QStringLiteral("chip"));
        // The role is set before the window shows, so the first polish already matches the chip's
        // selector and no restyling is needed.
        chip->setProperty("role", QStringLiteral("chip"));
        auto *scroll = new QScrollBar(Qt::Vertical);
        layout->addWidget(button);
        layout->addWidget(field);
        layout->addWidget(chip);
        layout->addWidget(scroll);
        window.resize(300, 300);
        window.show();
        // The wait ends as soon as the window is exposed; the long limit costs time only when that
        // never happens.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
        const QImage picture = window.grab().toImage();

        // The earlier handler returns before the results are checked, so later messages go where
        // they normally would.
        qInstallMessageHandler(previous);
        capturedWarnings = nullptr;
        // Qt does not fail on a broken sheet; it logs that it could not parse it and drops the
        // styling. Its message is the only direct sign.
        for (const QString &w : warnings) EXPECT_FALSE(w.contains(QStringLiteral("parse"))) << w.toStdString();

        // The picture covers the whole window, so a point inside a control is first moved into
        // window coordinates. Picture pixels and widget units agree at a device pixel ratio of 1.
        const auto colourAt = [&](QWidget *w, QPoint p) {
            return picture.pixelColor(w->mapTo(&window, p));
        };
        // Eight pixels in at half height is past the rounded edge and still left of the centred
        // word, so the pixel shows the plain fill.
        EXPECT_EQ(colourAt(button, QPoint(8, button->height() / 2)), AppColor::primary);
        EXPECT_GE(button->height(), 44);
        EXPECT_EQ(colourAt(field, QPoint(field->width() / 2, field->height() / 2)),
                  theme.colors().surface);
        EXPECT_EQ(colourAt(chip, QPoint(12, chip->height() / 2)), theme.colors().surface);
        EXPECT_EQ(scroll->sizeHint().width(), 8);
    }
}

// A short drop-down opens on all its entries, with nothing to scroll, in either direction.
TEST(AppThemeTest, ADropDownOpensOnAllItsEntries) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction);
        QWidget window;
        AppTheme::light(AppLanguage::en).applyTo(&window);
        window.setLayoutDirection(direction);
        auto *layout = new QVBoxLayout(&window);
        auto *box = new QComboBox;
        // The entries differ in length, and three of them are few enough that the list should need
        // no scroll bar.
        box->addItems({QStringLiteral("Every order"), QStringLiteral("Dine-in only"), QStringLiteral("Counter only")});
        layout->addWidget(box);
        window.resize(360, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
        box->showPopup();
        QAbstractItemView *view = box->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 60000));
        // The view can be visible before its pending layout events have run. Handling them first
        // makes the geometry read below the final one.
        QCoreApplication::processEvents();
        // A scroll bar's maximum is the distance left to scroll, so 0 means the content fits
        // completely.
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
        for (int row = 0; row < box->count(); ++row) {
            // visualRect answers in viewport coordinates, so each row can be compared with the
            // viewport's own rectangle. A row cut off by even one pixel fails.
            const QRect item = view->visualRect(box->model()->index(row, 0));
            EXPECT_TRUE(view->viewport()->rect().contains(item)) << row;
        }
        box->hidePopup();
    }
}

}  // namespace kelu

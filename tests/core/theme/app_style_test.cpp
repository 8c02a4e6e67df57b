/*
 * Checks that the style sheet template is filled correctly and that marks put on widgets change
 * how they look. The template tests work on plain strings and need no fixture. The widget tests
 * rely on the light theme being set on the application first. They set properties through AppStyle
 * and read the result back from the widget's resolved palette and font, so they cover the whole
 * path from property through selector to drawn colour. Several of them change a mark while the
 * widget is already showing, when Qt would not look at the selectors again by itself.
 */
#include "core/theme/app_style.h"
#include "core/theme/app_style_sheet.h"
#include "core/theme/app_theme.h"
#include "core/theme/sheet_template.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kelu {

namespace {

// The light English theme goes on the application itself, so a widget made in a test is styled
// without being handed to the theme.
class AppStyleTest : public ::testing::Test {
protected:
    void SetUp() override { AppTheme::light(AppLanguage::en).applyTo(*qApp); }
    // The application outlives the test, so a sheet left on it would also style widgets in tests
    // outside this fixture.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    static QColor textColour(QWidget *widget) {
        // Qt puts sheet colours into a widget's palette when it polishes the widget, normally just
        // before the first show. Forcing it here gives the right colour even for a label that is
        // never shown.
        widget->ensurePolished();
        return widget->palette().color(QPalette::WindowText);
    }
};

} // namespace

TEST(SheetTemplateTest, FillsNamesAndTintsAndLeavesTheRulesBlocks) {
    const SheetValues values = sheetValues(AppPalette::light);
    struct Case {
        const char *sheet;
        const char *filled;
    };
    // The number at the end of a tint is a percentage: 25 gives an alpha of 0.25 in rgba, and 0x40
    // in argb because a quarter of 255 rounds to 64. The fill colours are a separate set from the
    // palette's. Darkening by 140 divides by 1.4, and the red of #b91c1c (185) would give 132, yet
    // the expected 9d is 157.
    const Case cases[] = {
        {"QLabel { color: {error}; }", "QLabel { color: #b91c1c; }"},
        {"QLabel { font-size: {px.caption}; font-weight: {w.bold}; }", "QLabel { font-size: 12px; font-weight: 700; }"},
        {"QFrame { margin: {space.m}; }", "QFrame { margin: 12px; }"},
        {"QFrame { background: {tint.fill.amber.25}; }", "QFrame { background: rgba(232, 163, 61, 0.25); }"},
        {"QFrame { background: {argb.fill.primary.25}; }", "QFrame { background: #401b7a6e; }"},
        {"QLabel { color: {darker.fill.error.140}; }", "QLabel { color: #9d1b1b; }"},
        // A block's braces, and braces around what is no name, stay.
        {"QLabel {color: red} {not a name}", "QLabel {color: red} {not a name}"},
    };
    for (const Case &c : cases) EXPECT_EQ(fillSheet(QString::fromLatin1(c.sheet), values), QString::fromLatin1(c.filled)) << c.sheet;
}

TEST(SheetTemplateTest, TheGeneratedSheetHasNoNameLeftInEitherPalette) {
    // A name the values lack would stay in the sheet and void its rule.
    const QRegularExpression left(QStringLiteral(R"(\{[A-Za-z][\w.]*\})"));
    // Walking over addresses rather than copies lets the dark flag below come from comparing
    // pointers.
    for (const AppPalette *palette : {&AppPalette::light, &AppPalette::dark}) {
        const QString sheet = appStyleSheet(*palette, palette == &AppPalette::dark, QStringLiteral("Poppins"));
        // The pattern wants a letter right after the brace and only word characters or dots up to
        // the closing one. It therefore catches {px.caption} but passes over a rule block such as
        // { color: red; }.
        const QRegularExpressionMatch match = left.match(sheet);
        EXPECT_FALSE(match.hasMatch()) << match.captured().toStdString();
        // Text sizes do not depend on the palette, so the same rule is expected in both sheets.
        EXPECT_TRUE(sheet.contains(QStringLiteral("QWidget[textSize=\"caption\"] { font-size: 12px; }")));
    }
}

TEST_F(AppStyleTest, MarksChangedAfterTheWidgetShowsTakeEffect) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("12.00"));
    layout->addWidget(label);
    // The weight is left out here, so the label starts with the default weight and the later
    // change to bold is a real one.
    AppStyle::setLook(label, {.size = TextSize::caption, .tone = TextTone::error});
    window.show();
    EXPECT_EQ(textColour(label), AppPalette::light.error);
    EXPECT_EQ(label->font().pixelSize(), 12);

    // The label is already polished by now, so ensurePolished in textColour has nothing left to
    // do. The new colour, size and weight can come only from setLook having the style applied
    // again.
    AppStyle::setLook(label, {.size = TextSize::title, .weight = TextWeight::bold, .tone = TextTone::success});
    EXPECT_EQ(textColour(label), AppPalette::light.success);
    EXPECT_EQ(label->font().pixelSize(), 18);
    EXPECT_EQ(label->font().weight(), QFont::Bold);
}

TEST_F(AppStyleTest, AMarkOnAPartRestylesWhatIsInsideIt) {
    // The amount tile colours its labels by the tile's own mark.
    QFrame tile;
    tile.setObjectName(QStringLiteral("amountTile"));
    auto *layout = new QVBoxLayout(&tile);
    auto *value = new QLabel(QStringLiteral("2.70"));
    layout->addWidget(value);
    // The label carries no mark of its own, so its colour has to come from a rule that starts at
    // the tile and reaches down to it.
    AppStyle::mark(&tile, "tileTone", AppStyle::toneName(TextTone::success));
    tile.show();
    EXPECT_EQ(textColour(value), AppPalette::light.success);
    // Restyling the tile alone would leave the label in the old colour; mark has to reach the
    // child widgets too.
    AppStyle::mark(&tile, "tileTone", AppStyle::toneName(TextTone::error));
    EXPECT_EQ(textColour(value), AppPalette::light.error);
}

TEST_F(AppStyleTest, AnEditorChipWearsItsFillOnceSetAndTheOutlineAgainWhenNot) {
    // The chip's mark changes while it shows, as a person cycles a right.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *chip = new QPushButton(QStringLiteral("Post"));
    layout->addWidget(chip);
    AppStyle::mark(chip, "editorChip", QStringLiteral("off"));
    window.show();
    struct Case {
        const char *mark;
        QColor words;
        int weight;
    };
    // The words on a filled chip are the fill's own colour darkened by 140. The "off" row comes
    // last so that the chip returns from a filled state to the outline, not merely starts there.
    const Case cases[] = {
        {"success", AppColor::success.darker(140), QFont::Bold},
        {"error", AppColor::error.darker(140), QFont::Bold},
        {"primary", AppColor::primary.darker(140), QFont::Bold},
        // Not set: the words in the text colour, as heavy as any filled button's.
        {"off", AppPalette::light.text, QFont::ExtraBold},
    };
    for (const Case &c : cases) {
        AppStyle::mark(chip, "editorChip", QString::fromLatin1(c.mark));
        // Comparing names reduces both sides to #rrggbb. QColor::darker works with finer
        // components than the eight bits a sheet can carry, so comparing the colours directly
        // could fail on rounding.
        EXPECT_EQ(chip->palette().color(QPalette::ButtonText).name(), c.words.name()) << c.mark;
        EXPECT_EQ(chip->font().weight(), c.weight) << c.mark;
    }
}

TEST_F(AppStyleTest, AColourHandedInBecomesAToneAFillOrTheWidgetsOwnSheet) {
    struct Case {
        QColor colour;
        const char *tone;
        const char *fill;
        bool ownSheet;
    };
    // The first two rows are colours of the palette passed in and become a tone. Amber and white
    // are fixed AppColor values and become a fill. The last matches neither, so the label gets a
    // sheet of its own.
    const Case cases[] = {
        {AppPalette::light.textSecondary, "secondary", nullptr, false},
        {AppPalette::light.warning, "warning", nullptr, false},
        {AppColor::amber, nullptr, "amber", false},
        {AppColor::white, nullptr, "white", false},
        {QColor(0x12, 0x34, 0x56), nullptr, nullptr, true},
    };
    for (const Case &c : cases) {
        // A new label for each row keeps a property or sheet set by one colour from counting for
        // the next.
        QLabel label(QStringLiteral("5.00"));
        AppStyle::setTextColour(&label, c.colour, AppPalette::light);
        // A null name in the table makes an empty string, which equals what an unset property
        // reads as, so those rows check that the property was left alone.
        EXPECT_EQ(label.property(AppStyle::toneProperty).toString(), QLatin1String(c.tone)) << c.colour.name().toStdString();
        EXPECT_EQ(label.property("fillText").toString(), QLatin1String(c.fill)) << c.colour.name().toStdString();
        EXPECT_EQ(!label.styleSheet().isEmpty(), c.ownSheet) << c.colour.name().toStdString();
        // Whichever of the three routes was taken, the label must end up in exactly the colour
        // handed in.
        EXPECT_EQ(textColour(&label), c.colour) << c.colour.name().toStdString();
    }
}

}  // namespace kelu

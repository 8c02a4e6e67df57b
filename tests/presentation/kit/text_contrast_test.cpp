// The contrast check the screen tests run: the ratio of two colours, and texts of known colours
// on known backgrounds found unreadable or not, wherever their colours come from (a style sheet
// of the widget, of a parent, a translucent tint); disabled and hidden texts left out; the
// placeholders of line edits and the texts item delegates paint, in both themes.
#include "support/text_contrast.h"

#include "presentation/kit/list_page.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/picture_language.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWidget>

namespace kelu {

namespace {

// Measures how well texts stand out from what lies behind them, first as bare colour ratios and
// then on real widgets. The tests after this one build a small page or list, show it, let Qt work
// off its events and pass it to unreadableTexts, which returns a list of fault strings, empty when
// nothing is wrong. That order matters: style sheet, theme and fonts have to be in place and the
// widget laid out before its colours are judged. Where a fault is expected, it is recognised by
// the text's own words, so a fault about another text cannot pass for it.
TEST(TextContrast, RatiosOfKnownPairs) {
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 0.001);
    // Mid grey has a relative luminance of about 0.184, so the ratio is 1.05 / 0.234 = 4.48, a
    // hair under the 4.5 that WCAG asks of normal text.
    EXPECT_NEAR(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    // The order of the two makes no difference.
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(0x1B, 0x7A, 0x6E), Qt::white), contrastRatio(Qt::white, QColor(0x1B, 0x7A, 0x6E)));
}

TEST(TextContrast, FindsTheTextsThatDoNotRead) {
    struct Case {
        const char *name;
        QString pageSheet;    // the page's own style sheet
        QString widgetSheet;  // the text widget's
        bool button;
        bool readable;
    };
    // The pairs lie on both sides of the limit. White on #1B7A6E gives about 5.2 and reads, while
    // white on #E8A33D gives about 2.2 and does not; #1F2933 on #1B2830 is barely 1.02. The tint
    // case needs blending: a tenth of #2FA36B over white is about rgb(234, 246, 240), which brings
    // the text down from 3.2 on plain white to 2.9.
    const std::vector<Case> cases = {
        {"dark text on white", "QWidget#page { background: #FFFFFF; }", "color: #1F2933;", false, true},
        {"light text on a dark page", "QWidget#page { background: #1B2830; }", "color: #F2F5F6;", false, true},
        {"the light text colour on a dark page", "QWidget#page { background: #1B2830; }", "color: #1F2933;", false, false},
        {"grey just below the line", "QWidget#page { background: #FFFFFF; }", "color: #777777;", false, false},
        {"the colour from the page's sheet", "QWidget#page { background: #FFFFFF; } QLabel { color: #E8A33D; }", "", false, false},
        {"a tint of its own colour behind it", "QWidget#page { background: #FFFFFF; }",
         "color: #2FA36B; background: rgba(47, 163, 107, 0.10);", false, false},
        {"white on the brand fill", "QWidget#page { background: #FFFFFF; }",
         "QPushButton { color: #FFFFFF; background: #1B7A6E; border: none; padding: 8px; }", true, true},
        {"white on amber", "QWidget#page { background: #FFFFFF; }",
         "QPushButton { color: #FFFFFF; background: #E8A33D; border: none; padding: 8px; }", true, false},
        {"the same colour as the page", "QWidget#page { background: #FFFFFF; }", "color: #FFFFFF;", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        // The page sheets select QWidget#page, so without this name the background rule would
        // match nothing. The selector also keeps that background off the text widget, which must
        // be judged against its parent's colour.
        page.setObjectName(QStringLiteral("page"));
        // Has Qt draw the style sheet's background on a plain QWidget.
        page.setAttribute(Qt::WA_StyledBackground);
        page.setStyleSheet(c.pageSheet);
        auto *layout = new QVBoxLayout(&page);
        QWidget *text = c.button ? static_cast<QWidget *>(new QPushButton(QStringLiteral("Pay 12.50"))) : new QLabel(QStringLiteral("Total 12.50"));
        QFont font = text->font();
        // A size in pixels keeps the text equally large whatever the platform's default font and
        // screen resolution.
        font.setPixelSize(16);
        text->setFont(font);
        text->setStyleSheet(c.widgetSheet);
        layout->addWidget(text);
        page.resize(320, 120);
        page.show();
        // Handling one event can post others, such as a repaint after a layout, so one pass may
        // not be enough.
        for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
        const std::vector<std::string> faults = unreadableTexts(&page);
        EXPECT_EQ(faults.empty(), c.readable) << ::testing::PrintToString(faults);
        if (!c.readable) {
            // Stops the test before faults[0] is read from an empty list, and also catches one
            // text being reported twice.
            ASSERT_EQ(faults.size(), 1u);
            // "12.50" is in both the button's and the label's text, so one check serves both kinds
            // of widget.
            EXPECT_NE(faults[0].find("12.50"), std::string::npos) << faults[0];
        }
    }
}

TEST(TextContrast, LeavesOutDisabledAndHiddenTextsAndPutsTypedTextBack) {
    QWidget page;
    page.setObjectName(QStringLiteral("page"));
    page.setAttribute(Qt::WA_StyledBackground);
    page.setStyleSheet(QStringLiteral("QWidget#page { background: #FFFFFF; } QLineEdit { background: #FFFFFF; color: #1F2933; }"));
    auto *layout = new QVBoxLayout(&page);
    auto *field = new QLineEdit;
    layout->addWidget(field);
    auto *off = new QCheckBox(QStringLiteral("Print the receipt"));
    // This colour, like the white of the hidden label below, would be nearly invisible on the
    // white page. The empty result therefore shows that the two texts were skipped, not that they
    // passed.
    off->setStyleSheet(QStringLiteral("color: #EEEEEE;"));
    off->setEnabled(false);
    layout->addWidget(off);
    auto *hidden = new QLabel(QStringLiteral("Not shown"));
    hidden->setStyleSheet(QStringLiteral("color: #FFFFFF;"));
    layout->addWidget(hidden);
    // A child hidden explicitly stays hidden when its parent is shown afterwards.
    hidden->hide();
    page.resize(320, 160);
    page.show();
    field->setText(QStringLiteral("Dana"));
    // setText leaves the cursor at the end, position 4 for "Dana". Position 2 can therefore tell a
    // restored cursor from one merely left behind by setting the text again.
    field->setCursorPosition(2);
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    EXPECT_THAT(unreadableTexts(&page), ::testing::IsEmpty());
    // The typed text is put back as it was.
    EXPECT_EQ(field->text(), QStringLiteral("Dana"));
    EXPECT_EQ(field->cursorPosition(), 2);
}

TEST(TextContrast, PlaceholdersReadInBothThemesAndAFieldColouredByItsSheetDoesNot) {
    const PictureLanguage restore;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Chosen before the page is built, so the fields are created under this turn's theme.
        PictureLanguage::use(AppLanguage::en, dark);
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *themed = new QLineEdit;
        themed->setObjectName(QStringLiteral("themed"));
        themed->setPlaceholderText(QStringLiteral("Search by name"));
        layout->addWidget(themed);
        auto *focused = new QLineEdit;
        focused->setObjectName(QStringLiteral("focused"));
        focused->setPlaceholderText(QStringLiteral("Counted cash"));
        layout->addWidget(focused);
        page.resize(360, 160);
        page.show();
        // One field asks for the focus and the other is left without it, so placeholders are
        // checked in both states.
        focused->setFocus();
        for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
        EXPECT_THAT(unreadableTexts(&page), ::testing::IsEmpty());
        // The placeholder goes back as it was.
        EXPECT_EQ(themed->placeholderText(), QStringLiteral("Search by name"));
    }
    // A field whose own sheet sets its text colour writes the placeholder at half strength.
    PictureLanguage::use(AppLanguage::en, false);
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *coloured = new QLineEdit;
    coloured->setObjectName(QStringLiteral("coloured"));
    // The text colour itself reads well on white. At half strength it blends to about rgb(143,
    // 148, 153), whose ratio to white is only about 3.1, so the placeholder is the one fault
    // expected.
    coloured->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; color: #1F2933; }"));
    coloured->setPlaceholderText(QStringLiteral("Amount 12.50"));
    layout->addWidget(coloured);
    coloured->setFocusPolicy(Qt::NoFocus);  // no blinking cursor over its words
    page.resize(360, 100);
    page.show();
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    const std::vector<std::string> faults = unreadableTexts(&page);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    // The fault names the widget by its object name, followed by the words in quotes, so the name
    // set above is part of what is checked.
    EXPECT_NE(faults[0].find("coloured \"Amount 12.50\""), std::string::npos) << faults[0];
}

// A delegate that writes its rows in one colour over the view's own background.
class InkDelegate : public QStyledItemDelegate {
public:
    explicit InkDelegate(QColor ink) : _ink(ink) {}
    // Draws neither background nor selection, since the base class is not called; only the ink
    // differs from the view.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        painter->save();
        // Moves the origin to the row's corner, so the text's place in the view comes from the
        // painter's transform and not from the rectangle given to drawText. The save and restore
        // around it keep the shift from adding up over the rows that follow.
        painter->translate(option.rect.topLeft());
        painter->setPen(_ink);
        painter->drawText(QRect(QPoint(8, 0), option.rect.size()), Qt::AlignVCenter, index.data().toString());
        painter->restore();
    }

private:
    QColor _ink;
};

TEST(TextContrast, ReadsTheTextsDelegatesPaint) {
    const PictureLanguage restore;
    // The kit's card rows: title, subtitle and chip, in both themes and both directions.
    for (const bool dark : {false, true}) {
        for (const AppLanguage language : {AppLanguage(AppLanguage::en), AppLanguage(AppLanguage::ar)}) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + language.code().toStdString());
            PictureLanguage::use(language, dark);
            QStandardItemModel model;
            // Row 0 has a title only, row 1 adds a subtitle and row 2 a chip, so the optional
            // parts are seen both present and absent.
            for (int i = 0; i < 3; ++i) {
                auto *item = new QStandardItem;
                item->setData(QStringLiteral("Main warehouse %1").arg(i), ListRole::title);
                item->setData(i == 1 ? QStringLiteral("Riyadh, 12 items") : QString(), ListRole::subtitle);
                item->setData(i == 2 ? QStringLiteral("Stopped") : QString(), ListRole::chip);
                model.appendRow(item);
            }
            QListView view;
            view.setModel(&model);
            // A view does not take ownership of its delegate; the view is passed as parent so that
            // the delegate is deleted with it.
            view.setItemDelegate(new ListRowDelegate(&view));
            view.resize(420, 300);
            view.show();
            for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
            EXPECT_THAT(unreadableTexts(&view), ::testing::IsEmpty());
        }
    }
    // Light grey on the light list is found, by its words; the row scrolled out of sight is not
    // looked at.
    PictureLanguage::use(AppLanguage::en, false);
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Pale row 12.50")));
    // With 42 rows in a list 200 pixels high, the last one lies far below the visible part. The
    // fillers are painted in the same pale ink and may be reported too, which is why the faults
    // are searched by words and not simply counted.
    for (int i = 0; i < 40; ++i) model.appendRow(new QStandardItem(QStringLiteral("Filler")));
    model.appendRow(new QStandardItem(QStringLiteral("Hidden row 99")));
    QListView view;
    view.setModel(&model);
    InkDelegate pale(QColor(0xBB, 0xBB, 0xBB));
    view.setItemDelegate(&pale);
    view.resize(320, 200);
    view.show();
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    const std::vector<std::string> faults = unreadableTexts(&view);
    std::size_t pales = 0;
    for (const std::string &fault : faults) {
        EXPECT_EQ(fault.find("Hidden row 99"), std::string::npos) << fault;
        if (fault.find("Pale row 12.50") != std::string::npos) ++pales;
    }
    // Exactly one: zero would mean the painted text was missed, two that the same row was reported
    // twice.
    EXPECT_EQ(pales, 1u) << ::testing::PrintToString(faults);
}

}  // namespace

}  // namespace kelu

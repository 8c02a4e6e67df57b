// The restaurant kit's small pieces on real widgets: the keypad that stays left to right, the bar
// actions' badges, the top bar's subtitle, the table states, the big button, the state badge, the
// note field's keyboard switch, the shift banner and the shift strip; with their pictures. The
// reason dialog and the choice sheet read in both themes.
#include "rst_pictures.h"

#include "support/pump_until.h"

#include "core/l10n/rst_strings.h"
#include "core/l10n/shift_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "restaurant/domain/rst_format.h"
#include "rst_kit/rst_bar_action.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_label_ink.h"
#include "rst_kit/rst_note_field.h"
#include "rst_kit/rst_choice_sheet.h"
#include "rst_kit/rst_numpad.h"
#include "rst_kit/rst_reason_dialog.h"
#include "rst_kit/rst_shift_banner.h"
#include "rst_kit/rst_shift_strip.h"
#include "rst_kit/rst_top_bar.h"
#include "rst_kit/table_status.h"
#include "rst_kit/unposted_badge.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelu {

namespace {

// Checks each widget alone, without a database or service: it is built with callbacks that count
// or record, driven by values, clicks or keys, and read back through its accessors. Shift states
// reach the banner and the strip through an observable that the test sets. The language is shared
// by the whole application, so tests that compare translated words choose English first and take
// their pictures last, as these run through both languages. The pictures of single pieces are
// saved for the eye, while the closing dialog test also requires that every text reads and no
// label is cut.
RstShiftState openShift(std::optional<QDateTime> openedAt, std::optional<QString> account) {
    rest::CashShift shift;
    shift.id = 5;
    shift.isOpen = true;
    shift.openedAt = openedAt;
    shift.cashAccountName = account;
    return RstShiftState{RstShiftStatus::open, shift};
}

// A bar with each look of an action: a highlighted badge of 3, a count of 120 that shows as "99+",
// a divider, and an action without a count. The words are taken at call time, so each picture gets
// those of its own language. The host is not needed, since the picture's layout takes the bar in.
QWidget *barOf(QWidget *host, bool compact) {
    std::vector<QWidget *> actions{
        new RstBarAction(RstIcon::qrCode, QStringLiteral("QR"), [] {}, 3, true),
        new RstBarAction(RstIcon::cloudSync, QStringLiteral("Sync"), [] {}, 120),
        new RstBarDivider,
        new RstBarAction(RstIcon::print, QStringLiteral("Print"), [] {}, std::nullopt),
    };
    (void)host;
    const RstStrings &s = RstStrings::current();
    return new RstTopBar(s[QStringLiteral("tables")], QStringLiteral("مطعم الياسمين"), QStringLiteral("Dana"), compact,
                         std::move(actions));
}

}  // namespace

// The pad keeps no amount itself. It reports keys through its callbacks, and the amount rule is
// applied to a string outside it.
TEST(RstNumpad, StaysLeftToRightInArabicAndFeedsTheAmountRule) {
    PictureLanguage language;
    PictureLanguage::use(AppLanguage(AppLanguage::ar));
    QWidget screen;
    // The window around the pad runs right to left, so a pad that took over its parent's direction
    // would be mirrored and fail the checks below.
    screen.setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(&screen);
    std::string amount;
    int clears = 0;
    auto *pad = new RstNumpad([&](const QString &key) { amount = applyNumKey(amount, key.toStdString()); },
                              [&] { if (!amount.empty()) amount.pop_back(); }, [&] { ++clears; amount.clear(); });
    layout->addWidget(pad);
    screen.resize(420, 320);
    screen.show();
    QApplication::processEvents();
    EXPECT_EQ(pad->layoutDirection(), Qt::LeftToRight);
    // Positions are taken relative to the pad and mean something only after it has been shown and
    // laid out, hence the event pass above.
    const auto x = [&](const char *label) { return pad->key(QString::fromUtf8(label))->mapTo(pad, QPoint(0, 0)).x(); };
    EXPECT_LT(x("1"), x("2"));
    EXPECT_LT(x("2"), x("3"));
    EXPECT_LT(x("C"), x("0"));
    EXPECT_LT(x("0"), x("."));
    EXPECT_GT(x("⌫"), x("3"));
    // The backspace key spans four rows of 58 pixels and the three gaps between them.
    EXPECT_EQ(pad->key(QStringLiteral("⌫"))->height(), 4 * 58 + 3 * RstNumpad::kGap);
    // "0" is replaced by "7", then "." and "5" make "7.5". The second "." is ignored, "2" gives
    // "7.52", and "9" is refused because two decimals are already there.
    for (const char *key : {"0", "7", ".", "5", ".", "2", "9"}) QTest::mouseClick(pad->key(QString::fromUtf8(key)), Qt::LeftButton);
    EXPECT_EQ(amount, "7.52");
    QTest::mouseClick(pad->key(QStringLiteral("⌫")), Qt::LeftButton);
    EXPECT_EQ(amount, "7.5");
    QTest::mouseClick(pad->key(QStringLiteral("C")), Qt::LeftButton);
    // The clear key calls its own callback once, and does not arrive as a typed "C".
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(amount, "");
    shootRstPiece(QStringLiteral("numpad"), [](QWidget *) {
        return new RstNumpad([](const QString &) {}, [] {}, [] {});
    }, QSize(420, 300));
}

// A count of zero and no count at all both mean no badge. 99 is the last number shown as it is,
// and from 100 on the badge reads "99+".
TEST(RstBarAction, BadgesCountTo99AndStandOutOnAmber) {
    struct Case {
        std::optional<int> count;
        bool highlighted;
        bool badge;
        const char *text;
    };
    for (const Case &c : {Case{0, false, false, ""}, Case{99, false, true, "99"}, Case{100, false, true, "99+"},
                          Case{250, true, true, "99+"}, Case{std::nullopt, true, false, ""}, Case{1, true, true, "1"}}) {
        RstBarAction action(RstIcon::print, QStringLiteral("Print"), [] {}, c.count, c.highlighted);
        EXPECT_EQ(action.hasBadge(), c.badge) << c.text;
        EXPECT_EQ(action.badgeText(), QString::fromLatin1(c.text));
        if (c.badge) {
            // Highlighting changes the badge's fill from amber to white but does not create one: a
            // highlighted action without a count still has none.
            EXPECT_EQ(action.badgeFill(), c.highlighted ? QColor(Qt::white) : RstColor::amber);
        }
        // The label is passed on to the tooltip and to screen readers, in both cases without the
        // count.
        EXPECT_EQ(action.toolTip(), QStringLiteral("Print"));
        EXPECT_EQ(action.accessibleName(), QStringLiteral("Print"));
    }
    int taps = 0;
    RstBarAction tapped(RstIcon::sync, QStringLiteral("Sync"), [&] { ++taps; });
    tapped.show();
    // Aimed at the middle of the button's own rectangle, which need not be the middle of the
    // widget.
    QTest::mouseClick(&tapped, Qt::LeftButton, {}, tapped.buttonRect().center());
    EXPECT_EQ(taps, 1);
}

// Empty parts bring no separator with them, so a lone restaurant or user name stands without a
// stray dot. Compact drops the user even when there is one.
TEST(RstTopBar, SubtitleJoinsTheNonEmptyPartsAndDropsTheUserWhenCompact) {
    EXPECT_EQ(RstTopBar::subtitleOf(QStringLiteral("Jasmine"), QStringLiteral("Dana"), false), QStringLiteral("Jasmine · Dana"));
    EXPECT_EQ(RstTopBar::subtitleOf(QStringLiteral("Jasmine"), QStringLiteral("Dana"), true), QStringLiteral("Jasmine"));
    EXPECT_EQ(RstTopBar::subtitleOf(QStringLiteral("Jasmine"), QString(), false), QStringLiteral("Jasmine"));
    EXPECT_EQ(RstTopBar::subtitleOf(QString(), QStringLiteral("Dana"), false), QStringLiteral("Dana"));
    RstTopBar bare(QStringLiteral("Tables"), QString(), QString(), false, {});
    bare.show();
    // With both parts empty the label is hidden instead of holding an empty line.
    EXPECT_FALSE(bare.subtitleLabel()->isVisible());
    EXPECT_EQ(bare.height(), 60);
    RstTopBar compact(QStringLiteral("Tables"), QStringLiteral("Jasmine"), QStringLiteral("Dana"), true, {});
    // This bar is never shown, so its size hint is read and not its height: 56 when compact
    // against 60 for the full bar.
    EXPECT_EQ(compact.sizeHint().height(), 56);
    // A height of 0 makes the host take its own hint height, so only the width is fixed for either
    // form of the bar.
    shootRstPiece(QStringLiteral("top-bar"), [](QWidget *host) { return barOf(host, false); }, QSize(760, 0));
    shootRstPiece(QStringLiteral("top-bar-compact"), [](QWidget *host) { return barOf(host, true); }, QSize(560, 0));
}

// The match is exact and minds the case: "available" ends up with the same grey and block icon as
// an unknown word. OUT_OF_SERVICE shares that look, so the colour alone does not tell it from a
// status that is not known.
TEST(RstTableStatus, ColoursAndIconsByExactStatus) {
    struct Case {
        const char *status;
        QColor colour;
        RstIcon icon;
    };
    for (const Case &c : {Case{"AVAILABLE", RstColor::green, RstIcon::checkCircle},
                          Case{"OCCUPIED", RstColor::orange, RstIcon::people},
                          Case{"ORDERING", RstColor::darkOrange, RstIcon::restaurantMenu},
                          Case{"WAITING_PAYMENT", RstColor::amber, RstIcon::receiptLong},
                          Case{"CHECKOUT", RstColor::purple, RstIcon::payments},
                          Case{"CLEANING", RstColor::cyan, RstIcon::cleaning},
                          Case{"RESERVED", RstColor::pink, RstIcon::eventAvailable},
                          Case{"OUT_OF_SERVICE", RstColor::grey, RstIcon::block},
                          Case{"available", RstColor::grey, RstIcon::block},
                          Case{"SOMETHING", RstColor::grey, RstIcon::block}}) {
        EXPECT_EQ(tableStatusColor(QString::fromLatin1(c.status)), c.colour) << c.status;
        EXPECT_EQ(tableStatusIcon(QString::fromLatin1(c.status)), c.icon) << c.status;
    }
    shootRstPiece(QStringLiteral("table-states"), [](QWidget *) {
        auto *legend = new QWidget;
        auto *grid = new QGridLayout(legend);
        int i = 0;
        // Only the eight real statuses, without the two words that were there to test the
        // fallback.
        for (const char *status : {"AVAILABLE", "OCCUPIED", "ORDERING", "WAITING_PAYMENT", "CHECKOUT", "CLEANING",
                                   "RESERVED", "OUT_OF_SERVICE"}) {
            const QString s = QString::fromLatin1(status);
            auto *icon = new QLabel;
            icon->setPixmap(rstIconPixmap(tableStatusIcon(s), tableStatusColor(s), 24));
            auto *text = new QLabel(RstStrings::current().tableStatus(s));
            // Two statuses to a row, each taking an icon column and a text column: for i = 5 the
            // icon goes to row 2, column 2, and its text to column 3.
            grid->addWidget(icon, i / 2, (i % 2) * 2);
            grid->addWidget(text, i / 2, (i % 2) * 2 + 1);
            ++i;
        }
        return legend;
    });
}

// The fill follows a few rules: teal unless a colour is given, the palette's border colour when
// disabled, and none when outlined.
TEST(RstBigButton, FillOutlineAndDisabledLook) {
    RstBigButton plain(QStringLiteral("Send"), [] {});
    EXPECT_EQ(plain.fill(), RstColor::teal);
    EXPECT_FALSE(plain.hasIcon());
    // The hint never goes below 56 by 64 pixels, even for a short label.
    EXPECT_GE(plain.sizeHint().height(), 56);
    EXPECT_GE(plain.sizeHint().width(), 64);
    RstBigButton green(QStringLiteral("Checkout"), [] {}, RstIcon::payments, RstColor::green);
    EXPECT_EQ(green.fill(), RstColor::green);
    // An empty callback is what disables the button. Its look then overrides the colour asked for,
    // so the green is not used.
    RstBigButton off(QStringLiteral("Checkout"), {}, RstIcon::payments, RstColor::green);
    EXPECT_FALSE(off.isEnabled());
    EXPECT_EQ(off.fill(), AppColors::paletteOf(&off).border);
    RstBigButton outlined(QStringLiteral("3"), [] {}, std::nullopt, RstColor::amber, true);
    EXPECT_EQ(outlined.fill(), std::nullopt);
    // The label of an outlined button reads on the page: the palette's text colour of amber.
    EXPECT_EQ(outlined.ink(), AppColors::paletteOf(&outlined).warning);
    int presses = 0;
    RstBigButton pressed(QStringLiteral("Go"), [&] { ++presses; });
    pressed.resize(pressed.sizeHint());
    pressed.show();
    QTest::mouseClick(&pressed, Qt::LeftButton);
    EXPECT_EQ(presses, 1);

    EXPECT_EQ(UnpostedBadge(QStringLiteral("x"), false).colour(), RstColor::amber);
    EXPECT_EQ(UnpostedBadge(QStringLiteral("x"), true).colour(), RstColor::green);

    shootRstPiece(QStringLiteral("big-buttons"), [](QWidget *) {
        const RstStrings &s = RstStrings::current();
        auto *box = new QWidget;
        auto *row = new QHBoxLayout(box);
        row->addWidget(new RstBigButton(s[QStringLiteral("send_to_kitchen")], [] {}, RstIcon::restaurantMenu));
        row->addWidget(new RstBigButton(s[QStringLiteral("checkout")], [] {}, RstIcon::payments, RstColor::green));
        row->addWidget(new RstBigButton(s[QStringLiteral("print_bill")], [] {}, RstIcon::print, std::nullopt, true));
        // No callback here either, which puts the disabled look into the picture next to the
        // others.
        row->addWidget(new RstBigButton(s[QStringLiteral("pay")], {}, std::nullopt));
        row->addWidget(new UnpostedBadge(s[QStringLiteral("unposted")], false));
        row->addWidget(new UnpostedBadge(s[QStringLiteral("posted")], true));
        return box;
    }, QSize(900, 0));
}

// The field always takes typed keys; the switch only decides whether an on-screen keyboard is
// asked for, through Qt's input method attribute.
TEST(RstNoteField, SwitchesTheKeyboardAndTakesTheFocusBack) {
    PictureLanguage language;
    PictureLanguage::use(AppLanguage(AppLanguage::en));
    QWidget screen;
    auto *layout = new QVBoxLayout(&screen);
    auto *field = new RstNoteField(RstStrings::of(AppLanguage::en), true, true);
    layout->addWidget(field);
    screen.show();
    // A widget has focus only while its window is the active one, so without this the wait below
    // could run out.
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(pumpUntil([&] { return field->hasFocus(); }));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Note"));
    EXPECT_FALSE(field->keyboardShown());
    EXPECT_FALSE(field->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(field->keyboardAction()->toolTip(), QStringLiteral("Show keyboard"));
    // Typed keys still arrive while no on-screen keyboard is asked for.
    QTest::keyClicks(field, QStringLiteral("no onion"));
    EXPECT_EQ(field->text(), QStringLiteral("no onion"));
    field->keyboardAction()->trigger();
    EXPECT_TRUE(field->keyboardShown());
    EXPECT_TRUE(field->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(field->keyboardAction()->toolTip(), QStringLiteral("Hide keyboard"));
    // Switching drops the focus at once and gets it back on a later turn of the event loop. That
    // is why it is read here before any event runs, and waited for afterwards.
    EXPECT_FALSE(field->hasFocus());
    ASSERT_TRUE(pumpUntil([&] { return field->hasFocus(); }));
    // A field hidden before the focus comes back takes none.
    field->keyboardAction()->trigger();
    // The second switch has dropped the focus and its return is still pending. Hiding the field
    // first and then running two event passes gives that return its chance to act, and it must
    // not.
    field->hide();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(field->hasFocus());
    shootRstPiece(QStringLiteral("note-field"), [](QWidget *) {
        auto *f = new RstNoteField(RstStrings::current());
        // Arabic and English in one line, so the picture shows how a note of mixed direction is
        // laid out.
        f->setText(QStringLiteral("بدون بصل · no onion"));
        return f;
    });
}

// The observable starts in its default state, in which the shift is not known yet. The banner
// stays hidden then too, so it does not warn before an answer is there.
TEST(RstShiftBanner, ShowsOnlyWhileNoShiftIsOpen) {
    PictureLanguage language;
    PictureLanguage::use(AppLanguage(AppLanguage::en));
    Observable<RstShiftState> watch;
    int opens = 0;
    QWidget screen;
    auto *layout = new QVBoxLayout(&screen);
    auto *banner = new RstShiftBanner(watch, RstStrings::of(AppLanguage::en)[QStringLiteral("no_shift_warning")], [&] { ++opens; });
    layout->addWidget(banner);
    screen.show();
    EXPECT_FALSE(banner->isVisible());
    watch.setValue(RstShiftState{RstShiftStatus::none, std::nullopt});
    // No event pass comes between, so the banner follows the new value within setValue.
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->openButton()->text(), QStringLiteral("Open shift with opening float"));
    QTest::mouseClick(banner->openButton(), Qt::LeftButton);
    EXPECT_EQ(opens, 1);
    watch.setValue(openShift(QDateTime::currentDateTime(), std::nullopt));
    EXPECT_FALSE(banner->isVisible());
    shootRstPiece(QStringLiteral("shift-banner"), [](QWidget *host) {
        // Made on the heap as a child of the host, because the banner goes on watching it after
        // this function has returned.
        auto *none = new Observable<RstShiftState>(RstShiftState{RstShiftStatus::none, std::nullopt}, host);
        return new RstShiftBanner(*none, RstStrings::current()[QStringLiteral("no_shift_warning")], [] {}, host);
    }, QSize(640, 0));
}

// Covers the elapsed time as a pure function first, then the strip's words for each state, on the
// hub and on a linked device.
TEST(RstShiftStrip, TellsTheShiftAndTheTimeSinceItOpened) {
    const QDateTime now(QDate(2024, 3, 7), QTime(14, 0), Qt::LocalTime);
    EXPECT_EQ(rstShiftElapsed(now.addSecs(-59 * 60), now), QStringLiteral("0:59"));
    // Hours are not wrapped into days: 25 hours and 5 minutes read "25:05".
    EXPECT_EQ(rstShiftElapsed(now.addSecs(-(25 * 60 + 5) * 60), now), QStringLiteral("25:05"));
    // An opening time after now, as when two clocks disagree, counts as zero and gives no negative
    // time.
    EXPECT_EQ(rstShiftElapsed(now.addSecs(3600), now), QStringLiteral("0:00"));
    // The odd 30 seconds are cut off and not rounded up, so 3 hours, 7 minutes and 30 seconds read
    // "3:07".
    EXPECT_EQ(rstShiftElapsed(now.addSecs(-(3 * 60 + 7) * 60 - 30), now), QStringLiteral("3:07"));

    PictureLanguage language;
    PictureLanguage::use(AppLanguage(AppLanguage::en));
    Observable<RstShiftState> watch;
    int refreshes = 0;
    int taps = 0;
    // A standing clock, so the expected times do not move while the test runs.
    auto clock = [now] { return now; };
    {
        RstShiftStrip hub(watch, [&] { ++refreshes; }, [&] { ++taps; }, std::nullopt, clock);
        // Building the strip asks for the shift once by itself, before it is shown.
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(hub.textLabel()->fullText(), QStringLiteral("Current shift"));
        EXPECT_FALSE(hub.endLabel()->isVisibleTo(&hub));
        // 2 hours and 5 minutes since opening. Without an account name the text falls back to the
        // word "Open".
        watch.setValue(openShift(now.addSecs(-(2 * 60 + 5) * 60), std::nullopt));
        EXPECT_EQ(hub.textLabel()->fullText(), QStringLiteral("Current shift · Open"));
        EXPECT_EQ(hub.endLabel()->text(), QStringLiteral("2:05"));
        watch.setValue(openShift(now.addSecs(-600), QStringLiteral("Main cash")));
        EXPECT_EQ(hub.textLabel()->fullText(), QStringLiteral("Current shift · Main cash"));
        // An open shift without an opening time has nothing to count from, so the end label is
        // hidden instead of showing "0:00".
        watch.setValue(openShift(std::nullopt, QStringLiteral("Main cash")));
        EXPECT_FALSE(hub.endLabel()->isVisibleTo(&hub));
        watch.setValue(RstShiftState{RstShiftStatus::none, std::nullopt});
        EXPECT_EQ(hub.textLabel()->fullText(), ShiftTexts::noOpenShift());
        // The end label has two uses: the elapsed time while a shift is open, and the offer to
        // open one when there is none.
        EXPECT_EQ(hub.endLabel()->text(), QStringLiteral("Open shift with opening float"));
        // The elapsed time grows while the watched value stays the same, so a timer has to redraw
        // it.
        EXPECT_EQ(hub.repaintTimer()->interval(), RstShiftStrip::kRepaintMs);
        hub.resize(600, 44);
        hub.show();
        QTest::mouseClick(&hub, Qt::LeftButton);
        EXPECT_EQ(taps, 1);
        // Covered by another screen and shown again: the watch is read anew.
        hub.hide();
        hub.show();
        // Two and not three: one for building the strip and one for this second show. The first
        // show added none, since the value had just been asked for.
        EXPECT_EQ(refreshes, 2);
    }
    // The hub's strip ended with its block, so only this one follows the changes below. It gets
    // neither a refresh nor a tap callback, and the place given to it takes the position of the
    // account name.
    RstShiftStrip device(watch, {}, {}, QStringLiteral("on the main POS"), clock);
    EXPECT_FALSE(device.endLabel()->isVisibleTo(&device));  // no open-shift hint on a linked device
    watch.setValue(openShift(now.addSecs(-60), QStringLiteral("Main cash")));
    EXPECT_EQ(device.textLabel()->fullText(), QStringLiteral("Current shift · on the main POS"));

    for (const auto &[name, state] : {std::pair{"shift-strip-open", openShift(now.addSecs(-(3 * 60 + 7) * 60), QStringLiteral("الصندوق الرئيسي"))},
                                      std::pair{"shift-strip-none", RstShiftState{RstShiftStatus::none, std::nullopt}},
                                      std::pair{"shift-strip-unknown", RstShiftState{}}}) {
        const RstShiftState value = state;
        shootRstPiece(QString::fromLatin1(name), [value, clock](QWidget *host) {
            // Owned by the host, so that it lives on for the strip that watches it.
            auto *w = new Observable<RstShiftState>(value, host);
            return new RstShiftStrip(*w, {}, {}, std::nullopt, clock, host);
        }, QSize(640, 0));
    }
}

// These are windows of their own over a parent and not pieces for a layout, so the test goes
// through languages and themes itself. It sets the theme together with the language, where the
// shared picture helper styles its host.
TEST(RstDialogs, TheReasonAndTheChoicesReadInBothThemes) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/rst_kit");
    // Saving an image does not create folders, and this test may be the first one to write here.
    QDir().mkpath(folder);
    const PictureLanguage keep;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language, dark);
            const QString name = language.code() + QLatin1Char('-') + PictureLanguage::themeName(dark);
            SCOPED_TRACE(name.toStdString());
            const RstStrings &strings = RstStrings::current();
            // Over a window of a tablet's size, as the screens open them.
            QWidget window;
            window.resize(1024, 720);
            window.show();
            RstReasonDialog reason(&window, strings[QStringLiteral("cancel_item")], strings);
            reason.show();
            // Typed before the check, so the field is judged with text in it and not only with its
            // placeholder.
            QTest::keyClicks(reason.field(), QStringLiteral("Burnt"));
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            EXPECT_THAT(unreadableTexts(&reason), ::testing::IsEmpty());
            EXPECT_TRUE(reason.grab().save(QStringLiteral("%1/reason-dialog-%2.png").arg(folder, name)));

            // An item's actions, as the session screen offers them: every label whole.
            RstChoiceSheet choices(&window, QStringLiteral("Mixed grill"),
                                   {{QStringLiteral("mark_ready"), strings[QStringLiteral("mark_ready")], RstColor::green},
                                    {QStringLiteral("discount"), strings[QStringLiteral("discount")], std::nullopt},
                                    {QStringLiteral("cancel_item"), strings[QStringLiteral("cancel_item")], RstColor::red}});
            choices.show();
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            EXPECT_THAT(unreadableTexts(&choices), ::testing::IsEmpty());
            for (const char *value : {"mark_ready", "discount", "cancel_item"}) {
                QAbstractButton *button = choices.button(QString::fromLatin1(value));
                ASSERT_NE(button, nullptr);
                // Two ways for a label to be cut: the button may be narrower than it wants to be,
                // or the text it draws may be shortened while the full text stays in text().
                EXPECT_GE(button->width(), button->sizeHint().width()) << value << " is cut";
                // The cast relies on the sheet building its choices as RstBigButton, since
                // button() hands out only the base type.
                EXPECT_EQ(static_cast<RstBigButton *>(button)->shownLabel(), button->text()) << value << " is cut";
            }
            EXPECT_TRUE(choices.grab().save(QStringLiteral("%1/choice-sheet-%2.png").arg(folder, name)));
        }
    }
}

}  // namespace kelu

// Pictures of the checkout for a person to look at, under build/screens/rst_checkout: a table's
// bill split by seat with one seat paid, wide (two columns) and narrow (one list), in Arabic and
// English, light and dark; the texts on them must read against their backgrounds.
#include "rst_checkout_fixture.h"

#include "support/text_contrast.h"

#include "../../presentation/kit/picture_language.h"

#include "core/i18n/locale_controller.h"

#include <QDir>
#include <QScrollArea>

#include <gmock/gmock.h>

namespace kelu {

namespace {

QString pictureFolder() {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/rst_checkout");
    QDir().mkpath(folder);
    return folder;
}

void settle() {
    for (int pass = 0; pass < 6; ++pass) QCoreApplication::processEvents();
}

// What a scrolling column of the screen holds wider than the column shows: that much is cut off
// at its side (the amounts, in Arabic).
std::vector<std::string> cutColumns(const QWidget *screen) {
    std::vector<std::string> cut;
    for (const QScrollArea *area : screen->findChildren<QScrollArea *>()) {
        if (!area->isVisible() || !area->widget()) continue;
        const int over = area->widget()->width() - area->viewport()->width();
        if (over > 0) cut.push_back(area->widget()->objectName().toStdString() + " " + std::to_string(over) + " px");
    }
    return cut;
}

}  // namespace

TEST_F(RstCheckoutTest, PicturesOfTheCheckoutWithASplit) {
    openTill();
    seatTable(110, {{"11", 1}, {"17", 2}, {"33", 2}, {"3", 1}}, 2);
    const QString folder = pictureFolder();
    KeluApp &window = shell->window();
    LocaleController &locale = *shell->services().localeController;
    const AppLanguage before = locale.value();
    bool paidOnce = false;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        finish(locale.setLanguage(language));
        ASSERT_TRUE(eventually([&] { return floorScreen() && floorScreen()->loaded(); }));
        window.resize(1280, 800);
        settle();
        RstCheckoutPage *screen = checkoutOf(QStringLiteral("10"));
        ASSERT_NE(screen, nullptr);
        click(screen->part(QStringLiteral("rstSplit_split_seat")));
        if (!paidOnce) {
            // Before any payment, with the discount row and the service charge's action, in the
            // program's own first window.
            window.resize(1100, 720);
            settle();
            window.grab().save(QStringLiteral("%1/checkout-unpaid-%2-window.png").arg(folder, language.code()));
            ASSERT_NE(screen->part(QStringLiteral("rstDiscountApply")), nullptr);
            EXPECT_THAT(cutColumns(screen), ::testing::IsEmpty()) << "unpaid";
            window.resize(1280, 800);
            settle();
            // Seat 1 pays in cash, 100 handed over.
            click(screen->tile(QStringLiteral("received")));
            type(screen, QStringLiteral("100"));
            enter(screen);
            ASSERT_TRUE(eventually([&] { return screen->part(QStringLiteral("rstPayments")) != nullptr && !screen->busy(); }));
            // The change told is gone before the pictures.
            ASSERT_TRUE(eventually([&] { return snack().isEmpty(); }));
            paidOnce = true;
        }
        click(screen->part(QStringLiteral("rstSeat_2")));
        click(screen->tile(QStringLiteral("received")));
        type(screen, QStringLiteral("50"));
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language, dark);
            // Narrow first: each size then lays the screen out again in the theme.
            // 1100 x 720 is the program's own first window.
            for (const auto &[form, width, height] :
                 {std::tuple{"narrow", 420, 900}, std::tuple{"window", 1100, 720}, std::tuple{"wide", 1280, 860}}) {
                window.resize(width, height);
                settle();
                ASSERT_TRUE(eventually([&] { return screen->wide() == (width >= RstCheckoutPage::kWideFrom); }));
                settle();
                window.grab().save(QStringLiteral("%1/checkout-split-%2-%3-%4.png")
                                       .arg(folder, language.code(), QLatin1String(form),
                                            dark ? QStringLiteral("dark") : QStringLiteral("light")));
                // The kit's keypad is the kit's own (its clear key is red on its tint, its
                // backspace a mark without words); the rest of the screen must read.
                std::vector<std::string> unreadable = unreadableTexts(screen);
                std::erase_if(unreadable, [](const std::string &t) { return t.find("/rstCheckoutNumpad/") != std::string::npos; });
                EXPECT_THAT(unreadable, ::testing::IsEmpty())
                    << language.code().toStdString() << " " << form << (dark ? " dark" : " light");
                EXPECT_THAT(cutColumns(screen), ::testing::IsEmpty())
                    << language.code().toStdString() << " " << form << (dark ? " dark" : " light");
            }
        }
        PictureLanguage::use(language, false);
        window.resize(1280, 800);
        // Back to ordering, so the next language opens the checkout again.
        QTest::keyClick(screen, Qt::Key_Escape);
        ASSERT_TRUE(eventually([&] { return top<RstCheckoutPage>() == nullptr; }));
        settle();
        RstScreenStack::closeScreen(top<RstSessionPage>());
        ASSERT_TRUE(eventually([&] { return top<RstFloorPage>() != nullptr; }));
    }
    finish(locale.setLanguage(before));
}

}  // namespace kelu

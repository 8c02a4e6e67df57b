// The sign-in frame and its form pieces: two columns from 820 px, the compact hero below 700 px
// of height, the narrow column always compact with the form right after the title, the language
// switch (Arabic and English only) and the theme toggle, the primary button's busy and missing
// action, and the inline message's wrapping and its icon at the start edge.
#include "auth_page_fixture.h"

#include "support/pump_until.h"

#include "core/l10n/app_strings.h"
#include "features/sign_in/intro_texts.h"
#include "core/theme/app_theme.h"
#include "features/sign_in/auth_header.h"
#include "features/sign_in/auth_hero.h"
#include "features/sign_in/auth_layout.h"
#include "features/sign_in/inline_message.h"
#include "features/sign_in/primary_button.h"
#include "presentation/navigation/busy_spinner.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace kelu {

namespace {

class AuthLayoutTest : public AuthScreenFixture {
protected:
    std::unique_ptr<AuthLayout> frame(int width, int height) {
        auto *form = new QLabel(QStringLiteral("the form"));
        form->setObjectName(QStringLiteral("theForm"));
        auto layout = std::make_unique<AuthLayout>(form, locale(), theme());
        layout->resize(width, height);
        layout->show();
        QCoreApplication::processEvents();
        return layout;
    }
    static QLabel *heroTitle(QWidget *root) { return root->findChild<QLabel *>(QStringLiteral("heroTitle")); }
};

TEST_F(AuthLayoutTest, TwoColumnsFrom820AndTheFormBetweenTitleAndChecksBelow) {
    auto wide = frame(820, 800);
    EXPECT_TRUE(wide->wide());
    EXPECT_NE(wide->findChild<QWidget *>(QStringLiteral("authWide")), nullptr);
    EXPECT_NE(wide->findChild<HeroPanel *>(), nullptr);

    auto narrow = frame(819, 800);
    EXPECT_FALSE(narrow->wide());
    auto *column = narrow->findChild<QWidget *>(QStringLiteral("authNarrow"));
    ASSERT_NE(column, nullptr);
    auto *stack = qobject_cast<QVBoxLayout *>(column->layout());
    ASSERT_NE(stack, nullptr);
    // intro, form card, checks, features, footer
    EXPECT_EQ(stack->itemAt(0)->widget()->objectName(), QStringLiteral("heroIntro"));
    EXPECT_EQ(stack->itemAt(1)->widget(), narrow->formCard());
    EXPECT_EQ(stack->itemAt(2)->widget()->objectName(), QStringLiteral("heroChecks"));
    EXPECT_EQ(narrow->findChild<HeroPanel *>(), nullptr);

    // The card travels with the breakpoint, the form inside it.
    narrow->resize(1000, 800);
    QCoreApplication::processEvents();
    EXPECT_TRUE(narrow->wide());
    EXPECT_EQ(narrow->formCard()->findChild<QLabel *>(QStringLiteral("theForm"))->text(), QStringLiteral("the form"));
}

TEST_F(AuthLayoutTest, TheHerosSubtitleStandsBelowTheWholeTitleAtEveryWidth) {
    // The subtitle is narrower than its column: laid out as if it had the column's width, it was
    // given one line's height and the Arabic title's second line lay under it (1366 px wide).
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        finish(locale().setLanguage(language));
        auto *form = new QLabel(QStringLiteral("the form"));
        auto layout = std::make_unique<AuthLayout>(form, locale(), theme());
        AppTheme::light(language).applyTo(layout.get());
        layout->resize(1100, 687);
        layout->show();
        // A window made larger or smaller, as a person drags it.
        for (const QSize size : {QSize(1100, 687), QSize(1366, 687), QSize(1024, 600), QSize(1366, 800), QSize(1600, 687)}) {
            layout->resize(size);
            // Laid out at the new size: the hero's column as wide as its view (the hero fills
            // itself again when it turns compact or back, so its labels are found each time).
            auto *hero = layout->findChild<HeroPanel *>();
            ASSERT_NE(hero, nullptr);
            QLabel *title = nullptr;
            QLabel *subtitle = nullptr;
            ASSERT_TRUE(pumpUntil([&] {
                title = heroTitle(hero);
                subtitle = hero->findChild<QLabel *>(QStringLiteral("heroSubtitle"));
                return layout->size() == size && title && subtitle && subtitle->isVisible() && hero->widget()->width() == hero->viewport()->width() &&
                       title->parentWidget()->width() == title->width();
            }));
            QCoreApplication::processEvents();
            title = heroTitle(hero);
            subtitle = hero->findChild<QLabel *>(QStringLiteral("heroSubtitle"));
            EXPECT_GE(title->height(), title->heightForWidth(title->width())) << size.width() << "x" << size.height();
            EXPECT_GT(subtitle->geometry().top(), title->geometry().bottom()) << size.width() << "x" << size.height();
        }
    }
}

TEST_F(AuthLayoutTest, TheHeroIsCompactBelow700PxOfHeightAndAlwaysInTheNarrowColumn) {
    // The size the hero's title is drawn in, once the sheet's rules are in force.
    // The rules are the application's sheet; each frame here wears it, as a themed part does.
    const auto themed = [](std::unique_ptr<AuthLayout> layout) {
        AppTheme::light(AppLanguage::en).applyTo(layout.get());
        QCoreApplication::processEvents();
        return layout;
    };
    const auto titlePixels = [](QWidget *within) {
        QLabel *title = heroTitle(within);
        title->ensurePolished();
        return title->font().pixelSize();
    };
    EXPECT_FALSE(HeroPanel::compactFor(700));
    EXPECT_TRUE(HeroPanel::compactFor(699));
    auto layout = themed(frame(1280, 1000));
    HeroPanel *hero = layout->findChild<HeroPanel *>();
    ASSERT_NE(hero, nullptr);
    const int header = layout->header()->height();
    layout->resize(1280, header + 700);
    QCoreApplication::processEvents();
    ASSERT_EQ(hero->height(), 700);
    EXPECT_FALSE(hero->compact());
    EXPECT_EQ(titlePixels(hero), 40);
    EXPECT_FALSE(hero->findChildren<QLabel *>(QStringLiteral("featureBody")).isEmpty());
    layout->resize(1280, header + 699);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hero->compact());
    EXPECT_EQ(titlePixels(hero), 28);
    EXPECT_TRUE(hero->findChildren<QLabel *>(QStringLiteral("featureBody")).isEmpty());

    auto narrow = themed(frame(600, 2000));
    EXPECT_EQ(titlePixels(narrow.get()), 28);
    EXPECT_TRUE(narrow->findChildren<QLabel *>(QStringLiteral("featureBody")).isEmpty());
}

TEST_F(AuthLayoutTest, TheLanguageSwitchOffersArabicAndEnglishOnlyAndTheToggleTheOtherTheme) {
    finish(locale().setLanguage(AppLanguage::he));
    {
        auto layout = frame(1280, 800);
        AuthHeader *header = layout->header();
        EXPECT_FALSE(header->segment(AppLanguage::ar)->isChecked());
        EXPECT_FALSE(header->segment(AppLanguage::en)->isChecked());
        EXPECT_EQ(header->segment(AppLanguage::he), nullptr);
        EXPECT_EQ(header->segment(AppLanguage::ar)->text(), QStringLiteral("عربي"));
        QTest::mouseClick(header->segment(AppLanguage::en), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return locale().value() == AppLanguage::en; }));
    }
    finish(theme().setMode(ThemeMode::Dark));
    auto layout = frame(1280, 800);
    EXPECT_TRUE(layout->header()->segment(AppLanguage::en)->isChecked());
    EXPECT_EQ(layout->header()->themeToggle()->text(), IntroTexts::switchToLight());
    QTest::mouseClick(layout->header()->themeToggle(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return theme().mode() == ThemeMode::Light; }));
    EXPECT_EQ(AuthHeader::themeToggleLabel(false), IntroTexts::switchToDark());
}

TEST(IntroTexts, TheHeroSecondTitleEndsItsSentenceInEveryLanguage) {
    const AppLanguage before = AppStrings::current();
    for (AppLanguage language : {AppLanguage::ar, AppLanguage::en, AppLanguage::he}) {
        AppStrings::use(language);
        EXPECT_TRUE(IntroTexts::heroTitle2().endsWith('.')) << language.code().toStdString();
    }
    AppStrings::use(before);
}

TEST_F(AuthLayoutTest, ThePrimaryButtonWhileBusyAndWithoutAnAction) {
    int presses = 0;
    PrimaryButton button(QStringLiteral("Go"), [&] { ++presses; }, true);
    button.resize(200, 48);
    button.show();
    EXPECT_FALSE(button.isEnabled());
    EXPECT_TRUE(button.text().isEmpty());
    EXPECT_TRUE(button.spinner()->isVisible());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presses, 0);
    button.setBusy(false);
    EXPECT_EQ(button.text(), QStringLiteral("Go"));
    EXPECT_FALSE(button.spinner()->isVisible());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);

    PrimaryButton idle(QStringLiteral("Go"), {}, false);
    EXPECT_FALSE(idle.isEnabled());
}

TEST_F(AuthLayoutTest, AnInlineMessageWrapsWithItsIconAtTheStartEdge) {
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        QWidget host;
        host.setLayoutDirection(direction);
        auto *column = new QVBoxLayout(&host);
        auto *message = new InlineMessage(QString(40, QLatin1Char('w')).replace(QLatin1Char('w'), QStringLiteral("word ")));
        column->addWidget(message);
        host.resize(260, 300);
        host.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(message->label()->wordWrap());
        EXPECT_LE(message->width(), 260);
        EXPECT_GT(message->label()->height(), message->label()->fontMetrics().height() * 2);
        const int icon = message->icon()->geometry().center().x();
        const int text = message->label()->geometry().center().x();
        if (direction == Qt::RightToLeft) {
            EXPECT_GT(icon, text);
        } else {
            EXPECT_LT(icon, text);
        }
    }
}

}  // namespace

}  // namespace kelu

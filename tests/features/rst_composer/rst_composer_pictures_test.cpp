// Pictures of the composer for a person to look at, under build/screens/rst_composer: a table's
// composer over a long menu with lines in its draft, the option picker of the burger (a required
// group, an optional one and up to two extras), and the delivery dialog with its address error;
// each in Arabic and English, wide and narrow, light and dark. Every text they show reads on its
// ground.
#include "rst_composer_fixture.h"

#include "../../presentation/kit/picture_language.h"
#include "support/text_contrast.h"

#include "core/i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"
#include "data/db/app_database.h"
#include "features/rst_composer/rst_delivery_dialog.h"
#include "features/rst_composer/rst_option_picker.h"
#include "presentation/kit/dialog_action_button.h"
#include "rst_kit/rst_big_button.h"

#include <QDir>
#include <QPlainTextEdit>

namespace kelu {

namespace {

QString pictureFolder() {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/rst_composer");
    QDir().mkpath(folder);
    return folder;
}

void settle() {
    for (int pass = 0; pass < 6; ++pass) QCoreApplication::processEvents();
}

}  // namespace

TEST_F(RstComposerTest, PicturesOfTheComposerThePickerAndTheDeliveryDialog) {
    openFloor();
    waitForMenu();
    // A long menu: sixty more grills, one of them unavailable.
    finish(shell->services().database->run([](DbConnection &c) {
        c.transaction([&] {
            for (int i = 1; i <= 60; ++i) {
                ProductsCompanion p = ProductsCompanion::insert(QStringLiteral("g%1").arg(i));
                p.name = QStringLiteral("مشوي رقم %1").arg(i);
                p.nameEn = std::optional<QString>(QStringLiteral("Grill number %1").arg(i));
                p.salePrice = 30 + i;
                p.groupId = std::optional<std::int64_t>(2);
                AppDatabase::products().insert(c, p);
            }
        });
    }));
    finish(hub().configRepository().replaceUnavailable({QStringLiteral("26"), QStringLiteral("g3")}));
    const QString folder = pictureFolder();
    PictureLanguage scope;
    const QString before = currentLanguageCode();
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language, dark);
            setCurrentLanguageCode(language.code());
            for (const auto &[form, width, height] : {std::tuple{"wide", 1280, 800}, std::tuple{"narrow", 420, 760}}) {
                const QString suffix = QStringLiteral("%1-%2-%3").arg(language.code(), QLatin1String(form), PictureLanguage::themeName(dark));
                auto composer = std::make_unique<OrderComposer>(
                    composerDeps(), RstComposerOrder{QStringLiteral("DINE_IN"), std::nullopt, 4, QStringLiteral("Table 7")});
                composer->resize(width, height);
                composer->show();
                ASSERT_TRUE(eventually([&] { return composer->productLoads() > 0; }));
                tapTile(composer.get(), 2, QStringLiteral("17"));
                ASSERT_TRUE(eventually([&] { return composer->draft().lines().size() == 1; }));
                tapTile(composer.get(), 2, QStringLiteral("17"));
                ASSERT_TRUE(eventually([&] { return composer->draft().lines()[0].qty == 2; }));
                // The options mark follows the menu's options: the strips have none, the burger has.
                for (const RstMenuTile &tile : composer->menu()->model()->tiles())
                    if (tile.product.id == QLatin1String("17") || tile.product.id == QLatin1String("19")) {
                        EXPECT_EQ(tile.hasOptions, tile.product.id == QLatin1String("19")) << tile.name.toStdString();
                    }
                tapTile(composer.get(), 2, QStringLiteral("g1"));
                ASSERT_TRUE(eventually([&] { return composer->draft().lines().size() == 2; }));

                // The burger's options, with the required doneness still open and one extra.
                tapTile(composer.get(), 2, QStringLiteral("19"));
                RstOptionPicker *picker = dialogShown<RstOptionPicker>();
                ASSERT_NE(picker, nullptr);
                ASSERT_NE(picker->valueChip(42), nullptr);
                press(picker->valueChip(42)); // cheese
                settle();
                QString file = QStringLiteral("%1/picker-%2.png").arg(folder, suffix);
                EXPECT_TRUE(picker->grab().save(file));
                EXPECT_EQ(unreadableTexts(picker), std::vector<std::string>()) << file.toStdString();
                // Wide, the burger joins the draft; narrow, the draft's two lines fill its panel.
                const std::size_t lines = width > 800 ? 3 : 2;
                press(picker->valueChip(18)); // well done
                if (lines == 3) press(picker->addButton());
                else picker->reject();
                ASSERT_TRUE(eventually([&] { return composer->draft().lines().size() == lines && !shownTopLevel<RstOptionPicker>(); }));
                settle();
                file = QStringLiteral("%1/composer-%2.png").arg(folder, suffix);
                EXPECT_TRUE(composer->grab().save(file));
                EXPECT_EQ(unreadableTexts(composer.get()), std::vector<std::string>()) << file.toStdString();

                // The delivery details, saved with an address of blanks.
                auto *dialog = new RstDeliveryDialog(composer.get(), LanStrings::of(language.code()));
                dialog->resize(std::min(width - 24, 440), 520);
                dialog->show();
                QTest::keyClicks(dialog->nameField(), QStringLiteral("Huda"));
                QTest::keyClicks(dialog->phoneField(), QStringLiteral("0529998877"));
                QTest::keyClicks(dialog->addressField(), QStringLiteral("  "));
                press(dialog->saveButton());
                settle();
                file = QStringLiteral("%1/delivery-%2.png").arg(folder, suffix);
                EXPECT_TRUE(dialog->grab().save(file));
                EXPECT_EQ(unreadableTexts(dialog), std::vector<std::string>()) << file.toStdString();
                delete dialog;
            }
        }
    }
    setCurrentLanguageCode(before);
}

}  // namespace kelu

// The till's held-orders, pending-sync and define-product sheets as a cashier opens them from the
// sale screen: a centred dialog on a wide window, a sheet along the bottom edge of a narrow one
// that follows the window when it is resized; every text of each reads in both themes, with
// pictures of each over the screen.
#include "sale_screen_fixture.h"
#include "../kit/picture_language.h"

#include "presentation/sale/define_product_sheet.h"
#include "presentation/sale/held_orders_sheet.h"
#include "presentation/sale/order_action_bar.h"
#include "presentation/sale/pending_sync_sheet.h"
#include "presentation/sale/pos_top_bar.h"
#include "support/text_contrast.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace kelu {

namespace {

class TillSheetsTest : public SaleScreenFixture {
protected:
    // The sheet over the screen as the cashier sees it: the screen dimmed, the sheet in its place.
    QImage overScreen(QDialog *sheet) const {
        QImage picture = screen->grab().toImage();
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 90));
        painter.drawPixmap(screen->mapFromGlobal(sheet->geometry().topLeft()), sheet->grab());
        return picture;
    }

    // Where the sheet stands against the window: a bottom sheet spans the window's width and
    // ends on its bottom edge; a dialog is centred on it.
    void expectPlaced(QDialog *sheet, bool wide) const {
        const QRect window(screen->mapToGlobal(QPoint(0, 0)), screen->size());
        const QRect placed = sheet->frameGeometry();
        EXPECT_EQ(bool(sheet->windowFlags() & Qt::FramelessWindowHint), !wide);
        if (wide) {
            EXPECT_LE((placed.center() - window.center()).manhattanLength(), 2) << placed.x() << "," << placed.y();
            EXPECT_LT(placed.width(), window.width());
        } else {
            EXPECT_EQ(placed.left(), window.left());
            EXPECT_EQ(placed.width(), window.width());
            EXPECT_EQ(placed.bottom(), window.bottom());
            EXPECT_LE(placed.height(), window.height() * 0.92 + 1);
            EXPECT_GT(placed.height(), 0);
        }
    }
};

TEST_F(TillSheetsTest, SheetsAreDialogsOnWideWindowsAndRunAlongTheBottomOfNarrowOnesAndReadInBothThemes) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/sale");
    QDir().mkpath(folder);
    Cashier definer = cashier();
    definer.canDefineProduct = true;
    signIn(definer);
    const PictureLanguage keep;

    struct Sheet {
        const char *name;
        std::function<void()> open;           // as the cashier opens it
        std::function<QDialog *()> shown;     // the sheet once it shows
    };
    const std::vector<Sheet> sheets{
        {"held",
         [&] {
             scan(QStringLiteral("111"));
             scan(QStringLiteral("222"));
             QTest::mouseClick(screen->orderActions()->holdButton(), Qt::LeftButton);
             ASSERT_TRUE(pumpUntil([&] { return screen->sale().held().size() == 1 && screen->topBar()->heldButton()->isVisible(); }));
             QTest::mouseClick(screen->topBar()->heldButton(), Qt::LeftButton);
         },
         [] { return shownTopLevel<HeldOrdersSheet>(); }},
        {"pending",
         [&] { QTest::mouseClick(screen->topBar()->syncButton(), Qt::LeftButton); },
         [] {
             PendingSyncSheet *sheet = shownTopLevel<PendingSyncSheet>();
             return sheet && !sheet->loading() ? sheet : nullptr;
         }},
        {"define",
         [&] {
             answerConfirm(true);
             QTest::keyClicks(field(), QStringLiteral("5550009"));
             QTest::keyClick(field(), Qt::Key_Return);
         },
         [] { return shownTopLevel<DefineProductSheet>(); }},
    };

    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language, dark);
            const QString theme = PictureLanguage::themeName(dark);
            for (const auto &[form, size] : {std::pair{"wide", QSize(1280, 800)}, std::pair{"narrow", QSize(700, 900)}}) {
                const bool wide = QLatin1String(form) == QLatin1String("wide");
                for (const Sheet &kind : sheets) {
                    SCOPED_TRACE(std::string(language.code().toStdString()) + " " + theme.toStdString() + " " + form + " " + kind.name);
                    open({}, size);
                    kind.open();
                    QDialog *sheet = nullptr;
                    ASSERT_TRUE(pumpUntil([&] { return (sheet = kind.shown()) != nullptr; }));
                    settle();
                    expectPlaced(sheet, wide);
                    // Texts stand out from the sheet: no style of the widget that opened it reaches them.
                    const QColor paper = sheet->palette().color(QPalette::Window);
                    for (QLabel *label : sheet->findChildren<QLabel *>()) {
                        if (label->text().isEmpty() || label->styleSheet().contains(QLatin1String("background"))) continue;
                        EXPECT_NE(label->palette().color(QPalette::WindowText), paper) << label->text().toStdString();
                    }
                    EXPECT_THAT(unreadableTexts(sheet), ::testing::IsEmpty());
                    EXPECT_TRUE(overScreen(sheet).save(QStringLiteral("%1/sheet-%2-%3-%4-%5.png")
                                                           .arg(folder, QLatin1String(kind.name), language.code(), QLatin1String(form), theme)));
                    if (!wide) {
                        // The window turns and grows taller: the sheet stays on its bottom edge.
                        screen->resize(600, 1000);
                        settle();
                        expectPlaced(sheet, false);
                    }
                    sheet->reject();
                    ASSERT_TRUE(pumpUntil([&] { return kind.shown() == nullptr && !screen->busy(); }));
                    delete screen;
                    screen = nullptr;
                    exec(QStringLiteral("DELETE FROM held_orders;"));
                }
            }
        }
    }
}

}  // namespace

}  // namespace kelu

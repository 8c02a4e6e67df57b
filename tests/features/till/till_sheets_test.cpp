// The till's held-orders, pending-sync and define-product sheets as a cashier opens them from the
// sale screen: a centred dialog on a wide window, a sheet along the bottom edge of a narrow one
// that follows the window when it is resized; every text of each reads in both themes, with
// pictures of each over the screen. So do the till's other dialogs: the quantity, price and
// line discount dialogs with their errors, the customer picker and its new customer, the
// question before an order is cancelled and the printing notice, whose buttons also keep every
// "&" of their words.
#include "sale_page_fixture.h"
#include "presentation/kit/picture_language.h"

#include "core/l10n/customer_texts.h"
#include "presentation/kit/print_dialogs.h"
#include "features/till/customer_bar.h"
#include "presentation/kit/customer_picker.h"
#include "features/till/define_product_sheet.h"
#include "features/till/held_orders_sheet.h"
#include "features/till/order_action_bar.h"
#include "features/till/pending_sync_sheet.h"
#include "features/till/pos_top_bar.h"
#include "support/text_contrast.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace kelu {

namespace {

// The shown dialog of that object name, the newest when several are.
QDialog *shownDialog(const QString &name) {
    QDialog *found = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible() && dialog->objectName() == name) found = dialog;
    }
    return found;
}

// Closes a dialog as the cashier would; the printing notice only goes when the print ends.
void closeDialog(QDialog *dialog) {
    if (auto *printing = qobject_cast<PrintingDialog *>(dialog)) {
        printing->finish();
    } else {
        dialog->reject();
    }
    QCoreApplication::processEvents();
}

// Types into a line dialog's field and confirms, as the cashier would with a value it refuses.
void enterInLineDialog(QDialog *dialog, const QString &text) {
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("lineDialogField"));
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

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

TEST_F(TillSheetsTest, TheLineDialogsThePickerTheQuestionAndThePrintingNoticeReadInBothThemes) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/sale");
    QDir().mkpath(folder);
    Cashier creator = cashier();
    creator.canCreateCustomer = true;
    signIn(creator);
    const PictureLanguage keep;

    // Each opens over a till with tea in the order; `shown` is the dialog once it shows, with
    // the refusal or the state the picture is meant to show.
    struct Dialog {
        const char *name;
        QSize window;
        std::function<void()> open;
        std::function<QDialog *()> shown;
    };
    const QSize wide(1280, 800);
    const QSize narrow(700, 900);
    const std::vector<Dialog> dialogs{
        {"quantity", wide,
         [&] {
             touchLine(screen->orderLines(), 0, OrderLinePart::qty);
             QDialog *dialog = nullptr;
             ASSERT_TRUE(pumpUntil([&] { return (dialog = shownDialog(QStringLiteral("lineDialog"))) != nullptr; }));
             enterInLineDialog(dialog, QStringLiteral("0"));
         },
         [] { return shownDialog(QStringLiteral("lineDialog")); }},
        {"price", wide,
         [&] {
             touchLine(screen->orderLines(), 0, OrderLinePart::amount);
             QDialog *dialog = nullptr;
             ASSERT_TRUE(pumpUntil([&] { return (dialog = shownDialog(QStringLiteral("lineDialog"))) != nullptr; }));
             enterInLineDialog(dialog, QStringLiteral("0"));
         },
         [] { return shownDialog(QStringLiteral("lineDialog")); }},
        {"discount", wide,
         [&] {
             touchLine(screen->orderLines(), 0, OrderLinePart::discountButton);
             QDialog *dialog = nullptr;
             ASSERT_TRUE(pumpUntil([&] { return (dialog = shownDialog(QStringLiteral("lineDiscountDialog"))) != nullptr; }));
             // Above the cashier's limit of 10%.
             enterInLineDialog(dialog, QStringLiteral("50"));
         },
         [] { return shownDialog(QStringLiteral("lineDiscountDialog")); }},
        {"cancel-question", wide, [&] { QTest::mouseClick(screen->orderActions()->cancelButton(), Qt::LeftButton); },
         [] { return static_cast<QDialog *>(shownTopLevel<ConfirmDialog>()); }},
        {"printing", wide, [&] { (new PrintingDialog(screen))->show(); },
         [] { return static_cast<QDialog *>(shownTopLevel<PrintingDialog>()); }},
        {"customers", narrow, [&] { QTest::mouseClick(screen->customerBar(), Qt::LeftButton); },
         [] {
             auto *picker = qobject_cast<CustomerPickerDialog *>(shownDialog(QStringLiteral("customerPicker")));
             return picker && !picker->loading() ? picker : nullptr;
         }},
        {"new-customer", narrow,
         [&] {
             QTest::mouseClick(screen->customerBar(), Qt::LeftButton);
             CustomerPickerDialog *picker = nullptr;
             ASSERT_TRUE(pumpUntil([&] {
                 picker = qobject_cast<CustomerPickerDialog *>(shownDialog(QStringLiteral("customerPicker")));
                 return picker && !picker->loading();
             }));
             QAbstractButton *create = nullptr;
             for (QAbstractButton *button : picker->findChildren<QAbstractButton *>()) {
                 if (button->isVisible() && button->text() == CustomerTexts::posNewCustomer()) create = button;
             }
             ASSERT_NE(create, nullptr);
             QTest::mouseClick(create, Qt::LeftButton);
         },
         [] { return shownDialog(QStringLiteral("newCustomerDialog")); }},
    };

    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language, dark);
            const QString theme = PictureLanguage::themeName(dark);
            for (const Dialog &kind : dialogs) {
                SCOPED_TRACE(std::string(language.code().toStdString()) + " " + theme.toStdString() + " " + kind.name);
                open({}, kind.window);
                scan(QStringLiteral("111"));
                kind.open();
                QDialog *dialog = nullptr;
                ASSERT_TRUE(pumpUntil([&] { return (dialog = kind.shown()) != nullptr; }));
                settle();
                if (dialog->findChild<QLineEdit *>(QStringLiteral("lineDialogField"))) {
                    auto *error = dialog->findChild<QLabel *>(QStringLiteral("error"));
                    ASSERT_NE(error, nullptr);
                    EXPECT_TRUE(error->isVisible() && !error->text().isEmpty()) << "the refusal shows";
                }
                EXPECT_THAT(unreadableTexts(dialog), ::testing::IsEmpty());
                // No button loses an "&" of its words to a shortcut mark.
                for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
                    if (button->isVisible()) {
                        EXPECT_FALSE(QString(button->text()).remove(QStringLiteral("&&")).contains(QLatin1Char('&')))
                        << button->text().toStdString();
                    }
                }
                EXPECT_TRUE(overScreen(dialog).save(
                    QStringLiteral("%1/dialog-%2-%3-%4.png").arg(folder, QLatin1String(kind.name), language.code(), theme)));
                // The dialog goes, then whatever it was opened over.
                closeDialog(dialog);
                std::vector<QPointer<QDialog>> left;
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    if (auto *open = qobject_cast<QDialog *>(widget); open && open->isVisible()) left.emplace_back(open);
                }
                for (const QPointer<QDialog> &open : left) {
                    if (open && open->isVisible()) closeDialog(open);
                }
                ASSERT_TRUE(pumpUntil([&] { return !screen->busy(); }));
                delete screen;
                screen = nullptr;
            }
        }
    }
}

}  // namespace

}  // namespace kelu

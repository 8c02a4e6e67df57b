// The sale screen's tests: the sale controller's database, catalog, cashier and upload services,
// with a few more products (a weighed one, two olive oils for a name that lists several), groups
// and quick products, and a shown screen over all of them that a test drives with key events.
#pragma once

#include "sale_controller_fixture.h"

#include "presentation/kit/shown_top_level.h"
#include "data/db/tables/product_groups.h"
#include "domain/pos/scale_barcode.h"
#include "data/repositories/sync_meta_reader.h"
#include "presentation/kit/confirm_action.h"
#include "features/till/order_lines_view.h"
#include "features/till/sale_page.h"
#include "features/till/unified_search_field.h"

#include <QLineEdit>
#include <QTest>

namespace kelu {

class SaleScreenFixture : public SaleControllerFixture {
protected:
    void SetUp() override {
        SaleControllerFixture::SetUp();
        seedScreenCatalog();
    }

    void TearDown() override {
        if (screen) {
            EXPECT_TRUE(pumpUntil([&] { return !screen->busy(); }));
            screen->close();
            delete screen;
            screen = nullptr;
        }
        SaleControllerFixture::TearDown();
    }

    // A weighed product under the scale code "777001" (30 a kilo), two olive oils, za'atar,
    // an out-of-stock soap; groups 1 (Drinks: tea) and 2 (Pantry: rice, oils); quick products
    // tea, rice and misc.
    void seedScreenCatalog() {
        std::vector<ProductsCompanion> rows;
        ProductsCompanion olives = productRow(QStringLiteral("olives"), QStringLiteral("زيتون"), QStringLiteral("777001"));
        olives.nameEn.emplace(QStringLiteral("Olives by weight"));
        olives.salePrice = 30.0;
        rows.push_back(olives);
        ProductsCompanion oil1 = productRow(QStringLiteral("oil1"), QStringLiteral("زيت زيتون 1 لتر"), QStringLiteral("8801"));
        oil1.nameEn.emplace(QStringLiteral("Olive oil 1L"));
        oil1.salePrice = 35.0;
        oil1.groupId.emplace(2);
        rows.push_back(oil1);
        ProductsCompanion oil5 = productRow(QStringLiteral("oil5"), QStringLiteral("زيت زيتون 5 لتر"), QStringLiteral("8805"));
        oil5.nameEn.emplace(QStringLiteral("Olive oil 5L"));
        oil5.salePrice = 160.0;
        oil5.groupId.emplace(2);
        rows.push_back(oil5);
        ProductsCompanion zaatar = productRow(QStringLiteral("zaatar"), QStringLiteral("زعتر"), QStringLiteral("9901"));
        zaatar.nameEn.emplace(QStringLiteral("Zaatar"));
        zaatar.salePrice = 12.5;
        rows.push_back(zaatar);
        ProductsCompanion soap = productRow(QStringLiteral("soap"), QStringLiteral("صابون"), QStringLiteral("9902"));
        soap.nameEn.emplace(QStringLiteral("Soap"));
        soap.salePrice = 6.0;
        soap.quantity.emplace(0.0);
        rows.push_back(soap);
        storeProducts(*db, rows);
        exec(QStringLiteral(
            "UPDATE products SET group_id = 1 WHERE id = 'tea';"
            "UPDATE products SET group_id = 2 WHERE id = 'rice';"
            "INSERT INTO product_groups (id, name, name_en) VALUES (1, 'مشروبات', 'Drinks'), (2, 'مؤونة', 'Pantry');"
            "INSERT INTO quick_products (id, product_id, sort_order) VALUES (1, 'tea', 1), (2, 'rice', 2), (3, 'misc', 3);"));
    }

    // A 12-digit scale label for the code and grams, with its check digit.
    static QString scaleLabel(const std::string &code, int grams) {
        const std::string digits = code + QString::number(grams).rightJustified(5, QLatin1Char('0')).toStdString();
        return QString::fromStdString(digits + ScaleBarcode::checkDigit(digits));
    }

    SaleScreenServices services() {
        SaleScreenServices s;
        s.storage = storage;
        s.products = products;
        s.promotions = promotions;
        s.sales = sales;
        s.sequences = sequences;
        s.push = salePush;
        s.api = v2;
        s.readMeta = syncMetaReader(db);
        return s;
    }

    // Makes, sizes and shows the screen and waits for its first grid and configuration.
    void open(SaleScreenHooks hooks = {}, QSize size = QSize(1280, 800), SaleMode mode = SaleMode::sale) {
        screen = new SalePage(services(), std::move(hooks), mode);
        screen->resize(size);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
        ASSERT_TRUE(pumpUntil([&] { return screen->gridLoads() > 0 && !screen->groups().empty(); }));
        ASSERT_TRUE(pumpUntil([&] { return screen->sale().config().accounts.size() == 2; }));
        settle();
        field()->activateWindow();
        ASSERT_TRUE(pumpUntil([&] { return field()->hasFocus(); }));
    }

    QLineEdit *field() const { return screen->searchField()->edit(); }

    // Types the text and Enter as a scanner would, then waits for the screen to handle it.
    void scan(const QString &text) {
        QTest::keyClicks(field(), text);
        QTest::keyClick(field(), Qt::Key_Return);
        ASSERT_TRUE(pumpUntil([&] { return !screen->busy(); }));
        settle();
    }

    // A touch on a part of a cart line, as a finger gives it.
    static void touchLine(OrderLinesView *lines, int row, OrderLinePart part) {
        const QRect at = lines->partRect(row, part);
        ASSERT_FALSE(at.isEmpty()) << "row " << row;
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, at.center());
    }

    std::vector<std::pair<std::string, double>> cart() const {
        std::vector<std::pair<std::string, double>> out;
        for (const CartLine &line : screen->sale().lines()) out.emplace_back(line.productId, line.qty);
        return out;
    }

    // Answers the next confirmation dialog with yes or no once it shows.
    void answerConfirm(bool yes) {
        QTimer::singleShot(0, [yes] {
            ConfirmDialog *dialog = nullptr;
            if (!QTest::qWaitFor([&] { return (dialog = shownTopLevel<ConfirmDialog>()) != nullptr; }, 60000)) return;
            if (yes) {
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
    }

    SalePage *screen = nullptr;
};

}  // namespace kelu

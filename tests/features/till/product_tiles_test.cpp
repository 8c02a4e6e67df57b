// The product tiles' pictures over real pictures from the stand-in: which thumbnails count as
// pictures, pictures asked for only for the tiles in sight and downloaded once, and the long
// press that opens the picture in the image viewer (and adds nothing) while a tile without a
// picture takes a long press as a tap. A PNG of a grid with pictures under build/screens/sale.
#include "presentation/kit/picture_fixture.h"
#include "support/pump_until.h"

#include "presentation/kit/image_loader.h"
#include "presentation/kit/image_viewer.h"
#include "features/till/product_list_model.h"
#include "features/till/product_tile_delegate.h"
#include "features/till/sale_items_grid.h"

#include <QDir>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

namespace kelu {

namespace {

Product product(int n, std::optional<QString> thumbnail) {
    Product row;
    row.id = QString::number(n);
    row.name = QStringLiteral("صنف %1").arg(n);
    row.salePrice = 10 + n;
    row.groupId = n;
    row.thumbnail = std::move(thumbnail);
    return row;
}

class ProductTilesTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        window.resize(700, 420);
        grid = new SaleItemsGrid(&window);
        grid->setGeometry(window.rect());
        grid->setImageCache(cache.get());
        grid->setCurrencySymbol(QStringLiteral("₪"));
        grid->setColumns(3, 165);
        window.show();
    }

    // Nothing may still be on its way when the stand-in and the cache go.
    void TearDown() override {
        ASSERT_TRUE(pumpUntil([&] { return grid->tileImages()->pending() == 0 && grid->viewerImages()->pending() == 0; }));
    }

    QRect tileRect(int row) const { return grid->view()->visualRect(grid->model()->index(row)); }

    // Holds the left button on a tile until the grid takes it as a long press, then lets go.
    void longPress(int row) {
        const QPoint at = tileRect(row).center();
        QTest::mousePress(grid->view()->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(grid->holding());
        ASSERT_TRUE(pumpUntil([&] { return !grid->holding(); }));
        QTest::mouseRelease(grid->view()->viewport(), Qt::LeftButton, {}, at);
    }

    QWidget window;
    SaleItemsGrid *grid = nullptr;
};

}  // namespace

TEST(ProductPicture, OnlyWebAddressesArePicturesAndPlainOnesAreMadeSecure) {
    struct Case {
        std::optional<QString> thumbnail;
        QString picture;
    };
    const std::vector<Case> cases{
        {std::nullopt, QString()},
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("images/apple.png"), QString()},
        {QStringLiteral("ftp://cdn.example.com/a.png"), QString()},
        {QStringLiteral("http://cdn.example.com/a.png"), QStringLiteral("https://cdn.example.com/a.png")},
        {QStringLiteral("https://cdn.example.com/a.png"), QStringLiteral("https://cdn.example.com/a.png")},
        {QStringLiteral("http://127.0.0.1:8000/a.png"), QStringLiteral("http://127.0.0.1:8000/a.png")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ProductListModel::pictureOf(product(1, c.thumbnail)), c.picture) << c.thumbnail.value_or("none").toStdString();
    }
}

TEST(ProductPicture, TheFadeInRunsOver120Milliseconds) {
    EXPECT_DOUBLE_EQ(ProductTileDelegate::fadeOpacity(0), 0.0);
    EXPECT_DOUBLE_EQ(ProductTileDelegate::fadeOpacity(60), 0.5);
    EXPECT_DOUBLE_EQ(ProductTileDelegate::fadeOpacity(120), 1.0);
    EXPECT_DOUBLE_EQ(ProductTileDelegate::fadeOpacity(5000), 1.0);
}

TEST_F(ProductTilesTest, OnlyTheTilesInSightAskForTheirPicturesAndEachComesOnce) {
    std::vector<Product> products;
    for (int n = 0; n < 600; ++n) products.push_back(product(n, picture(QStringLiteral("p%1").arg(n))));
    grid->setProducts(products);
    ImageLoader *loader = grid->tileImages();
    ASSERT_TRUE(pumpUntil([&] { return loader->requests() > 0 && !loader->loading(picture(QStringLiteral("p0"))); }));
    ASSERT_TRUE(pumpUntil([&] { return picturesAsked() == loader->requests(); }));
    const int inSight = loader->requests();
    EXPECT_LT(inSight, 60) << "a picture per product was asked for";
    EXPECT_TRUE(loader->image(picture(QStringLiteral("p0"))).has_value());
    // Painting again takes the pictures from memory.
    grid->view()->viewport()->repaint();
    EXPECT_EQ(loader->requests(), inSight);
    // Scrolling to the end asks for the tiles now in sight, not for those passed over.
    grid->view()->scrollToBottom();
    ASSERT_TRUE(pumpUntil([&] { return loader->requests() > inSight; }));
    EXPECT_TRUE(loader->loading(picture(QStringLiteral("p599"))) || loader->image(picture(QStringLiteral("p599"))));
    EXPECT_FALSE(loader->loading(picture(QStringLiteral("p300"))));
    EXPECT_LT(loader->requests(), 2 * inSight + 20);

    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/sale");
    QDir().mkpath(folder);
    grid->view()->scrollToTop();
    ASSERT_TRUE(pumpUntil([&] { return !loader->loading(picture(QStringLiteral("p0"))); }));
    window.grab().save(folder + QStringLiteral("/tiles-with-pictures.png"));
}

TEST_F(ProductTilesTest, ALongPressOnAPictureOpensTheViewerAndAddsNothing) {
    grid->setProducts({product(1, picture(QStringLiteral("apple"))), product(2, std::nullopt)});
    std::vector<QString> tapped;
    QObject::connect(grid, &SaleItemsGrid::tapped, grid, [&](const Product &row) { tapped.push_back(row.id); });
    QSignalSpy opened(grid, &SaleItemsGrid::pictureOpened);
    longPress(0);
    ASSERT_TRUE(opened.count() == 1 || opened.wait(30000));
    EXPECT_EQ(opened.at(0).at(0).toString(), picture(QStringLiteral("apple")));
    EXPECT_TRUE(tapped.empty());
    auto *viewer = window.findChild<ImageViewer *>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->hasCaption());
    EXPECT_EQ(viewer->subtitle(), QStringLiteral("11.00 ₪"));
    QTest::keyClick(viewer, Qt::Key_Escape);

    // Without a picture the long press is a tap.
    longPress(1);
    ASSERT_TRUE(pumpUntil([&] { return tapped.size() == 1; }));
    EXPECT_EQ(tapped.front(), QStringLiteral("2"));
    EXPECT_EQ(opened.count(), 1);
    // An ordinary click on a picture tile is a tap as well.
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, tileRect(0).center());
    ASSERT_TRUE(pumpUntil([&] { return tapped.size() == 2; }));
    EXPECT_EQ(tapped.back(), QStringLiteral("1"));
}

}  // namespace kelu

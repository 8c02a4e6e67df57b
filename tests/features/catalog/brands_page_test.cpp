// The back office's brands list against the tenant stand-in: the lock without the view right,
// the empty list, a stopped brand's chip, a list the server refuses and its retry, and the add
// form (its check, the body it sends, the reload after a save). Pictures of the list in both
// languages, wide and narrow, light and dark, go to build/screens/brands.
#include "support/pump_until.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_catalog.h"
#include "../../presentation/kit/picture_language.h"
#include "../../presentation/kit/shown_top_level.h"

#include "core/l10n/catalog_texts.h"
#include "core/l10n/page_texts.h"
#include "core/theme/app_theme.h"
#include "data/api/catalog/catalog_api.h"
#include "data/v2/v2_api.h"
#include "features/catalog/brands_page.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/list_page.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace kelu {

namespace {

AppSession withRights(std::vector<std::string> rights) {
    AppSession out;
    for (const std::string &right : rights) out.permissions[right] = true;
    return out;
}

Json brand(std::int64_t id, const char *name, bool active = true) {
    return {{"id", id}, {"name", name}, {"is_active", active}};
}

class BrandsPageTest : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        tenant = std::make_shared<CatalogTenant>();
        installCatalogRoutes(api, tenant);
        catalog = std::make_shared<CatalogApi>(std::make_shared<V2Api>(client, api.baseUrl()));
    }
    void TearDown() override {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) dialog->reject();
        }
        delete page;
        TenantFixture::TearDown();
    }

    void show(const AppSession &session, QSize size = {900, 600}) {
        delete page;
        page = new ListPage(features::catalog::brandsPage(catalog), session, [this](const std::string &to) { opened = to; });
        page->resize(size);
        page->show();
    }
    bool settled() const { return page->state() != Page::State::loading; }
    int brandsAsked() const {
        int count = 0;
        for (const StandInRequest &request : api.requests()) count += request.method == "GET" && request.path.endsWith("/brands");
        return count;
    }

    std::shared_ptr<CatalogTenant> tenant;
    std::shared_ptr<CatalogApi> catalog;
    ListPage *page = nullptr;
    std::string opened;
};

TEST_F(BrandsPageTest, WithoutTheViewRightOnlyTheLockShowsAndNothingIsAsked) {
    show(withRights({"catalog.items.update"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->state(), Page::State::locked);
    EXPECT_EQ(page->list(), nullptr);
    EXPECT_EQ(page->createButton(), nullptr);
    auto *lock = page->findChild<EmptyView *>(QStringLiteral("pageLocked"));
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(lock->messageLabel()->text(), PageTexts::pageLocked());
    page->refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(brandsAsked(), 0);
}

TEST_F(BrandsPageTest, AnEmptyListShowsNoDataAndRowsShowTheirNameAndAStoppedChip) {
    show(withRights({"catalog.items.view"}));
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    EXPECT_EQ(page->state(), Page::State::empty);
    EXPECT_TRUE(page->list()->emptyView()->isVisible());
    EXPECT_EQ(page->list()->emptyView()->messageLabel()->text(), PageTexts::pageNoData());
    // Without the update right there is no add action.
    EXPECT_EQ(page->createButton(), nullptr);

    tenant->brands = Json::array({brand(1, "Acme"), brand(2, "Old Co", false)});
    page->refresh();
    ASSERT_TRUE(pumpUntil([&] { return page->state() == Page::State::content; }));
    const QAbstractItemModel *rows = page->list()->list()->model();
    ASSERT_EQ(page->list()->model()->dataRows(), 2);
    EXPECT_EQ(rows->index(0, 0).data(ListRole::title).toString(), QStringLiteral("Acme"));
    EXPECT_TRUE(rows->index(0, 0).data(ListRole::chip).toString().isEmpty());
    EXPECT_EQ(rows->index(1, 0).data(ListRole::chip).toString(), PageTexts::pageStopped());
    // A brand opens nothing: the list declares no route.
    QTest::mouseClick(page->list()->list()->viewport(), Qt::LeftButton, {},
                      page->list()->list()->visualRect(rows->index(0, 0)).center());
    EXPECT_TRUE(opened.empty());
}

TEST_F(BrandsPageTest, ARefusedListShowsTheServersMessageAndTheRetryAsksAgain) {
    tenant->listFails = true;
    show(withRights({"catalog.items.view"}));
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    EXPECT_EQ(page->state(), Page::State::error);
    EXPECT_EQ(page->list()->errorView()->messageLabel()->text(), QStringLiteral("القائمة غير متاحة"));
    tenant->listFails = false;
    tenant->brands = Json::array({brand(1, "Acme")});
    const int before = brandsAsked();
    QTest::mouseClick(page->list()->errorView()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return page->state() == Page::State::content; }));
    EXPECT_EQ(brandsAsked(), before + 1);
}

TEST_F(BrandsPageTest, TheAddFormRefusesABlankNameThenSavesAndTheListLoadsAgain) {
    show(withRights({"catalog.items.view", "catalog.items.update"}));
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
    ASSERT_NE(page->createButton(), nullptr);
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    auto *dialog = shownTopLevel<QDialog>();
    ASSERT_NE(dialog, nullptr);
    auto *form = dialog->findChild<FormPage *>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->dirty());
    auto *name = qobject_cast<QLineEdit *>(form->form()->editor("name"));
    auto *active = qobject_cast<QCheckBox *>(form->form()->editor("is_active"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(active, nullptr);
    // A new brand starts active.
    EXPECT_TRUE(active->isChecked());

    QTest::keyClicks(name, QStringLiteral("   "));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    EXPECT_EQ(form->form()->refusal("name"), PageTexts::fieldRequired());
    EXPECT_TRUE(tenant->brandBodies.empty());
    EXPECT_TRUE(dialog->isVisible());

    name->clear();
    QTest::keyClicks(name, QStringLiteral("  Nova "));
    EXPECT_TRUE(form->dirty());
    const int before = brandsAsked();
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return tenant->brandBodies.size() == 1; }));
    EXPECT_EQ(asString(jsonField(tenant->brandBodies[0], "name")), "Nova");
    EXPECT_TRUE(asBool(jsonField(tenant->brandBodies[0], "is_active")));
    ASSERT_TRUE(pumpUntil([&] { return page->list()->model()->dataRows() == 1; }));
    EXPECT_GT(brandsAsked(), before);
    EXPECT_EQ(page->list()->list()->model()->index(0, 0).data(ListRole::title).toString(), QStringLiteral("Nova"));
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<QDialog>() == nullptr; }));
    Snackbar *snack = Snackbar::showingOn(page);
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->message(), PageTexts::pageSaved());
}

TEST_F(BrandsPageTest, PicturesWideAndNarrowInBothLanguagesAndThemes) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/brands");
    QDir().mkpath(folder);
    const PictureLanguage keep;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language);
            (dark ? AppTheme::dark(language) : AppTheme::light(language)).applyTo(*qApp);
            const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
            for (const auto &[size, form] : {std::pair{QSize(1100, 640), QStringLiteral("wide")},
                                             std::pair{QSize(420, 760), QStringLiteral("narrow")}}) {
                tenant->brands = Json::array();
                show(withRights({"catalog.items.view", "catalog.items.update"}), size);
                ASSERT_TRUE(pumpUntil([&] { return settled(); }));
                for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
                EXPECT_TRUE(page->grab().save(
                    QStringLiteral("%1/brands-empty-%2-%3-%4.png").arg(folder, form, language.code(), theme)));
                tenant->brands = Json::array({brand(1, "Acme"), brand(2, "شركة الشرق", false), brand(3, "Nova")});
                page->refresh();
                ASSERT_TRUE(pumpUntil([&] { return page->state() == Page::State::content; }));
                for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
                EXPECT_TRUE(page->grab().save(
                    QStringLiteral("%1/brands-%2-%3-%4.png").arg(folder, form, language.code(), theme)));
            }
        }
    }
}

}  // namespace

}  // namespace kelu

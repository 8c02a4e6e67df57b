// The price lists against the demo tenant: the row's subtitle with its inheritance, filling a
// list's missing prices from another of its kind (the count told; none to copy from told), the
// dialog's body (currency in upper case, percents as numbers or null), its defaults and an
// edited list's values sent back; and the
// item prices of a list: own, inherited or none, the unpriced switch, setting one price (a
// negative refused, zero accepted). Pictures in build/screens/catalog.
#include "catalog_page_fixture.h"

#include "features/catalog/catalog_texts.h"
#include "features/catalog/catalog_card.h"
#include "features/catalog/price_list_form_dialog.h"
#include "features/catalog/price_list_items_page.h"
#include "features/catalog/price_lists_page.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/prompt_text.h"
#include "presentation/kit/snackbar.h"

#include "presentation/navigation/leave_guard.h"
#include "presentation/navigation/page_stack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

namespace kelu {

namespace {

using features::catalog::PriceListItemsPage;
using features::catalog::PriceListsPage;

// Used for the list page and the item prices alike; showItems passes the permission to update
// separately.
const std::vector<std::string> kListRights = {"catalog.price_lists.view", "catalog.price_lists.update"};

// Holds two pages that are shown on their own: the lists, and the item prices of one list. The
// second is opened with a list read from the first, so show() has to come before listOf() and
// showItems().
class PriceListsTest : public CatalogScreenFixture {
protected:
    void SetUp() override {
        CatalogScreenFixture::SetUp();
        // The default list and the parent of the other one; it has a price for each of the 14
        // items.
        retail = asInt(store->add("price-lists", Json{{"name", "Retail"}, {"currency", "ILS"}, {"type", "sales"}, {"is_default", true},
                                                      {"is_active", true}, {"tax_inclusive", true}})["id"]);
        // Inherits from Retail with 10 percent added. It is stored without tax_inclusive or a
        // discount limit, which the edit test later sees sent as false and null.
        vip = asInt(store->add("price-lists", Json{{"name", "VIP"}, {"currency", "ILS"}, {"type", "sales"}, {"parent_id", retail},
                                                   {"parent_adjustment_percent", 10}, {"is_active", true}})["id"]);
        // Item i costs 10 + i in Retail, so 11 to 24. Only items 1 and 2 have a VIP price, 5.00,
        // which leaves 12 that inherit; the counts in the tests below rest on this.
        for (int i = 1; i <= 14; ++i) {
            Json prices = Json::array({Json{{"price_list_id", retail}, {"price", 10.0 + i}}});
            if (i <= 2) prices.push_back(Json{{"price_list_id", vip}, {"price", 5.0}});
            store->add("items", Json{{"sku", "IT" + std::to_string(i)}, {"name", "Item " + std::to_string(i)}, {"prices", prices}});
        }
    }
    // Both pages go before the base TearDown, while what the base set up is still there for them.
    // Either may be null when a test did not open it.
    void TearDown() override {
        delete screen;
        delete items;
        CatalogScreenFixture::TearDown();
    }
    // Replaces an earlier page, so cards taken from it must not be used afterwards. The wait ends
    // on any state but loading.
    void show(const AppSession &session, QSize size = {900, 600}) {
        delete screen;
        screen = new PriceListsPage(catalog, session);
        screen->resize(size);
        screen->show();
        ASSERT_TRUE(pumpUntil([&] { return screen->state() != Page::State::loading; }));
    }
    // Waits for rows as well as for the state, so it suits only a list with at least one row to
    // show; an empty one would run into the time-out.
    void showItems(const rest::PriceList &list, bool mayUpdate, QSize size = {900, 600}) {
        delete items;
        items = new PriceListItemsPage(catalog, list, mayUpdate, sessionWith(kListRights));
        items->resize(size);
        items->show();
        ASSERT_TRUE(pumpUntil([&] { return items->state() != Page::State::loading && items->list()->model()->dataRows() > 0; }));
    }
    // Reads the lists the page has loaded, not the store. It gives a copy that outlives a refresh,
    // or an empty list for an unknown id.
    rest::PriceList listOf(std::int64_t id) const {
        for (const rest::PriceList &list : screen->lists()) {
            if (list.id == id) return list;
        }
        return {};
    }
    // The model keeps its rows as std::any; the cast throws when the row holds anything but a
    // PriceListItem.
    rest::PriceListItem rowOf(int row) const { return std::any_cast<rest::PriceListItem>(items->list()->model()->rowAt(row)); }

    // Null until show() is called, as items is until showItems().
    PriceListsPage *screen = nullptr;
    PriceListItemsPage *items = nullptr;
    std::int64_t retail = 0;
    std::int64_t vip = 0;
};

TEST_F(PriceListsTest, TheRowsTellTheirKindCountAndInheritance) {
    show(sessionWith(kListRights));
    ASSERT_EQ(screen->cards().size(), 2u);
    // Currency, kind, tax and price count in that order; the 14 is one Retail price for each
    // seeded item.
    EXPECT_EQ(screen->cards()[0]->subtitleLabel()->text(),
              QStringLiteral("ILS • ") + CatalogTexts::sale() + QStringLiteral(" • ") + CatalogTexts::taxInclusive() +
                  QStringLiteral(" • 14") + CatalogTexts::pricesCount());
    // Only the ending is compared: the parent's name and its adjustment, written with one decimal.
    EXPECT_TRUE(screen->cards()[1]->subtitleLabel()->text().endsWith(CatalogTexts::inheritsPart() + QStringLiteral("Retail (10.0%)")));
    EXPECT_NE(screen->cards()[0]->findChild<QWidget *>(QStringLiteral("defaultChip")), nullptr);
    // A parent that is not loaded shows no inheritance.
    rest::PriceList orphan = listOf(vip);
    // No list here has the id 999, and null is passed as the parent, as for a parent that could
    // not be found.
    orphan.parentId = 999;
    EXPECT_FALSE(features::catalog::priceListSubtitle(orphan, nullptr).contains(CatalogTexts::inheritsPart()));
}

TEST_F(PriceListsTest, FillingTellsHowManyPricesWereWrittenOrThatThereIsNoSource) {
    show(sessionWith(kListRights));
    screen->fill(listOf(vip));
    QDialog *choice = nullptr;
    // The chooser is found by its object name among the visible windows; the cast gives null for a
    // widget that is not a dialog, and the wait then goes on.
    ASSERT_TRUE(pumpUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("fillSources") && widget->isVisible()) choice = qobject_cast<QDialog *>(widget);
        }
        return choice != nullptr;
    }));
    // Each source button carries its list's id in its name, so the test does not depend on the
    // order of the buttons.
    auto *source = choice->findChild<QPushButton *>(QStringLiteral("source_%1").arg(retail));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->text(), QStringLiteral("Retail") + CatalogTexts::defaultSuffix());
    QTest::mouseClick(source, Qt::LeftButton);
    // Waits for a success message in particular, so another kind of message does not end the wait.
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(screen) && Snackbar::showingOn(screen)->kind() == SnackKind::success; }));
    // 14 items less the 2 that have a VIP price of their own: 12 are written, and the existing
    // ones do not count.
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), CatalogTexts::filled() + QStringLiteral("12") + CatalogTexts::pricesWord());
    EXPECT_EQ(bodies("POST", QStringLiteral("/price-lists/%1/fill").arg(vip)).front(), Json::parse(QStringLiteral(R"({"source_id":%1})").arg(retail).toStdString()));

    // A purchase list has no other list of its kind.
    store->add("price-lists", Json{{"name", "Buying"}, {"currency", "ILS"}, {"type", "purchase"}, {"is_active", true}});
    // The list was added straight to the store, so the page knows of it only after a refresh.
    screen->refresh();
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content && screen->lists().size() == 3; }));
    // The new list was added last and comes last on the page.
    screen->fill(screen->lists().back());
    // Checked without waiting: with nothing to copy from, the message is there as soon as fill()
    // returns.
    ASSERT_NE(Snackbar::showingOn(screen), nullptr);
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), CatalogTexts::noFillSource());
}

TEST_F(PriceListsTest, TheDialogStartsWithItsDefaultsAndSendsItsBody) {
    show(sessionWith(kListRights));
    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    features::catalog::PriceListFormDialog *dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (dialog = shownTopLevel<features::catalog::PriceListFormDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->field("currency")->text(), QStringLiteral("ILS"));
    EXPECT_EQ(dialog->parentChoice()->currentText(), CatalogTexts::independent());
    // An adjustment has a meaning only against a parent, so the field stays disabled while the
    // list is independent.
    EXPECT_FALSE(dialog->field("parent_adjustment_percent")->isEnabled());
    EXPECT_TRUE(dialog->statusSwitch()->isChecked());
    EXPECT_FALSE(dialog->defaultSwitch()->isChecked());
    QTest::keyClicks(dialog->field("name"), QStringLiteral("Export"));
    // Typed in lower case on purpose; the body below must hold USD.
    dialog->field("currency")->setText(QStringLiteral("usd"));
    dialog->field("max_discount_percent")->setText(QStringLiteral("1.2.3"));
    // Refused because of the two decimal points, with the error on that field. Nothing is sent:
    // the first POST body, checked below, already has the corrected 7.5.
    dialog->submit();
    EXPECT_EQ(dialog->fieldError("max_discount_percent"), CatalogTexts::invalidValue());
    dialog->field("max_discount_percent")->setText(QStringLiteral("7.5"));
    const int at = dialog->parentChoice()->findData(qlonglong(retail));
    dialog->parentChoice()->setCurrentIndex(at);
    // Setting the index from code does not emit activated(), which Qt keeps for a person's choice,
    // so the test emits it to have the dialog react as to a click.
    emit dialog->parentChoice()->activated(at);
    EXPECT_TRUE(dialog->field("parent_adjustment_percent")->isEnabled());
    // A percent below zero is allowed here and goes out as the number -2.5.
    QTest::keyClicks(dialog->field("parent_adjustment_percent"), QStringLiteral("-2.5"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // The dialog closes only after the save has gone through, so the request is there to be read.
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<features::catalog::PriceListFormDialog>() == nullptr; }));
    EXPECT_EQ(bodies("POST", QStringLiteral("/price-lists")).front(),
              Json::parse(QStringLiteral(R"({"name":"Export","currency":"USD","tax_inclusive":false,"type":"sales","parent_id":%1,
                                             "parent_adjustment_percent":-2.5,"max_discount_percent":7.5,"is_default":false,
                                             "is_active":true})").arg(retail).toStdString()));
    ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content && screen->lists().size() == 3; }));

    // An edited list shows what it holds, offers every list but itself as its parent, and sends
    // back unchanged what was not touched.
    screen->openForm(listOf(vip));
    // The first dialog is no longer visible by now, so the one found here is the edit form.
    ASSERT_TRUE(pumpUntil([&] { return (dialog = shownTopLevel<features::catalog::PriceListFormDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->field("name")->text(), QStringLiteral("VIP"));
    EXPECT_EQ(dialog->parentChoice()->currentText(), QStringLiteral("Retail"));
    EXPECT_EQ(dialog->parentChoice()->findData(QString::number(vip)), -1);
    EXPECT_TRUE(dialog->field("parent_adjustment_percent")->isEnabled());
    EXPECT_EQ(dialog->field("parent_adjustment_percent")->text(), QStringLiteral("10.0"));
    // A limit that was not set shows as an empty field, not as 0, and goes back as null.
    EXPECT_EQ(dialog->field("max_discount_percent")->text(), QString());
    EXPECT_EQ(dialog->statusSwitch()->text(), CatalogTexts::status() + QStringLiteral(" — ") + CatalogTexts::activeList());
    // Saving a picture does not create folders, so the folder is made first.
    QDir().mkpath(QStringLiteral(KELU_BUILD_DIR "/screens/catalog"));
    EXPECT_TRUE(dialog->grab().save(QStringLiteral(KELU_BUILD_DIR "/screens/catalog/price-list-dialog-edit.png")));
    // The one change made in this form; the text of the switch must follow it at once, and
    // is_active is the only value that differs in the body below.
    dialog->statusSwitch()->setChecked(false);
    EXPECT_EQ(dialog->statusSwitch()->text(), CatalogTexts::status() + QStringLiteral(" — ") + CatalogTexts::inactiveList());
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<features::catalog::PriceListFormDialog>() == nullptr; }));
    EXPECT_EQ(bodies("PUT", QStringLiteral("/price-lists/%1").arg(vip)).front(),
              Json::parse(QStringLiteral(R"({"name":"VIP","currency":"ILS","tax_inclusive":false,"type":"sales","parent_id":%1,
                                             "parent_adjustment_percent":10,"max_discount_percent":null,"is_default":false,
                                             "is_active":false})").arg(retail).toStdString()));
}

TEST_F(PriceListsTest, ItemPricesAreOwnInheritedOrNoneAndOneIsSet) {
    show(sessionWith(kListRights));
    showItems(listOf(vip), true);
    // The full list holds all 14 items, whether their price is their own or inherited.
    EXPECT_EQ(items->list()->model()->dataRows(), 14);
    EXPECT_EQ(features::catalog::priceRowPrice(rowOf(0), "ILS"), QStringLiteral("5.00 ILS"));
    // Row 2 is Item 3: Retail has 13.00, and 10 percent more gives 14.30.
    EXPECT_EQ(features::catalog::priceRowPrice(rowOf(2), "ILS"), CatalogTexts::inherited() + QStringLiteral("14.30"));
    // Built by hand, because every seeded item has an own or an inherited price in VIP.
    rest::PriceListItem bare;
    bare.itemId = 7;
    EXPECT_EQ(features::catalog::priceRowPrice(bare, "ILS"), CatalogTexts::noPrice());
    // A minimum quantity of 6 adds its own part to the subtitle, after the one about variants.
    bare.minQty = 6;
    bare.hasVariants = true;
    EXPECT_EQ(features::catalog::priceRowSubtitle(bare), CatalogTexts::parentOfVariants() + QStringLiteral(" • ") + CatalogTexts::fromQty() + QStringLiteral("6"));

    items->unpricedSwitch()->setChecked(true);
    // An inherited price counts as unpriced here: 14 rows less the 2 with their own price.
    ASSERT_TRUE(pumpUntil([&] { return items->state() == Page::State::content && items->list()->model()->dataRows() == 12; }));
    const QList<StandInRequest> asks = api.requestsTo("GET", QStringLiteral("/api/v2/price-lists/%1/items").arg(vip));
    EXPECT_EQ(QUrlQuery(asks.back().query).queryItemValue(QStringLiteral("unpriced")), QStringLiteral("1"));
    // Switching the filter asks from the first page again; a later page of the old list would not
    // fit the shorter one.
    EXPECT_EQ(QUrlQuery(asks.back().query).queryItemValue(QStringLiteral("page")), QStringLiteral("1"));

    // A negative price is refused; zero is a price.
    const rest::PriceListItem first = rowOf(0);
    // With the switch on, row 0 is no longer Item 1 but the first item without its own price. Its
    // row was copied above because it leaves the list once it is priced.
    items->editPrice(0);
    PromptDialog *prompt = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (prompt = shownTopLevel<PromptDialog>()) != nullptr; }));
    prompt->field()->setText(QStringLiteral("-1"));
    prompt->accept();
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(items) != nullptr; }));
    EXPECT_EQ(Snackbar::showingOn(items)->message(), CatalogTexts::enterValidPrice());
    items->editPrice(0);
    ASSERT_TRUE(pumpUntil([&] { return (prompt = shownTopLevel<PromptDialog>()) != nullptr; }));
    prompt->field()->setText(QStringLiteral("0"));
    prompt->accept();
    // Exactly one request: the refused -1 sent none.
    ASSERT_TRUE(pumpUntil([&] { return asked("PUT", QStringLiteral("/price-lists/%1/items").arg(vip)) == 1; }));
    // The price is written for a quantity of 1, and zero goes out as 0.0, not as a missing price.
    EXPECT_EQ(bodies("PUT", QStringLiteral("/price-lists/%1/items").arg(vip)).front(),
              Json::parse(QStringLiteral(R"({"rows":[{"item_id":%1,"min_qty":1.0,"price":0.0}]})").arg(first.itemId).toStdString()));
    // An own price of zero still counts as a price, so the item leaves the unpriced rows: 12
    // become 11.
    ASSERT_TRUE(pumpUntil([&] { return items->state() == Page::State::content && items->list()->model()->dataRows() == 11; }));
}

// A free coroutine taking pointers: its parameters are kept in the coroutine's frame, while the
// captures of a lambda coroutine would be lost with the lambda. The pointed-to variables must
// outlive the task, and the answer is read at the moment of asking.
QCoro::Task<bool> answered(const bool *may, int *asked) {
    ++*asked;
    co_return *may;
}

// Opened over another page, the item prices' back button goes back to it as a person does: the
// page is asked first, and stays when it may not go.
TEST_F(PriceListsTest, TheItemPricesGoBackToThePageUnderThemAskingFirst) {
    show(sessionWith(kListRights));
    PageStack stack;
    // A plain widget stands for the page underneath, so going back has somewhere to go.
    stack.push(new QWidget);
    auto *prices = new PriceListItemsPage(catalog, listOf(retail), true, sessionWith(kListRights), true);
    stack.push(prices);
    stack.resize(900, 600);
    stack.show();
    ASSERT_TRUE(pumpUntil([&] { return prices->state() != Page::State::loading; }));
    bool may = false;
    int asked = 0;
    LeaveGuard::install(prices, [&may, &asked] { return answered(&may, &asked); });
    auto *back = prices->findChild<QToolButton *>(QStringLiteral("backButton"));
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    // Waits until the question has been both asked and settled; a click while one is still open
    // would not test a second asking.
    ASSERT_TRUE(pumpUntil([&] { return asked == 1 && !LeaveGuard::asking(); }));
    // Gives a queued pop the chance to happen before the page is found still on top.
    QCoreApplication::processEvents();
    EXPECT_EQ(stack.top(), prices);
    may = true;
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return stack.count() == 1; }));
    // The earlier refusal is not remembered: the second click asks again and gets the new answer.
    EXPECT_EQ(asked, 2);
}

TEST_F(PriceListsTest, Pictures) {
    // The day is fixed, so the seeded data does not depend on when the test runs.
    seedDemoCompany(*store, calendarDay(2026, 3, 15));
    pictures(QStringLiteral("catalog"), QStringLiteral("price-lists"), [&](QSize size) -> QWidget * {
        show(sessionWith(kListRights), size);
        return screen;
    });
    pictures(QStringLiteral("catalog"), QStringLiteral("price-list-items"), [&](QSize size) -> QWidget * {
        show(sessionWith(kListRights), size);
        // The lists page is shown first because listOf() reads the VIP list from it; the picture
        // itself is of the item prices alone.
        showItems(listOf(vip), true, size);
        return items;
    });
}

}  // namespace

}  // namespace kelu

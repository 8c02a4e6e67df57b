// A new record saved again after the server made it but answered with a failure (a 503: the
// person cannot tell it was made, and presses save again): each form sends its submission's
// idempotency key with the retry, so the server keeps one record. One row per form: the lookup
// screens (units, variant attributes, salesmen, areas, account groups) and the promotion, item
// group and price list forms.
#include "catalog_page_fixture.h"
#include "../../presentation/kit/typed_keys.h"
#include "support/idempotency_key_of.h"

#include "features/catalog/group_form_dialog.h"
#include "features/catalog/price_list_form_dialog.h"
#include "features/catalog/promotion_form_page.h"
#include "features/catalog/units_page.h"
#include "features/catalog/variant_attributes_page.h"
#include "features/parties/areas_page.h"
#include "features/parties/party_groups_page.h"
#include "features/parties/salesmen_page.h"
#include "presentation/kit/form_dialog.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/lookup_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kelu {

namespace {

using features::catalog::GroupFormDialog;
using features::catalog::PriceListFormDialog;
using features::catalog::PromotionFormPage;

// One list covers all the forms of the table, so each row opens with the same session.
const std::vector<std::string> kRights = {
    "catalog.items.view",       "catalog.items.update",       "catalog.groups.view",     "catalog.groups.update",
    "catalog.price_lists.view", "catalog.price_lists.update", "catalog.promotions.view", "catalog.promotions.create",
    "parties.parties.view",     "parties.parties.update"};

// Typed into every form and looked for again by named(). The count is taken per collection, so
// sharing one name among the forms does no harm.
const char *const kName = "Once";

// The members are public because the table's lambdas reach them through a RetriedSaveTest
// reference from inside the test's derived class, where C++ refuses access to protected members of
// a base. At most one of the three widgets is open at a time, and each row closes its own before
// the next begins.
class RetriedSaveTest : public CatalogScreenFixture {
public:
    using CatalogScreenFixture::catalog;
    using CatalogScreenFixture::parties;

    void TearDown() override {
        delete lookup;
        delete promotion;
        delete dialog;
        CatalogScreenFixture::TearDown();
    }

    // The add form of a lookup screen, its name typed.
    FormPage *addOn(LookupScreenDecl decl) {
        // The declaration is moved into the page, so each row makes a new one.
        lookup = new LookupPage(std::move(decl), sessionWith(kRights));
        lookup->resize(900, 600);
        lookup->show();
        // Null tells the caller that the form did not open; the loop then stops at its ASSERT_NE,
        // with the row's name in the trace.
        if (!pumpUntil([&] { return lookup->state() != Page::State::loading; })) return nullptr;
        QTest::mouseClick(lookup->addButton(), Qt::LeftButton);
        auto *shown = shownTopLevel<FormDialog>();
        if (!shown) return nullptr;
        FormPage *form = shown->page();
        typeInto(form, "name", QString::fromLatin1(kName));
        return form;
    }
    // Keeps the dialog for clean-up, shows it and hands back the form page inside, so the loop
    // treats dialogs and plain pages alike.
    FormPage *inDialog(FormDialog *made) {
        dialog = made;
        made->show();
        return made->page();
    }
    // Fills in a promotion far enough to be saved: name, priority, type, one value and one item.
    // The item is put into the store first, so the saved promotion refers to an id the store
    // knows.
    FormPage *newPromotion() {
        rest::Item item;
        item.id = asInt(store->add("items", Json{{"sku", "IT1"}, {"name", "صنف"}, {"is_active", true}})["id"]);
        item.name = "صنف";
        features::catalog::PromotionFormHooks hooks;
        // The item is captured by value, since the page calls the picker after the local
        // variable's setup and may do so after this method returns.
        hooks.pickItem = [item](QWidget *) -> QCoro::Task<std::optional<rest::Item>> { co_return item; };
        promotion = new PromotionFormPage(catalog, sessionWith(kRights), std::nullopt, hooks);
        promotion->resize(900, 800);
        promotion->show();
        if (!pumpUntil([&] { return promotion->state() == Page::State::content; })) return nullptr;
        typeKeys(promotion->field("name"), QString::fromLatin1(kName));
        typeKeys(promotion->field("priority"), QStringLiteral("3"));
        // Chosen by the value stored with the entry, not by its position, so the order of the list
        // does not matter.
        promotion->typeChoice()->setCurrentIndex(promotion->typeChoice()->findData(qlonglong(2)));
        typeKeys(promotion->field("x"), QStringLiteral("200"));
        QTest::mouseClick(promotion->addItemButton(), Qt::LeftButton);
        // The picked item arrives through a coroutine. Its remove button appearing is the sign
        // that the item is on the form and that saving can start.
        if (!pumpUntil([&] { return promotion->removeButton(item.id) != nullptr; })) return nullptr;
        return promotion;
    }
    // Clears the field first, so that typed text does not join a value already there. A key with
    // no line edit behind it is passed over; the missing value then shows up in the save checks.
    static void typeInto(FormPage *form, const char *key, const QString &text) {
        auto *edit = qobject_cast<QLineEdit *>(form->form()->editor(key));
        if (!edit) return;
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Adds each comparison as 0 or 1, so two records of the same name give 2, which is the
    // duplicate the test looks for.
    int named(const char *collection) {
        int found = 0;
        for (const Json &record : store->collection(collection)) found += asString(jsonField(record, "name")) == kName;
        return found;
    }

    // QPointers turn null when their widget is deleted elsewhere, as a dialog may be after its
    // save, so the deletes here and in TearDown do not free anything twice.
    QPointer<LookupPage> lookup;
    QPointer<PromotionFormPage> promotion;
    QPointer<FormDialog> dialog;
};

TEST_F(RetriedSaveTest, ANewRecordTheServerMadeButAnsweredAsFailedIsMadeOnceWhenSavedAgain) {
    // The form's name is for the trace, the path is without "/api/v2", and the collection is where
    // the store keeps the records.
    struct Row {
        const char *form;
        QString path;
        const char *collection;
        // The form of a new record, filled in and on screen (null: it did not open).
        std::function<FormPage *(RetriedSaveTest &)> open;
    };
    // The lambdas capture nothing and get the running test as t. A new form needs only a row here,
    // as long as its lambda returns the page that carries the save button.
    const std::vector<Row> rows = {
        {"unit", QStringLiteral("/units"), "units",
         [](RetriedSaveTest &t) {
             FormPage *form = t.addOn(features::catalog::unitsScreen(t.catalog));
             // The unit form gets a code beside its name; the other lookup screens are saved with
             // the name alone.
             if (form) typeInto(form, "code", QStringLiteral("ONC"));
             return form;
         }},
        {"variant attribute", QStringLiteral("/variant-attributes"), "variant-attributes",
         [](RetriedSaveTest &t) { return t.addOn(features::catalog::variantAttributesScreen(t.catalog)); }},
        {"salesman", QStringLiteral("/salesmen"), "salesmen",
         [](RetriedSaveTest &t) { return t.addOn(features::parties::salesmenScreen(t.parties)); }},
        {"area", QStringLiteral("/areas"), "areas", [](RetriedSaveTest &t) { return t.addOn(features::parties::areasScreen(t.parties)); }},
        {"account group", QStringLiteral("/party-groups"), "party-groups",
         [](RetriedSaveTest &t) { return t.addOn(features::parties::partyGroupsScreen(t.parties)); }},
        {"promotion", QStringLiteral("/promotions"), "promotions", [](RetriedSaveTest &t) { return t.newPromotion(); }},
        {"item group", QStringLiteral("/item-groups"), "item-groups",
         [](RetriedSaveTest &t) {
             auto *made = new GroupFormDialog(nullptr, t.catalog, std::nullopt, {}, {}, sessionWith(kRights));
             QTest::keyClicks(made->field("name"), QString::fromLatin1(kName));
             return t.inDialog(made);
         }},
        {"price list", QStringLiteral("/price-lists"), "price-lists",
         [](RetriedSaveTest &t) {
             auto *made = new PriceListFormDialog(nullptr, t.catalog, std::nullopt, {}, sessionWith(kRights));
             QTest::keyClicks(made->field("name"), QString::fromLatin1(kName));
             return t.inDialog(made);
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.form);
        // A dialog's form goes with its dialog once saved.
        const QPointer<FormPage> form = row.open(*this);
        ASSERT_NE(form, nullptr);
        const QString path = QStringLiteral("/api/v2") + row.path;
        // Requests are counted from here, so before and before + 1 are the places of this row's
        // two sends.
        const qsizetype before = api.requestsTo("POST", path).size();
        // The server makes the record and answers 503: the person sees a failure and saves again.
        store->failAfterNextWrite = true;
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // The form must still be there after the failure; had it closed, the wait would time out
        // and fail the row.
        ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("POST", path).size() == before + 1 && form && !form->busy(); }));
        EXPECT_EQ(named(row.collection), 1);
        // The key is kept after a failure. It is what the second click sends again.
        EXPECT_FALSE(form->submissionKey().isEmpty());
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // Success looks different by form: a dialog goes away with its page, while a page that
        // stays empties its key, so that its next submission is not taken for this one. The null
        // check comes first because the form may be gone.
        ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("POST", path).size() == before + 2 && (!form || form->submissionKey().isEmpty()); }));
        // A count of 2 would mean that the server took the retry for a new submission.
        EXPECT_EQ(named(row.collection), 1);
        const QList<StandInRequest> posts = api.requestsTo("POST", path);
        // Checked on its own, since two missing keys would also be equal.
        EXPECT_FALSE(keyOf(posts[before]).isEmpty());
        EXPECT_EQ(keyOf(posts[before]).toStdString(), keyOf(posts[before + 1]).toStdString());
        // Closed before the next row, so that shownTopLevel() cannot find a dialog left over from
        // this one.
        delete lookup;
        delete promotion;
        delete dialog;
    }
}

}  // namespace

}  // namespace kelu

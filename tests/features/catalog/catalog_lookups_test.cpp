// The units and variant attributes on the lookup screen against the demo tenant: a unit's code
// goes in upper case and its decimal places default to 2, restoring the default units asks the
// server and reloads; an attribute's values go trimmed without blanks or repeats, and come back
// one per line in the edit form and joined in the row. Pictures in build/screens/catalog.
#include "catalog_page_fixture.h"

#include "features/catalog/catalog_texts.h"
#include "core/l10n/page_texts.h"
#include "features/catalog/units_page.h"
#include "features/catalog/variant_attributes_page.h"
#include "presentation/kit/form_dialog.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/lookup_page.h"
#include "presentation/kit/snackbar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace kelu {

namespace {

const std::vector<std::string> kCatalogRights = {"catalog.items.view", "catalog.items.update"};

// Tests both screens through the same LookupPage, told apart only by the declaration given to
// show(). The server, the store and the request helpers come from the base fixture.
class CatalogLookupsTest : public CatalogScreenFixture {
protected:
    // The page is deleted while the base fixture it works through is still up.
    void TearDown() override {
        delete screen;
        CatalogScreenFixture::TearDown();
    }
    // Unlike a bare show, this returns after the first load has ended, so tests can read rows or
    // the state at once. The asserting macro inside is why it must return void.
    void show(LookupScreenDecl decl, const AppSession &session, QSize size = {900, 600}) {
        delete screen;
        screen = new LookupPage(std::move(decl), session);
        screen->resize(size);
        screen->show();
        ASSERT_TRUE(pumpUntil([&] { return screen->state() != Page::State::loading; }));
    }
    // With a row it clicks that row's card to edit it, without one it clicks the add button. Null
    // means no form dialog came up.
    FormPage *open(std::optional<int> row) {
        if (row) QTest::mouseClick(screen->rowCard(*row), Qt::LeftButton);
        else QTest::mouseClick(screen->addButton(), Qt::LeftButton);
        auto *dialog = shownTopLevel<FormDialog>();
        return dialog ? dialog->page() : nullptr;
    }
    // Gives null for an editor of another kind, such as the multi-line "values" field, which the
    // tests cast themselves.
    static QLineEdit *line(FormPage *form, const char *key) { return qobject_cast<QLineEdit *>(form->form()->editor(key)); }
    // Fits only saves that are expected to succeed, since a refused one keeps the dialog open and
    // the first wait would run out.
    void saveAndWait(FormPage *form) {
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return shownTopLevel<FormDialog>() == nullptr; }));
        ASSERT_TRUE(pumpUntil([&] { return screen->state() == Page::State::content; }));
    }

    LookupPage *screen = nullptr;
};

TEST_F(CatalogLookupsTest, AUnitGoesInUpperCaseWithTwoDecimalPlacesUnlessAWholeNumberIsGiven) {
    store->add("units", Json{{"code", "PCS"}, {"name", "قطعة"}, {"decimal_places", 0}});
    show(features::catalog::unitsScreen(catalog), sessionWith(kCatalogRights));
    EXPECT_EQ(screen->rowCard(0)->findChild<QLabel *>(QStringLiteral("rowSubtitle"))->text(), QStringLiteral("PCS"));
    // This unit was stored without an active flag; a missing flag must not be read as stopped.
    EXPECT_EQ(screen->rowCard(0)->findChild<QWidget *>(QStringLiteral("stoppedChip")), nullptr);

    FormPage *form = open(std::nullopt);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(line(form, "decimal_places")->text(), QStringLiteral("2"));
    QTest::keyClicks(line(form, "code"), QStringLiteral("kg"));
    QTest::keyClicks(line(form, "name"), QStringLiteral("Kilo"));
    line(form, "decimal_places")->clear();
    // Letters are no whole number, so the body must carry the default: "ab" ends up as 2, just as
    // "kg" ends up as "KG".
    QTest::keyClicks(line(form, "decimal_places"), QStringLiteral("ab"));
    saveAndWait(form);
    ASSERT_EQ(bodies("POST", QStringLiteral("/units")).size(), 1u);
    EXPECT_EQ(bodies("POST", QStringLiteral("/units")).front(), Json::parse(R"({"code":"KG","name":"Kilo","decimal_places":2})"));

    form = open(0);
    ASSERT_NE(form, nullptr);
    // A stored 0 is a real value and must not be replaced by the default of 2 when the form is
    // filled.
    EXPECT_EQ(line(form, "decimal_places")->text(), QStringLiteral("0"));
    line(form, "decimal_places")->setText(QStringLiteral("3"));
    saveAndWait(form);
    EXPECT_EQ(asInt(bodies("PUT", QStringLiteral("/units/%1").arg(screen->rows()[0].id)).front()["decimal_places"]), 3);
}

TEST_F(CatalogLookupsTest, RestoringTheDefaultUnitsAsksTheServerAndReloads) {
    show(features::catalog::unitsScreen(catalog), sessionWith(kCatalogRights));
    EXPECT_EQ(screen->state(), Page::State::empty);
    ASSERT_NE(screen->extraButton(), nullptr);
    EXPECT_EQ(screen->extraButton()->text(), CatalogTexts::unitsRestore());
    QTest::mouseClick(screen->extraButton(), Qt::LeftButton);
    // The store started empty, so all four rows come from the restore and from the reload that
    // follows it.
    ASSERT_TRUE(pumpUntil([&] { return screen->rows().size() == 4; }));
    EXPECT_EQ(asked("POST", QStringLiteral("/units/defaults")), 1);
    // The request carries no body: which units are the defaults is left to the server.
    EXPECT_TRUE(api.requestsTo("POST", QStringLiteral("/api/v2/units/defaults")).front().body.isEmpty());
    ASSERT_NE(Snackbar::showingOn(screen), nullptr);
    EXPECT_EQ(Snackbar::showingOn(screen)->message(), PageTexts::pageDone());
    // Tabbing goes from the restore action above the list into the list, and on to the add button.
    std::vector<QWidget *> tabbed;
    // The focus chain is a ring that also holds hidden widgets and ones Tab skips. The walk ends
    // on coming back to its start and keeps just the stops a user would reach.
    for (QWidget *at = screen->extraButton()->nextInFocusChain(); at && at != screen->extraButton(); at = at->nextInFocusChain()) {
        if (at->isVisible() && (at->focusPolicy() & Qt::TabFocus)) tabbed.push_back(at);
    }
    ASSERT_GE(tabbed.size(), 2u);
    EXPECT_EQ(tabbed.front(), screen->findChild<QWidget *>(QStringLiteral("lookupRows")));
    const auto add = std::find(tabbed.begin(), tabbed.end(), screen->addButton());
    ASSERT_NE(add, tabbed.end());
    // Starts after the list itself, because a widget is not its own ancestor. Whatever lies
    // between the list and the add button must be inside the list.
    for (auto at = tabbed.begin() + 1; at != add; ++at) EXPECT_TRUE(screen->findChild<QWidget *>(QStringLiteral("lookupRows"))->isAncestorOf(*at));

    // Without the update right there is nothing to restore.
    show(features::catalog::unitsScreen(catalog), sessionWith({"catalog.items.view"}));
    EXPECT_EQ(screen->extraButton(), nullptr);
}

TEST_F(CatalogLookupsTest, AttributeValuesGoTrimmedWithoutBlanksOrRepeatsAndComeBackOnePerLine) {
    show(features::catalog::variantAttributesScreen(catalog), sessionWith(kCatalogRights));
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("lookupNote"))->text(), CatalogTexts::attributesNote());
    FormPage *form = open(std::nullopt);
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(line(form, "name"), QStringLiteral("Colour"));
    // Four lines go in: "red", an empty one, "blue" with spaces around it, and "red" again.
    // Trimming, dropping the blank and keeping the first of each repeat leaves red and blue in the
    // order typed.
    qobject_cast<QPlainTextEdit *>(form->form()->editor("values"))->setPlainText(QStringLiteral("red\n\n  blue  \nred"));
    saveAndWait(form);
    EXPECT_EQ(bodies("POST", QStringLiteral("/variant-attributes")).front(), Json::parse(R"({"name":"Colour","values":["red","blue"]})"));
    ASSERT_EQ(screen->rows().size(), 1u);
    // The row joins the values with the Arabic comma and a space, even when the values are Latin.
    EXPECT_EQ(screen->rowCard(0)->findChild<QLabel *>(QStringLiteral("rowSubtitle"))->text(), QStringLiteral("red، blue"));
    EXPECT_EQ(screen->rowCard(0)->findChild<QWidget *>(QStringLiteral("stoppedChip")), nullptr);

    form = open(0);
    ASSERT_NE(form, nullptr);
    // The edit form is filled from the saved list, so the blank line, the spaces and the repeat
    // are gone from the text as well.
    EXPECT_EQ(qobject_cast<QPlainTextEdit *>(form->form()->editor("values"))->toPlainText(), QStringLiteral("red\nblue"));
}

TEST_F(CatalogLookupsTest, Pictures) {
    seedDemoCompany(*store, calendarDay(2026, 3, 15));
    // The callback builds a fresh page for each size it is given and hands it back still owned by
    // the fixture; the next call deletes it, so a returned page is good only until then.
    pictures(QStringLiteral("catalog"), QStringLiteral("units"), [&](QSize size) -> QWidget * {
        show(features::catalog::unitsScreen(catalog), sessionWith(kCatalogRights), size);
        return screen;
    });
    pictures(QStringLiteral("catalog"), QStringLiteral("variant-attributes"), [&](QSize size) -> QWidget * {
        show(features::catalog::variantAttributesScreen(catalog), sessionWith(kCatalogRights), size);
        return screen;
    });
}

}  // namespace

}  // namespace kelu

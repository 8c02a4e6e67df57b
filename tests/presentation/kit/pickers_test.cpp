// The back-office pickers and form fields. The search sheet over searches the test answers
// when it chooses: one search on opening, one for a burst of typing, the text trimmed, and a
// late answer never replacing the latest one; failures with the server's message or the
// sheet's own. Against the stand-in: the supplier sheet's requests and rows, the party sheet's
// search on each edit, the item sheet's Enter, the account sheet's chart with its filters, badges and balance colours, and the
// warehouse drop-down with its scope and default. The rules of the fields as tables.
#include "presentation/kit/shoot_directions.h"
#include "presentation/kit/shown_top_level.h"
#include "support/pump_until.h"
#include "support/tenant_fixture.h"

#include "core/theme/app_palette.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/parties/parties_api.h"
#include "data/api/reports/reports_api.h"
#include "data/network/api_exception.h"
#include "data/v2/v2_api.h"
#include "presentation/kit/account_picker.h"
#include "presentation/kit/day_start.h"
#include "presentation/kit/doc_labels.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/party_field.h"
#include "presentation/kit/pick_sheets.h"
#include "presentation/kit/search_sheet.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/kit/warehouse_dropdown.h"

#include <QComboBox>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QAction>
#include <QToolButton>
#include <QTimer>
#include <QUrlQuery>

#include <deque>

namespace kelu {

namespace {

// Searches that end when the test lets them: each holds until released, in any order. Each
// waits once for a gate of its own, which the test opens. The gate is an action, whose signal is
// public: awaiting QTimer::timeout hands its private signal's tag on as a null reference.
class HeldSearches {
public:
    // `server` ends the search with an ApiException that carries its own message, `other` with a
    // plain runtime error.
    enum class Fail { none, server, other };
    struct Held {
        QString query;
        Fail fail = Fail::none;
        // Shared with the waiting coroutine, so the gate lives as long as either of them holds it.
        std::shared_ptr<QAction> gate;
        // Set as soon as the search resumes, even when it then throws. Tests wait on it for
        // answers the sheet drops, since those change nothing that can be seen.
        bool passed = false;
    };
    // Entries are added at the back and not removed, so an index names the same search for the
    // whole test; index 0 is the one started on opening.
    std::deque<Held> held;

    // The outcome is written before the gate is triggered because the search reads it on resuming.
    // The trigger comes from the event loop, so the caller must pump before the answer is there.
    // The index must belong to a search that has already started.
    void release(std::size_t index, Fail fail = Fail::none) {
        held[index].fail = fail;
        QTimer::singleShot(0, held[index].gate.get(), &QAction::trigger);
    }
};

// The search records itself before it suspends, so a test can count it as soon as it is started.
// `searches` is a plain pointer and must outlive the coroutine.
QCoro::Task<std::vector<SheetRow>> heldSearch(HeldSearches *searches, QString query) {
    auto gate = std::make_shared<QAction>();
    searches->held.push_back({query, HeldSearches::Fail::none, gate});
    // Taken before the wait, because later searches may be added by the time this one resumes.
    const std::size_t index = searches->held.size() - 1;
    co_await qCoro(gate.get(), &QAction::triggered);
    searches->held[index].passed = true;
    if (searches->held[index].fail == HeldSearches::Fail::server) throw ApiException(QStringLiteral("مرفوض"), 403);
    if (searches->held[index].fail == HeldSearches::Fail::other) throw std::runtime_error("disk full");
    // The row's text names the query it answers, and its value is the query itself, so a test can
    // tell whose rows are shown and what a tap hands back.
    co_return std::vector<SheetRow>{{QStringLiteral("نتيجة ") + query, QString(), std::nullopt, query}};
}

// The sheet's search keeps the pointer to `searches`, which must therefore outlive the sheet.
SearchSheet *heldSheet(QWidget *parent, HeldSearches *searches) {
    SearchSheetSetup setup;
    setup.title = QStringLiteral("اختيار");
    setup.fallbackError = QStringLiteral("تعذّر");
    setup.emptyText = QStringLiteral("لا شيء");
    setup.searchOnEnter = true;
    setup.search = [searches](QString query) { return heldSearch(searches, std::move(query)); };
    return new SearchSheet(parent, std::move(setup));
}

// Gives an empty string while there are no rows, so it can be polled before the first answer.
QString firstRow(const SearchSheet *sheet) {
    return sheet->list()->count() ? sheet->list()->item(0)->text() : QString();
}

class PickersTest : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
        // The party sheet's height is later measured against these 700 pixels.
        window.resize(1000, 700);
        window.show();
    }
    // An assertion that fails leaves a test before it deletes its sheet; dialogs still visible are
    // closed here, while `window` still exists.
    void TearDown() override {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) dialog->reject();
        }
    }
    std::shared_ptr<V2Api> v2;
    QWidget window;
};

// Header and active flags keep the record's own defaults; a test that needs others sets them on
// the returned copy.
rest::LedgerAccount account(std::string code, std::string name, std::optional<double> balance = std::nullopt,
                            std::string nature = "debit") {
    rest::LedgerAccount out;
    out.code = std::move(code);
    out.name = std::move(name);
    out.type = "asset";
    out.balance = balance;
    out.nature = std::move(nature);
    return out;
}

// The name is made from the id, so warehouse(2, "B", false) is called "W2".
rest::Warehouse warehouse(std::int64_t id, std::string code, bool isDefault, bool active = true) {
    rest::Warehouse out;
    out.id = id;
    out.code = std::move(code);
    out.name = "W" + std::to_string(id);
    out.isDefault = isDefault;
    out.isActive = active;
    return out;
}

}  // namespace

TEST(SearchSheet, OneSearchOnOpeningAndOneForABurstOfTyping) {
    QWidget window;
    window.show();
    HeldSearches searches;
    SearchSheet *sheet = heldSheet(&window, &searches);
    sheet->show();
    // The opening search starts within show(), with an empty query: nothing has been pumped in
    // between.
    ASSERT_EQ(searches.held.size(), 1U);
    EXPECT_EQ(searches.held[0].query, QString());
    EXPECT_EQ(sheet->bodyState(), QStringLiteral("loading"));
    searches.release(0);
    ASSERT_TRUE(pumpUntil([&] { return sheet->bodyState() == QStringLiteral("rows"); }));

    // Two letters and a third within the pause send one search, trimmed.
    QTest::keyClicks(sheet->field(), QStringLiteral("  ab"));
    QTest::keyClicks(sheet->field(), QStringLiteral("c  "));
    // Right after the keys the count is still the one from opening; the second search needs the
    // event loop to run through the pause.
    EXPECT_EQ(searches.held.size(), 1U);
    ASSERT_TRUE(pumpUntil([&] { return searches.held.size() == 2; }));
    // The field holds "  abc  " by then: blanks at both ends are dropped.
    EXPECT_EQ(searches.held[1].query, QStringLiteral("abc"));
    EXPECT_EQ(sheet->searchesStarted(), 2);
    // Enter searches at once.
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    // The search for the same text is still held, so neither an unanswered search nor an unchanged
    // text keeps Enter from starting another.
    ASSERT_EQ(searches.held.size(), 3U);
    // Deleted by hand because `searches` is destroyed before `window`; a sheet left to its parent
    // would outlive the searches it points to.
    delete sheet;
}

TEST(SearchSheet, ALateAnswerNeverReplacesTheLatestOne) {
    QWidget window;
    window.show();
    HeldSearches searches;
    SearchSheet *sheet = heldSheet(&window, &searches);
    sheet->show();
    sheet->searchNow(QStringLiteral("old"));
    sheet->searchNow(QStringLiteral("new"));
    // Index 0 is the opening search, 1 is "old" and 2 is "new"; the releases below go by these
    // places.
    ASSERT_EQ(searches.held.size(), 3U);
    searches.release(2);
    ASSERT_TRUE(pumpUntil([&] { return firstRow(sheet) == QStringLiteral("نتيجة new"); }));
    // The older ones answer afterwards, one well, one failing: both are dropped.
    searches.release(1);
    searches.release(0, HeldSearches::Fail::server);
    // Dropped answers leave no trace in the sheet, so the searches themselves tell when both have
    // resumed.
    ASSERT_TRUE(pumpUntil([&] { return searches.held[0].passed && searches.held[1].passed; }));
    // One more turn for whatever the sheet does with an ended search after the coroutine has
    // marked itself passed.
    QCoreApplication::processEvents();
    EXPECT_EQ(firstRow(sheet), QStringLiteral("نتيجة new"));
    EXPECT_EQ(sheet->bodyState(), QStringLiteral("rows"));
    EXPECT_TRUE(sheet->errorText().isEmpty());

    // A failure of the latest shows its message; the rows from before stay but are not shown.
    sheet->searchNow(QStringLiteral("x"));
    searches.release(3, HeldSearches::Fail::server);
    ASSERT_TRUE(pumpUntil([&] { return sheet->bodyState() == QStringLiteral("error"); }));
    EXPECT_EQ(sheet->errorText(), QStringLiteral("مرفوض"));
    // The list still holds the rows of "new", although the body shows the error in their place.
    EXPECT_EQ(firstRow(sheet), QStringLiteral("نتيجة new"));
    // Any other failure shows the sheet's own text.
    sheet->searchNow(QStringLiteral("y"));
    searches.release(4, HeldSearches::Fail::other);
    ASSERT_TRUE(pumpUntil([&] { return sheet->bodyState() == QStringLiteral("error"); }));
    EXPECT_EQ(sheet->errorText(), QStringLiteral("تعذّر"));
    // Tapping a row answers its value.
    sheet->searchNow(QStringLiteral("pick"));
    searches.release(5);
    ASSERT_TRUE(pumpUntil([&] { return sheet->bodyState() == QStringLiteral("rows"); }));
    // A list takes its clicks on the viewport, and visualItemRect() is given in the viewport's
    // coordinates.
    QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {},
                      sheet->list()->visualItemRect(sheet->list()->item(0)).center());
    ASSERT_TRUE(sheet->answer().has_value());
    // The cast needs the exact type stored, here the QString that heldSearch put into the row.
    EXPECT_EQ(std::any_cast<QString>(*sheet->answer()), QStringLiteral("pick"));
    delete sheet;
}

TEST(PickerRows, SubtitlesJoinWhatIsPresent) {
    rest::PartyRef bare;
    bare.name = "Bare";
    // With neither a code nor a mobile the subtitle is empty, not a lone separator.
    EXPECT_EQ(partySubtitle(bare), QString());
    rest::PartyRef full = bare;
    full.code = "S-7";
    full.mobile = "0599000111";
    EXPECT_EQ(partySubtitle(full), QStringLiteral("S-7 · 0599000111"));
    full.code.reset();
    // Without the code its separator goes too.
    EXPECT_EQ(partySubtitle(full), QStringLiteral("0599000111"));
    EXPECT_EQ(partyFieldText(std::nullopt), QString());
    EXPECT_EQ(partyFieldText(bare), QStringLiteral("Bare"));
    bare.code = "C1";
    // The code stands in brackets only when there is one, as the line for the same party without a
    // code shows.
    EXPECT_EQ(partyFieldText(bare), QStringLiteral("Bare (C1)"));

    rest::Item item;
    item.sku = "SKU-1";
    EXPECT_EQ(itemSubtitle(item), QStringLiteral("SKU-1"));
    rest::ItemBarcode code;
    code.barcode = "729000";
    item.barcodes.push_back(code);
    rest::Unit unit;
    unit.name = "قطعة";
    item.baseUnit = unit;
    // The order is SKU, barcode, base unit; before the last two were set the SKU stood alone.
    EXPECT_EQ(itemSubtitle(item), QStringLiteral("SKU-1 · 729000 · قطعة"));
}

TEST(AccountRules, BadgesFiltersAndBalanceColours) {
    EXPECT_EQ(accountBadge("1"), QStringLiteral("1"));
    EXPECT_EQ(accountBadge("1101"), QStringLiteral("1101"));
    // Codes of one and of four characters are shown whole above, while this one of five is cut to
    // its first two.
    EXPECT_EQ(accountBadge("11010"), QStringLiteral("11"));
    // The same cut for Arabic-Indic digits: five characters but ten bytes in UTF-8, so it has to
    // go by characters, not bytes.
    EXPECT_EQ(accountBadge("١١٠١٠"), QStringLiteral("١١"));

    rest::LedgerAccount header = account("1", "Assets");
    header.isHeader = true;
    EXPECT_FALSE(accountOffered(header, true, QString()));
    // A search that matches the header's name does not bring it back while headers are left out.
    EXPECT_FALSE(accountOffered(header, true, QStringLiteral("assets")));
    EXPECT_TRUE(accountOffered(header, false, QString()));
    rest::LedgerAccount closed = account("12", "Old box");
    closed.isActive = false;
    // An inactive account is refused even where headers are let in.
    EXPECT_FALSE(accountOffered(closed, false, QString()));
    const rest::LedgerAccount cash = account("1101", "Main Cash");
    EXPECT_TRUE(accountOffered(cash, true, QStringLiteral("main cash")));
    EXPECT_TRUE(accountOffered(cash, true, QStringLiteral("MAIN")));
    // The text may match part of the code as well as part of the name: "110" is found in "1101".
    EXPECT_TRUE(accountOffered(cash, true, QStringLiteral("110")));
    EXPECT_FALSE(accountOffered(cash, true, QStringLiteral("bank")));

    struct Case {
        std::optional<double> balance;
        std::string nature;
        std::optional<QColor> colour;
    };
    // The sign is read against the account's nature: 50 is an error colour for a debit account and
    // a success colour for a credit one, and -50 the reverse. An amount as small as 0.004 counts
    // as zero and gives an invalid QColor, while no balance at all gives no colour.
    for (const Case &c : std::vector<Case>{{50, "debit", AppColor::error},
                                           {-50, "debit", AppColor::success},
                                           {50, "credit", AppColor::success},
                                           {-50, "credit", AppColor::error},
                                           {0.004, "debit", QColor()},
                                           {std::nullopt, "debit", std::nullopt}}) {
        EXPECT_EQ(balanceColour(account("1", "x", c.balance, c.nature)), c.colour)
            << c.balance.value_or(-1) << " " << c.nature;
    }
    EXPECT_EQ(accountSubtitle(account("1101", "x")), QStringLiteral("1101 · asset"));
}

TEST(WarehouseRules, ScopesActiveFilterAndTheAutomaticChoice) {
    // Warehouse 2 is a default but inactive, so the active filter has to drop it before the
    // automatic choice is made; the choice then falls on 3.
    const std::vector<rest::Warehouse> all{warehouse(1, "A", false), warehouse(2, "B", true, false),
                                           warehouse(3, "C", true)};
    const std::vector<rest::Warehouse> active = keptWarehouses(all, true, nullptr);
    ASSERT_EQ(active.size(), 2U);
    EXPECT_EQ(automaticWarehouse(active)->id, 3);
    // With no default among them the first in the list is taken.
    EXPECT_EQ(automaticWarehouse(keptWarehouses({warehouse(1, "A", false), warehouse(4, "D", false)}, true, nullptr))->id, 1);
    EXPECT_EQ(automaticWarehouse({}), std::nullopt);

    UserScopes scopes;
    scopes.warehouseIds = {2, 5};
    const std::vector<rest::Warehouse> many{warehouse(1, "A", false), warehouse(2, "B", false), warehouse(5, "E", false),
                                            warehouse(6, "F", false)};
    // The scope names 2 and 5, so 1 and 6 fall out and the order of the list is kept.
    const std::vector<rest::Warehouse> scoped = keptWarehouses(many, false, &scopes);
    ASSERT_EQ(scoped.size(), 2U);
    EXPECT_EQ(scoped[0].id, 2);
    EXPECT_EQ(scoped[1].id, 5);
    const UserScopes unlimited;
    // A scope object that names no warehouses limits nothing, so all four stay.
    EXPECT_EQ(keptWarehouses(many, false, &unlimited).size(), 4U);
    EXPECT_EQ(warehouseEntryText(warehouse(2, "B", false)), QStringLiteral("W2 (B)"));
}

TEST(FormLabels, StatusChipsMoveKindsAndDays) {
    EXPECT_EQ(docStatusLook(QStringLiteral("draft")).label, QStringLiteral("مسودة"));
    EXPECT_EQ(docStatusLook(QStringLiteral("posted")).colour, AppColor::success);
    EXPECT_EQ(docStatusLook(QStringLiteral("closed")).colour, AppColor::info);
    EXPECT_EQ(docStatusLook(QStringLiteral("cancelled")).colour, AppColor::error);
    // An unknown status is shown under its raw name and in amber, so a new one from the server
    // still gets a chip.
    EXPECT_EQ(docStatusLook(QStringLiteral("archived")).label, QStringLiteral("archived"));
    EXPECT_EQ(docStatusLook(QStringLiteral("archived")).colour, AppColor::amber);
    EXPECT_EQ(moveKindLabel(QStringLiteral("transfer_in")), QStringLiteral("نقل وارد"));
    // Unknown kinds of movement likewise fall back to the raw name.
    EXPECT_EQ(moveKindLabel(QStringLiteral("scrap")), QStringLiteral("scrap"));

    const QDateTime evening(QDate(2026, 3, 14), QTime(21, 45, 10), Qt::LocalTime);
    EXPECT_EQ(startOfDay(evening), QDateTime(QDate(2026, 3, 14), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(startOfToday().time(), QTime(0, 0));
    const DateRange range = datePickerRange(QDate(2026, 7, 1));
    // Both ends are the first of January: for a day in 2026 the range begins ten years earlier, in
    // 2016, and ends two years later, in 2028.
    EXPECT_EQ(range.first, QDate(2016, 1, 1));
    EXPECT_EQ(range.last, QDate(2028, 1, 1));
}

TEST(DateField, APickedDayArrivesAtMidnightAndClearingNeedsLeave) {
    std::vector<std::optional<QDateTime>> changes;
    DateFieldSetup setup;
    setup.label = QStringLiteral("التاريخ");
    // The starting value carries a time of 15:30; the field shows the day alone.
    setup.value = QDateTime(QDate(2026, 1, 5), QTime(15, 30), Qt::LocalTime);
    setup.onChanged = [&](std::optional<QDateTime> value) { changes.push_back(value); };
    DateField fixed(setup);
    EXPECT_FALSE(fixed.showsClear());
    EXPECT_EQ(fixed.field()->text(), QStringLiteral("2026/01/05"));
    fixed.choose(QDate(2026, 2, 9));
    ASSERT_EQ(changes.size(), 1U);
    // The hour of the former value is not carried over to the picked day.
    EXPECT_EQ(*changes[0], QDateTime(QDate(2026, 2, 9), QTime(0, 0), Qt::LocalTime));

    // The same setup serves the second field. It still holds 5 January, and its callback writes to
    // the same `changes`, so the count goes on from 1.
    setup.clearable = true;
    DateField clearable(setup);
    EXPECT_TRUE(clearable.showsClear());
    QTest::mouseClick(clearable.endButton(), Qt::LeftButton);
    ASSERT_EQ(changes.size(), 2U);
    EXPECT_EQ(changes[1], std::nullopt);
    // With the value gone there is nothing left to clear, so the mark goes as well.
    EXPECT_FALSE(clearable.showsClear());
}

TEST_F(PickersTest, TheSupplierSheetListsWithoutAFilterThenSearchesTheTypedText) {
    api.route("GET", QStringLiteral("/api/v2/parties/lookup"), [](const StandInRequest &request) {
        // The query is echoed in the first row's name, so the rows tell which search they answer.
        const QString q = QUrlQuery(request.query).queryItemValue(QStringLiteral("q"));
        Json rows = Json::array();
        rows.push_back({{"id", 7}, {"name", "مورد " + q.toStdString()}, {"code", "S-7"}, {"mobile", "0599"}});
        rows.push_back({{"id", 8}, {"name", "بلا رمز"}});
        return StandInReply::ok(rows);
    });
    PartiesApi parties(v2);
    SearchSheet *sheet = supplierSheet(&window, parties);
    sheet->show();
    ASSERT_TRUE(pumpUntil([&] { return sheet->bodyState() == QStringLiteral("rows"); }));
    ASSERT_EQ(api.requestsTo("GET", QStringLiteral("/api/v2/parties/lookup")).size(), 1);
    const QUrlQuery first(api.requestsTo("GET", QStringLiteral("/api/v2/parties/lookup")).at(0).query);
    // Holds both when "q" is left out and when it is sent empty.
    EXPECT_FALSE(first.hasQueryItem(QStringLiteral("q")) && !first.queryItemValue(QStringLiteral("q")).isEmpty());
    EXPECT_EQ(first.queryItemValue(QStringLiteral("role")), QStringLiteral("supplier"));
    ASSERT_EQ(sheet->list()->count(), 2);
    // The query was empty, so the name ends in the blank before it; a line break parts the name
    // from the subtitle.
    EXPECT_EQ(sheet->list()->item(0)->text(), QStringLiteral("مورد \n") + QStringLiteral("S-7 · 0599"));
    EXPECT_EQ(sheet->list()->item(1)->text(), QStringLiteral("بلا رمز"));

    sheet->field()->setText(QStringLiteral(" زيت "));
    ASSERT_TRUE(pumpUntil([&] { return api.requestsTo("GET", QStringLiteral("/api/v2/parties/lookup")).size() == 2; }));
    const QUrlQuery second(api.requestsTo("GET", QStringLiteral("/api/v2/parties/lookup")).at(1).query);
    // Decoded in full because Arabic letters travel percent-encoded; the blanks around the typed
    // word are gone.
    EXPECT_EQ(second.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("زيت"));
    // The text is checked as well as the state, since the first rows also count as "rows".
    ASSERT_TRUE(pumpUntil([&] { return sheet->bodyState() == QStringLiteral("rows") && firstRow(sheet).contains(QStringLiteral("زيت")); }));

    shootDirections(sheet, QStringLiteral("supplier-sheet"));
    QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {},
                      sheet->list()->visualItemRect(sheet->list()->item(0)).center());
    ASSERT_TRUE(sheet->answer().has_value());
    EXPECT_EQ(std::any_cast<rest::PartyRef>(*sheet->answer()).id, 7);
    delete sheet;
}

TEST_F(PickersTest, ARefusedCustomerSearchShowsTheServersMessage) {
    const StandInReply refused =
        StandInReply::error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("لا تملك صلاحية"));
    // Two refusals are queued: the direct call below takes the first and the sheet's own search
    // the second.
    api.enqueue("GET", QStringLiteral("/api/v2/parties/lookup"), {refused, refused});
    PartiesApi parties(v2);
    // The message the endpoint itself reports for this refusal.
    const auto direct = waitOutcome(parties.customers(QString()));
    ASSERT_TRUE(direct.exception);
    // The fallback passed is empty, so a text that is not empty must come from the exception
    // itself.
    const QString expected = TaskLauncher::messageOf(direct.exception, QString());
    ASSERT_FALSE(expected.isEmpty());
    SearchSheet *sheet = customerSheet(&window, parties);
    sheet->show();
    ASSERT_TRUE(pumpUntil([&] { return sheet->bodyState() == QStringLiteral("error"); }));
    EXPECT_EQ(sheet->errorText(), expected);
    EXPECT_NE(sheet->errorText(), QStringLiteral("تعذّر تحميل الزبائن"));
    // Request 0 was the direct call, so the sheet's search is request 1.
    EXPECT_EQ(QUrlQuery(api.requestsTo("GET", QStringLiteral("/api/v2/parties/lookup")).at(1).query)
                  .queryItemValue(QStringLiteral("role")),
              QStringLiteral("customer"));
    delete sheet;
}

TEST_F(PickersTest, ThePartySheetSearchesEachEditButOneCharacterAndKeepsItsRowsOnAFailure) {
    api.route("GET", QStringLiteral("/api/v2/parties/lookup"), [](const StandInRequest &request) {
        const QString q = QUrlQuery(request.query).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        // One query is made to fail so that the rows of the search before it can be seen to stay.
        if (q == QStringLiteral("xx")) return StandInReply::error(500, QStringLiteral("ERR_SERVER"), QStringLiteral("عطل"));
        Json rows = Json::array();
        rows.push_back({{"id", 7}, {"name", "سامي " + q.toStdString()}, {"code", "C-7"}, {"mobile", "0599123"}});
        rows.push_back({{"id", 8}, {"name", "رنا"}, {"code", "C-8"}});
        rows.push_back({{"id", 9}, {"name", "بلا بيانات"}});
        return StandInReply::ok(rows);
    });
    const QString path = QStringLiteral("/api/v2/parties/lookup");
    auto queries = [&] {
        QStringList out;
        for (const auto &request : api.requestsTo("GET", path)) {
            const QUrlQuery query(request.query);
            // A blank goes out as "+", as forms write it.
            out << (query.hasQueryItem(QStringLiteral("q"))
                        ? query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).replace(QLatin1Char('+'), QLatin1Char(' '))
                        : QStringLiteral("<none>"));
        }
        return out;
    };
    PartiesApi parties(v2);
    SearchSheet *sheet = partyPickerSheet(&window, parties, QStringLiteral("customer"));
    sheet->show();
    ASSERT_TRUE(pumpUntil([&] { return sheet->bodyState() == QStringLiteral("rows"); }));
    EXPECT_EQ(queries(), QStringList{QStringLiteral("<none>")});
    EXPECT_EQ(QUrlQuery(api.requestsTo("GET", path).at(0).query).queryItemValue(QStringLiteral("role")), QStringLiteral("customer"));
    EXPECT_EQ(sheet->field()->placeholderText(), QStringLiteral("الاسم أو الهاتف أو الكود"));
    // Mobile, else code, else nothing under the name.
    ASSERT_EQ(sheet->list()->count(), 3);
    // This party has both a mobile and a code, and the mobile wins.
    EXPECT_EQ(sheet->list()->item(0)->text(), QStringLiteral("سامي \n0599123"));
    EXPECT_EQ(sheet->list()->item(1)->text(), QStringLiteral("رنا\nC-8"));
    EXPECT_EQ(sheet->list()->item(2)->text(), QStringLiteral("بلا بيانات"));

    // (The test's key clicks type Latin letters only.) One character sends nothing, the second searches at once with both (blanks kept), back to
    // one sends nothing, and the empty text searches without "q".
    sheet->field()->setFocus();
    QTest::keyClicks(sheet->field(), QStringLiteral(" "));
    QTest::keyClicks(sheet->field(), QStringLiteral("s"));
    ASSERT_TRUE(pumpUntil([&] { return queries().size() == 2; }));
    // The leading blank is part of the query here, unlike in the supplier sheet, which trims; it
    // also counts as one of the two characters.
    EXPECT_EQ(queries().at(1), QStringLiteral(" s"));
    QTest::keyClick(sheet->field(), Qt::Key_Backspace);
    QTest::keyClick(sheet->field(), Qt::Key_Backspace);
    // Two edits but one request: " " is a single character and is passed over, and the empty text
    // after it is searched.
    ASSERT_TRUE(pumpUntil([&] { return queries().size() == 3; }));
    EXPECT_EQ(queries().at(2), QStringLiteral("<none>"));
    // Enter searches even with one character.
    QTest::keyClicks(sheet->field(), QStringLiteral("r"));
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    ASSERT_TRUE(pumpUntil([&] { return queries().size() == 4; }));
    EXPECT_EQ(queries().at(3), QStringLiteral("r"));
    // "r" followed by the line break is the end of the first row's name, so this waits for the
    // rows of that very search.
    ASSERT_TRUE(pumpUntil([&] { return sheet->bodyState() == QStringLiteral("rows") && firstRow(sheet).contains(QStringLiteral("r\n")); }));

    // A failed search clears the progress, keeps the rows and shows no message.
    sheet->setSearchText(QString());
    QTest::keyClicks(sheet->field(), QStringLiteral("xx"));
    // The state reads "rows" before and after the failure, so the end of loading is what shows
    // that the answer has come. The first "x" is a single character and adds no request; "xx" is
    // the fifth.
    ASSERT_TRUE(pumpUntil([&] { return queries().size() == 5 && !sheet->loading(); }));
    EXPECT_EQ(sheet->bodyState(), QStringLiteral("rows"));
    EXPECT_TRUE(sheet->errorText().isEmpty());
    EXPECT_TRUE(firstRow(sheet).contains(QStringLiteral("r\n")));
    // Seven tenths of the window's 700 pixels is 490; the tolerance admits roughly 455 to 525.
    EXPECT_NEAR(double(sheet->height()) / window.height(), 0.7, 0.05);

    shootDirections(sheet, QStringLiteral("party-picker-sheet"));
    QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {},
                      sheet->list()->visualItemRect(sheet->list()->item(1)).center());
    ASSERT_TRUE(sheet->answer().has_value());
    EXPECT_EQ(std::any_cast<rest::PartyRef>(*sheet->answer()).id, 8);
    delete sheet;
}

TEST_F(PickersTest, TheAccountSheetLoadsTheChartOnceAndFiltersIt) {
    api.route("GET", QStringLiteral("/api/v2/accounts"), [](const StandInRequest &) {
        Json rows = Json::array();
        // The chart mixes a header, two ordinary accounts and an inactive one, so a single load
        // exercises both filters.
        rows.push_back({{"id", 1}, {"code", "1"}, {"name", "Assets"}, {"type", "asset"}, {"is_header", true}});
        rows.push_back({{"id", 2}, {"code", "1101"}, {"name", "Main Cash"}, {"type", "asset"}, {"subtype", "cash"}, {"balance", 250.5}});
        rows.push_back({{"id", 3}, {"code", "21010"}, {"name", "Suppliers"}, {"type", "liability"}, {"nature", "credit"}, {"balance", -40}});
        rows.push_back({{"id", 4}, {"code", "1199"}, {"name", "Closed box"}, {"type", "asset"}, {"is_active", false}});
        return StandInReply::ok(rows);
    });
    ReportsApi reports(v2);
    auto *sheet = new AccountSheet(&window, reports, true, QStringLiteral("الحساب"));
    sheet->show();
    ASSERT_TRUE(pumpUntil([&] { return !sheet->loading(); }));
    const QList<StandInRequest> sent = api.requestsTo("GET", QStringLiteral("/api/v2/accounts"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(QUrlQuery(sent.at(0).query).queryItemValue(QStringLiteral("with_balance")), QStringLiteral("1"));
    // Of the four rows the header "1" and the inactive "1199" are left out.
    ASSERT_EQ(sheet->visible().size(), 2U);
    EXPECT_EQ(sheet->list()->count(), 2);
    shootDirections(sheet, QStringLiteral("account-sheet"));
    QTest::keyClicks(sheet->field(), QStringLiteral("  SUPP "));
    // The filter works on the chart already loaded, so the result is there without pumping. Blanks
    // around the text are dropped and case is ignored: "  SUPP " finds "Suppliers".
    ASSERT_EQ(sheet->visible().size(), 1U);
    EXPECT_EQ(sheet->visible().front().code, "21010");
    // These letters are added to the text already in the field, and the longer text matches
    // nothing.
    QTest::keyClicks(sheet->field(), QStringLiteral("zz"));
    EXPECT_TRUE(sheet->visible().empty());
    // Typing has filtered twice and the server has still been asked once.
    EXPECT_EQ(api.requestsTo("GET", QStringLiteral("/api/v2/accounts")).size(), 1);
    sheet->field()->clear();
    // The index counts the visible accounts, not the rows received: with the field cleared, 0 is
    // "1101", not the header that came first.
    sheet->choose(0);
    ASSERT_TRUE(sheet->answer().has_value());
    EXPECT_EQ(sheet->answer()->code, "1101");
    delete sheet;
}

TEST_F(PickersTest, ADisabledAccountPickerWithAValueShowsTheSearchMarkAndIgnoresTaps) {
    ReportsApi reports(v2);
    AccountPickerSetup setup;
    setup.label = QStringLiteral("الحساب");
    setup.value = account("1101", "Main Cash");
    setup.clearable = true;
    setup.enabled = false;
    AccountPicker picker(reports, setup);
    picker.show();
    EXPECT_FALSE(picker.showsClear());
    // The same button stands for clearing and for searching; while the picker is disabled it must
    // not offer to clear, although there is a value and `clearable` is set.
    EXPECT_NE(picker.clearButton()->text(), QStringLiteral("✕"));
    EXPECT_FALSE(picker.clearButton()->icon().isNull());
    EXPECT_EQ(picker.field()->text(), QStringLiteral("1101 — Main Cash"));
    picker.tap();
    // A turn of the event loop, so that a sheet opened with a delay would be found as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownTopLevel<AccountSheet>(), nullptr);

    std::vector<std::optional<rest::LedgerAccount>> changes;
    // The setup is reused with its value, so the second picker differs in being enabled and in
    // reporting changes.
    setup.enabled = true;
    setup.onChanged = [&](std::optional<rest::LedgerAccount> value) { changes.push_back(value); };
    AccountPicker enabled(reports, setup);
    EXPECT_TRUE(enabled.showsClear());
    QTest::mouseClick(enabled.clearButton(), Qt::LeftButton);
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0], std::nullopt);
    EXPECT_TRUE(enabled.field()->text().isEmpty());
    // Once the value is cleared the label stands in the empty field as its placeholder.
    EXPECT_EQ(enabled.field()->placeholderText(), QStringLiteral("الحساب"));
}

TEST_F(PickersTest, TheWarehouseDropdownKeepsItsScopeAndChoosesTheDefault) {
    api.route("GET", QStringLiteral("/api/v2/warehouses"), [](const StandInRequest &) {
        Json rows = Json::array();
        rows.push_back({{"id", 1}, {"code", "A"}, {"name", "W1"}, {"is_default", false}});
        // A default that is inactive: it must neither be listed nor be chosen, which leaves the
        // choice to warehouse 3.
        rows.push_back({{"id", 2}, {"code", "B"}, {"name", "W2"}, {"is_default", true}, {"is_active", false}});
        rows.push_back({{"id", 3}, {"code", "C"}, {"name", "W3"}, {"is_default", true}});
        return StandInReply::ok(rows);
    });
    InventoryApi inventory(v2);
    std::vector<std::optional<rest::Warehouse>> changes;
    WarehouseDropdownSetup setup;
    setup.label = QStringLiteral("المستودع");
    setup.activeOnly = true;
    setup.autoSelect = true;
    setup.onChanged = [&](std::optional<rest::Warehouse> value) { changes.push_back(value); };
    WarehouseDropdown dropdown(inventory, setup);
    // The drop-down is not shown in this test, so its loading does not depend on being visible.
    ASSERT_TRUE(pumpUntil([&] { return !dropdown.loading(); }));
    // The automatic choice is reported through onChanged like a person's, and once.
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0]->id, 3);
    EXPECT_EQ(dropdown.combo()->count(), 2);
    EXPECT_EQ(dropdown.combo()->currentText(), QStringLiteral("W3 (C)"));

    // A value that is not kept shows no selection and is not changed.
    setup.autoSelect = false;
    // Warehouse 2 is the inactive one, so the held value names an entry that the filter removes.
    setup.value = 2;
    changes.clear();
    WarehouseDropdown other(inventory, setup);
    ASSERT_TRUE(pumpUntil([&] { return !other.loading(); }));
    // A combo box gives -1 when no entry is selected; the first entry must not be taken in place
    // of the missing one.
    EXPECT_EQ(other.combo()->currentIndex(), -1);
    // The form is not told of a change, so the id it already holds is not overwritten just because
    // the list was loaded.
    EXPECT_TRUE(changes.empty());
}

}  // namespace kelu


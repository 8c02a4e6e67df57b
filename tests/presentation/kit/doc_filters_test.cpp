// The document filter bars: presets drawn and passed by calendar day, the range chip, the
// status and salesman choices clearing their fields, the debounced search (one pass per burst,
// trimmed, from the value the list holds when the timer fires), and pictures of the three bars
// in both languages, wide and narrow (build/screens/filters).
#include "support/pump_until.h"
#include "picture_language.h"

#include "core/l10n/accounting_texts.h"
#include "presentation/kit/acc_doc_filters.h"
#include "presentation/kit/debounced_search.h"
#include "presentation/kit/doc_filter_bar.h"
#include "presentation/kit/doc_filters.h"
#include "presentation/kit/date_field.h"
#include "presentation/kit/status_doc_filters.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace kelu {

namespace {

CalendarDay day(int y, unsigned m, unsigned d) { return calendarDay(y, m, d); }

// A list screen's side of a bar: it keeps every value passed on and hands it back.
template <typename Bar, typename State>
struct Holder {
    std::vector<State> passed;
    Bar *bar = nullptr;
    std::function<void(State)> take() {
        return [this](State value) {
            passed.push_back(value);
            if (bar) bar->setValue(value);
        };
    }
};

TEST(AccDocFilters, PresetsPassAndDrawByCalendarDay) {
    CalendarDay today = day(2026, 3, 10);
    Holder<AccDocFilters, AccDocFilterState> list;
    AccDocFilterState start = AccDocFilterState::thisMonth(today);
    start.status = "posted";
    start.search = "RV";
    AccDocFilters bar(start, list.take(), [&] { return today; });
    list.bar = &bar;
    EXPECT_TRUE(bar.presets()->chip(DatePreset::month)->selected());
    EXPECT_FALSE(bar.presets()->chip(DatePreset::today)->selected());

    QTest::mouseClick(bar.presets()->chip(DatePreset::week), Qt::LeftButton);
    ASSERT_EQ(list.passed.size(), 1u);
    EXPECT_EQ(list.passed[0].from, day(2026, 3, 4));
    EXPECT_EQ(list.passed[0].to, day(2026, 3, 10));
    EXPECT_EQ(list.passed[0].status, "posted");
    EXPECT_EQ(list.passed[0].search, "RV");
    EXPECT_TRUE(bar.presets()->chip(DatePreset::week)->selected());

    QTest::mouseClick(bar.presets()->chip(DatePreset::all), Qt::LeftButton);
    EXPECT_FALSE(list.passed.back().from);
    EXPECT_FALSE(list.passed.back().to);
    EXPECT_TRUE(bar.presets()->chip(DatePreset::all)->selected());
    EXPECT_EQ(bar.presets()->rangeChip()->text(), AccountingTexts::allPeriods());

    // A picked range of one day on that day is "today"; the chip names the day twice.
    today = day(2026, 3, 5);
    bar.presets()->chooseRange(day(2026, 3, 5), day(2026, 3, 5));
    EXPECT_TRUE(bar.presets()->chip(DatePreset::today)->selected());
    EXPECT_EQ(bar.presets()->rangeChip()->text(), QStringLiteral("2026/03/05 — 2026/03/05"));

    // On the first of the month two chips are one range.
    today = day(2026, 3, 1);
    bar.setValue(AccDocFilterState::thisMonth(today));
    EXPECT_TRUE(bar.presets()->chip(DatePreset::today)->selected());
    EXPECT_TRUE(bar.presets()->chip(DatePreset::month)->selected());

    // The status choice lists the statuses themselves under its caption.
    QStringList items;
    for (int i = 0; i < bar.status()->count(); ++i) items << bar.status()->itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("الكل"), QStringLiteral("مسودة"), QStringLiteral("مُرحّل"), QStringLiteral("ملغى")}));
    EXPECT_EQ(bar.findChild<QLabel *>(QStringLiteral("statusCaption"))->text(), QStringLiteral("الحالة"));
    // "All" in the status choice passes a value without status.
    bar.setValue(list.passed[0]);
    bar.status()->activated(0);
    EXPECT_FALSE(list.passed.back().status);
    EXPECT_EQ(list.passed.back().from, day(2026, 3, 4));
}

TEST(DebouncedSearch, OneTrimmedPassPerBurstFromTheValueHeldWhenTheTimerFires) {
    const CalendarDay today = day(2026, 3, 15);
    Holder<StatusDocFilters, StatusDocFilterState> list;
    StatusDocFilters bar(StatusDocFilterState::thisMonth(today), list.take(), QStringLiteral("رقم المستند"));
    list.bar = &bar;
    QLineEdit *field = bar.search()->field();
    QTest::keyClicks(field, QStringLiteral("  ab"));
    // A status chosen while the timer runs.
    QTest::mouseClick(bar.statusChips()[1], Qt::LeftButton);
    ASSERT_EQ(list.passed.size(), 1u);
    EXPECT_EQ(list.passed[0].status, "draft");
    QTest::keyClicks(field, QStringLiteral("c "));
    EXPECT_TRUE(bar.search()->pending());
    ASSERT_TRUE(pumpUntil([&] { return list.passed.size() == 2; }));
    EXPECT_FALSE(bar.search()->pending());
    EXPECT_EQ(list.passed[1].search, "abc");
    // The status chosen meanwhile is kept, not the value of the first keystroke.
    EXPECT_EQ(list.passed[1].status, "draft");
    EXPECT_EQ(list.passed[1].from, day(2026, 3, 1));
    EXPECT_TRUE(bar.search()->clearButton()->isVisibleTo(&bar));

    // Clearing passes the empty search (not an absent one) after the delay.
    QTest::mouseClick(bar.search()->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(field->text().isEmpty());
    ASSERT_TRUE(pumpUntil([&] { return list.passed.size() == 3; }));
    EXPECT_EQ(list.passed[2].search, "");
    EXPECT_FALSE(bar.search()->clearButton()->isVisibleTo(&bar));

    // "All" clears the status; clearing "to" leaves "from" and the status.
    QTest::mouseClick(bar.statusChips()[0], Qt::LeftButton);
    EXPECT_FALSE(list.passed.back().status);
    EXPECT_TRUE(bar.statusChips()[0]->selected());
    QTest::mouseClick(bar.statusChips()[2], Qt::LeftButton);
    ASSERT_TRUE(bar.toField()->showsClear());
    QTest::mouseClick(bar.toField()->endButton(), Qt::LeftButton);
    EXPECT_FALSE(list.passed.back().to);
    EXPECT_EQ(list.passed.back().from, day(2026, 3, 1));
    EXPECT_EQ(list.passed.back().status, "posted");
}

QCoro::Task<std::vector<rest::Salesman>> someSalesmen() {
    rest::Salesman active;
    active.id = 3;
    active.name = "سامي";
    rest::Salesman stopped;
    stopped.id = 4;
    stopped.name = "رامي";
    stopped.isActive = false;
    co_return std::vector<rest::Salesman>{active, stopped};
}

QCoro::Task<std::vector<rest::Salesman>> noSalesmen() {
    throw std::runtime_error("unreachable");
    co_return std::vector<rest::Salesman>{};
}

TEST(DocFilters, SalesmenAreTheActiveOnesAndTheirChoiceClears) {
    const CalendarDay today = day(2026, 3, 15);
    Holder<DocFilters, DocFilterState> list;
    DocFilters bar(DocFilterState::today(today), list.take(), &someSalesmen, [&] { return today; });
    list.bar = &bar;
    ASSERT_TRUE(pumpUntil([&] { return !bar.loadingSalesmen(); }));
    ASSERT_EQ(bar.salesman()->count(), 2);
    EXPECT_TRUE(bar.presets()->chip(DatePreset::today)->selected());
    bar.salesman()->activated(1);
    EXPECT_EQ(list.passed.back().salesmanId, 3);
    bar.salesman()->activated(0);
    EXPECT_FALSE(list.passed.back().salesmanId);
    // The sales lists' range is never open: presets only move it.
    QTest::mouseClick(bar.presets()->chip(DatePreset::month), Qt::LeftButton);
    EXPECT_EQ(list.passed.back().from, day(2026, 3, 1));

    DocFilters failing(DocFilterState::today(today), {}, &noSalesmen, [&] { return today; });
    ASSERT_TRUE(pumpUntil([&] { return !failing.loadingSalesmen(); }));
    EXPECT_EQ(failing.salesman()->count(), 1);
    DocFilters receipts(DocFilterState::today(today), {}, {}, [&] { return today; });
    EXPECT_EQ(receipts.salesman(), nullptr);
}

TEST(DocFilterBars, PicturesInBothLanguagesWideAndNarrow) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/filters");
    QDir().mkpath(folder);
    const PictureLanguage keep;
    const CalendarDay today = day(2026, 3, 15);
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        PictureLanguage::use(language);
        for (const auto &[width, shape] : {std::pair{900, QStringLiteral("wide")}, std::pair{380, QStringLiteral("narrow")}}) {
            AccDocFilterState acc = AccDocFilterState::thisMonth(today);
            acc.status = "posted";
            auto accBar = std::make_unique<AccDocFilters>(acc, nullptr, [&] { return today; });
            DocFilterState sales = DocFilterState::today(today);
            sales.search = "INV-10";
            auto docBar = std::make_unique<DocFilters>(sales, nullptr, &someSalesmen, [&] { return today; });
            StatusDocFilterState inv = StatusDocFilterState::thisMonth(today);
            inv.status = "draft";
            auto invBar = std::make_unique<StatusDocFilters>(inv, nullptr, QStringLiteral("رقم المستند / مرجع المورد"));
            ASSERT_TRUE(pumpUntil([&] { return !docBar->loadingSalesmen(); }));
            for (const auto &[bar, name] : {std::pair<QWidget *, const char *>{accBar.get(), "accounting"},
                                            std::pair<QWidget *, const char *>{docBar.get(), "sales"},
                                            std::pair<QWidget *, const char *>{invBar.get(), "inventory"}}) {
                bar->setAttribute(Qt::WA_StyledBackground);
                bar->resize(width, bar->sizeHint().height());
                bar->show();
                for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
                EXPECT_TRUE(bar->grab().save(
                    QStringLiteral("%1/%2-%3-%4.png").arg(folder, QLatin1String(name), shape, language.code())));
            }
        }
    }
}

}  // namespace

}  // namespace kelu

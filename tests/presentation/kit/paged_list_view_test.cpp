// The paged list against the tenant API stand-in: pages fetched over HTTPS as a list screen
// fetches them, the footer's states, the load-more rule near the end, failures of the first and
// of a further page, reloads by the controller and by F5, and a late answer that never replaces
// a newer one.
#include "support/pump_until.h"
#include "support/tenant_fixture.h"

#include "data/v2/v2_api.h"
#include "presentation/kit/paged_list_controller.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/state_views.h"
#include "presentation/navigation/desk_shortcuts.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>

#include <stdexcept>

namespace kelu {

namespace {

const QString kPath = QStringLiteral("/api/v2/vouchers");

struct Voucher {
    std::int64_t id = 0;
    QString number;
};

// The shared pointer is taken by value so that the coroutine's own frame keeps the API alive while
// it is suspended on the answer.
QCoro::Task<Paginated<Voucher>> fetchVouchers(std::shared_ptr<V2Api> api, int page) {
    Json query = Json::object();
    query["page"] = page;
    const Json envelope = co_await api->getEnvelope(QStringLiteral("/vouchers"), std::move(query));
    co_return Paginated<Voucher>::fromBody(envelope, [](const Json &row) {
        return Voucher{asInt(jsonField(row, "id"), 0), QString::fromStdString(asString(jsonField(row, "number")))};
    });
}

// The page's fetch, counting the answers that came back.
QCoro::Task<Paginated<Voucher>> counted(QCoro::Task<Paginated<Voucher>> fetch, int &answered) {
    Paginated<Voucher> page = co_await std::move(fetch);
    // Reached only when the fetch succeeded: an exception leaves at the co_await and is not
    // counted. The counter is held by reference, so it must outlive the task.
    ++answered;
    co_return page;
}

// Numbers run on from `first`, so a page's rows can be told apart: vouchers(31, 30) gives ids 31
// to 60 and "V-31" to "V-60".
Json vouchers(int first, int count) {
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) {
        rows.push_back({{"id", first + i}, {"number", "V-" + std::to_string(first + i)}});
    }
    return rows;
}

// A request without a page, or with one that is no number, gives 0 here, so it is not counted as a
// request for page 1.
int pageOf(const StandInRequest &request) {
    return QUrlQuery(request.query).queryItemValue(QStringLiteral("page")).toInt();
}

class PagedListTest : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
    }

    // A list of vouchers over the stand-in; `pageSize` as the endpoint uses it.
    PagedListView *makeList(int pageSize, PagedListModel::Loader loader = {}) {
        if (!loader) {
            auto v2Api = v2;
            loader = PagedListModel::source<Voucher>(
                [v2Api](int page) { return fetchVouchers(v2Api, page); });
        }
        auto *model = new PagedListModel(
            std::move(loader),
            [](const std::any &row, int, int role) -> QVariant {
                // Rows as tall as a list screen's.
                if (role == Qt::SizeHintRole) return QSize(0, 72);
                if (role != Qt::DisplayRole) return {};
                // The cast throws std::bad_any_cast when a row holds another type, so a loader
                // given by a test must hand over Voucher rows or none.
                return std::any_cast<const Voucher &>(row).number;
            },
            pageSize);
        // The new view is built before the assignment destroys the old one. A test that needs a
        // second list therefore resets `view` first, or both would exist for a moment with the
        // same controller.
        view = std::make_unique<PagedListView>(model, &controller, QStringLiteral("لا توجد سندات"), QIcon());
        // The height matters: 25 or 30 rows of 72 pixels make 1800 or 2160, more than 800, so a
        // full page leaves something to scroll.
        view->resize(600, 800);
        view->show();
        return view.get();
    }

    // This is also true before a load has begun, so the tests mostly pair it with a row count or a
    // request count that shows the load took place.
    bool settled() const {
        return !view->model()->loadingFirst() && !view->model()->loadingMore();
    }
    int requestsFor(int page) const {
        int count = 0;
        // The comparison binds tighter than the addition, so each request adds 1 when its page
        // matches and 0 otherwise.
        for (const StandInRequest &request : api.requestsTo("GET", kPath)) count += pageOf(request) == page;
        return count;
    }
    // The range is waited for because rows in the model do not mean the list has laid them out;
    // with a maximum of 0 setting the value would move nothing. A failed assertion here leaves
    // this helper, not the test that called it.
    void scrollToEnd() {
        QScrollBar *bar = view->list()->verticalScrollBar();
        ASSERT_TRUE(pumpUntil([&] { return bar->maximum() > 0; }));
        bar->setValue(bar->maximum());
    }

    std::shared_ptr<V2Api> v2;
    // Declared before `view` and so destroyed after it, because the view is given this
    // controller's address.
    PagedListController controller;
    std::unique_ptr<PagedListView> view;
};

TEST_F(PagedListTest, OnePageShowsItsRowsWithNoFooterAndTwoFullPagesEndWithTheText) {
    // After the rows come the page number, the page size, the total and the last page. Here page 1
    // is also the last, so no footer is due.
    api.route("GET", kPath, [](const StandInRequest &) { return StandInReply::page(vouchers(1, 3), 1, 30, 3, 1); });
    PagedListView *list = makeList(30);
    ASSERT_TRUE(pumpUntil([&] { return list->model()->shows() == PagedListModel::Shows::rows; }));
    EXPECT_EQ(list->current(), list->list());
    EXPECT_EQ(list->model()->dataRows(), 3);
    EXPECT_EQ(list->model()->index(0).data().toString(), QStringLiteral("V-1"));
    EXPECT_EQ(list->model()->footer(), PagedListModel::Footer::none);
    ASSERT_NE(list->footer(), nullptr);
    // The footer widget exists even when there is nothing to tell; what is missing is a label
    // inside it.
    EXPECT_EQ(list->footer()->findChild<QLabel *>(), nullptr);

    // Two pages of 30 with lastPage 2: the spinner while page 2 remains, then the end text.
    api.route("GET", kPath, [](const StandInRequest &request) {
        // Page 2 starts at (2 - 1) * 30 + 1 = 31, so the two pages join into 1 to 60 without
        // overlap.
        const int page = pageOf(request);
        return StandInReply::page(vouchers((page - 1) * 30 + 1, 30), page, 30, 60, 2);
    });
    controller.refresh();
    ASSERT_TRUE(pumpUntil([&] { return settled() && list->model()->dataRows() == 30; }));
    EXPECT_EQ(list->model()->footer(), PagedListModel::Footer::spinner);
    EXPECT_NE(list->footer()->findChild<QWidget *>(), nullptr);
    scrollToEnd();
    ASSERT_TRUE(pumpUntil([&] { return settled() && list->model()->dataRows() == 60; }));
    // Reaching the end can bring several scroll movements; together they may cost one request.
    EXPECT_EQ(requestsFor(2), 1);
    EXPECT_EQ(list->model()->footer(), PagedListModel::Footer::endText);
    // The label is waited for apart from the model's state, and footer() is read anew on each turn
    // instead of being kept from before.
    ASSERT_TRUE(pumpUntil([&] { return list->footer() && list->footer()->findChild<QLabel *>(); }));
    EXPECT_EQ(list->footer()->findChild<QLabel *>()->text(), QStringLiteral("لا مزيد من النتائج"));
    // At the last page, further movements ask for nothing.
    list->list()->verticalScrollBar()->setValue(0);
    scrollToEnd();
    // The offset equals the maximum, so the distance alone would allow a load; it is refused
    // because page 2 was the last.
    EXPECT_FALSE(list->model()->loadMoreNear(list->list()->verticalScrollBar()->maximum(),
                                             list->list()->verticalScrollBar()->maximum()));
    // One request for the single page at first, then pages 1 and 2 after the refresh.
    EXPECT_EQ(api.requestsTo("GET", kPath).size(), 3);
}

TEST_F(PagedListTest, TheNextPageIsAskedForOnlyWithin300PixelsOfTheEnd) {
    // Three pages of 25 leave page 3 unread after page 2, so a load too many would show up as a
    // request for it.
    api.route("GET", kPath, [](const StandInRequest &request) {
        const int page = pageOf(request);
        return StandInReply::page(vouchers((page - 1) * 25 + 1, 25), page, 25, 75, 3);
    });
    PagedListView *list = makeList(25);
    ASSERT_TRUE(pumpUntil([&] { return settled() && list->model()->dataRows() == 25; }));
    PagedListModel *model = list->model();
    // The rule itself: offset at least maximum - 300.
    EXPECT_FALSE(model->loadMoreNear(699, 1000));
    // With a maximum of 1000 the limit is 700; 699 is one pixel short, so the refused call must
    // not have started a load either.
    EXPECT_FALSE(model->loadingMore());
    EXPECT_TRUE(model->loadMoreNear(700, 1000));
    // While one further page is on its way no second one is asked for.
    EXPECT_FALSE(model->loadMoreNear(1000, 1000));
    ASSERT_TRUE(pumpUntil([&] { return settled() && model->dataRows() == 50; }));
    EXPECT_EQ(requestsFor(2), 1);
    // The arrival of page 2 does not by itself ask for page 3.
    EXPECT_EQ(requestsFor(3), 0);
}

TEST_F(PagedListTest, AFailedFirstPageShowsTheServersMessageOrTheFixedTextAndRetryLoadsPageOneAgain) {
    // The queued refusal answers the first request; the route below serves the ones after it, here
    // the retry.
    api.enqueue("GET", kPath, StandInReply::error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("ممنوع")));
    api.route("GET", kPath, [](const StandInRequest &) { return StandInReply::page(vouchers(1, 2), 1, 30, 2, 1); });
    PagedListView *list = makeList(30);
    ASSERT_TRUE(pumpUntil([&] { return list->model()->shows() == PagedListModel::Shows::error; }));
    EXPECT_EQ(list->current(), list->errorView());
    const QString serverText = list->errorView()->messageLabel()->text();
    // The server's exact words are not pinned down: it is enough that there is a text and that it
    // differs from the fixed one.
    EXPECT_FALSE(serverText.isEmpty());
    EXPECT_NE(serverText, QStringLiteral("تعذّر تحميل البيانات"));
    // Retry shows the skeleton at once, then the rows.
    QTest::mouseClick(list->errorView()->retryButton(), Qt::LeftButton);
    // The event loop has not been pumped since the click, so the skeleton must come from the click
    // itself and not from an answer.
    EXPECT_NE(qobject_cast<SkeletonList *>(list->current()), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return list->model()->shows() == PagedListModel::Shows::rows; }));
    EXPECT_EQ(requestsFor(1), 2);

    // A failure that is no server refusal shows the fixed text.
    view.reset();
    // The co_return is not reached, but it makes the lambda a coroutine, so the exception is kept
    // in the task and appears where the task is awaited, not at the call.
    makeList(30, [](int) -> QCoro::Task<PagedListModel::Page> {
        throw std::runtime_error("disk on fire");
        co_return PagedListModel::Page{};
    });
    // `list` still points to the view that was reset, so the new one is read through `view`.
    ASSERT_TRUE(pumpUntil([&] { return view->model()->shows() == PagedListModel::Shows::error; }));
    EXPECT_EQ(view->errorView()->messageLabel()->text(), QStringLiteral("تعذّر تحميل البيانات"));
    EXPECT_EQ(view->errorView()->retryButton()->text(), QStringLiteral("إعادة المحاولة"));
}

TEST_F(PagedListTest, AFailedNextPageKeepsTheRowsAndTheSpinnerAndIsAskedForAgain) {
    api.route("GET", kPath, [](const StandInRequest &request) {
        const int page = pageOf(request);
        return StandInReply::page(vouchers((page - 1) * 30 + 1, 30), page, 30, 90, 3);
    });
    PagedListView *list = makeList(30);
    ASSERT_TRUE(pumpUntil([&] { return settled() && list->model()->dataRows() == 30; }));
    // Queued once page 1 has landed, so the first request for page 2 takes it and a repeated one
    // gets the route's rows.
    api.enqueue("GET", kPath, StandInReply::error(500, QStringLiteral("ERR_SERVER")));
    scrollToEnd();
    // settled() already holds before the request goes out, hence the count beside it.
    ASSERT_TRUE(pumpUntil([&] { return requestsFor(2) == 1 && settled(); }));
    EXPECT_EQ(list->model()->dataRows(), 30);
    EXPECT_EQ(list->model()->shows(), PagedListModel::Shows::rows);
    EXPECT_EQ(list->model()->footer(), PagedListModel::Footer::spinner);
    EXPECT_EQ(list->current(), list->list());
    // The next movement near the end asks for page 2 again.
    QScrollBar *bar = list->list()->verticalScrollBar();
    // The bar already stands at its maximum, and setting the same value again would signal no
    // change. One pixel back is a real movement that is still within 300 of the end.
    bar->setValue(bar->maximum() - 1);
    ASSERT_TRUE(pumpUntil([&] { return settled() && list->model()->dataRows() == 60; }));
    EXPECT_EQ(requestsFor(2), 2);
    EXPECT_EQ(requestsFor(3), 0);
}

TEST_F(PagedListTest, RefreshAndF5ClearTheRowsAtOnceAndLoadPageOne) {
    api.route("GET", kPath, [](const StandInRequest &) { return StandInReply::page(vouchers(1, 5), 1, 30, 5, 1); });
    PagedListView *list = makeList(30);
    ASSERT_TRUE(pumpUntil([&] { return settled() && list->model()->dataRows() == 5; }));
    controller.refresh();
    // Checked without pumping: the rows go at the call, before any answer can arrive.
    EXPECT_EQ(list->model()->dataRows(), 0);
    EXPECT_NE(qobject_cast<SkeletonList *>(list->current()), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return settled() && list->model()->dataRows() == 5; }));
    EXPECT_EQ(requestsFor(1), 2);

    DeskShortcuts shortcuts;
    list->list()->setFocus();
    QTest::keyClick(list->list(), Qt::Key_F5);
    EXPECT_EQ(list->model()->dataRows(), 0);
    EXPECT_NE(qobject_cast<SkeletonList *>(list->current()), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return settled() && list->model()->dataRows() == 5; }));
    EXPECT_EQ(requestsFor(1), 3);

    // A list rebuilt with another controller listens to that one only.
    PagedListController other;
    list->setController(&other);
    controller.refresh();
    EXPECT_FALSE(list->model()->loadingFirst());
    other.refresh();
    // The flag is up as soon as refresh() returns, which is why the check above on the old
    // controller needs no waiting to be meaningful.
    EXPECT_TRUE(list->model()->loadingFirst());
    ASSERT_TRUE(pumpUntil([&] { return settled(); }));
}

TEST_F(PagedListTest, AnEmptyResultShowsTheEmptyViewInABlockOfSixtyPercent) {
    api.route("GET", kPath, [](const StandInRequest &) { return StandInReply::page(Json::array(), 1, 30, 0, 1); });
    PagedListView *list = makeList(30);
    ASSERT_TRUE(pumpUntil([&] { return list->model()->shows() == PagedListModel::Shows::empty; }));
    EXPECT_EQ(list->emptyView()->messageLabel()->text(), QStringLiteral("لا توجد سندات"));
    // For a height of 800 this is 480; the cast drops any fraction.
    EXPECT_EQ(list->emptyView()->height(), static_cast<int>(list->height() * 0.6));
    EXPECT_TRUE(list->emptyView()->isVisible());
}

TEST_F(PagedListTest, ALateAnswerOfAnEarlierLoadNeverReplacesTheNewerOne) {
    // The first load's answer takes its time; a reload meanwhile answers at once.
    api.enqueue("GET", kPath, StandInReply::page(vouchers(100, 4), 1, 30, 4, 1).after(800));
    api.route("GET", kPath, [](const StandInRequest &) { return StandInReply::page(vouchers(1, 2), 1, 30, 2, 1); });
    int answered = 0;
    auto v2Api = v2;
    PagedListView *list = makeList(30, PagedListModel::source<Voucher>([v2Api, &answered](int page) {
        return counted(fetchVouchers(v2Api, page), answered);
    }));
    ASSERT_TRUE(pumpUntil([&] { return requestsFor(1) == 1; }));
    controller.refresh();
    // Both answers have come back; the earlier one came last.
    ASSERT_TRUE(pumpUntil([&] { return answered == 2; }));
    // `answered` rises before the page is handed to the model, so one more turn lets the late page
    // reach it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(settled());
    // Had the late answer won, there would be four rows starting with "V-100".
    EXPECT_EQ(list->model()->dataRows(), 2);
    EXPECT_EQ(list->model()->index(0).data().toString(), QStringLiteral("V-1"));
}

}  // namespace

}  // namespace kelu

// The hub's shift flow from a restaurant screen, over the till's own dialog and shift page against
// the stand-ins: with no open shift it asks to open one and shows it, with one it goes straight
// to it, a cancelled dialog shows nothing; the watch is refreshed at the end every time.
#include "../features/till/shift_fixture.h"

#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/open_shift_dialog.h"
#include "restaurant/shift/rst_shift_watch.h"
#include "rst_kit/rst_shift_flow.h"

#include <QLineEdit>

namespace kelu {

namespace {

class RstShiftFlowTest : public ShiftFixture {
protected:
    void SetUp() override {
        ShiftFixture::SetUp();
        std::shared_ptr<ShiftService> source = shifts;
        int *counted = &loads;
        watch = std::make_unique<RstShiftWatch>([source, counted]() -> QCoro::Task<RstShiftValue> {
            ++*counted;
            RstShiftValue value;
            value.state = co_await source->current();
            value.status = value.state ? RstShiftStatus::open : RstShiftStatus::none;
            co_return value;
        });
        host = std::make_unique<QWidget>();
        host->resize(1024, 700);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    RstShiftFlowServices flowServices() {
        RstShiftFlowServices s;
        s.watch = watch.get();
        s.screen = shiftServices();
        s.currencySymbol = QStringLiteral("$");
        return s;
    }

    // The shift page once its detail has loaded, or null.
    QDialog *shiftPage() {
        QDialog *page = nullptr;
        EXPECT_TRUE(pumpUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String("shiftPage") && widget->isVisible())
                    page = static_cast<QDialog *>(widget);
            auto *detail = page ? page->findChild<ShiftDetailPage *>() : nullptr;
            return detail && detail->showsDetail();
        }));
        return page;
    }

    std::unique_ptr<RstShiftWatch> watch;
    std::unique_ptr<QWidget> host;
    int loads = 0;
};

}  // namespace

TEST_F(RstShiftFlowTest, WithoutAShiftTheDialogOpensOneAndItsPageShows) {
    finish(watch->refresh());
    ASSERT_EQ(watch->value().status, RstShiftStatus::none);
    bool ended = false;
    QCoro::Task<void> flow = [](QWidget *context, RstShiftFlowServices services, bool *done) -> QCoro::Task<void> {
        co_await openRstShiftFlow(context, std::move(services));
        *done = true;
    }(host.get(), flowServices(), &ended);

    OpenShiftDialog *opening = waitShown<OpenShiftDialog>();
    ASSERT_NE(opening, nullptr);
    QTest::keyClicks(opening->field(), QStringLiteral("100"));
    opening->confirmButton()->click();
    QDialog *page = shiftPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<ShiftDetailPage *>()->detail()->shift.id, device->sessions[0]["id"].get<std::int64_t>());
    EXPECT_FALSE(ended);
    const int before = loads;
    page->reject();
    ASSERT_TRUE(pumpUntil([&] { return ended; }));
    finish(std::move(flow));
    // The watch was loaded again after the page closed and follows the new shift.
    EXPECT_EQ(loads, before + 1);
    EXPECT_EQ(watch->value().status, RstShiftStatus::open);
    EXPECT_EQ(watch->screenState().value().status, RstShiftStatus::open);
    ASSERT_EQ(device->sessions.size(), 1u);
    EXPECT_EQ(device->sessions[0]["opening_float"], 100.0);
}

TEST_F(RstShiftFlowTest, AnOpenShiftGoesStraightToItsPageAndACancelledDialogShowsNothing) {
    openShift();
    finish(watch->refresh());
    ASSERT_EQ(watch->value().status, RstShiftStatus::open);
    bool ended = false;
    QCoro::Task<void> flow = [](QWidget *context, RstShiftFlowServices services, bool *done) -> QCoro::Task<void> {
        co_await openRstShiftFlow(context, std::move(services));
        *done = true;
    }(host.get(), flowServices(), &ended);
    QDialog *page = shiftPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shownTopLevel<OpenShiftDialog>(), nullptr);
    page->reject();
    ASSERT_TRUE(pumpUntil([&] { return ended; }));
    finish(std::move(flow));

    // The shift was closed elsewhere: the dialog asks, is cancelled, and the watch says none.
    device->sessions.clear();
    finish(watch->refresh());
    ASSERT_EQ(watch->value().status, RstShiftStatus::none);
    ended = false;
    QCoro::Task<void> second = [](QWidget *context, RstShiftFlowServices services, bool *done) -> QCoro::Task<void> {
        co_await openRstShiftFlow(context, std::move(services));
        *done = true;
    }(host.get(), flowServices(), &ended);
    OpenShiftDialog *opening = waitShown<OpenShiftDialog>();
    ASSERT_NE(opening, nullptr);
    const int before = loads;
    opening->reject();
    ASSERT_TRUE(pumpUntil([&] { return ended; }));
    finish(std::move(second));
    EXPECT_EQ(loads, before + 1);
    EXPECT_EQ(watch->value().status, RstShiftStatus::none);
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->objectName() == QLatin1String("shiftPage") && widget->isVisible());
}

}  // namespace kelu

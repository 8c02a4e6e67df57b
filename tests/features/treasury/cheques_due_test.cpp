// The cheques-due screen against the demo tenant, as a person uses it: the horizon and the
// direction sent with each load, the summary and the cards (overdue in red), the steps offered
// by status and rights, a received cheque deposited with a bank and then collected, the bank
// required for a deposit and optional for a clearing (sent with an empty body without one), a
// step that fails, and the lock. Pictures go to build/screens/cheques-due.
#include "treasury_fixture.h"
#include "support/idempotency_key_of.h"

#include "core/theme/app_style.h"
#include "data/api/treasury/treasury_api.h"
#include "features/treasury/bank_sheet.h"
#include "features/treasury/cheques_due_page.h"
#include "presentation/kit/state_views.h"

#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace kelu {

namespace {

using features::treasury::BankSheet;
using features::treasury::ChequesDuePage;

const std::vector<std::string> kChequeRights = {"treasury.reports.view", "treasury.cheques.update", "treasury.cheques.return"};
const QString kDuePath = QStringLiteral("/api/v2/treasury/cheques-due");

class ChequesDueTest : public TreasuryScreenTest {
protected:
    void TearDown() override {
        delete page;
        TreasuryScreenTest::TearDown();
    }
    ChequesDuePage *showPage(const std::vector<std::string> &rights = kChequeRights) {
        delete page;
        const int before = asked("GET", kDuePath);
        page = new ChequesDuePage(std::make_shared<TreasuryApi>(v2), treasurySession(rights));
        page->resize(900, 900);
        page->show();
        if (!page->locked()) waitLoaded(before);
        return page;
    }
    void waitLoaded(int before) {
        EXPECT_TRUE(pumpUntil([&] { return asked("GET", kDuePath) > before && !page->loading(); }));
        desk::settle();
    }
    QString lastQuery() const { return api.requestsTo("GET", kDuePath).back().query; }
    const rest::ChequeDue *cheque(const char *number) const {
        for (const rest::ChequeDue &one : page->cheques()) {
            if (one.number == number) return &one;
        }
        return nullptr;
    }
    QStringList stepLabels(const char *number) const {
        QStringList out;
        const rest::ChequeDue *one = cheque(number);
        if (!one) return out;
        for (QPushButton *button : page->stepButtons(one->id)) out << button->text();
        return out;
    }
    QPushButton *step(const char *number, const char *name) const {
        const rest::ChequeDue *one = cheque(number);
        if (!one) return nullptr;
        for (QPushButton *button : page->stepButtons(one->id)) {
            if (button->objectName() == QStringLiteral("step_") + QLatin1String(name)) return button;
        }
        return nullptr;
    }
    static QString metricValue(QWidget *root, const char *name) {
        QWidget *box = root->findChild<QWidget *>(QString::fromLatin1(name));
        return box ? box->findChild<QLabel *>(QStringLiteral("value"))->text() : QString();
    }
    // Chooses the bank row of the sheet shown (-1: the last row, "بلا بنك").
    static bool chooseBank(int row) {
        if (!pumpUntil([] { return shownTopLevel<BankSheet>() != nullptr; })) return false;
        BankSheet *sheet = shownTopLevel<BankSheet>();
        sheet->choose(row < 0 ? sheet->list()->count() - 1 : row);
        return true;
    }
    Json chequeRecord(const char *number) const {
        for (const Json &one : store->collection("cheques")) {
            if (asString(jsonField(one, "number")) == number) return one;
        }
        return Json();
    }

    ChequesDuePage *page = nullptr;
};

TEST_F(ChequesDueTest, TheHorizonAndTheDirectionDecideWhatIsAskedAndShown) {
    showPage();
    EXPECT_EQ(lastQuery(), QStringLiteral("days=7"));
    // Due in 3 days and 2 days overdue (received), and the issued one in 5 days.
    EXPECT_EQ(page->cheques().size(), 3U);
    EXPECT_EQ(metricValue(page, "metricCount"), QStringLiteral("3"));
    EXPECT_EQ(metricValue(page, "metricOverdue"), QStringLiteral("1"));
    EXPECT_EQ(metricValue(page, "metricTotal"), QStringLiteral("5,130.50 ₪"));
    auto *late = page->content()->findChild<QWidget *>(QStringLiteral("metricOverdue"))->findChild<QLabel *>(QStringLiteral("value"));
    // The overdue count is written in the colour of an error: the sheet's error tone.
    EXPECT_EQ(late->property(AppStyle::toneProperty).toString(), QStringLiteral("error"));

    int before = asked("GET", kDuePath);
    QTest::mouseClick(page->horizonChips()->button(30), Qt::LeftButton);
    waitLoaded(before);
    EXPECT_EQ(lastQuery(), QStringLiteral("days=30"));
    EXPECT_EQ(page->cheques().size(), 4U);
    before = asked("GET", kDuePath);
    QTest::mouseClick(page->directionSegments()->button(2), Qt::LeftButton);
    waitLoaded(before);
    EXPECT_EQ(lastQuery(), QStringLiteral("days=30&direction=issued"));
    ASSERT_EQ(page->cheques().size(), 1U);
    EXPECT_EQ(page->cheques()[0].number, "900017");
    // The chip already chosen loads again.
    before = asked("GET", kDuePath);
    QTest::mouseClick(page->horizonChips()->button(30), Qt::LeftButton);
    waitLoaded(before);
    EXPECT_EQ(asked("GET", kDuePath), before + 1);
    before = asked("GET", kDuePath);
    QTest::mouseClick(page->directionSegments()->button(0), Qt::LeftButton);
    waitLoaded(before);
    EXPECT_EQ(lastQuery(), QStringLiteral("days=30"));

    // An overdue cheque's due line is red and names the days; one on time has no note.
    const auto dueOf = [this](const char *number) {
        for (QWidget *card : page->content()->findChildren<QWidget *>(QStringLiteral("chequeCard"))) {
            if (card->findChild<QLabel *>(QStringLiteral("chequeNumber"))->text().endsWith(QString::fromLatin1(number))) {
                return card->findChild<QLabel *>(QStringLiteral("chequeDue"));
            }
        }
        return static_cast<QLabel *>(nullptr);
    };
    ASSERT_NE(dueOf("100232"), nullptr);
    EXPECT_EQ(dueOf("100232")->text(), QStringLiteral("الاستحقاق 2026/03/13 · متأخر 2 يوم"));
    EXPECT_TRUE(dueOf("100232")->font().bold());
    EXPECT_EQ(dueOf("100231")->text(), QStringLiteral("الاستحقاق 2026/03/18"));
}

TEST_F(ChequesDueTest, TheStepsFollowTheStatusAndTheRights) {
    showPage();
    EXPECT_EQ(stepLabels("100231"), (QStringList{QStringLiteral("إيداع"), QStringLiteral("تحصيل"), QStringLiteral("إرجاع")}));
    EXPECT_EQ(stepLabels("900017"), (QStringList{QStringLiteral("تقديم")}));
    showPage({"treasury.reports.view", "treasury.cheques.update"});
    EXPECT_EQ(stepLabels("100231"), (QStringList{QStringLiteral("إيداع"), QStringLiteral("تحصيل")}));
    showPage({"treasury.reports.view"});
    EXPECT_TRUE(stepLabels("100231").isEmpty());
    showPage({"treasury.cheques.update"});
    EXPECT_TRUE(page->locked());
    EXPECT_EQ(page->findChild<EmptyView *>(QStringLiteral("pageLocked"))->messageLabel()->text(), QStringLiteral("لا تملك صلاحية تقارير الخزينة"));
}

TEST_F(ChequesDueTest, AReceivedChequeIsDepositedWithABankAndThenCollected) {
    showPage();
    const rest::ChequeDue *due = cheque("100231");
    ASSERT_NE(due, nullptr);
    const std::int64_t id = due->id;
    const QString depositPath = QStringLiteral("/api/v2/cheques/%1/deposit").arg(id);

    // The deposit needs a bank: a dismissed sheet stops it.
    QTest::mouseClick(step("100231", "deposit"), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<BankSheet>() != nullptr; }));
    BankSheet *sheet = shownTopLevel<BankSheet>();
    EXPECT_EQ(sheet->list()->count(), 1);  // the one bank, no "بلا بنك"
    sheet->reject();
    desk::settle();
    EXPECT_EQ(shownTopLevel<ConfirmDialog>(), nullptr);
    EXPECT_EQ(asked("POST", depositPath), 0);

    QTest::mouseClick(step("100231", "deposit"), Qt::LeftButton);
    ASSERT_TRUE(chooseBank(0));
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<ConfirmDialog>() != nullptr; }));
    EXPECT_EQ(shownTopLevel<ConfirmDialog>()->windowTitle(), QStringLiteral("إيداع"));
    int before = asked("GET", kDuePath);
    ASSERT_TRUE(desk::confirmShown());
    waitLoaded(before);
    EXPECT_EQ(lastBody("POST", depositPath).dump(), Json({{"cash_account_id", cashId("BK1")}}).dump());
    EXPECT_EQ(snack(page), QStringLiteral("تم تحديث حالة الشيك"));
    EXPECT_EQ(asString(jsonField(chequeRecord("100231"), "status")), "deposited");
    EXPECT_EQ(stepLabels("100231"), (QStringList{QStringLiteral("تحصيل"), QStringLiteral("إرجاع")}));

    // Collected without a bank: the body is empty and the cheque leaves the list as cleared.
    QTest::mouseClick(step("100231", "collect"), Qt::LeftButton);
    ASSERT_TRUE(chooseBank(-1));
    before = asked("GET", kDuePath);
    ASSERT_TRUE(desk::confirmShown());
    waitLoaded(before);
    EXPECT_EQ(lastBody("POST", QStringLiteral("/api/v2/cheques/%1/collect").arg(id)).dump(), "{}");
    EXPECT_EQ(asString(jsonField(chequeRecord("100231"), "status")), "cleared");
    EXPECT_EQ(cheque("100231"), nullptr);
}

// The server deposited the cheque and answered 503: the person sees a failure and deposits again.
// The retry carries the first one's key, so the server answers it as it did the first time.
TEST_F(ChequesDueTest, AStepWhoseAnswerWasLostIsTakenOnceWhenPressedAgain) {
    showPage();
    const rest::ChequeDue *due = cheque("100231");
    ASSERT_NE(due, nullptr);
    const QString depositPath = QStringLiteral("/api/v2/cheques/%1/deposit").arg(due->id);
    store->failAfterNextWrite = true;
    QTest::mouseClick(step("100231", "deposit"), Qt::LeftButton);
    ASSERT_TRUE(chooseBank(0));
    ASSERT_TRUE(desk::confirmShown());
    ASSERT_TRUE(pumpUntil([&] { return asked("POST", depositPath) == 1 && !page->busy(); }));
    EXPECT_NE(snack(page), QStringLiteral("تم تحديث حالة الشيك"));
    const Json deposited = chequeRecord("100231");
    EXPECT_EQ(asString(jsonField(deposited, "status")), "deposited");

    QTest::mouseClick(step("100231", "deposit"), Qt::LeftButton);
    ASSERT_TRUE(chooseBank(0));
    const int before = asked("GET", kDuePath);
    ASSERT_TRUE(desk::confirmShown());
    waitLoaded(before);
    ASSERT_EQ(asked("POST", depositPath), 2);
    EXPECT_EQ(snack(page), QStringLiteral("تم تحديث حالة الشيك"));
    EXPECT_EQ(chequeRecord("100231"), deposited);
    const QList<StandInRequest> sent = api.requestsTo("POST", depositPath);
    EXPECT_FALSE(keyOf(sent[0]).isEmpty());
    EXPECT_EQ(keyOf(sent[0]).toStdString(), keyOf(sent[1]).toStdString());
}

TEST_F(ChequesDueTest, WithoutBanksADepositDoesNothingAndAFailedStepKeepsTheList) {
    for (Json &account : store->collection("cash-accounts")) {
        if (asString(jsonField(account, "type")) == "bank") account["type"] = "cashbox";
    }
    showPage();
    EXPECT_TRUE(page->banks().empty());
    QTest::mouseClick(step("100231", "deposit"), Qt::LeftButton);
    desk::settle();
    EXPECT_EQ(shownTopLevel<BankSheet>(), nullptr);
    EXPECT_EQ(shownTopLevel<ConfirmDialog>(), nullptr);
    // A collection goes straight to the question; the return is asked in the destructive style.
    QTest::mouseClick(step("100231", "collect"), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<ConfirmDialog>() != nullptr; }));
    desk::closeDialogs();
    desk::settle();

    // The server refuses a step the cheque's state no longer allows.
    (*store->find("cheques", cheque("100231")->id))["status"] = "cleared";
    const int before = asked("GET", kDuePath);
    QTest::mouseClick(step("100231", "return"), Qt::LeftButton);
    ASSERT_TRUE(desk::confirmShown());
    ASSERT_TRUE(pumpUntil([&] { return !page->busy() && !snack(page).isEmpty(); }));
    EXPECT_EQ(snack(page), QStringLiteral("لا تصلح هذه العملية لحالة الشيك"));
    EXPECT_EQ(asked("GET", kDuePath), before);
    EXPECT_TRUE(step("100231", "return")->isEnabled());
}

TEST_F(ChequesDueTest, ChequesComeFromTheCheckLinesOfPostedVouchersUnderTheLinesOwnId) {
    const Json chequeLine{{"method", "cheque"}, {"amount", 99.0}, {"cheque_id", 777},
                          {"cheque", Json{{"number", "555001"}, {"due_date", "2026-03-16"}, {"bank_name", "بنك القدس"}}}};
    const Json cashLine{{"method", "cash"}, {"amount", 1.0}};
    store->add("receipts", Json{{"number", "RV-9"}, {"status", "posted"}, {"party_name", "زبون"}, {"total", 100.0},
                                {"lines", Json::array({cashLine, chequeLine})}});
    const Json draft = store->add("receipts", Json{{"number", ""}, {"status", "draft"}, {"total", 5.0},
                                                   {"lines", Json::array({Json{{"method", "cheque"}, {"amount", 5.0},
                                                                               {"cheque", Json{{"number", "555002"}, {"due_date", "2026-03-16"}}}}})}});
    showPage();
    const rest::ChequeDue *made = cheque("555001");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->id, 777);
    EXPECT_EQ(made->drawerName.value_or(""), "زبون");
    EXPECT_EQ(cheque("555002"), nullptr);
    // A voucher cancelled afterwards takes its cheque off the list.
    for (Json &receipt : store->collection("receipts")) {
        if (asString(jsonField(receipt, "number")) == "RV-9") receipt["status"] = "cancelled";
    }
    (void)draft;
    const int before = asked("GET", kDuePath);
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    waitLoaded(before);
    EXPECT_EQ(cheque("555001"), nullptr);
}

TEST_F(ChequesDueTest, PicturesOfTheList) {
    pictures("cheques-due", "list", [this](QSize) {
        return new ChequesDuePage(std::make_shared<TreasuryApi>(v2), treasurySession(kChequeRights));
    }, [](QWidget *widget) {
        auto *shown = static_cast<ChequesDuePage *>(widget);
        pumpUntil([shown] { return !shown->loading(); });
    });
}

}  // namespace

}  // namespace kelu

// The manager's approval and runRst against the hub's real gateway on a database file: a refusal
// for want of a right opens the PIN dialog once and the command is sent again under the same key;
// a wrong PIN shows the tries left; the approval serves one command only; a lost answer is retried
// under the same key and applied once. The dialog and its notice read in both themes.
#include "rst_kit_fixture.h"

#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/snackbar.h"
#include "rst_kit/manager_approval.h"
#include "rst_kit/rst_run.h"
#include "support/pump_until.h"
#include "support/text_contrast.h"

#include <gmock/gmock.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace kelu {

namespace {

class RstApprovalTest : public RstKitTest {
protected:
    void SetUp() override {
        RstKitTest::SetUp();
        seedFloor();
        recording = std::make_unique<RecordingGateway>(*gateway);
        approving = std::make_unique<ApprovingGateway>(static_cast<RstGateway &>(*recording));
        approving->setApprover(managerApprover(&screen, *approving));
    }
    void TearDown() override {
        approving.reset();
        recording.reset();
        RstKitTest::TearDown();
    }
    QCoro::Task<std::optional<RstJson>> openTable(int table, QString key = {}) {
        ApprovingGateway *through = approving.get();
        RstAction action = [through, table](QString k) {
            return through->send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", table}}, std::nullopt, k);
        };
        return runRst(&screen, RstStrings::of(AppLanguage::en), std::move(action), key);
    }
    void typePin(ManagerApprovalDialog *dialog, const QString &pin) {
        dialog->pinField()->setFocus();
        QTest::keyClicks(dialog->pinField(), pin);
    }
    QString snackText() {
        Snackbar *bar = nullptr;
        (void)QTest::qWaitFor([&] { return (bar = Snackbar::showingOn(&screen)) != nullptr; }, 30000);
        return bar ? bar->message() : QString();
    }

    // The command ended with the table open, one session on the hub, after two sends.
    void expectOpenedOnceInTwoSends(QCoro::Task<std::optional<RstJson>> task) {
        auto outcome = waitOutcome(std::move(task));
        ASSERT_TRUE(outcome.ok());
        ASSERT_TRUE(outcome.value->has_value());
        EXPECT_EQ((**outcome.value)["status"], "OPEN");
        EXPECT_EQ(rows("rst_sessions"), 1);
        ASSERT_EQ(recording->sent.size(), 2u);
    }

    std::unique_ptr<RecordingGateway> recording;
    std::unique_ptr<ApprovingGateway> approving;
};

} // namespace

TEST_F(RstApprovalTest, ARefusalOpensTheDialogOnceAndTheResendKeepsTheKey) {
    seedStaff();
    auto task = openTable(1, QStringLiteral("open-1"));
    ManagerApprovalDialog *dialog = waitForTopLevel<ManagerApprovalDialog>();
    ASSERT_NE(dialog, nullptr);
    // Managers first, then the other staff; kitchen staff are never offered.
    ASSERT_NE(dialog->candidateBox(), nullptr);
    ASSERT_EQ(dialog->candidateBox()->count(), 2);
    EXPECT_EQ(dialog->candidateBox()->itemText(0), QStringLiteral("Dana"));
    EXPECT_EQ(dialog->candidateBox()->itemText(1), QStringLiteral("Adam"));
    EXPECT_TRUE(dialog->pinField()->echoMode() == QLineEdit::Password);
    // Three digits approve nothing; a seventh cannot be typed; letters never enter.
    typePin(dialog, QStringLiteral("123"));
    QTest::mouseClick(dialog->approveButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    typePin(dialog, QStringLiteral("4a567"));
    EXPECT_EQ(dialog->pinField()->text(), QStringLiteral("123456"));
    dialog->pinField()->clear();
    typePin(dialog, QStringLiteral("1234"));
    QTest::mouseClick(dialog->approveButton(), Qt::LeftButton);

    expectOpenedOnceInTwoSends(std::move(task));
    ASSERT_EQ(recording->sent.size(), 2u);
    EXPECT_EQ(recording->sent[0].key, QStringLiteral("open-1"));
    EXPECT_EQ(recording->sent[1].key, QStringLiteral("open-1"));
    EXPECT_FALSE(recording->sent[0].payload.contains("approval"));
    EXPECT_EQ(recording->sent[1].payload["approval"]["user_id"], 12);
    EXPECT_EQ(visibleCount<ManagerApprovalDialog>(), 0);

    // The approval served that command only: the next one is refused again and asks again.
    auto next = openTable(2);
    ManagerApprovalDialog *again = waitForTopLevel<ManagerApprovalDialog>();
    ASSERT_NE(again, nullptr);
    QTest::mouseClick(again->cancelButton(), Qt::LeftButton);
    auto declined = waitOutcome(std::move(next));
    ASSERT_TRUE(declined.ok());
    EXPECT_FALSE(declined.value->has_value());
    EXPECT_EQ(snackText(), QStringLiteral("You are not allowed to do this."));
    EXPECT_EQ(rows("rst_sessions"), 1);
    ASSERT_EQ(recording->sent.size(), 3u);
    EXPECT_FALSE(recording->sent[2].payload.contains("approval"));
}

TEST_F(RstApprovalTest, AWrongPinShowsTheTriesLeftWithoutASecondDialog) {
    seedStaff(false);
    auto task = openTable(1);
    ManagerApprovalDialog *dialog = waitForTopLevel<ManagerApprovalDialog>();
    ASSERT_NE(dialog, nullptr);
    // One candidate: the name, no drop-down.
    EXPECT_EQ(dialog->candidateBox(), nullptr);
    ASSERT_NE(dialog->candidateName(), nullptr);
    EXPECT_EQ(dialog->candidateName()->text(), QStringLiteral("Dana"));
    typePin(dialog, QStringLiteral("9999"));
    QTest::keyClick(dialog->pinField(), Qt::Key_Return);
    auto outcome = waitOutcome(std::move(task));
    ASSERT_TRUE(outcome.ok());
    EXPECT_FALSE(outcome.value->has_value());
    EXPECT_EQ(snackText(), QStringLiteral("Wrong manager PIN. Tries left: 4"));
    EXPECT_EQ(visibleCount<ManagerApprovalDialog>(), 0);
    EXPECT_EQ(recording->sent.size(), 2u);
    EXPECT_EQ(rows("rst_sessions"), 0);
}

TEST_F(RstApprovalTest, ApprovedPayloadsOtherCodesAndReadsNeverAsk) {
    seedStaff();
    // A payload whose approval is refused again (a kitchen member's good PIN gives no right to open
    // a table) fails at once, without a dialog.
    const QString challenge = pins->challenge();
    Json approved = {{"table_id", 1},
                     {"approval", {{"user_id", 30},
                                   {"pin_proof", proofFor(QStringLiteral("5555"), kitchenRecord, challenge).toStdString()},
                                   {"challenge", challenge.toStdString()}}}};
    RstException refused = failure(approving->send(QStringLiteral("OPEN_SESSION"), approved));
    EXPECT_EQ(refused.code(), "NOT_AUTHORIZED");
    EXPECT_EQ(visibleCount<ManagerApprovalDialog>(), 0);
    // Other refusals pass unchanged, and a read never asks.
    actor = RstActor::fromStaff(std::string("hub-1"), "Boss", "{}", "MANAGER", 12);
    EXPECT_EQ(failure(approving->send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 99}})).code(), "NOT_FOUND");
    EXPECT_EQ(await(approving->sessionDetail(QStringLiteral("no-such-session"))), std::nullopt);
    EXPECT_EQ(visibleCount<ManagerApprovalDialog>(), 0);
    // Without a key the first send and a resend share one new key; the expected version travels.
    actor = RstActor::fromStaff(std::string("kds-1"), "Kim", "{}", "KITCHEN", 30);
    auto task = approving->send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 3}}, 7);
    ManagerApprovalDialog *dialog = waitForTopLevel<ManagerApprovalDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(failure(std::move(task)).code(), "NOT_AUTHORIZED");
    ASSERT_GE(recording->sent.size(), 1u);
    EXPECT_FALSE(recording->sent.back().key.isEmpty());
    EXPECT_EQ(recording->sent.back().expectedVersion, 7);
}

TEST_F(RstApprovalTest, NobodyWithAPinShowsTheNoticeAndTheFirstRefusal) {
    actor = RstActor::fromStaff(std::string("kds-1"), "Kim", "{}", "KITCHEN", 30);
    auto task = openTable(1);
    QDialog *notice = nullptr;
    (void)QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("managerApprovalNone") && w->isVisible()) notice = qobject_cast<QDialog *>(w);
        return notice != nullptr;
    }, 30000);
    ASSERT_NE(notice, nullptr);
    notice->reject();
    auto outcome = waitOutcome(std::move(task));
    ASSERT_TRUE(outcome.ok());
    EXPECT_FALSE(outcome.value->has_value());
    EXPECT_EQ(snackText(), QStringLiteral("You are not allowed to do this."));
}

TEST_F(RstApprovalTest, TheDialogAndTheNoticeReadInBothThemes) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/rst_kit");
    QDir().mkpath(folder);
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language, dark);
            const QString name = language.code() + QLatin1Char('-') + PictureLanguage::themeName(dark);
            SCOPED_TRACE(name.toStdString());
            // Two who may approve (the drop-down), a PIN half typed.
            seedStaff();
            auto task = openTable(1);
            ManagerApprovalDialog *dialog = waitForTopLevel<ManagerApprovalDialog>();
            ASSERT_NE(dialog, nullptr);
            typePin(dialog, QStringLiteral("12"));
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            EXPECT_THAT(unreadableTexts(dialog), ::testing::IsEmpty());
            EXPECT_TRUE(dialog->grab().save(QStringLiteral("%1/manager-approval-%2.png").arg(folder, name)));
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            ASSERT_TRUE(waitOutcome(std::move(task)).ok());

            // Nobody with a PIN: the notice.
            await(config->replaceStaff(Json::array()));
            auto alone = openTable(1);
            QDialog *notice = nullptr;
            ASSERT_TRUE(pumpUntil([&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("managerApprovalNone") && w->isVisible()) notice = qobject_cast<QDialog *>(w);
                return notice != nullptr;
            }));
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            EXPECT_THAT(unreadableTexts(notice), ::testing::IsEmpty());
            EXPECT_TRUE(notice->grab().save(QStringLiteral("%1/manager-approval-none-%2.png").arg(folder, name)));
            notice->reject();
            ASSERT_TRUE(waitOutcome(std::move(alone)).ok());
        }
    }
}

TEST_F(RstApprovalTest, ALostAnswerIsRetriedUnderTheSameKeyAndAppliedOnce) {
    actor = RstActor::fromStaff(std::string("hub-1"), "Boss", "{}", "MANAGER", 12);
    recording->loseNextAnswer = true;
    auto task = openTable(1);
    RstRetryDialog *dialog = waitForTopLevel<RstRetryDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(rows("rst_sessions"), 1);  // the hub ran it; only the answer was lost
    const QString body = dialog->findChild<QLabel *>(QStringLiteral("rstRetryBody"))->text();
    EXPECT_TRUE(body.contains(QStringLiteral("the result is unknown"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("Retrying is safe"))) << body.toStdString();
    QTest::mouseClick(dialog->retryButton(), Qt::LeftButton);
    expectOpenedOnceInTwoSends(std::move(task));
    ASSERT_EQ(recording->sent.size(), 2u);
    EXPECT_EQ(recording->sent[0].key, recording->sent[1].key);

    // Declining the retry ends with nothing and shows nothing more.
    recording->loseNextAnswer = true;
    auto second = openTable(2);
    RstRetryDialog *again = waitForTopLevel<RstRetryDialog>();
    ASSERT_NE(again, nullptr);
    QTest::mouseClick(again->cancelButton(), Qt::LeftButton);
    auto declined = waitOutcome(std::move(second));
    ASSERT_TRUE(declined.ok());
    EXPECT_FALSE(declined.value->has_value());
}

TEST_F(RstApprovalTest, ARefusalAfterTheScreenClosedShowsNothing) {
    actor = RstActor::fromStaff(std::string("kds-1"), "Kim", "{}", "KITCHEN", 30);
    ApprovingGateway bare(*gateway);  // no approver: the refusal reaches runRst
    auto *gone = new QWidget;
    gone->show();
    ApprovingGateway *through = &bare;
    RstAction action = [through](QString k) {
        return through->send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}}, std::nullopt, k);
    };
    auto task = runRst(gone, RstStrings::of(AppLanguage::en), std::move(action));
    delete gone;
    auto outcome = waitOutcome(std::move(task));
    ASSERT_TRUE(outcome.ok());
    EXPECT_FALSE(outcome.value->has_value());
    EXPECT_EQ(Snackbar::showingOn(&screen), nullptr);
}

}  // namespace kelu

// The reservations screen at the hub till of the demo restaurant: today's book with its cards and
// their actions by status, the new-reservation form (its defaults, the guest stepper, the name it
// requires), seating with and without a table, and one save that keeps one key and one
// reservation over a retry after the hub was out of reach; a book that could not be read says so,
// and its retry reads it.
#include "rst_desk_fixture.h"

#include "features/rst_desk/reservation_form.h"
#include "features/rst_desk/reservations_page.h"
#include "presentation/kit/dialog_action_button.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/rst_error_text.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_run.h"

#include "core/i18n/current_language_code.h"
#include "core/i18n/locale_controller.h"
#include "core/l10n/lan_strings.h"

#include <QComboBox>
#include <QDir>
#include <QTimeEdit>
#include <QLabel>
#include <QLineEdit>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

std::string todayAt(int hour, int minute) {
    return QDateTime(QDate::currentDate(), QTime(hour, minute), Qt::LocalTime).toUTC().toString(Qt::ISODate).toStdString();
}

Json booked(const char *uuid, const char *name, const char *status, int hour, int minute, Json table = nullptr) {
    return Json{{"uuid", uuid},          {"customer_name", name}, {"phone", "0501112233"}, {"reserved_at", todayAt(hour, minute)},
                {"guest_count", 3},      {"table_id", table},     {"status", status},      {"version", 1},
                {"source", "ONLINE"}};
}

}  // namespace

class RstReservationsTest : public RstDeskTest {
protected:
    void seedBook() {
        finish(hub().engine().applyCloudReservations(Json::array(
            {booked("11111111-1111-4111-8111-111111111111", "Late", "CANCELLED", 23, 59),
             booked("22222222-2222-4222-8222-222222222222", "Noor", "PENDING", 19, 0),
             booked("33333333-3333-4333-8333-333333333333", "Omar", "CONFIRMED", 20, 30, 103),
             booked("44444444-4444-4444-8444-444444444444", "Done", "COMPLETED", 12, 0)})));
    }
    static QStringList buttonsOf(QWidget *card) {
        QStringList out;
        for (RstBigButton *button : card->findChildren<RstBigButton *>()) out << button->objectName();
        return out;
    }
    ReservationForm *formShown() {
        ReservationForm *form = nullptr;
        (void)eventually([&] { return (form = shownTopLevel<ReservationForm>()) != nullptr; });
        return form;
    }
};

TEST_F(RstReservationsTest, TodaysBookListsEveryStatusEarliestFirstWithTheActionsEachStatusAllows) {
    openFloor();
    seedBook();
    auto *screen = openNamed<ReservationsPage>("reservations");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(eventually([&] { return screen->cards().size() == 4; }));
    QStringList names;
    for (QWidget *card : screen->cards()) names << card->findChild<QLabel *>(QStringLiteral("rsvName"))->text();
    // 23:59 of the shown day is still the shown day's.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Done"), QStringLiteral("Noor"), QStringLiteral("Omar"), QStringLiteral("Late")}));
    const std::map<QString, QStringList> expected = {
        {QStringLiteral("COMPLETED"), {}},
        {QStringLiteral("PENDING"), {QStringLiteral("rsvSeat"), QStringLiteral("rsvConfirm"), QStringLiteral("rsvCancel")}},
        {QStringLiteral("CONFIRMED"), {QStringLiteral("rsvSeat"), QStringLiteral("rsvNoShow"), QStringLiteral("rsvCancel")}},
        {QStringLiteral("CANCELLED"), {}}};
    for (QWidget *card : screen->cards())
        EXPECT_EQ(buttonsOf(card), expected.at(card->property("status").toString())) << card->property("status").toString().toStdString();
    EXPECT_EQ(screen->dayText()->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(screen->firstDay(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(screen->lastDay(), QDate::currentDate().addDays(365));
    EXPECT_TRUE(screen->newButton()->isVisibleTo(screen));

    // Confirm moves the pending one at the hub; the reload shows its new card.
    press(cardButton(screen, QStringLiteral("22222222-2222-4222-8222-222222222222"), "rsvConfirm"));
    ASSERT_TRUE(eventually([&] {
        for (QWidget *card : screen->cards())
            if (card->property("uuid").toString().startsWith(QLatin1String("2222"))) return card->property("status") == QStringLiteral("CONFIRMED");
        return false;
    }));
    // Another day shows that day's book.
    screen->setDay(QDate::currentDate().addDays(1));
    ASSERT_TRUE(eventually([&] { return screen->emptyLabel()->isVisibleTo(screen); }));
    EXPECT_TRUE(screen->cards().empty());
}

TEST_F(RstReservationsTest, SavingWithTheDefaultsBooksTwoGuestsAtEightAndABlankNameKeepsTheFormOpen) {
    openFloor();
    auto *screen = shownAlone<ReservationsPage>(recordedDeps());
    press(screen->newButton());
    ReservationForm *form = formShown();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->guests(), 2);
    EXPECT_EQ(form->tableField()->count(), 21);  // "decide on arrival" and the 20 tables
    // The stepper stops at one guest.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(form->minusButton(), Qt::LeftButton);
    EXPECT_EQ(form->guests(), 1);
    QTest::mouseClick(form->plusButton(), Qt::LeftButton);
    EXPECT_EQ(form->guests(), 2);
    // Blanks are no name: the form stays with its note and nothing is sent.
    QTest::keyClicks(form->nameField(), QStringLiteral("   "));
    press(form->saveButton());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->nameNote()->isVisible());
    EXPECT_TRUE(recorder->of("CREATE_RESERVATION").empty());

    QTest::keyClicks(form->nameField(), QStringLiteral("Salma"));
    EXPECT_FALSE(form->nameNote()->isVisible());
    press(form->saveButton());
    ASSERT_TRUE(eventually([&] { return screen->cards().size() == 1; }));
    const auto sent = recorder->of("CREATE_RESERVATION");
    ASSERT_EQ(sent.size(), 1u);
    const Json &body = sent[0].payload;
    EXPECT_EQ(body["customer_name"], "Salma");
    EXPECT_EQ(body["guest_count"], 2);
    EXPECT_TRUE(body["table_id"].is_null());
    EXPECT_TRUE(body["phone"].is_null());
    EXPECT_TRUE(body["note"].is_null());
    EXPECT_EQ(body["reserved_at"], todayAt(20, 0));
    // The hub books it confirmed, as the card shows.
    EXPECT_EQ(screen->cards()[0]->property("status").toString(), QStringLiteral("CONFIRMED"));
}

// The time is typed as it reads, hours then minutes, in Arabic and in English; the form then
// books that time of the day and shows it whole.
TEST_F(RstReservationsTest, ATimeTypedOnTheKeyboardIsTheTimeBooked) {
    openFloor();
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/rst_desk");
    QDir().mkpath(folder);
    LocaleController &locale = *shell->services().localeController;
    const AppLanguage before = locale.value();
    int booked = 0;
    for (const auto &[language, typed, hour, minute] :
         {std::tuple{AppLanguage(AppLanguage::ar), "1930", 19, 30}, std::tuple{AppLanguage(AppLanguage::en), "0745", 7, 45}}) {
        finish(locale.setLanguage(language));
        auto *screen = shownAlone<ReservationsPage>(recordedDeps());
        press(screen->newButton());
        ReservationForm *form = formShown();
        ASSERT_NE(form, nullptr);
        QLineEdit *time = form->timeField()->findChild<QLineEdit *>();
        ASSERT_NE(time, nullptr);
        // A click on the hours, then the four digits.
        QTest::mouseClick(time, Qt::LeftButton, {}, QPoint(6, time->height() / 2));
        QTest::keyClicks(form->timeField(), QString::fromLatin1(typed));
        EXPECT_EQ(form->timeField()->time(), QTime(hour, minute)) << language.code().toStdString();
        EXPECT_EQ(time->displayText(), QTime(hour, minute).toString(QStringLiteral("HH:mm")));
        QTest::keyClicks(form->nameField(), QStringLiteral("Salma"));
        form->grab().save(QStringLiteral("%1/reservation-form-typed-time-%2.png").arg(folder, language.code()));
        press(form->saveButton());
        ASSERT_TRUE(eventually([&] { return recorder->of("CREATE_RESERVATION").size() == std::size_t(booked + 1); }));
        EXPECT_EQ(recorder->of("CREATE_RESERVATION")[std::size_t(booked)].payload["reserved_at"], todayAt(hour, minute));
        ++booked;
    }
    finish(locale.setLanguage(before));
}

TEST_F(RstReservationsTest, OneSaveKeepsItsKeyAndItsReservationOverARetryAfterTheHubWasOutOfReach) {
    openFloor();
    auto *screen = shownAlone<ReservationsPage>(recordedDeps());
    recorder->unreachableSends = 1;
    press(screen->newButton());
    ReservationForm *form = formShown();
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(form->nameField(), QStringLiteral("Rami"));
    press(form->saveButton());
    RstRetryDialog *ask = nullptr;
    ASSERT_TRUE(eventually([&] { return (ask = shownTopLevel<RstRetryDialog>()) != nullptr; }));
    press(ask->retryButton());
    ASSERT_TRUE(eventually([&] { return screen->cards().size() == 1; }));
    const auto sent = recorder->of("CREATE_RESERVATION");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].key.isEmpty());
    EXPECT_EQ(sent[0].key, sent[1].key);
    EXPECT_EQ(sent[0].payload["reservation_uuid"], sent[1].payload["reservation_uuid"]);
    EXPECT_EQ(screen->cards()[0]->property("uuid").toString().toStdString(),
              sent[0].payload["reservation_uuid"].get<std::string>());
}

TEST_F(RstReservationsTest, SeatingOpensTheReservedTableAtOnceOrTheChosenFreeOne) {
    openFloor();
    seedBook();
    // Table 2 is taken: the list of free tables leaves it out.
    send("OPEN_SESSION", Json{{"table_id", 102}, {"guest_count", 2}});
    auto *screen = shownAlone<ReservationsPage>(recordedDeps());
    ASSERT_TRUE(eventually([&] { return screen->cards().size() == 4; }));

    // Omar's reservation holds table 3: seated at once, no question.
    press(cardButton(screen, QStringLiteral("33333333-3333-4333-8333-333333333333"), "rsvSeat"));
    ASSERT_TRUE(eventually([&] { return recorder->of("SEAT_RESERVATION").size() == 1; }));
    EXPECT_EQ(recorder->of("SEAT_RESERVATION")[0].payload["table_id"], 103);
    EXPECT_EQ(shownTopLevel<RstChoiceSheet>(), nullptr);
    // The host sees Omar seated before turning to the next guest.
    ASSERT_TRUE(eventually([&] {
        for (QWidget *card : screen->cards())
            if (card->property("status") == QStringLiteral("SEATED")) return true;
        return false;
    }));

    // Noor's has none: only the free tables are offered.
    press(cardButton(screen, QStringLiteral("22222222-2222-4222-8222-222222222222"), "rsvSeat"));
    RstChoiceSheet *sheet = choiceSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->button(QStringLiteral("102")), nullptr);
    EXPECT_EQ(sheet->button(QStringLiteral("103")), nullptr);
    ASSERT_NE(sheet->button(QStringLiteral("105")), nullptr);
    press(sheet->button(QStringLiteral("105")));
    ASSERT_TRUE(eventually([&] {
        int seated = 0;
        for (QWidget *card : screen->cards()) seated += card->property("status") == QStringLiteral("SEATED");
        return seated == 2;
    }));
    const Json floor = valueOf(hub().gateway().floor());
    for (const Json &table : floor["tables"]) {
        if (table["id"] == 105) {
            EXPECT_EQ(table["session"]["guest_count"], 3);
        }
        if (table["id"] == 103) {
            EXPECT_FALSE(table["session"].empty());
        }
    }
}

// The hub out of reach at the first read: not "no reservations" but the failure's words under
// "could not load the reservations", and a retry; the retry, the hub back, shows the book.
TEST_F(RstReservationsTest, ABookThatCouldNotBeReadSaysSoAndItsRetryReadsIt) {
    openFloor();
    seedBook();
    RstDeskDeps deps = recordedDeps();
    recorder->failingReservationReads = 1;
    auto *screen = shownAlone<ReservationsPage>(deps);
    QWidget *failure = screen->failureView();
    ASSERT_TRUE(eventually([&] { return failure->isVisibleTo(screen); }));
    EXPECT_FALSE(screen->emptyLabel()->isVisibleTo(screen));
    EXPECT_TRUE(screen->cards().empty());
    QStringList texts;
    for (QLabel *label : failure->findChildren<QLabel *>()) texts << label->text();
    EXPECT_TRUE(texts.contains(LanStrings::of(currentLanguageCode())[QStringLiteral("rsv_load_failed")])) << texts.join(u'|').toStdString();
    EXPECT_EQ(screen->failureLabel()->text(), rstErrorText(RstError::hubUnavailable));
    QAbstractButton *retry = failure->findChild<QAbstractButton *>(QStringLiteral("rsvRetry"));
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->isVisibleTo(screen));
    press(retry);
    ASSERT_TRUE(eventually([&] { return screen->cards().size() == 4; }));
    EXPECT_FALSE(failure->isVisibleTo(screen));
    EXPECT_TRUE(screen->cards()[0]->isVisibleTo(screen));
    EXPECT_FALSE(screen->loading());
}

}  // namespace kelu

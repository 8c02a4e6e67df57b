/*
 * Shows the reservations of one day as cards and sends the commands that create, change and seat
 * them. _day decides what is read; each answer passes through _show into _list, and _redraw
 * rebuilds the cards from it. Creating, changing and seating all end in _send, which runs the
 * command and then reads the day again, so a card changes through a new read and not through an
 * edit of _list. The coroutines hold the page in a QPointer and test it after waiting, since it
 * may be gone by then.
 */
#include "features/rst_desk/reservations_page.h"

#include "core/theme/app_tokens.h"
#include "features/rst_desk/reservation_form.h"
#include "features/rst_desk/rst_desk_parts.h"

#include "base/json/json_utils.h"
#include "core//i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"
#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "presentation/kit/chip_flow.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/rst_call_results.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_choice_sheet.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_run.h"
#include "rst_kit/rst_screen_bar.h"
#include "rst_kit/rst_top_bar.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// The year comes first in every language: 5 March 2025 gives 2025-03-05.
QString rsvDayText(const QDate &day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

// Statuses without a colour of their own leave the switch and get teal. There is no default label,
// so a compiler can warn when a new status is not handled here.
QColor rsvStatusColour(RstReservationStatus status) {
    switch (status) {
    case RstReservationStatus::seated: return AppColor::success;
    case RstReservationStatus::cancelled:
    case RstReservationStatus::noShow: return AppColor::error;
    case RstReservationStatus::completed: return RstColor::grey;
    case RstReservationStatus::pending:
    case RstReservationStatus::confirmed:
    case RstReservationStatus::other: break;
    }
    return RstColor::teal;
}

// The day picker: one calendar between the first and the last day offered.
class RsvDayDialog : public QDialog {
public:
    RsvDayDialog(QWidget *parent, const QDate &shown, const QDate &first, const QDate &last) : QDialog(parent) {
        setObjectName(QStringLiteral("rsvDayPicker"));
        auto *layout = new QVBoxLayout(this);
        _calendar = new QCalendarWidget;
        _calendar->setObjectName(QStringLiteral("rsvDayCalendar"));
        // The range is set before the selection, so that the shown day is selected within it.
        _calendar->setDateRange(first, last);
        _calendar->setSelectedDate(shown);
        _calendar->setLayoutDirection(Qt::LeftToRight);
        layout->addWidget(_calendar);
        // A day chosen (a click, or Enter on the selected one) closes the picker with it.
        connect(_calendar, &QCalendarWidget::clicked, this, [this] { accept(); });
        connect(_calendar, &QCalendarWidget::activated, this, [this] { accept(); });
        layout->addWidget(new DialogActionsRow({DialogActionButton::cancel()}));
    }
    // The calendar has a selected day even after a cancel, so the dialog's result decides whether
    // it counts. Ask only once the dialog has finished.
    std::optional<QDate> picked() const { return result() == QDialog::Accepted ? std::optional<QDate>(_calendar->selectedDate()) : std::nullopt; }

private:
    QCalendarWidget *_calendar = nullptr;
};

}  // namespace

namespace {

DeskPageDecl rsvPageDecl(const LanStrings &strings) {
    return deskListDecl(QStringLiteral("rstReservationsScreen"), QStringLiteral("rsv"), strings[QStringLiteral("rsv_empty")],
                        strings[QStringLiteral("rsv_load_failed")]);
}

}  // namespace

// The base class is built before the members, so it fetches the strings itself and cannot use
// _strings. _day reads the clock through _deps, which therefore has to be declared before _day in
// the class: members are initialised in the order of their declaration.
ReservationsPage::ReservationsPage(RstDeskDeps deps, QWidget *parent)
    : DeskPage(rsvPageDecl(LanStrings::of(currentLanguageCode())), parent), _deps(std::move(deps)),
      _strings(LanStrings::of(currentLanguageCode())), _day(_deps.currentTime().date()) {
    // Also fills _dayText, which _redraw writes to, so the bar has to be built before the first
    // _redraw. The same goes for _column and _newButton below.
    _dayButton = deskBarButton(QStringLiteral("rsvDayButton"), &_dayText);
    connect(_dayButton, &QToolButton::clicked, this, &ReservationsPage::pickDay);
    setBar(rstScreenBar(this, _strings[QStringLiteral("reservations")], {_dayButton}));

    _scroll = deskScrollColumn(&_column);
    setContent(_scroll);

    _newButton = deskButton(_strings[QStringLiteral("rsv_new")], [this] { openNewReservation(); }, RstIcon::plus);
    _newButton->setObjectName(QStringLiteral("rsvNew"));
    auto *bottomRow = new QHBoxLayout;
    bottomRow->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::l);
    bottomRow->addStretch(1);
    bottomRow->addWidget(_newButton);
    bottom()->addLayout(bottomRow);

    // A connection to the hub counts as a change too, since reservations may have changed while
    // there was none. Other events are ignored.
    connect(_deps.gateway, &RstGateway::changes, this, [this](const RstChange &change) {
        const RstEventType type = rstEventTypeOf(change.type);
        if (type == RstEventType::reservationCreated || type == RstEventType::reservationUpdated ||
            type == RstEventType::hubConnected)
            load();
    });
    // The first read and the failure panel's retry show the running bar in place of the list.
    setLoader([this] {
        // _day is read when the loader runs, not when it is set, so a retry asks for the day
        // chosen by then. The day is named by its local midnight.
        run(_deps.gateway->reservationsOn(QDateTime(_day, QTime(0, 0), Qt::LocalTime)), [this](const Json &answer) { return _show(answer); });
    });
    // Puts the day in the bar and settles whether the new button shows before any answer is there;
    // _list is still empty, so no card is made.
    _redraw();
    refresh();
}

// Both limits are counted from the clock at each call, so they move on when the page stays open
// past midnight.
QDate ReservationsPage::firstDay() const { return _deps.currentTime().date().addDays(-kDaysBack); }
QDate ReservationsPage::lastDay() const { return _deps.currentTime().date().addDays(kDaysAhead); }

// The read used after a command, a change notice or a change of day. It must ask for the same
// local midnight as the loader, or the two would list different days.
void ReservationsPage::load() {
    reload(_deps.gateway->reservationsOn(QDateTime(_day, QTime(0, 0), Qt::LocalTime)), [this](const Json &answer) { return _show(answer); });
}

// Replaces the whole list, then tells the base page whether there is anything to show: false for a
// day without reservations.
bool ReservationsPage::_show(const Json &answer) {
    _list = RstBookedReservation::listOf(answer);
    _redraw();
    return !_list.empty();
}

// An invalid day changes nothing. A day outside the range is moved to the nearest end, and both
// ends can be chosen.
void ReservationsPage::setDay(const QDate &day) {
    if (!day.isValid()) return;
    _day = std::clamp(day, firstDay(), lastDay());
    _redraw();
    load();
}

void ReservationsPage::pickDay() {
    auto *dialog = new RsvDayDialog(this, _day, firstDay(), lastDay());
    QPointer<RsvDayDialog> picker = dialog;
    QPointer<ReservationsPage> self = this;
    // finished comes after a cancel as well as after a choice; picked() tells them apart. The day
    // is read here because the dialog is still there at this moment.
    connect(dialog, &QDialog::finished, this, [self, picker] {
        if (!self || !picker) return;
        if (const std::optional<QDate> day = picker->picked()) self->setDay(*day);
    });
    // The number is dropped, as the handler above has already dealt with the result.
    tasks()->start(runModal(dialog), [](int) {});
}

void ReservationsPage::openNewReservation() { tasks()->start(_create(), [] {}); }

// Reads the floor for the table list, shows the form, then sends the command. Leaving at any step
// before the last sends nothing.
QCoro::Task<void> ReservationsPage::_create() {
    QPointer<ReservationsPage> self = this;
    Json floor;
    try {
        QCoro::Task<Json> reading = _deps.gateway->floor();
        floor = co_await std::move(reading);
    } catch (...) {
        co_return;  // without the tables nothing opens
    }
    // While the floor was being read the page may have been closed or covered; the form must not
    // open over another screen.
    if (!self || !rstScreenShown(self)) co_return;
    // Tables are offered whatever their state, unlike in _seat: one that is taken now may be free
    // at the booked time.
    std::vector<std::pair<std::int64_t, QString>> tables;
    for (const RstFloorTable &table : RstFloor::fromJson(floor).tables) tables.emplace_back(table.id, table.number);
    auto *form = new ReservationForm(self, _strings, std::move(tables));
    QPointer<ReservationForm> open = form;
    RstReservationDraft draft;
    // The draft is copied out on accept because the form may be gone once the wait for it ends.
    // `draft` lives in this coroutine's frame, which is why the handler can fill it by reference.
    QObject::connect(form, &QDialog::accepted, form, [&draft, open] {
        if (open) draft = open->draft();
    });
    QCoro::Task<int> showing = runModal(form);
    const int answer = co_await std::move(showing);
    // The name is tested again because a draft the handler never filled still has an empty one,
    // and such a draft must not be sent.
    if (!self || answer != QDialog::Accepted || draft.name.trimmed().isEmpty()) co_return;
    // One save, one reservation: the uuid and the key stay the same over every retry of it.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Separate from the uuid: that one travels inside the body, while the key is handed to the
    // command beside it.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The form asks only for a time; the date is the day this page shows.
    Json payload = reservationPayload(draft, _day, uuid);
    const QString command = QStringLiteral("CREATE_RESERVATION");
    QCoro::Task<void> sending = _send(command, std::move(payload), std::nullopt, key);
    co_await std::move(sending);
}

// Returns a copy, which stays usable when a reload replaces _list.
std::optional<RstBookedReservation> ReservationsPage::_find(const QString &uuid) const {
    for (const RstBookedReservation &reservation : _list)
        if (reservation.uuid == uuid) return reservation;
    return std::nullopt;
}

// `action` is the word the command expects: "CONFIRM", "NO_SHOW" or "CANCEL" from the card's
// buttons. A uuid that is no longer in the list is ignored. The version sent along is the one from
// the last read.
void ReservationsPage::changeStatus(const QString &uuid, const QString &action) {
    const std::optional<RstBookedReservation> reservation = _find(uuid);
    if (!reservation) return;
    Json payload{{"reservation_uuid", uuid.toStdString()}, {"action", action.toStdString()}};
    const std::optional<std::int64_t> version = reservation->version;
    tasks()->start(_send(QStringLiteral("UPDATE_RESERVATION"), std::move(payload), version, QString()), [] {});
}

void ReservationsPage::seat(const QString &uuid) {
    const std::optional<RstBookedReservation> reservation = _find(uuid);
    if (reservation) tasks()->start(_seat(*reservation), [] {});
}

// A reservation with a table is seated there at once; without one the staff choose first. It is
// taken by value because the list may be reloaded while the choice is open.
QCoro::Task<void> ReservationsPage::_seat(RstBookedReservation reservation) {
    QPointer<ReservationsPage> self = this;
    std::optional<std::int64_t> table = reservation.tableId;
    if (!table) {
        Json floor;
        try {
            QCoro::Task<Json> reading = _deps.gateway->floor();
            floor = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (!self || !rstScreenShown(self)) co_return;
        std::vector<RstChoiceSheet::Choice> choices;
        for (const RstFloorTable &t : RstFloor::fromJson(floor).tables) {
            // The guests sit down now, so only tables that are available at this moment are
            // offered.
            if (t.status != RstTableStatus::available) continue;
            // A choice carries its id as text, which toLongLong below turns back: table id 7 goes
            // out as "7" and returns as 7.
            choices.push_back({QString::number(t.id), t.number, std::nullopt});
        }
        const QString title = _strings[QStringLiteral("rsv_table")];
        QCoro::Task<std::optional<QString>> asking = askChoice(self, title, std::move(choices), true);
        const std::optional<QString> chosen = co_await std::move(asking);
        // No value means the sheet was closed without a choice, and nothing is sent.
        if (!self || !chosen) co_return;
        table = chosen->toLongLong();
    }
    // `table` is set on both paths that get here: from the reservation or from the choice.
    Json payload{{"reservation_uuid", reservation.uuid.toStdString()}, {"table_id", *table}};
    const QString command = QStringLiteral("SEAT_RESERVATION");
    QCoro::Task<void> sending = _send(command, std::move(payload), std::nullopt, QString());
    co_await std::move(sending);
}

// The parameters are taken by value because the coroutine goes on after its caller's own strings
// are gone.
QCoro::Task<void> ReservationsPage::_send(QString command, Json payload, std::optional<std::int64_t> version,
                                            QString key) {
    QPointer<ReservationsPage> self = this;
    QCoro::Task<bool> running = runDeskCommand(this, _deps.gateway, std::move(command), std::move(payload), version, std::move(key));
    co_await std::move(running);
    if (!self) co_return;
    // The command's bool is not looked at: the list is read again and acted is emitted after a
    // failure too, so the cards follow the hub's state either way.
    self->load();
    emit self->acted();
}

// Rebuilds all cards from _list and asks for the right to manage again each time, so a changed
// right shows at the next redraw.
void ReservationsPage::_redraw() {
    _dayText->setText(rsvDayText(_day));
    const bool manage = _deps.can("manage_reservations");
    _newButton->setVisible(manage);
    deskDropCards(_cards);
    for (const RstBookedReservation &reservation : _list) {
        QWidget *card = _card(reservation);
        // Inserts before the column's last item, which stays at the end. With that item alone the
        // count is 1 and the first card goes to 0, the next to 1, so the cards keep the order of
        // the list.
        _column->insertWidget(_column->count() - 1, card);
        _cards.push_back(card);
    }
}

QWidget *ReservationsPage::_card(const RstBookedReservation &reservation) {
    const AppPalette &palette = AppColors::paletteOf(this);
    // Copied for the button handlers, which run later, when `reservation` may no longer refer to
    // anything.
    const QString uuid = reservation.uuid;
    const RstReservationStatus status = reservation.status;
    auto *card = new DeskCard;
    card->setObjectName(QStringLiteral("rsvCard"));
    card->setProperty("uuid", uuid);
    card->setProperty("status", reservation.statusText);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::m);
    column->setSpacing(AppSpace::s);
    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpace::ml);
    const std::optional<QDateTime> &at = reservation.reservedAt;
    // A reservation without a readable time keeps an empty label, and the minimum width below
    // still holds its place, so the names line up from card to card.
    QLabel *time = rstTextLabel(at ? at->toLocalTime().toString(QStringLiteral("HH:mm")) : QString(), TextSize::figure, true, palette.accent);
    time->setObjectName(QStringLiteral("rsvTime"));
    time->setLayoutDirection(Qt::LeftToRight);
    time->setWordWrap(false);
    time->setMinimumWidth(72);
    row->addWidget(time, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::hair);
    QLabel *name = rstTextLabel(reservation.customerName, TextSize::subtitle, true);
    name->setObjectName(QStringLiteral("rsvName"));
    texts->addWidget(name);
    const QString guests = QString::number(reservation.guestCount);
    QLabel *line = rstTextLabel(guests + QStringLiteral(" · ") + reservation.phone, TextSize::note, false, palette.textSecondary);
    line->setObjectName(QStringLiteral("rsvLine"));
    texts->addWidget(line);
    const QString &note = reservation.note;
    // A note of nothing but spaces gets no line; any other is shown untrimmed.
    if (!note.trimmed().isEmpty()) texts->addWidget(rstTextLabel(note, TextSize::note, false, palette.warning));
    row->addLayout(texts, 1);
    // The word is looked up by the status text as it was received, while the colour comes from the
    // parsed status.
    QLabel *chip = deskChip(_strings[QStringLiteral("rsv.") + reservation.statusText], rsvStatusColour(status));
    chip->setObjectName(QStringLiteral("rsvStatus"));
    row->addWidget(chip, 0, Qt::AlignTop);
    column->addLayout(row);

    // A reservation that is no longer open, or a user without the right, gets a card without
    // buttons.
    if (reservation.open() && _deps.can("manage_reservations")) {
        std::vector<QWidget *> actions;
        // Makes one button and collects it; the buttons have no place in the card until ChipFlow
        // takes them at the end. The captures by reference are fine because it is called only
        // within this method.
        const auto add = [&](const char *key, const char *name, std::function<void()> press, std::optional<RstIcon> icon,
                             std::optional<QColor> colour, bool outlined) {
            auto *button = deskButton(_strings[QString::fromLatin1(key)], std::move(press), icon, colour, outlined);
            button->setObjectName(QString::fromLatin1(name));
            button->setProperty("uuid", uuid);
            actions.push_back(button);
        };
        QPointer<ReservationsPage> self = this;
        add("rsv_seat", "rsvSeat", [self, uuid] { if (self) self->seat(uuid); }, RstIcon::people, std::nullopt, false);
        // A pending reservation can be confirmed; any other open one offers "no show" in the same
        // place, so a card never has both.
        if (status == RstReservationStatus::pending)
            add("rsv_confirm", "rsvConfirm", [self, uuid] { if (self) self->changeStatus(uuid, QStringLiteral("CONFIRM")); },
                std::nullopt, palette.accent, true);
        else
            add("rsv_no_show", "rsvNoShow", [self, uuid] { if (self) self->changeStatus(uuid, QStringLiteral("NO_SHOW")); },
                std::nullopt, palette.accent, true);
        add("rsv_cancel", "rsvCancel", [self, uuid] { if (self) self->changeStatus(uuid, QStringLiteral("CANCEL")); },
            std::nullopt, palette.error, true);
        // Takes the collected buttons in the order they were added: seat, then confirm or no show,
        // then cancel.
        column->addWidget(new ChipFlow(std::move(actions)));
    }
    return card;
}

}  // namespace kelu

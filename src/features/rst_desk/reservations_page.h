// ReservationsPage: the desk's book of reservations for one day. The day's reservations from the
// gateway, earliest first, whatever their status, one card each: the time, the name, the guests
// and phone, the note, the status chip and, while PENDING or CONFIRMED and for staff allowed
// "manage_reservations", the actions: seat, confirm (PENDING), no-show (CONFIRMED) and cancel. The
// calendar button picks the day (30 days back to 365 ahead); the new-reservation button opens the
// form. Every command goes through the gateway and is followed by a reload; so is a change notice
// of a reservation or of the hub's connection; these reads keep the list shown until their
// answer. A failed read shows the failure panel with the failure's words and a retry.
#pragma once

#include "features/rst_desk/desk_page.h"
#include "features/rst_desk/rst_desk_deps.h"
#include "restaurant/rst_call_results.h"

#include <QDate>
#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kelu {

class LanStrings;
class RstBigButton;

class ReservationsPage : public DeskPage {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr int kDaysBack = 30;
    static constexpr int kDaysAhead = 365;

    explicit ReservationsPage(RstDeskDeps deps, QWidget *parent = nullptr);

    const QDate &day() const { return _day; }
    const std::vector<RstBookedReservation> &reservations() const { return _list; }
    QToolButton *dayButton() const { return _dayButton; }
    QLabel *dayText() const { return _dayText; }
    // Shown only to staff allowed "manage_reservations".
    RstBigButton *newButton() const { return _newButton; }
    std::vector<QWidget *> cards() const { return _cards; }
    // The earliest and latest day the picker offers.
    QDate firstDay() const;
    QDate lastDay() const;

    // Reads the day's list again; what shows stays until the answer.
    void load();
    // A picked day: shown and read.
    void setDay(const QDate &day);
    void pickDay();
    void openNewReservation();
    // The card actions, by the reservation's uuid.
    void changeStatus(const QString &uuid, const QString &action);
    void seat(const QString &uuid);

signals:
    // A command ended (whatever its outcome) and the reload was asked for.
    void acted();

private:
    QCoro::Task<void> _create();
    QCoro::Task<void> _seat(RstBookedReservation reservation);
    QCoro::Task<void> _send(QString command, Json payload, std::optional<std::int64_t> version, QString key);
    std::optional<RstBookedReservation> _find(const QString &uuid) const;
    bool _show(const Json &answer);
    void _redraw();
    QWidget *_card(const RstBookedReservation &reservation);

    RstDeskDeps _deps;
    const LanStrings &_strings;
    QDate _day;
    std::vector<RstBookedReservation> _list;
    QToolButton *_dayButton = nullptr;
    QLabel *_dayText = nullptr;
    RstBigButton *_newButton = nullptr;
    QScrollArea *_scroll = nullptr;
    QVBoxLayout *_column = nullptr;
    std::vector<QWidget *> _cards;
};

}  // namespace kelu

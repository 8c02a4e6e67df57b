// ReservationForm: the form of a new reservation: the name (required: saving without one keeps
// the form open with a note under the field), the phone, the time (20:00 at first), the guests
// (2 at first, never below 1), the table ("decide on arrival" or one of the floor's tables) and a
// note. Save closes it accepted; cancel closes it with no result.
//
// reservationPayload makes the body of "CREATE_RESERVATION" of a draft for the shown day: the
// trimmed name, the phone and note (null when empty), the time of that day in local time written
// in UTC, the guests, the table (null for none) and the reservation's uuid, which the screen makes
// once per save so that a retried save makes one reservation.
#pragma once

#include <QDate>
#include <QDialog>
#include <QTime>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimeEdit;

namespace kelu {

class DialogActionButton;
class LanStrings;

struct RstReservationDraft {
    QString name;
    QString phone;
    QString note;
    QTime time{20, 0};
    int guests = 2;
    std::optional<std::int64_t> tableId;
};

nlohmann::ordered_json reservationPayload(const RstReservationDraft &draft, const QDate &day, const QString &uuid);

class ReservationForm : public QDialog {
    Q_OBJECT
public:
    // `tables`: each table's id and number, in the floor's order.
    ReservationForm(QWidget *parent, const LanStrings &strings, std::vector<std::pair<std::int64_t, QString>> tables);

    RstReservationDraft draft() const;
    QLineEdit *nameField() const { return _name; }
    QLineEdit *phoneField() const { return _phone; }
    QLineEdit *noteField() const { return _note; }
    QTimeEdit *timeField() const { return _time; }
    QComboBox *tableField() const { return _table; }
    QLabel *nameNote() const { return _nameNote; }
    QLabel *guestsLabel() const { return _guestsLabel; }
    QWidget *minusButton() const { return _minus; }
    QWidget *plusButton() const { return _plus; }
    DialogActionButton *saveButton() const { return _save; }
    DialogActionButton *cancelButton() const { return _cancel; }
    int guests() const { return _guests; }

private:
    void _setGuests(int guests);
    void _trySave();

    const LanStrings &_strings;
    QLineEdit *_name = nullptr;
    QLabel *_nameNote = nullptr;
    QLineEdit *_phone = nullptr;
    QTimeEdit *_time = nullptr;
    QWidget *_minus = nullptr;
    QWidget *_plus = nullptr;
    QLabel *_guestsLabel = nullptr;
    QComboBox *_table = nullptr;
    QLineEdit *_note = nullptr;
    DialogActionButton *_save = nullptr;
    DialogActionButton *_cancel = nullptr;
    int _guests = 2;
};

}  // namespace kelu

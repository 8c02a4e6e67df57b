/*
 * Builds the dialog for a new reservation and turns what was typed into the JSON body of the
 * create command. The input stays in the widgets, apart from the guest count, which lives in
 * _guests and reaches its label through _setGuests. Save goes through _trySave, which accepts the
 * dialog only when the name holds more than spaces; draft() then reads the fields as they stand.
 * Trimming, nulls and the change to UTC are left to reservationPayload, which needs a draft and no
 * form.
 */
#include "features/rst_desk/reservation_form.h"
#include "core/theme/app_tokens.h"

#include "features/rst_desk/rst_desk_parts.h"

#include "base/json/json_utils.h"
#include "core//l10n/lan_strings.h"
#include "core/l10n/page_texts.h"
#include "core/theme/app_colors.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "rst_kit/rst_choice_sheet.h"
#include "rst_kit/rst_icons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// A default-constructed Json is null, so a field holding only spaces is sent as null and not as
// "". " 0123 " is sent as "0123".
Json textOrNull(const QString &text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
}

QToolButton *stepButton(const QString &text, const QString &name) {
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setMinimumSize(44, 44);
    button->setCursor(Qt::PointingHandCursor);
    QFont f = button->font();
    f.setPixelSize(AppTokens::px(TextSize::headline));
    f.setBold(true);
    button->setFont(f);
    return button;
}

// The time field: the first digit typed into its hours or its minutes takes that part whole, so
// the digits replace it (hours, then minutes) instead of being refused by a part already full.
class ReservationTimeEdit : public QTimeEdit {
public:
    using QTimeEdit::QTimeEdit;

protected:
    // With 20:00 shown and the hours current, typing 1 replaces the 20; if the field stays in the
    // hours, a following 9 is added to it and makes 19. A key that is no digit ends the run, so
    // the next digit replaces again.
    void keyPressEvent(QKeyEvent *event) override {
        const bool digit = event->text().size() == 1 && event->text().at(0).isDigit();
        const Section before = currentSection();
        // Selecting the part makes the base class overwrite it. This is skipped while typing goes
        // on in the same part, or the second digit would wipe out the first.
        if (digit && before != NoSection && before != _typing) setSelectedSection(before);
        QTimeEdit::keyPressEvent(event);
        // Typing goes on in the part it stays in; a part it moves on to is taken whole again.
        _typing = digit && currentSection() == before ? before : NoSection;
    }
    void focusInEvent(QFocusEvent *event) override {
        _typing = NoSection;
        QTimeEdit::focusInEvent(event);
    }
    // A click ends the run even when it lands in the same part, so the next digit replaces that
    // part.
    void mousePressEvent(QMouseEvent *event) override {
        _typing = NoSection;
        QTimeEdit::mousePressEvent(event);
    }

private:
    Section _typing = NoSection;
};

}  // namespace

// On a desk two hours ahead of UTC, 20:00 on 10 May is sent as 18:00Z of that day, and 01:00 as
// 23:00Z of 9 May, so the date in the body can differ from `day`.
Json reservationPayload(const RstReservationDraft &draft, const QDate &day, const QString &uuid) {
    // Only the hour and minute are taken over, so the seconds are zero whatever the draft's time
    // holds.
    const QDateTime at(day, QTime(draft.time.hour(), draft.time.minute()), Qt::LocalTime);
    Json body = Json::object();
    body["customer_name"] = draft.name.trimmed().toStdString();
    body["phone"] = textOrNull(draft.phone);
    body["reserved_at"] = at.toUTC().toString(Qt::ISODate).toStdString();
    // The form keeps its count at 1 or more, but the draft is a plain struct that other callers
    // can fill with 0.
    body["guest_count"] = std::max(1, draft.guests);
    body["table_id"] = draft.tableId ? Json(*draft.tableId) : Json();
    body["note"] = textOrNull(draft.note);
    body["reservation_uuid"] = uuid.toStdString();
    return body;
}

// `strings` is kept by reference and must outlive the form; `tables` is only read here to fill the
// list.
ReservationForm::ReservationForm(QWidget *parent, const LanStrings &strings,
                                 std::vector<std::pair<std::int64_t, QString>> tables)
    : QDialog(parent), _strings(strings) {
    setObjectName(QStringLiteral("rstReservationForm"));
    setWindowTitle(strings[QStringLiteral("rsv_new")]);
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::sm);
    layout->addWidget(rstDialogTitle(strings[QStringLiteral("rsv_new")]));

    _name = new QLineEdit;
    _name->setObjectName(QStringLiteral("rsvName"));
    _name->setPlaceholderText(strings[QStringLiteral("rsv_name")]);
    layout->addWidget(_name);
    _nameNote = rstTextLabel(PageTexts::fieldRequired(), TextSize::note, false, AppColors::paletteOf(parent).error);
    _nameNote->setObjectName(QStringLiteral("rsvNameNote"));
    // Hidden until _trySave finds no name; the next change of the name hides it again.
    _nameNote->hide();
    layout->addWidget(_nameNote);
    connect(_name, &QLineEdit::textChanged, this, [this] { _nameNote->hide(); });

    _phone = new QLineEdit;
    _phone->setObjectName(QStringLiteral("rsvPhone"));
    _phone->setPlaceholderText(strings[QStringLiteral("rsv_phone")]);
    _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _phone->setLayoutDirection(Qt::LeftToRight);
    layout->addWidget(_phone);

    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpace::s);
    auto *clock = new QLabel;
    clock->setPixmap(rstIconPixmap(RstIcon::schedule, AppColors::paletteOf(parent).textSecondary, 22));
    row->addWidget(clock);
    _time = new ReservationTimeEdit(QTime(20, 0));
    _time->setObjectName(QStringLiteral("rsvTime"));
    // Hours and minutes read left to right in every language. The field is turned left to right
    // before its format is set: a format set while it is right to left is kept with its sections
    // reversed ("00:20" for 20:00).
    _time->setLayoutDirection(Qt::LeftToRight);
    // The line inside the time field is a child widget of its own, so it is given the direction
    // too.
    if (auto *edit = _time->findChild<QLineEdit *>()) edit->setLayoutDirection(Qt::LeftToRight);
    _time->setDisplayFormat(QStringLiteral("HH:mm"));
    _time->setTime(QTime(20, 0));
    _time->setMinimumHeight(40);
    row->addWidget(_time, 1);
    row->addSpacing(AppSpace::m);
    auto *minus = stepButton(QStringLiteral("−"), QStringLiteral("rsvGuestsMinus"));
    auto *plus = stepButton(QStringLiteral("+"), QStringLiteral("rsvGuestsPlus"));
    _minus = minus;
    _plus = plus;
    _guestsLabel = rstTextLabel(QString(), TextSize::title, true);
    _guestsLabel->setObjectName(QStringLiteral("rsvGuests"));
    _guestsLabel->setAlignment(Qt::AlignCenter);
    _guestsLabel->setMinimumWidth(36);
    row->addWidget(minus);
    row->addWidget(_guestsLabel);
    row->addWidget(plus);
    connect(minus, &QToolButton::clicked, this, [this] { _setGuests(_guests - 1); });
    connect(plus, &QToolButton::clicked, this, [this] { _setGuests(_guests + 1); });
    layout->addLayout(row);
    // Has to come after _guestsLabel is made, since _setGuests writes to it; until here the label
    // is empty.
    _setGuests(2);

    _table = new QComboBox;
    _table->setObjectName(QStringLiteral("rsvTable"));
    _table->setToolTip(strings[QStringLiteral("rsv_table")]);
    // The invalid QVariant marks "no table": draft() leaves tableId unset for it.
    _table->addItem(strings[QStringLiteral("rsv_any_table")], QVariant());
    for (const auto &[id, number] : tables)
        _table->addItem(strings[QStringLiteral("rsv_table")] + QLatin1Char(' ') + number, QVariant::fromValue<qlonglong>(id));
    layout->addWidget(_table);

    _note = new QLineEdit;
    _note->setObjectName(QStringLiteral("rsvNote"));
    _note->setPlaceholderText(strings[QStringLiteral("rsv_note")]);
    layout->addWidget(_note);

    _cancel = DialogActionButton::cancel(strings[QStringLiteral("cancel")]);
    // Goes to _trySave and not straight to accept(), so that a missing name can keep the form
    // open.
    _save = new DialogActionButton(strings[QStringLiteral("save")], [this] { _trySave(); });
    _save->setObjectName(QStringLiteral("rsvSave"));
    layout->addSpacing(AppSpace::xs);
    layout->addWidget(new DialogActionsRow({_cancel, _save}));
    _name->setFocus();
}

// The one place that changes the count, so number and label stay together. Minus at 1 asks for 0
// and gets 1; there is no upper limit.
void ReservationForm::_setGuests(int guests) {
    _guests = std::max(1, guests);
    _guestsLabel->setText(QString::number(_guests));
}

// accept() makes QDialog emit accepted, and that is when the reservations page takes the draft.
void ReservationForm::_trySave() {
    if (_name->text().trimmed().isEmpty()) {
        _nameNote->show();
        _name->setFocus();
        return;
    }
    accept();
}

// Reads the live widgets, so it must be called while the form still exists.
RstReservationDraft ReservationForm::draft() const {
    RstReservationDraft out;
    out.name = _name->text();
    out.phone = _phone->text();
    out.note = _note->text();
    out.time = _time->time();
    out.guests = _guests;
    const QVariant table = _table->currentData();
    if (table.isValid()) out.tableId = table.toLongLong();
    return out;
}

}  // namespace kelu

/*
 * Edits a copy of one draft line's note, seat and takeaway flag, and leaves the line itself to the
 * caller. The seat is tracked in _seat as the chips change, while the note and the switch are read
 * when OK is pressed. Only OK fills _edit, so any other way out answers none.
 */
#include "features/rst_composer/rst_line_editor.h"

#include "core/theme/app_tokens.h"
#include "features/rst_composer/rst_seat_chips.h"
#include "features/rst_composer/rst_takeaway_switch.h"
#include "rst_kit/rst_choice_sheet.h"
#include "rst_kit/rst_note_field.h"

#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace kelu {

RstLineEditor::RstLineEditor(QWidget *parent, const RstStrings &strings, const QString &name, const RstLineEdit &line,
                             int seats, bool dineIn)
    : QDialog(parent), _seat(line.seatNo) {
    setObjectName(QStringLiteral("rstLineEditor"));
    setWindowTitle(name);
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    layout->addWidget(rstDialogTitle(name));
    _note = new RstNoteField(strings, false, true);
    if (line.note) _note->setText(QString::fromStdString(*line.note));
    layout->addWidget(_note);
    // Without chips _seat keeps the line's own seat, so OK hands it back unchanged.
    if (seats > 0) {
        const std::optional<int> chosen = line.seatNo ? std::optional<int>(int(*line.seatNo)) : std::nullopt;
        _seats = new RstSeatChips(strings, seats, chosen, [this](std::optional<int> seat) {
            _seat = seat ? std::optional<std::int64_t>(*seat) : std::nullopt;
        });
        layout->addWidget(_seats);
    }
    // For other orders the switch is not built and _takeaway stays null, which the OK handler
    // tests for.
    if (dineIn) layout->addWidget(rstTakeawayRow(strings, line.takeaway, &_takeaway));
    _cancel = DialogActionButton::cancel(strings[QStringLiteral("cancel")], [this] { reject(); });
    _ok = new DialogActionButton(strings[QStringLiteral("ok")], [this] {
        RstLineEdit out;
        // "  no ice " is answered as "no ice", while an emptied or blank field answers no note,
        // which is how a note is removed.
        const QString note = _note->text().trimmed();
        if (!note.isEmpty()) out.note = note.toStdString();
        out.seatNo = _seat;
        out.takeaway = _takeaway && _takeaway->isChecked();
        _edit = out;
        accept();
    });
    _ok->setObjectName(QStringLiteral("rstLineOk"));
    layout->addWidget(new DialogActionsRow({_cancel, _ok}));
}

QCoro::Task<std::optional<RstLineEdit>> askLineEdit(QWidget *parent, const RstStrings &strings, const QString &name,
                                                   RstLineEdit line, int seats, bool dineIn) {
    return rstAnswerOf(new RstLineEditor(parent, strings, name, line, seats, dineIn), &RstLineEditor::edit);
}

}  // namespace kelu

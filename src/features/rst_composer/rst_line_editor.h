// RstLineEditor: the dialog a tap on a draft line opens, titled with the line's name: its note
// (focused at once), the seat chips when the order offers seats, the takeaway switch for a dine-in
// order; Cancel leaves the line as it was, OK answers the edit.
#pragma once

#include "core/l10n/rst_strings.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;

namespace kelu {

class DialogActionButton;
class RstNoteField;
class RstSeatChips;

struct RstLineEdit {
    std::optional<std::string> note; // trimmed, none when blank
    std::optional<std::int64_t> seatNo;
    bool takeaway = false;
};

class RstLineEditor : public QDialog {
    Q_OBJECT
public:
    RstLineEditor(QWidget *parent, const RstStrings &strings, const QString &name, const RstLineEdit &line, int seats,
                  bool dineIn);

    const std::optional<RstLineEdit> &edit() const { return _edit; }
    RstNoteField *noteField() const { return _note; }
    RstSeatChips *seatChips() const { return _seats; }      // null without seats
    QCheckBox *takeawaySwitch() const { return _takeaway; } // null unless dine-in
    DialogActionButton *okButton() const { return _ok; }
    DialogActionButton *cancelButton() const { return _cancel; }

private:
    std::optional<RstLineEdit> _edit;
    std::optional<std::int64_t> _seat;
    RstNoteField *_note = nullptr;
    RstSeatChips *_seats = nullptr;
    QCheckBox *_takeaway = nullptr;
    DialogActionButton *_ok = nullptr;
    DialogActionButton *_cancel = nullptr;
};

QCoro::Task<std::optional<RstLineEdit>> askLineEdit(QWidget *parent, const RstStrings &strings, const QString &name,
                                                   RstLineEdit line, int seats, bool dineIn);

}  // namespace kelu

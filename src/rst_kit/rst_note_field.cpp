/*
 * Keeps one flag, whether the on-screen keyboard may open, and derives the input method attribute,
 * the icon and the tooltip from it in _restyle. The constructor, each switch and each show run
 * _restyle, so flag and looks stay together. The strings are held by reference and read again
 * there, so they must outlive the field.
 */
#include "rst_kit/rst_note_field.h"

#include "rst_kit/rst_icons.h"

#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

namespace kelu {

RstNoteField::RstNoteField(const RstStrings &strings, bool outlined, bool autofocus, QWidget *parent)
    : QLineEdit(parent), _strings(strings), _autofocus(autofocus) {
    setObjectName(QStringLiteral("rstNoteField"));
    setPlaceholderText(strings[QStringLiteral("note")]);
    setAccessibleName(strings[QStringLiteral("note")]);
    setFrame(outlined);
    setMinimumHeight(44);
    _toggle = addAction(QIcon(), QLineEdit::TrailingPosition);
    _toggle->setObjectName(QStringLiteral("rstNoteKeyboard"));
    connect(_toggle, &QAction::triggered, this, &RstNoteField::toggleKeyboard);
    _restyle();
}

void RstNoteField::_restyle() {
    // Without the input method no on-screen keyboard opens; typed keys still arrive.
    setAttribute(Qt::WA_InputMethodEnabled, _keyboardShown);
    const AppPalette &palette = AppColors::paletteOf(this);
    if (_keyboardShown) {
        _toggle->setIcon(rstIcon(RstIcon::keyboardHide, RstColor::teal, 22));
        _toggle->setToolTip(_strings[QStringLiteral("hide_keyboard")]);
    } else {
        _toggle->setIcon(rstIcon(RstIcon::keyboard, palette.textSecondary, 22));
        _toggle->setToolTip(_strings[QStringLiteral("show_keyboard")]);
    }
}

void RstNoteField::toggleKeyboard() {
    _keyboardShown = !_keyboardShown;
    _restyle();
    clearFocus();
    QPointer<RstNoteField> self = this;
    // With the field as context object, the pending call is dropped if the field is destroyed
    // before the timer fires.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible()) self->setFocus(Qt::OtherFocusReason);
    });
}

void RstNoteField::showEvent(QShowEvent *event) {
    QLineEdit::showEvent(event);
    // The palette is looked up again, as the field may sit under another parent than at
    // construction.
    _restyle();
    // Only the first show takes the focus; hiding the field and showing it again does not.
    if (_autofocus && !_focusedOnce) {
        _focusedOnce = true;
        setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace kelu

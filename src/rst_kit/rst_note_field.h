// RstNoteField: the one-line note field of the order composer and the option picker, over the
// caller's line edit text. Its trailing button switches the on-screen keyboard: off at first, so
// a physical keyboard or a barcode reader types into the field without a keyboard covering the
// screen, on for an ordinary text keyboard. After a switch the field gives up the focus and takes
// it again once the event loop turned, so the platform opens its input anew; a field no longer
// shown by then takes no focus.
#pragma once

#include "core/l10n/rst_strings.h"

#include <QLineEdit>

class QAction;

namespace kelu {

class RstNoteField : public QLineEdit {
    Q_OBJECT
public:
    RstNoteField(const RstStrings &strings, bool outlined = true, bool autofocus = false, QWidget *parent = nullptr);

    bool keyboardShown() const { return _keyboardShown; }
    QAction *keyboardAction() const { return _toggle; }
    // Flips the keyboard kind, as the trailing button does.
    void toggleKeyboard();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _restyle();

    const RstStrings &_strings;
    bool _keyboardShown = false;
    bool _autofocus;
    bool _focusedOnce = false;
    QAction *_toggle = nullptr;
};

}  // namespace kelu

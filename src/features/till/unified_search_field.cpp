/*
 * One line edit feeds two signals: typing is passed on as edited, and Enter goes through _submit,
 * which empties the field before it emits submitted. The keyboard flag is the state the methods
 * share: _toggleKeyboard and _submit change it, _applyKeyboard carries it to the edit and the
 * button, and _refocus must follow so that the field gains focus under the new setting.
 */
#include "features/till/unified_search_field.h"

#include "core/l10n/sale_texts.h"
#include "core/theme/app_tokens.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

UnifiedSearchField::UnifiedSearchField(QWidget *parent)
    : QWidget(parent), _edit(new QLineEdit), _hint(new QLabel(SaleTexts::qtyCommandsHint())), _keyboard(new QToolButton) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::xxs);
    _edit->setObjectName(QStringLiteral("saleSearchField"));
    _edit->setPlaceholderText(SaleTexts::saleSearchHint());
    _edit->setClearButtonEnabled(false);
    _edit->setMinimumHeight(44);
    _edit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
    _keyboard->setObjectName(QStringLiteral("keyboardToggle"));
    _keyboard->setToolTip(SaleTexts::toggleKeyboard());
    _keyboard->setAutoRaise(true);
    // A click on the button leaves the focus where it is, so typing goes on in the field.
    _keyboard->setFocusPolicy(Qt::NoFocus);
    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpace::xs);
    row->addWidget(_edit, 1);
    row->addWidget(_keyboard);
    layout->addLayout(row);
    _hint->setObjectName(QStringLiteral("muted"));
    _hint->setWordWrap(true);
    // Room for two lines of hint and 2 px: a line spacing of 16 gives 34.
    _hint->setMaximumHeight(_hint->fontMetrics().lineSpacing() * 2 + 2);
    layout->addWidget(_hint);
    _applyKeyboard();

    // textEdited fires for the user's edits and not for setText, unlike textChanged.
    connect(_edit, &QLineEdit::textEdited, this, &UnifiedSearchField::edited);
    connect(_edit, &QLineEdit::returnPressed, this, &UnifiedSearchField::_submit);
    connect(_keyboard, &QToolButton::clicked, this, &UnifiedSearchField::_toggleKeyboard);
    setFocusProxy(_edit);
}

QString UnifiedSearchField::text() const { return _edit->text(); }

void UnifiedSearchField::setTextQuietly(const QString &text) {
    // The earlier blocking state is put back afterwards, so a caller that had already blocked the
    // signals keeps them blocked.
    const bool blocked = _edit->blockSignals(true);
    _edit->setText(text);
    _edit->blockSignals(blocked);
}

void UnifiedSearchField::focusField() { _edit->setFocus(Qt::OtherFocusReason); }

void UnifiedSearchField::_toggleKeyboard() {
    _keyboardShown = !_keyboardShown;
    _applyKeyboard();
    _refocus();
}

void UnifiedSearchField::_submit() {
    const QString text = _edit->text();
    // Emptied before submitted is emitted, so text that a listener puts back into the field stays
    // there.
    setTextQuietly(QString());
    // With the keyboard off the focus never leaves the field here, so a scanner's next code has no
    // gap to fall into.
    if (_keyboardShown) {
        _keyboardShown = false;
        _applyKeyboard();
        _refocus();
    }
    emit submitted(text);
}

void UnifiedSearchField::_refocus() {
    _edit->clearFocus();
    QPointer<QLineEdit> edit = _edit;
    // By the time the timer fires the field may be destroyed or hidden, and then it must not pull
    // the focus back.
    QTimer::singleShot(0, this, [edit] {
        if (edit && edit->isVisible()) edit->setFocus(Qt::OtherFocusReason);
    });
}

void UnifiedSearchField::_applyKeyboard() {
    // Without the input method the platform opens no touch keyboard for the field.
    _edit->setAttribute(Qt::WA_InputMethodEnabled, _keyboardShown);
    _keyboard->setIcon(style()->standardIcon(_keyboardShown ? QStyle::SP_ArrowDown : QStyle::SP_ComputerIcon));
    _keyboard->setProperty("keyboardShown", _keyboardShown);
}

}  // namespace kelu

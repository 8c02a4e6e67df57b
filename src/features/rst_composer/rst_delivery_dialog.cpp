/*
 * Asks for a delivery's details in a modal form and answers them only once they pass
 * RstDeliveryDetails::read. The constructor lays out the fields and wires the buttons; Save hands
 * the typed texts to read, which decides whether the dialog accepts or stays open with the address
 * error. Changing the address takes that error away again. The answer is kept in _details, which
 * askDelivery passes on through its getter.
 */
#include "features/rst_composer/rst_delivery_dialog.h"

#include "core/theme/app_tokens.h"
#include "features/rst_composer/rst_scrolling_body.h"

#include "rst_kit/rst_label_ink.h"
#include "rst_kit/rst_choice_sheet.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_style.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace kelu {

namespace {

QLabel *fieldLabel(const QString &text, QWidget *buddy) {
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    setRstType(label, TextSize::note, TextWeight::semibold);
    return label;
}

// The hints steer an on-screen keyboard but check nothing typed on a real one, so the phone and
// the fee reach RstDeliveryDetails::read as plain text.
QLineEdit *lineField(const QString &name, const QString &label, Qt::InputMethodHints hints) {
    auto *field = new QLineEdit;
    field->setObjectName(name);
    field->setAccessibleName(label);
    field->setPlaceholderText(label);
    field->setMinimumHeight(44);
    field->setInputMethodHints(hints);
    return field;
}

}  // namespace

RstDeliveryDialog::RstDeliveryDialog(QWidget *parent, const LanStrings &strings) : QDialog(parent) {
    setObjectName(QStringLiteral("rstDeliveryDialog"));
    setWindowTitle(strings[QStringLiteral("deliveries")]);
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    layout->addWidget(rstDialogTitle(strings[QStringLiteral("deliveries")]));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::xs);
    _name = lineField(QStringLiteral("rstDeliveryName"), strings[QStringLiteral("rsv_name")], Qt::ImhNone);
    _phone = lineField(QStringLiteral("rstDeliveryPhone"), strings[QStringLiteral("rsv_phone")], Qt::ImhDialableCharactersOnly);
    _address = new QPlainTextEdit;
    _address->setObjectName(QStringLiteral("rstDeliveryAddress"));
    _address->setAccessibleName(strings[QStringLiteral("dlv_address")]);
    _address->setPlaceholderText(strings[QStringLiteral("dlv_address")]);
    // Without this, Tab would be typed into the address instead of moving on to the fee.
    _address->setTabChangesFocus(true);
    _address->setInputMethodHints(Qt::ImhMultiLine);
    // The address is written from the language's reading side, whatever script it is typed in
    // (the plain-text layout keeps every paragraph at the left otherwise).
    QTextOption reading = _address->document()->defaultTextOption();
    reading.setTextDirection(layoutDirection());
    // A text option's alignment is absolute, so the leading side is worked out first: AlignLeft
    // stays left in a left-to-right layout and becomes AlignRight in a right-to-left one.
    reading.setAlignment(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft));
    // defaultTextOption() gave a copy, so the changes count only once it is set back.
    _address->document()->setDefaultTextOption(reading);
    const int line = QFontMetrics(_address->font()).lineSpacing();
    // Follows the field's font: with a line spacing of 18 the height is 2 * 18 + 24 = 60.
    _address->setFixedHeight(2 * line + 24);
    _fee = lineField(QStringLiteral("rstDeliveryFee"), strings[QStringLiteral("dlv_fee")], Qt::ImhFormattedNumbersOnly);
    _error = new QLabel(strings[QStringLiteral("dlv_address_required")]);
    _error->setObjectName(QStringLiteral("rstDeliveryAddressError"));
    AppStyle::setSize(_error, TextSize::note);
    setRstInk(_error, AppColors::paletteOf(parent ? parent : this).error);
    _error->setVisible(false);
    column->addWidget(fieldLabel(strings[QStringLiteral("rsv_name")], _name));
    column->addWidget(_name);
    column->addWidget(fieldLabel(strings[QStringLiteral("rsv_phone")], _phone));
    column->addWidget(_phone);
    column->addWidget(fieldLabel(strings[QStringLiteral("dlv_address")], _address));
    column->addWidget(_address);
    column->addWidget(_error);
    column->addWidget(fieldLabel(strings[QStringLiteral("dlv_fee")], _fee));
    column->addWidget(_fee);
    // Takes up the spare height, so the fields stay together at the top of a tall dialog.
    column->addStretch(1);
    layout->addWidget(rstScrollingBody(body), 1);

    // The flag is tested first, so ordinary typing with no error showing touches nothing.
    connect(_address, &QPlainTextEdit::textChanged, this, [this] {
        if (_addressError) _setError(false);
    });
    _cancel = DialogActionButton::cancel(strings[QStringLiteral("cancel")], [this] { reject(); });
    _save = new DialogActionButton(strings[QStringLiteral("save")], [this] {
        // A refused read leaves _details empty and an accepted one closes the dialog at once, so a
        // dialog that is cancelled, even after a failed Save, still holds no details.
        _details = RstDeliveryDetails::read(_name->text().toStdString(), _phone->text().toStdString(),
                                            _address->toPlainText().toStdString(), _fee->text().toStdString());
        if (!_details) {
            _setError(true);
            return;
        }
        accept();
    });
    _save->setObjectName(QStringLiteral("rstDeliverySave"));
    layout->addWidget(new DialogActionsRow({_cancel, _save}));
    resize(440, 520);
}

// Flag and label change together here, because the address handler decides by the flag whether
// there is an error to hide.
void RstDeliveryDialog::_setError(bool on) {
    _addressError = on;
    _error->setVisible(on);
}

// Cancel needs no case of its own: the getter handed over here gives none unless Save went
// through.
QCoro::Task<std::optional<RstDeliveryDetails>> askDelivery(QWidget *parent, const LanStrings &strings) {
    return rstAnswerOf(new RstDeliveryDialog(parent, strings), &RstDeliveryDialog::details);
}

}  // namespace kelu

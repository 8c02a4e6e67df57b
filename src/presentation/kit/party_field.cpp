/*
 * Shows a chosen party in a read-only line and lets the user replace or clear it. A click on the
 * line, or on the end button while it shows the search icon, runs tap, which starts the pick sheet
 * as a task; the choice comes back into _change. That is the one place where the value changes
 * after construction, and it redraws the field before telling the form.
 */
#include "presentation/kit/party_field.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/kit_icons.h"

#include "core/l10n/kit_texts.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/task_launcher.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

QString partyFieldText(const std::optional<rest::PartyRef> &party) {
    if (!party) return {};
    QString text = QString::fromStdString(party->name);
    // A missing code and an empty one are treated alike: name Shop with code 12 gives "Shop (12)",
    // without a code just "Shop".
    if (party->code && !party->code->empty()) text += QStringLiteral(" (") + QString::fromStdString(*party->code) + QLatin1Char(')');
    return text;
}

PartyField::PartyField(Kind kind, PartiesApi &parties, PartyFieldSetup setup, QWidget *parent)
    : QWidget(parent), _kind(kind), _parties(parties), _setup(std::move(setup)),
      _launcher(new TaskLauncher(this, QStringLiteral("party field"))), _field(new QLineEdit), _end(new QToolButton) {
    setObjectName(kind == Kind::customer ? QStringLiteral("customerField") : QStringLiteral("supplierField"));
    // Overrides whatever the setup says, so a supplier field cannot be disabled through it.
    if (kind == Kind::supplier) _setup.enabled = true;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::hair);
    column->addWidget(formFieldLabel(kind == Kind::customer ? KitTexts::customerLabel() : KitTexts::supplierLabel()));
    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpace::xxs);
    _field->setReadOnly(true);
    _field->setEnabled(_setup.enabled);
    _field->addAction(kitIcon(kind == Kind::customer ? KitIcon::person : KitIcon::truck, AppColor::primary),
                      QLineEdit::LeadingPosition);
    // A line edit has no clicked signal, so eventFilter watches for the mouse release.
    _field->installEventFilter(this);
    row->addWidget(_field, 1);
    _end->setObjectName(QStringLiteral("partyFieldEnd"));
    _end->setAutoRaise(true);
    connect(_end, &QToolButton::clicked, this, [this] {
        // Asked at the time of the click, so the one button follows the current value: clear while
        // a customer is chosen, else pick.
        if (showsClear()) {
            _change(std::nullopt);
        } else {
            tap();
        }
    });
    row->addWidget(_end);
    column->addLayout(row);
    if (kind == Kind::supplier) addFormFieldNote(column, _setup.errorText);
    _refresh();
}

bool PartyField::showsClear() const { return _kind == Kind::customer && _setup.enabled && _setup.value.has_value(); }

void PartyField::_refresh() {
    _field->setText(partyFieldText(_setup.value));
    // Setting the text leaves the cursor at its end; moving it back keeps the start of a long name
    // in view.
    _field->setCursorPosition(0);
    _end->setText(showsClear() ? QStringLiteral("✕") : QString());
    _end->setIcon(showsClear() ? QIcon() : kitIcon(KitIcon::search, palette().text().color()));
    _end->setEnabled(_setup.enabled);
}

void PartyField::_change(std::optional<rest::PartyRef> value) {
    // Stored and redrawn before the callback, so a form that reads value() from onChanged gets the
    // new party. Clearing passes nullopt the same way.
    _setup.value = value;
    _refresh();
    if (_setup.onChanged) _setup.onChanged(std::move(value));
}

void PartyField::tap() {
    if (!_setup.enabled) return;
    auto pick = _kind == Kind::customer ? pickCustomer(this, _parties, _setup.pick) : pickSupplier(this, _parties, _setup.pick);
    // Closing the sheet without a choice changes nothing.
    _launcher->start(std::move(pick), [this](std::optional<rest::PartyRef> chosen) {
        if (chosen) _change(std::move(chosen));
    });
}

bool PartyField::eventFilter(QObject *watched, QEvent *event) {
    // The release of any mouse button counts. The event still goes on to the line edit.
    if (watched == _field && event->type() == QEvent::MouseButtonRelease) tap();
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelu

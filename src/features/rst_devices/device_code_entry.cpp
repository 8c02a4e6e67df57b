/*
 * Builds the form for pairing this device with a hub and runs one pairing attempt at a time
 * through the device link. The mode given at construction decides which widgets exist; those of
 * the other mode stay null, and later code tests them before use. Edits, link signals and changes
 * of the busy flag all lead to one refresh, which derives the button and the waiting line from the
 * current state. An attempt locks the fields, hands the link's coroutine to the task launcher, and
 * ends in one of two callbacks that unlock the form and announce the end.
 */
#include "features/rst_devices/device_code_entry.h"

#include "features/rst_devices/device_panels.h"
#include "features/rst_devices/lan_failure_text.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_style.h"
#include "core/theme/rst_colors.h"
#include "presentation/kit/task_launcher.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/lan/lan_device_link.h"
#include "rst_kit/rst_label_ink.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

// Caption and field are made without a parent; they get one once the column they go into belongs
// to a widget's layout. The buddy link ties the caption to its field for mnemonics and screen
// readers.
QLineEdit *labelledField(QVBoxLayout *into, const QString &label) {
    auto *caption = new QLabel(label);
    auto *field = new QLineEdit;
    field->setMinimumHeight(40);
    caption->setBuddy(field);
    into->addWidget(caption);
    into->addWidget(field);
    return field;
}

}  // namespace

// The error must not be null, since rethrowing a null exception pointer is undefined. Rethrowing
// is how the type held in the pointer is found; anything other than a restaurant exception keeps
// the plain text.
QString pairingErrorText(std::exception_ptr error, const LanStrings &strings) {
    QString text = lanFailureText(error, strings);
    try {
        std::rethrow_exception(error);
    } catch (const RstException &e) {
        const nlohmann::ordered_json &details = e.details();
        const auto remaining = details.is_object() ? details.find("remaining") : details.end();
        // Only a whole number is appended: a "remaining" of 2 adds " (2)", while a missing key, a
        // string or 2.5 adds nothing.
        if (details.is_object() && remaining != details.end() && remaining->is_number_integer())
            text += QStringLiteral(" (%1)").arg(remaining->get<std::int64_t>());
    } catch (...) {
    }
    return text;
}

// The link and the strings are kept by reference and must outlive this widget. The refresh reads
// the code field and the pair button, so nothing may trigger it before both are built.
DeviceCodeEntry::DeviceCodeEntry(LanDeviceLink &link, const LanStrings &strings, bool manual, std::function<void()> back,
                                 std::function<void()> manualAddress, std::function<void()> cancelPairing,
                                 QWidget *parent)
    : QWidget(parent), _link(link), _strings(strings), _manualMode(manual),
      _tasks(new TaskLauncher(this, QStringLiteral("device pairing"))) {
    setObjectName(manual ? QStringLiteral("deviceManualEntry") : QStringLiteral("deviceCodeEntry"));
    QVBoxLayout *layout = centredColumn(this, kMaxWidth);
    if (manual) {
        auto *bar = new QHBoxLayout;
        _back = new QPushButton(QStringLiteral("←"));
        _back->setObjectName(QStringLiteral("deviceEntryBack"));
        _back->setAccessibleName(strings[QStringLiteral("cancel")]);
        // The back button is made in manual mode even without a callback, and calling an empty
        // function would throw, hence the test.
        connect(_back, &QPushButton::clicked, this, [back] {
            if (back) back();
        });
        bar->addWidget(_back);
        auto *title = new QLabel(strings[QStringLiteral("manual_address")]);
        title->setWordWrap(true);
        bar->addWidget(title, 1);
        layout->addLayout(bar);
    }
    auto *mark = new QLabel;
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(rstIconPixmap(RstIcon::sync, RstColor::teal, 40));
    layout->addWidget(mark);
    auto *title = new QLabel(strings[QStringLiteral("enter_code")]);
    title->setObjectName(QStringLiteral("deviceEnterCode"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    setRstType(title, TextSize::title, TextWeight::bold);
    layout->addWidget(title);
    if (manual) {
        auto *hint = new QLabel(strings[QStringLiteral("manual_hint")]);
        hint->setWordWrap(true);
        layout->addWidget(hint);
        auto *row = new QHBoxLayout;
        auto *hostColumn = new QVBoxLayout;
        auto *portColumn = new QVBoxLayout;
        _host = labelledField(hostColumn, strings[QStringLiteral("manual_host")]);
        _host->setObjectName(QStringLiteral("deviceHost"));
        _host->setPlaceholderText(QStringLiteral("192.168.1.10"));
        // Keeps the address in left-to-right order when the interface runs right to left, as in
        // Arabic or Hebrew.
        _host->setLayoutDirection(Qt::LeftToRight);
        _port = labelledField(portColumn, strings[QStringLiteral("manual_port")]);
        _port->setObjectName(QStringLiteral("devicePort"));
        // The preset port is written before the change signal is connected below; the other way
        // round, the refresh would run while the code field and the pair button are still null.
        _port->setText(QStringLiteral("47600"));
        _port->setLayoutDirection(Qt::LeftToRight);
        row->addLayout(hostColumn, 3);
        row->addLayout(portColumn, 1);
        layout->addLayout(row);
        connect(_host, &QLineEdit::textChanged, this, &DeviceCodeEntry::_refresh);
        connect(_port, &QLineEdit::textChanged, this, &DeviceCodeEntry::_refresh);
    }
    _code = new QLineEdit;
    _code->setObjectName(QStringLiteral("deviceCode"));
    // Longer typing or pasting is cut to this length, so only a code that is too short can hold
    // the pairing back.
    _code->setMaxLength(kCodeLength);
    _code->setAlignment(Qt::AlignCenter);
    _code->setLayoutDirection(Qt::LeftToRight);
    _code->setMinimumHeight(56);
    QFont digits = _code->font();
    digits.setPixelSize(AppTokens::px(TextSize::displaySmall));
    digits.setBold(true);
    digits.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    _code->setFont(digits);
    _code->setAccessibleName(strings[QStringLiteral("enter_code")]);
    layout->addWidget(_code);
    connect(_code, &QLineEdit::textChanged, this, &DeviceCodeEntry::_refresh);
    // Enter does not pass through the button, so its disabled state does not stop this path; the
    // check at the start of the pairing does.
    connect(_code, &QLineEdit::returnPressed, this, &DeviceCodeEntry::pair);
    _error = new QLabel;
    _error->setObjectName(QStringLiteral("deviceCodeError"));
    _error->setWordWrap(true);
    _error->setAlignment(Qt::AlignCenter);
    setRstInk(_error, AppColors::paletteOf(this).error);
    _error->hide();
    layout->addWidget(_error);
    if (!manual) {
        _waiting = new QLabel(strings[QStringLiteral("waiting_pos")]);
        _waiting->setObjectName(QStringLiteral("deviceWaitingPos"));
        _waiting->setWordWrap(true);
        _waiting->setAlignment(Qt::AlignCenter);
        layout->addWidget(_waiting);
    }
    _pair = new QPushButton(strings[QStringLiteral("pair")]);
    _pair->setObjectName(QStringLiteral("devicePair"));
    _pair->setProperty("primary", true);
    _pair->setMinimumHeight(48);
    connect(_pair, &QPushButton::clicked, this, &DeviceCodeEntry::pair);
    layout->addWidget(_pair);
    if (!manual) {
        // This button and the next are made only when their callback is set, so their handlers
        // call it without a test.
        if (manualAddress) {
            _manual = new QPushButton(strings[QStringLiteral("manual_address")]);
            _manual->setObjectName(QStringLiteral("deviceManualAddress"));
            connect(_manual, &QPushButton::clicked, this, [manualAddress] { manualAddress(); });
            layout->addWidget(_manual);
        }
        if (cancelPairing) {
            _cancel = new QPushButton(strings[QStringLiteral("cancel_pairing")]);
            _cancel->setObjectName(QStringLiteral("deviceCancelPairing"));
            connect(_cancel, &QPushButton::clicked, this, [cancelPairing] { cancelPairing(); });
            layout->addWidget(_cancel);
        }
    }
    // The ways out are text buttons, in the accent, small enough for the panel's width.
    for (QPushButton *quiet : {_manual, _cancel})
        if (quiet) AppStyle::mark(quiet, "role", QStringLiteral("rstQuietLink"));
    layout->addStretch(1);
    // The link looks for the hub again after each wait: a pairing window may have opened.
    connect(&_link, &LanDeviceLink::phaseChanged, this, &DeviceCodeEntry::_refresh);
    connect(&_link, &LanDeviceLink::backingOff, this, &DeviceCodeEntry::_refresh);
    // Sets the first state once all widgets exist: the code is still empty, so the pair button
    // starts disabled.
    _refresh();
    _code->setFocus();
}

bool DeviceCodeEntry::ready() const {
    if (_busy || _code->text().size() != kCodeLength) return false;
    if (!_manualMode) return true;
    bool number = false;
    _port->text().trimmed().toInt(&number);
    return !_host->text().trimmed().isEmpty() && number;
}

// Safe to call at any time after construction, as it only derives what is shown. The waiting line
// is visible as long as the link has no pending offer.
void DeviceCodeEntry::_refresh() {
    _pair->setEnabled(ready());
    _pair->setText(_strings[_busy ? QStringLiteral("waiting_approval") : QStringLiteral("pair")]);
    if (_waiting) _waiting->setVisible(!_link.pendingOffer().has_value());
}

// The back button is left enabled, so the user can leave during an attempt. The refresh comes last
// because the button's state and text depend on the new flag.
void DeviceCodeEntry::_setBusy(bool busy) {
    _busy = busy;
    _code->setEnabled(!busy);
    if (_host) _host->setEnabled(!busy);
    if (_port) _port->setEnabled(!busy);
    if (_manual) _manual->setEnabled(!busy);
    if (_cancel) _cancel->setEnabled(!busy);
    _refresh();
}

void DeviceCodeEntry::pair() {
    if (!ready()) return;
    // Set before the task starts, so a second click or Enter finds the form not ready and returns.
    _setBusy(true);
    _error->clear();
    _error->hide();
    const QString code = _code->text();
    QCoro::Task<void> pairing = _manualMode
                                    ? _link.pairManually(code, _host->text().trimmed(), _port->text().trimmed().toInt())
                                    : _link.pairWithCode(code);
    // The form may be destroyed while the attempt runs; this pointer then turns null. The link is
    // captured separately because it is needed even when the form is gone.
    QPointer<DeviceCodeEntry> self = this;
    LanDeviceLink *link = &_link;
    _tasks->start(
        std::move(pairing),
        [self] {
            if (!self) return;
            // Busy is cleared before the signal, so a listener already sees the form idle. The
            // signal comes last, so nothing here touches the form after a listener has reacted.
            self->_setBusy(false);
            emit self->pairingEnded();
        },
        [self, link](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const RstException &e) {
                // Done before the test for the form, so a closed window wakes the link even if the
                // user has already left.
                if (e.is(RstError::pairingClosed)) link->wakeUp();
            } catch (...) {
            }
            if (!self) return;
            // The typed code stays in its field for correction, and this text stays until the next
            // attempt starts, as editing does not clear it.
            self->_error->setText(pairingErrorText(error, self->_strings));
            self->_error->show();
            self->_setBusy(false);
            emit self->pairingEnded();
        });
}

}  // namespace kelu

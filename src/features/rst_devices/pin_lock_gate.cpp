/*
 * Keeps a device's work screen behind a staff PIN. The gate asks the hub client whether a user is
 * signed in and shows either the work screen or a lock page, and decides again on each userChanged
 * and after a successful check. The lock page reads the staff list, shows the names, and after a
 * pick shows a keypad whose digits gather in _pin until submit has the client verify them. A
 * change of list or selection rebuilds the page's body, while digits, errors and the busy state
 * only repaint the pad in place.
 */
#include "features/rst_devices/pin_lock_gate.h"
#include "core/theme/app_tokens.h"
#include "features/rst_devices/lan_failure_text.h"

#include "features/rst_devices/device_panels.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_style.h"
#include "core/theme/rst_colors.h"
#include "restaurant/domain/rst_exception.h"
#include "restaurant/lan/lan_hub_client.h"
#include "rst_kit/manager_approval.h"
#include "rst_kit/rst_label_ink.h"
#include "rst_kit/rst_load_failure.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;

// Empty for a row that is no object, or whose name is missing or no string, so a card or heading
// built from such a row is blank.
QString nameOf(const Json &row) {
    const auto name = row.is_object() ? row.find("name") : row.end();
    return row.is_object() && name != row.end() && name->is_string() ? QString::fromStdString(name->get<std::string>())
                                                                     : QString();
}

// Empties the body for a rebuild. The children are hidden at once but deleted later, because a
// rebuild can run inside the click of one of these very buttons. The old layout goes at once,
// since a widget that still has a layout cannot take a new one; on the first call it is null,
// which delete accepts.
void clearLayout(QWidget *body) {
    for (QWidget *child : body->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater();
    }
    delete body->layout();
}

QLabel *boldLabel(const QString &text, TextSize size) {
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    setRstType(label, size, TextWeight::bold);
    return label;
}

// The hub's staff with a PIN, in its order (what is no map is left out).
QCoro::Task<std::vector<PinLockPage::Json>> readStaff(LanHubClient *client) {
    QCoro::Task<PinLockPage::Json> reading = client->staffWithPin();
    const PinLockPage::Json rows = co_await std::move(reading);
    std::vector<PinLockPage::Json> list;
    // An answer that is no array gives an empty list, which shows as the no-staff text and not as
    // a failed read.
    if (rows.is_array())
        for (const PinLockPage::Json &row : rows) list.push_back(row);
    co_return list;
}

}  // namespace

PinLockPage::PinLockPage(LanHubClient &client, const LanStrings &strings, std::function<void()> unlock,
                             QWidget *parent)
    : Page(PageDecl::bareNamed(QStringLiteral("pinLockScreen")), std::nullopt, parent), _client(client), _strings(strings), _unlock(std::move(unlock)) {
    PageStateViews views;
    // Loading: the running bar at the top of the column.
    auto *loading = new QWidget;
    QVBoxLayout *column = centredColumn(loading, kMaxWidth);
    auto *progress = new QProgressBar;
    // An equal minimum and maximum of 0 makes Qt draw a bar that runs without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(8);
    column->addWidget(progress);
    column->addStretch(1);
    views.loading = loading;
    _failure = new RstLoadFailure(strings[QStringLiteral("staff_load_failed")], strings[QStringLiteral("dlv_retry")],
                                  QStringLiteral("pin"), [this] { refresh(); });
    views.error = _failure;
    // Puts the failure's own text in place of the one the view was made with.
    views.showError = [this](std::exception_ptr error, const QString &) {
        _failure->textLabel()->setText(lanFailureText(error, _strings));
    };
    setStateViews(std::move(views));
    _body = new QWidget;
    setContent(_body);
    connect(this, &Page::loadEnded, this, &PinLockPage::staffLoaded);
    // The first read, and the retry of a failed one, show the running bar.
    setLoader([this] { _read(true); });
    refresh();
}

QWidget *PinLockPage::failureView() const { return _failure; }

// Before the first answer this refers to a static empty list, so the reference is valid at any
// time. Callers cannot tell "not read yet" from "no staff" by it; the code here tests _staff for
// that.
const std::vector<Json> &PinLockPage::staff() const {
    static const std::vector<Json> none;
    return _staff ? *_staff : none;
}

// The quiet read behind the refresh button, without the running bar that refresh() brings.
void PinLockPage::load() { _read(false); }

void PinLockPage::_read(bool first) {
    QCoro::Task<std::vector<Json>> reading = readStaff(&_client);
    auto show = [this](std::vector<Json> list) {
        _staff = std::move(list);
        // The selection is a row number, so it must fit the new list: with row 3 picked and a list
        // of three rows, 3 >= 3 drops it and the names show again.
        if (_selected && *_selected >= _staff->size()) _selected.reset();
        _rebuild();
        return true;
    };
    if (first) run(std::move(reading), show);
    else reload(std::move(reading), show);
}

// Starts the pad for one row with no digits typed. A row outside the list, or a call before the
// list is read, changes nothing.
void PinLockPage::select(std::size_t row) {
    if (!_staff || row >= _staff->size()) return;
    _selected = row;
    _pin.clear();
    _rebuild();
}

void PinLockPage::key(const QString &key) {
    // Handled before the busy test, so the way back to the names works even while a check runs.
    if (key == QLatin1String("back")) {
        _selected.reset();
        _pin.clear();
        _error.reset();
        _rebuild();
        return;
    }
    if (_busy) return;
    _error.reset();
    // Digits past kMaxPin and unknown keys change nothing, and backspace on an empty PIN is
    // harmless; any of them still clears the error shown before.
    if (key == QLatin1String("backspace")) {
        if (!_pin.isEmpty()) _pin.chop(1);
    } else if (key.size() == 1 && key[0].isDigit() && _pin.size() < kMaxPin) {
        _pin += key;
    }
    _showPad();
}

// Sends the typed PIN to the client for the selected row. While it is busy the unlock key is
// disabled, digits are ignored and a second call returns at once.
void PinLockPage::submit() {
    if (!_selected || !_staff || _pin.size() < kMinPin || _busy) return;
    const Json row = (*_staff)[*_selected];
    _busy = true;
    _error.reset();
    _showPad();
    const auto idIt = row.find("user_id");
    const std::int64_t userId = idIt != row.end() && idIt->is_number_integer() ? idIt->get<std::int64_t>() : 0;
    const auto iterationsIt = row.find("iterations");
    const int iterations =
        iterationsIt != row.end() && iterationsIt->is_number_integer() ? iterationsIt->get<int>() : 100000;
    // The answer comes later, when the page may be gone: self then reads as null, and the copied
    // unlock can be called without the page. Self is tested after unlock() because that call may
    // itself take the page away.
    QPointer<PinLockPage> self = this;
    std::function<void()> unlock = _unlock;
    tasks()->start(
        _client.verifyPin(userId, _pin, base64Salt(row), iterations),
        [self, unlock](const Json &) {
            if (unlock) unlock();
            if (self) emit self->verifyEnded();
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            const QString text = lanFailureText(error, self->_strings);
            self->_error = text;
            self->_busy = false;
            // A refused PIN has to be typed again from the start.
            self->_pin.clear();
            // After "back" the names are on show and there is no pad to repaint.
            if (self->_selected) self->_showPad();
            emit self->verifyEnded();
        },
        QStringLiteral("verify"));
}

QPushButton *PinLockPage::keyButton(const QString &key) const {
    for (const auto &[label, button] : _keys)
        if (label == key) return button;
    return nullptr;
}

// Builds the body anew from _staff and _selected. The pointers to the old widgets are cleared
// first, as those widgets are about to be deleted; a null _prompt is also what tells _showPad that
// no pad is shown.
void PinLockPage::_rebuild() {
    clearLayout(_body);
    _prompt = nullptr;
    _dots.clear();
    _unlockKey = nullptr;
    _refresh = nullptr;
    _noStaff = nullptr;
    _cards.clear();
    _keys.clear();
    QVBoxLayout *layout = centredColumn(_body, kMaxWidth);
    if (!_staff) {
        // Not read yet: the page shows its loading or failure view.
    } else if (!_selected) {
        _names(layout);
    } else {
        _pad(layout);
    }
    layout->addStretch(1);
}

void PinLockPage::_names(QVBoxLayout *layout) {
    layout->addWidget(boldLabel(_strings[QStringLiteral("who")], TextSize::figure));
    if (_staff->empty()) {
        _noStaff = new QLabel(_strings[QStringLiteral("no_staff")]);
        _noStaff->setObjectName(QStringLiteral("pinNoStaff"));
        _noStaff->setAlignment(Qt::AlignCenter);
        _noStaff->setWordWrap(true);
        layout->addWidget(_noStaff);
    }
    for (std::size_t i = 0; i < _staff->size(); ++i) {
        auto *card = new QPushButton(rstIcon(RstIcon::people, palette().color(QPalette::ButtonText), 22),
                                     nameOf((*_staff)[i]));
        card->setObjectName(QStringLiteral("pinStaffCard"));
        card->setMinimumHeight(52);
        // The row number is captured by value and stays right because each new list makes the
        // cards again.
        connect(card, &QPushButton::clicked, this, [this, i] { select(i); });
        layout->addWidget(card);
        _cards.push_back(card);
    }
    _refresh = new QPushButton(rstIcon(RstIcon::replay, palette().color(QPalette::ButtonText), 22), QString());
    _refresh->setObjectName(QStringLiteral("pinRefresh"));
    _refresh->setAccessibleName(_strings[QStringLiteral("who")]);
    connect(_refresh, &QPushButton::clicked, this, &PinLockPage::load);
    layout->addWidget(_refresh, 0, Qt::AlignHCenter);
}

// Builds the keypad for the selected row; _staff and _selected must both be set.
void PinLockPage::_pad(QVBoxLayout *layout) {
    layout->addWidget(boldLabel(nameOf((*_staff)[*_selected]), TextSize::figure));
    _prompt = new QLabel;
    _prompt->setObjectName(QStringLiteral("pinPrompt"));
    _prompt->setAlignment(Qt::AlignCenter);
    _prompt->setWordWrap(true);
    layout->addWidget(_prompt);
    auto *dots = new QWidget;
    auto *dotRow = new QHBoxLayout(dots);
    dotRow->setSpacing(AppSpace::sm);
    dotRow->addStretch(1);
    // One dot for each digit a PIN can have, so the row keeps its width while typing.
    for (int i = 0; i < kMaxPin; ++i) {
        auto *dot = new QLabel;
        dot->setObjectName(QStringLiteral("pinDot"));
        dot->setFixedSize(16, 16);
        dotRow->addWidget(dot);
        _dots.push_back(dot);
    }
    dotRow->addStretch(1);
    dots->setLayoutDirection(Qt::LeftToRight);
    layout->addWidget(dots);
    auto *keys = new QWidget;
    // Keeps 1 2 3 running from left to right in a right-to-left language too, like the dots above.
    keys->setLayoutDirection(Qt::LeftToRight);
    auto *grid = new QGridLayout(keys);
    grid->setSpacing(AppSpace::s);
    const QStringList labels = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                QStringLiteral("9"), QStringLiteral("back"), QStringLiteral("0"),
                                QStringLiteral("backspace")};
    const QColor keyInk = Qt::white;  // on the keys' primary fill
    for (int i = 0; i < labels.size(); ++i) {
        const QString label = labels[i];
        auto *button = new QPushButton;
        button->setMinimumHeight(58);
        if (label == QLatin1String("back")) {
            button->setIcon(rstIcon(RstIcon::close, keyInk, 22));
            button->setAccessibleName(_strings[QStringLiteral("cancel")]);
        } else if (label == QLatin1String("backspace")) {
            button->setIcon(rstIcon(RstIcon::backspace, keyInk, 22));
        } else {
            button->setText(label);
            QFont font = button->font();
            font.setPixelSize(AppTokens::px(TextSize::headlineLarge));
            font.setBold(true);
            button->setFont(font);
        }
        button->setObjectName(QStringLiteral("pinKey_") + label);
        connect(button, &QPushButton::clicked, this, [this, label] { key(label); });
        // Three keys to a row: "back" at index 9 lands in row 3, column 0, then "0" in column 1
        // and "backspace" in column 2.
        grid->addWidget(button, i / 3, i % 3);
        _keys.emplace_back(label, button);
    }
    layout->addWidget(keys);
    _unlockKey = new QPushButton(rstIcon(RstIcon::checkCircle, Qt::white, 22),
                                 QString());
    _unlockKey->setObjectName(QStringLiteral("pinUnlock"));
    _unlockKey->setAccessibleName(_strings[QStringLiteral("enter_pin")]);
    _unlockKey->setProperty("primary", true);
    _unlockKey->setMinimumHeight(52);
    connect(_unlockKey, &QPushButton::clicked, this, &PinLockPage::submit);
    layout->addWidget(_unlockKey);
    // Prompt, dots and unlock key get their first state here, so it must follow their making.
    _showPad();
}

// Repaints the pad from _pin, _error and _busy without making widgets again, so the key being
// clicked stays alive.
void PinLockPage::_showPad() {
    if (!_prompt) return;
    const AppPalette &colours = AppColors::paletteOf(this);
    setRstInk(_prompt, _error ? colours.error : colours.textMuted);
    _prompt->setText(_error ? *_error : _strings[QStringLiteral("enter_pin")]);
    for (int i = 0; i < int(_dots.size()); ++i) {
        // With two digits typed, dots 0 and 1 are filled and the rest empty.
        const bool filled = i < _pin.size();
        AppStyle::mark(_dots[i], "filled", filled);
    }
    if (_unlockKey) {
        _unlockKey->setEnabled(_pin.size() >= kMinPin && !_busy);
        _unlockKey->setText(_busy ? QStringLiteral("…") : QString());
    }
}

PinLockGate::PinLockGate(LanHubClient &client, const LanStrings &strings, std::function<QWidget *()> work,
                         QWidget *parent)
    : QWidget(parent), _client(client), _strings(strings), _makeWork(std::move(work)) {
    setObjectName(QStringLiteral("pinLockGate"));
    _stack = new QStackedLayout(this);
    connect(&_client, &LanHubClient::userChanged, this, &PinLockGate::decide);
    // No signal comes for a user who was signed in before the gate was made, so the first choice
    // is made here.
    decide();
}

bool PinLockGate::unlocked() const { return _client.currentUser().is_object(); }

// Brings the stack in line with the client's user. It can run twice for one sign-in, from
// userChanged and from the lock page's callback; the second run finds the work screen made and the
// lock gone, and changes nothing.
void PinLockGate::decide() {
    if (unlocked()) {
        if (!_work && _makeWork) {
            _work = _makeWork();
            if (_work) _stack->addWidget(_work);
        }
        if (_lock) {
            _stack->removeWidget(_lock);
            // Deleted later because this can run inside the lock page's own callback.
            _lock->deleteLater();
            _lock = nullptr;
        }
        if (_work) _stack->setCurrentWidget(_work);
        return;
    }
    if (_work) {
        // The next staff member gets a work screen of their own, not the last one's open screens.
        _stack->removeWidget(_work);
        _work->deleteLater();
        _work = nullptr;
    }
    // A lock page already up is kept, so a further call while locked does not throw away typed
    // digits.
    if (!_lock) {
        // A fresh lock screen each time: the next staff member starts at the names.
        QPointer<PinLockGate> self = this;
        _lock = new PinLockPage(_client, _strings, [self] {
            if (self) self->decide();
        });
        _stack->addWidget(_lock);
    }
    _stack->setCurrentWidget(_lock);
}

}  // namespace kelu

// PinLockGate: the staff PIN lock in front of a LAN device's work screen. While the hub client has
// no signed-in staff member it shows the lock screen: the hub's staff with a PIN by name, then a
// keypad (always left to right) for the chosen one's 4 to 6 digits. The PIN is proved to the hub
// by the hub client (`verifyPin`), never sent as it is; a refusal shows its text in place of the
// prompt and empties the PIN. Once the hub accepts, and whenever the hub client's user changes,
// the gate decides again: the work screen while someone is signed in, else a fresh lock screen;
// the work screen goes with the sign-in, so the next staff member starts on a new one. The lock
// screen is a bare Page: the running bar while it reads the staff, and a read that fails shows
// what failed with a retry (never "no staff with a PIN", which only the hub's answer may say).
#pragma once

#include "core/l10n/lan_strings.h"
#include "presentation/kit/page.h"

#include <QWidget>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace kelu {

class LanHubClient;
class RstLoadFailure;

class PinLockPage : public Page {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr int kMinPin = 4;
    static constexpr int kMaxPin = 6;
    static constexpr int kMaxWidth = 420;

    PinLockPage(LanHubClient &client, const LanStrings &strings, std::function<void()> unlock,
                  QWidget *parent = nullptr);

    // Reads the staff again; what shows stays until the answer.
    void load();
    void select(std::size_t row);
    // "0" to "9", or "back" and "backspace".
    void key(const QString &key);
    void submit();

    bool loaded() const { return _staff.has_value(); }
    const std::vector<Json> &staff() const;
    bool selected() const { return _selected.has_value(); }
    const QString &pin() const { return _pin; }
    const std::optional<QString> &error() const { return _error; }
    bool busy() const { return _busy; }
    QLabel *promptLabel() const { return _prompt; }
    QPushButton *unlockButton() const { return _unlockKey; }
    QPushButton *keyButton(const QString &key) const;
    std::vector<QPushButton *> nameCards() const { return _cards; }
    QPushButton *refreshButton() const { return _refresh; }
    QLabel *noStaffLabel() const { return _noStaff; }
    // The failed read's view (RstLoadFailure) with its words and its retry.
    QWidget *failureView() const;

signals:
    void staffLoaded();
    void verifyEnded();

private:
    void _read(bool first);
    void _rebuild();
    void _names(QVBoxLayout *layout);
    void _pad(QVBoxLayout *layout);
    void _showPad();

    LanHubClient &_client;
    const LanStrings &_strings;
    std::function<void()> _unlock;
    std::optional<std::vector<Json>> _staff;
    std::optional<std::size_t> _selected;
    QString _pin;
    std::optional<QString> _error;
    bool _busy = false;
    RstLoadFailure *_failure = nullptr;
    QWidget *_body = nullptr;
    QLabel *_prompt = nullptr;
    std::vector<QLabel *> _dots;
    QPushButton *_unlockKey = nullptr;
    QPushButton *_refresh = nullptr;
    QLabel *_noStaff = nullptr;
    std::vector<QPushButton *> _cards;
    std::vector<std::pair<QString, QPushButton *>> _keys;
};

class PinLockGate : public QWidget {
    Q_OBJECT
public:
    // `work` makes the guarded screen the first time someone signs in.
    PinLockGate(LanHubClient &client, const LanStrings &strings, std::function<QWidget *()> work,
                QWidget *parent = nullptr);

    bool unlocked() const;
    PinLockPage *lockScreen() const { return _lock; }  // null while unlocked
    QWidget *workScreen() const { return _work; }

    void decide();

private:
    LanHubClient &_client;
    const LanStrings &_strings;
    std::function<QWidget *()> _makeWork;
    QStackedLayout *_stack = nullptr;
    PinLockPage *_lock = nullptr;
    QWidget *_work = nullptr;
};

}  // namespace kelu

// The device shell's code entry: the pairing code shown on the hub's devices screen, typed here,
// and in manual mode the hub's address and port too. The pair button takes exactly six
// characters (sent as typed) and, by hand, a host and a port that reads as a number. A refusal
// shows its text under the code, with the attempts the hub has left; a closed pairing window
// wakes the link so it looks for the hub again at once. One pairing at a time.
#pragma once

#include "core/l10n/lan_strings.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelu {

class LanDeviceLink;
class TaskLauncher;

class DeviceCodeEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCodeLength = 6;
    static constexpr int kMaxWidth = 380;

    // `back` is offered in manual mode, `manual` and `cancelPairing` in code mode.
    DeviceCodeEntry(LanDeviceLink &link, const LanStrings &strings, bool manual, std::function<void()> back,
                    std::function<void()> manualAddress, std::function<void()> cancelPairing,
                    QWidget *parent = nullptr);

    QLineEdit *codeField() const { return _code; }
    QLineEdit *hostField() const { return _host; }  // null in code mode
    QLineEdit *portField() const { return _port; }  // null in code mode
    QPushButton *pairButton() const { return _pair; }
    QPushButton *backButton() const { return _back; }
    QPushButton *manualButton() const { return _manual; }
    QPushButton *cancelButton() const { return _cancel; }
    QLabel *errorLabel() const { return _error; }
    QLabel *waitingLabel() const { return _waiting; }  // null in manual mode
    bool busy() const { return _busy; }
    bool ready() const;

    void pair();

signals:
    // A pairing attempt ended (well or not).
    void pairingEnded();

private:
    void _refresh();
    void _setBusy(bool busy);

    LanDeviceLink &_link;
    const LanStrings &_strings;
    const bool _manualMode;
    bool _busy = false;
    QLineEdit *_code = nullptr;
    QLineEdit *_host = nullptr;
    QLineEdit *_port = nullptr;
    QPushButton *_pair = nullptr;
    QPushButton *_back = nullptr;
    QPushButton *_manual = nullptr;
    QPushButton *_cancel = nullptr;
    QLabel *_error = nullptr;
    QLabel *_waiting = nullptr;
    TaskLauncher *_tasks = nullptr;
};

// The text of a pairing failure: its code's text with " (n)" when the hub tells the attempts
// left, or the general text for anything that is not a restaurant refusal.
QString pairingErrorText(std::exception_ptr error, const LanStrings &strings);

}  // namespace kelu

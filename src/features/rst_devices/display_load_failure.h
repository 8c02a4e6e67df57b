// DisplayLoadFailure: what a LAN display on its dark ground (the kitchen display, the queue
// display) shows when its read failed: the icon of a lost link, a title saying what could not be
// read, the failure's words (lanFailureText) and a retry. Its parts are named after the screen's
// prefix ("<prefix>Failure", "<prefix>FailureTitle", "<prefix>FailureText", "<prefix>Retry").
#pragma once

#include "core/l10n/lan_strings.h"

#include <QWidget>

#include <exception>
#include <functional>

class QAbstractButton;
class QLabel;

namespace kelu {

class DisplayLoadFailure : public QWidget {
    Q_OBJECT
public:
    DisplayLoadFailure(const QString &title, const LanStrings &strings, const QString &prefix, std::function<void()> onRetry,
                       QWidget *parent = nullptr);

    // Shows the words of this failure.
    void setFailure(std::exception_ptr failure);
    QLabel *textLabel() const { return _text; }
    QAbstractButton *retryButton() const { return _retry; }

private:
    const LanStrings &_strings;
    QLabel *_text = nullptr;
    QAbstractButton *_retry = nullptr;
};

}  // namespace kelu

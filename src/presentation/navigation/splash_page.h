// SplashPage: the first page, while the session is being read: a centred circular progress
// indicator in the brand colour. When the start-up check fails it shows the failure instead
// (the server's message, else the generic text) with a retry.
#pragma once

#include <QWidget>

namespace kelu {

class BusySpinner;
class MessagePage;
class SessionController;

class SplashPage : public QWidget {
    Q_OBJECT
public:
    explicit SplashPage(SessionController &session, QWidget *parent = nullptr);

    BusySpinner *spinner() const { return _spinner; }
    MessagePage *failure() const { return _failure; }  // null while none is shown

private:
    void _showState();

    SessionController &_session;
    BusySpinner *_spinner;
    MessagePage *_failure = nullptr;
};

}  // namespace kelu

// ActionKey: the idempotency key of the action a person takes on a record shown (a post, a
// cancel, a state change). Its first try makes the key, and pressing the same action again after
// a try whose outcome is unknown (the answer was lost, or was a server failure) sends the same
// key, so the server does it once and answers the retry with its first answer. A try that ended
// well or that the server answered (see submissionAnswered) ends the key, and so does another
// action begun: each has a key of its own.
#pragma once

#include <QString>

#include <exception>

namespace kelu {

class ActionKey {
public:
    // The person starts the action of that name: another one than the last one's takes a new key.
    void begin(const QString &action);
    // The key of this try: the action's, made when none is under way.
    const QString &forTry();
    // A try ended: well (no error), or with the error.
    void ended(std::exception_ptr error = nullptr);
    // The key of the action under way (empty when none is).
    const QString &current() const { return _key; }

private:
    QString _action;
    QString _key;
};

}  // namespace kelu

// SessionState: who is signed in on this device and into which account, as one immutable value
// made by the session controller for each change.
#pragma once

#include "core/session/app_session.h"
#include "presentation/navigation/session_status.h"

#include <QString>

#include <optional>

namespace kelu {

struct SessionState {
    SessionStatus status = SessionStatus::loading;
    std::optional<AppSession> session;   // set only while authenticated
    std::optional<QString> subdomain;    // the stored account when the state was made
    bool expired = false;                // true only after a forced sign-out (a 401)

    // The same state with a new session (status, subdomain and expired kept).
    SessionState copyWith(AppSession next) const {
        SessionState copy = *this;
        copy.session = std::move(next);
        return copy;
    }
};

}  // namespace kelu

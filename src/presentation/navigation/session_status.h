// Where this device stands with its account: the four states the session can be in. Qt-free.
#pragma once

namespace kelu {

enum class SessionStatus {
    loading,          // the stored session is being read
    needsAccount,     // no account is set up on this device
    unauthenticated,  // an account, nobody signed in
    authenticated,    // a user is signed in
};

}  // namespace kelu

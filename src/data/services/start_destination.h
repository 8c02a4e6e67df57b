// The first screen of a run, as AuthService::bootstrap decides it from what is stored.
#pragma once

namespace kelu {

enum class StartDestination {
    accountSetup,  // no account (subdomain) stored
    login,         // an account, but no remembered sign-in with a readable session
    home,          // a remembered sign-in with its stored session
};

}  // namespace kelu

// How a new store may sign up from the program.
#pragma once

namespace kelu {

namespace rest {

enum class SignupMode {
    web,     // on the vendor's web site (the options' web address)
    native,  // in the program's sign-up wizard
    hidden,  // not offered from the program
};

}  // namespace rest

}  // namespace kelu

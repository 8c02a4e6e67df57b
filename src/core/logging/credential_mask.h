// Secrets kept out of log lines wherever they stand: under a key that names a secret, inside
// JSON carried as text, as an authorization credential in free text, or as a token the program
// holds.
#pragma once

#include <string>
#include <string_view>

namespace kelu {

namespace logmask {

// True when the key, in lower case, contains "token", "pin", "password", "secret" or
// "authorization" (a substring test: "shipping" is a secret key too).
bool isSecretKey(std::string_view key);

// The text with every credential replaced by "***":
//  - the value after an authorization scheme ("Bearer …", "Basic …"), in any case;
//  - the value after a secret key followed by ":" or "=" ("X-Device-Token: …", "pin=…",
//    "\"token\":\"…\"", "?token=…&"), quoted or not;
//  - every secret registered with `registerSecret`.
std::string maskCredentials(std::string_view text);

// A credential the program holds (a bearer or device token): masked in every later line, in any
// position. Values shorter than 6 characters are not registered (they would mask ordinary text).
void registerSecret(const std::string &value);

}  // namespace logmask

}  // namespace kelu

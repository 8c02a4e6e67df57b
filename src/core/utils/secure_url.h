// Forces image and file links to HTTPS. Qt-free.
#pragma once

#include <optional>
#include <string>

namespace kelu {

// An "http://" link comes back as "https://" with the rest unchanged, except links to a local
// development host: "localhost", "127.0.0.1", "10.0.2.2" or an IPv4 address in 192.168.0.0/16.
// Any other text (https, relative paths, other schemes) and none pass unchanged.
std::optional<std::string> secureUrl(std::optional<std::string> url);

// Whether `host` is one of the local hosts that keep plain HTTP (see secureUrl).
bool isLocalDevelopmentHost(const std::string &host);

}  // namespace kelu

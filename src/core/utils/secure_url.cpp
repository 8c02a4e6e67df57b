#include "core/utils/secure_url.h"

#include <cctype>
#include <string_view>

namespace kelu {

namespace {

// The host of an "http://" link: the authority up to the path, query or fragment, without user
// information and port. Empty when there is none.
std::string_view hostOf(std::string_view url) {
    std::string_view rest = url.substr(7);  // after "http://"
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return close == std::string_view::npos ? std::string_view{} : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

// Parses a dotted-quad IPv4 literal of four decimal parts 0..255.
bool parseIpv4(std::string_view text, int (&octets)[4]) {
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (text.empty() || text.front() != '.') return false;
            text.remove_prefix(1);
        }
        int value = 0;
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            value = value * 10 + (text[digits] - '0');
            if (++digits > 3) return false;
        }
        if (digits == 0 || value > 255) return false;
        octets[i] = value;
        text.remove_prefix(digits);
    }
    return text.empty();
}

}  // namespace

bool isLocalDevelopmentHost(const std::string &host) {
    if (host == "localhost" || host == "127.0.0.1" || host == "10.0.2.2") return true;
    int octets[4];
    return parseIpv4(host, octets) && octets[0] == 192 && octets[1] == 168;
}

std::optional<std::string> secureUrl(std::optional<std::string> url) {
    if (!url || url->compare(0, 7, "http://") != 0) return url;
    // No local host is longer than an IPv4 address: a longer one needs no lower-casing to tell.
    constexpr std::size_t kLongestLocalHost = 15;
    const std::string_view host = hostOf(*url);
    if (host.size() <= kLongestLocalHost) {
        std::string lowered(host);  // short: kept in place, without the heap
        for (char &c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (isLocalDevelopmentHost(lowered)) return url;
    }
    url->insert(4, 1, 's');  // "http://" becomes "https://"
    return url;
}

}  // namespace kelu

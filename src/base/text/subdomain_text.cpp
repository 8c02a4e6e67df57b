#include "base/text/subdomain_text.h"

namespace kelu {

namespace {

bool isLowerOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

namespace SubdomainText {

std::string allowedOnly(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (isLowerOrDigit(c) || c == '-') kept.push_back(c);
    }
    return kept;
}

std::string suggestFromName(std::string_view storeName) {
    std::string out;
    bool pendingHyphen = false;
    for (const char raw : storeName) {
        // Only ASCII capitals change; any other byte (a part of another script) is no letter here.
        const char c = (raw >= 'A' && raw <= 'Z') ? char(raw - 'A' + 'a') : raw;
        if (isLowerOrDigit(c)) {
            if (pendingHyphen && !out.empty()) out.push_back('-');
            pendingHyphen = false;
            out.push_back(c);
        } else {
            pendingHyphen = true;
        }
    }
    return out;
}

}  // namespace SubdomainText

}  // namespace kelu

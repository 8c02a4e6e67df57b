// The text rules of an account ID (a subdomain) as it is typed: the characters a field lets in,
// and the ID suggested from a store name. Qt-free; UTF-8 in and out.
#pragma once

#include <string>
#include <string_view>

namespace kelu {

namespace SubdomainText {

// Only lower-case Latin letters, digits and "-" of the text, in order; everything else
// (capitals, spaces, dots, other scripts) is dropped, not converted.
std::string allowedOnly(std::string_view text);

// The ID a store name suggests: lower-cased, every run of characters other than a–z and 0–9
// made one "-", hyphens at both ends removed. A name without Latin letters or digits gives "".
std::string suggestFromName(std::string_view storeName);

}  // namespace SubdomainText

}  // namespace kelu

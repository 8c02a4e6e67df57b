/*
 * Replaces credentials in log text by a fixed mask, in two passes. maskCredentials first walks the
 * text word by word and masks what follows an authorization scheme or a key that isSecretKey
 * accepts. maskRegistered then goes over that result and replaces the values stored by
 * registerSecret, wherever they stand. The stored list is shared by the whole process and is
 * touched only under its mutex.
 */
#include "core/logging/credential_mask.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

namespace kelu {

namespace logmask {

namespace {

constexpr std::string_view kMask = "***";

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of
// multi-byte UTF-8 characters stay as they are.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Hyphen and underscore belong to a word, so "X-Device-Token" is tested as one key.
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// Characters that end an unquoted credential.
bool endsValue(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ';' || c == '&' || c == '"' ||
           c == '\'' || c == '}' || c == ']' || c == ')' || c == '<' || c == '>';
}

// The word must be given in lower case, as only the text is lowered. `at` must not lie past the
// end of the text: the subtraction below is unsigned and would wrap.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(text[at + i]) != word[i]) return false;
    return true;
}

// The end of the authorization scheme word ("bearer", "basic") followed by white space at `at`;
// 0 when none is there.
std::size_t schemeEnd(std::string_view text, std::size_t at) {
    for (std::string_view scheme : {std::string_view("bearer"), std::string_view("basic")}) {
        if (!startsWithNoCase(text, at, scheme)) continue;
        const std::size_t end = at + scheme.size();
        // White space is required, so "basically" is not taken for a scheme. A found end is at
        // least 5, the length of "basic", which leaves 0 free to mean none.
        if (end < text.size() && isSpace(text[end])) return end;
    }
    return 0;
}

// The mutex and the list are built on first use, so registering works even while other static
// objects are being set up.
std::mutex &secretsMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string> &secrets() {
    static std::vector<std::string> list;
    return list;
}

void maskRegistered(std::string &text) {
    const std::lock_guard lock(secretsMutex());
    for (const auto &secret : secrets()) {
        // The search goes on behind the inserted mask. An empty secret would match without end
        // here; the minimum length in registerSecret keeps one out of the list.
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMask.size()))
            text.replace(at, secret.size(), kMask);
    }
}

}  // namespace

bool isSecretKey(std::string_view key) {
    static constexpr std::array<std::string_view, 5> words = {"token", "pin", "password", "secret", "authorization"};
    std::string low(key);
    std::transform(low.begin(), low.end(), low.begin(), lower);
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return low.find(w) != std::string::npos; });
}

std::string maskCredentials(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Appends the credential that starts at `from` (quoted or not) as the mask; returns its end.
    auto maskValue = [&](std::size_t from) {
        // The quotes are kept around the mask so that quoted text keeps its shape. A backslash
        // skips the character after it, so an escaped quote does not end the value early.
        if (from < n && (text[from] == '"' || text[from] == '\'')) {
            const char quote = text[from];
            std::size_t end = from + 1;
            while (end < n && text[end] != quote) end += text[end] == '\\' && end + 1 < n ? 2 : 1;
            out += quote;
            out += kMask;
            if (end < n) out += quote;
            // With no closing quote the mask covers the rest of the text, and min keeps the
            // returned position inside it.
            return std::min(end + 1, n);
        }
        std::size_t end = from;
        while (end < n && !endsValue(text[end])) ++end;
        out += kMask;
        return end;
    };
    while (i < n) {
        // Keys and schemes are looked for only where a word begins, not in the middle of one.
        const bool wordStart = isWordChar(text[i]) && (i == 0 || !isWordChar(text[i - 1]));
        if (!wordStart) {
            out += text[i++];
            continue;
        }
        if (const std::size_t end = schemeEnd(text, i)) {
            std::size_t v = end;
            while (v < n && isSpace(text[v])) ++v;
            out.append(text.substr(i, v - i));
            // In "Bearer abc123, ok" the scheme ends at 6 and the value runs from 7 to the comma
            // at 13, giving "Bearer ***, ok". With no value after the scheme, nothing is masked.
            i = v < n && !endsValue(text[v]) ? maskValue(v) : v;
            continue;
        }
        std::size_t wordEnd = i;
        while (wordEnd < n && isWordChar(text[wordEnd])) ++wordEnd;
        const std::string_view word = text.substr(i, wordEnd - i);
        out.append(word);
        i = wordEnd;
        if (!isSecretKey(word)) continue;
        // A key: an optional closing quote, white space, ":" or "=", white space, the value.
        std::size_t v = wordEnd;
        if (v < n && (text[v] == '"' || text[v] == '\'')) ++v;
        while (v < n && isSpace(text[v])) ++v;
        // No separator means the key is just a word in a sentence. As i still stands at the word's
        // end, the main loop copies what was looked at here.
        if (v >= n || (text[v] != ':' && text[v] != '=')) continue;
        ++v;
        while (v < n && isSpace(text[v])) ++v;
        // Without this check "Authorization: Bearer abc" would become "Authorization: *** abc",
        // masking the scheme and leaving the token readable.
        if (v >= n || schemeEnd(text, v)) continue;  // the scheme's own rule masks what follows
        if (text[v] == '{' || text[v] == '[') continue;  // a structure: its own keys are looked at
        // Copies the quote, separator and spaces unchanged, so "pin = 1234" becomes "pin = ***".
        out.append(text.substr(wordEnd, v - wordEnd));
        i = maskValue(v);
    }
    maskRegistered(out);
    return out;
}

void registerSecret(const std::string &value) {
    if (value.size() < 6) return;
    const std::lock_guard lock(secretsMutex());
    auto &list = secrets();
    // A value registered again is stored once, so repeated registration does not lengthen the
    // search for each line.
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace logmask

}  // namespace kelu

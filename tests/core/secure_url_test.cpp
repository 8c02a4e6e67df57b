// Forcing links to HTTPS.
#include "core/utils/secure_url.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

// Moving to HTTPS changes the scheme and nothing else: port, user part, path and query must come
// through as they were, so port 8080 stays 8080.
TEST(SecureUrl, PublicHostsMoveToHttps) {
    const char *cases[][2] = {
        {"http://cdn.example.com/a.png", "https://cdn.example.com/a.png"},
        {"http://cdn.example.com:8080/img/a.png?x=1&y=2", "https://cdn.example.com:8080/img/a.png?x=1&y=2"},
        {"http://user@host.example/x", "https://user@host.example/x"},
        // Only a real 192.168.x.y address keeps plain HTTP; a name that starts the same does not.
        {"http://192.168.evil.example/a.png", "https://192.168.evil.example/a.png"},
        {"http://192.168.1.5.example.com/a", "https://192.168.1.5.example.com/a"},
        {"http://192.168.1.256/a", "https://192.168.1.256/a"},
        {"http://192.168.1/a", "https://192.168.1/a"},
        {"http://192.169.1.1/a", "https://192.169.1.1/a"},
        {"http://192.168.1.1@evil.example/a", "https://192.168.1.1@evil.example/a"},
        {"http://", "https://"},
    };
    // The input is added to the message, because a failure inside the loop would otherwise not
    // name its pair directly.
    for (const auto &c : cases) EXPECT_EQ(secureUrl(std::string(c[0])), std::string(c[1])) << c[0];
}

TEST(SecureUrl, LocalHostsAndOtherTextsPassUnchanged) {
    const char *cases[] = {
        "http://localhost/a.png", "http://localhost:8000/a.png", "http://127.0.0.1/x",
        "http://127.0.0.1:9000/x", "http://10.0.2.2:8080/x", "http://192.168.1.20/logo.png",
        "http://192.168.0.1:8080/logo.png", "http://192.168.255.255", "http://LOCALHOST/x",
        "https://cdn.example.com/a.png", "/storage/a.png", "ftp://host/file", "",
    };
    // Both sides are made strings so that the texts are compared and not the pointers.
    for (const char *url : cases) EXPECT_EQ(secureUrl(std::string(url)), std::string(url)) << url;
    // No link stays no link; it is not turned into the empty text, which the list above covers
    // separately.
    EXPECT_EQ(secureUrl(std::nullopt), std::nullopt);
}

}  // namespace

}  // namespace kelu

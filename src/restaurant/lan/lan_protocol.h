// LanProtocol: what crosses the wire between the hub and the store's other devices. Every
// message is one JSON object in one text frame, built by envelope(); the hub reads frames with
// readFrame() (unreadable input is dropped without an answer) and trims what a device may see
// with the strip functions.
#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>

namespace kelu {

namespace LanProtocol {

using Json = nlohmann::ordered_json;

inline constexpr int kVersion = 1;
inline constexpr qsizetype kMaxFrameChars = 1048576;
// Values nested deeper are left out of a received message.
inline constexpr int kMaxDepth = 64;
inline constexpr int kDiscoveryPort = 47610;
inline constexpr int kFirstHubPort = 47600;
inline constexpr int kLastHubPort = 47609;
inline constexpr int kMaxDatagramBytes = 512;
inline constexpr char kDiscoveryProto[] = "kelupos";
inline constexpr char kServiceType[] = "_kelupos._tcp";

// The seven envelope keys in order (protocol_version, message_id, type, timestamp, device_id,
// entity_id, payload), then `fields` merged over them: a known key is replaced in place, a new
// one follows.
Json envelope(const QString &type, const QString &senderId, Json fields = Json::object());

// One envelope's text split around the value of its message_id: a message sent to many
// devices is written once and each gets it with an id of its own between the two parts.
struct Stamped {
    QByteArray before;
    QByteArray after;
};
Stamped stamped(const QString &type, const QString &senderId, Json fields);
// A new message_id: a random UUID, lower case, without braces.
QByteArray newMessageId();

// UTC, ISO-8601 with milliseconds and "Z" (microseconds appended when not zero).
std::string timestamp(const QDateTime &at);

// One received text frame as a message object: none for text of more than kMaxFrameChars
// characters or text that is not JSON; a JSON value that is not an object reads as an empty
// object. Values nested deeper than kMaxDepth are left out (nothing reads that deep, and
// everything after this walks JSON recursively).
std::optional<Json> readFrame(const QString &text);
// The same of the frame's UTF-8 text.
std::optional<Json> readFrame(const QByteArray &utf8);

// The message_id of a received message as the reply_to of its answer: null when absent or empty.
Json replyToOf(const Json &message);

// The number of characters of the text, a pair of UTF-16 surrogates counting as one.
qsizetype characterCount(const QString &text);

// The message's error payload: code, message_key, retryable, retry_after_ms (only when the
// details hold it), details.
Json errorPayload(const std::string &code, const Json &details, bool retryable);

const std::set<std::string> &paymentKeys();
const std::set<std::string> &kitchenPriceKeys();

// A copy of the value without the given keys at any depth; the input is not changed.
Json strip(const Json &value, const std::set<std::string> &keys);
Json stripPaymentDetails(const Json &value);
Json stripKitchenPrices(const Json &value);

// A message field read leniently as text; none when the value is not an object, the key is
// absent, or its value reads as no string.
std::optional<QString> textField(const Json &object, const char *key);

// Whether the text is a UUID in its canonical form: 8-4-4-4-12 lower-case hex digits.
bool isCanonicalUuid(const QString &text);

// The first 16 characters of the lower-case hex SHA-256 of the account subdomain; "" for none.
QString tenantTag(const QString &subdomain);

} // namespace LanProtocol

}  // namespace kelu

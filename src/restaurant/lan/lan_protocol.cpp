/*
 * Builds, reads and trims the JSON messages between the hub and the devices. An outgoing message
 * starts in envelope(), which takes its id from newMessageId() and its time from timestamp();
 * stamped() cuts the finished text around the id so that it can serve many receivers. Incoming
 * text goes through readFrame(), whose depth limit bounds the recursion of later walks such as
 * strip(). Apart from each thread's id generator and the fixed key sets, nothing here is kept
 * between calls.
 */
#include "restaurant/lan/lan_protocol.h"

#include "restaurant/data/rst_json.h"
#include "data/services/lan_enrollment.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace kelu {

namespace LanProtocol {

std::optional<QString> textField(const Json &object, const char *key) {
    // contains() has to come first: reading a missing key through the const operator[] is
    // undefined.
    if (!object.is_object() || !object.contains(key)) return std::nullopt;
    const std::optional<std::string> value = J::stringOrNull(object[key]);
    if (!value) return std::nullopt;
    return QString::fromStdString(*value);
}

Json envelope(const QString &type, const QString &senderId, Json fields) {
    Json out = Json::object();
    out["protocol_version"] = kVersion;
    out["message_id"] = newMessageId().toStdString();
    out["type"] = type.toStdString();
    out["timestamp"] = timestamp(QDateTime::currentDateTimeUtc());
    out["device_id"] = senderId.toStdString();
    out["entity_id"] = nullptr;
    out["payload"] = Json::object();
    // The parameter is a copy of its own, so its values can be moved out. Because the JSON type
    // keeps insertion order, a "payload" in the fields stays seventh and a new key comes eighth.
    // Fields that are no object add nothing.
    if (fields.is_object())
        for (auto &&[key, value] : fields.items()) out[key] = std::move(value);
    return out;
}

QByteArray newMessageId() {
    // An id names a message, it guards nothing: a generator of this thread's own, seeded once from
    // the system's, serves (the system's costs a call into the kernel, the shared one a lock, for
    // each of the many ids a fan-out makes).
    thread_local QRandomGenerator64 generator(QRandomGenerator::system()->generate());
    std::uint64_t high = generator.generate();
    std::uint64_t low = generator.generate();
    // Bits 12 to 15 are the 13th hex digit, which opens the third group and becomes "4".
    high = (high & ~std::uint64_t(0xF000)) | 0x4000;                       // version 4
    // The top two bits become 10, so the 17th hex digit is 8, 9, a or b.
    low = (low & ~(std::uint64_t(0xC0) << 56)) | (std::uint64_t(0x80) << 56); // the RFC 4122 variant
    static const char digits[] = "0123456789abcdef";
    QByteArray id(36, Qt::Uninitialized);
    char *out = id.data();
    int at = 0;
    for (int i = 0; i < 32; ++i) {
        // i counts hex digits, not characters written: the hyphens land at positions 8, 13, 18 and
        // 23, where isCanonicalUuid() expects them.
        if (i == 8 || i == 12 || i == 16 || i == 20) out[at++] = '-';
        const std::uint64_t word = i < 16 ? high : low;
        // Takes the highest digit first: i = 0 shifts by 60 and i = 15 by 0, then i = 16 starts
        // again at 60 in the low word.
        out[at++] = digits[(word >> (60 - 4 * (i % 16))) & 0xF];
    }
    return id;
}

Stamped stamped(const QString &type, const QString &senderId, Json fields) {
    const Json message = envelope(type, senderId, std::move(fields));
    const std::string text = message.dump();
    const std::string id = message["message_id"];
    // The id is the value of the second key: nothing before it holds a UUID.
    const std::size_t at = text.find(id);
    // The quotes stay with the parts: the first ends with the opening quote, the second begins
    // with the closing one. A sender therefore puts the bare id between them.
    return {QByteArray(text.data(), qsizetype(at)),
            QByteArray(text.data() + at + id.size(), qsizetype(text.size() - at - id.size()))};
}

std::string timestamp(const QDateTime &at) {
    // QDateTime keeps milliseconds only, so the microsecond tail never shows. Written by hand:
    // this stamps every message, and a format string is read again at each call.
    const QDateTime utc = at.timeSpec() == Qt::UTC ? at : at.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    char text[40];
    // Leading zeros keep the width fixed, so texts with four-digit years sort like their times. 5
    // March 2024, 07:08:09 and 45 ms gives "2024-03-05T07:08:09.045Z".
    const int size = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year(), date.month(),
                                   date.day(), time.hour(), time.minute(), time.second(), time.msec());
    return std::string(text, std::size_t(std::max(0, size)));
}

qsizetype characterCount(const QString &text) {
    qsizetype count = 0;
    // The inner step skips the second half of a pair: "a" and an emoji outside the basic plane are
    // three units but count 2. A surrogate without its partner counts as one.
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    return count;
}

std::optional<Json> readFrame(const QString &text) { return readFrame(text.toUtf8()); }

std::optional<Json> readFrame(const QByteArray &utf8) {
    // A character takes at least one byte, so text within the limit in bytes is within it in
    // characters, and counting is needed only beyond. 600,000 two-byte characters are 1,200,000
    // bytes and still pass.
    if (utf8.size() > kMaxFrameChars) {
        // Characters are the bytes that do not continue one.
        qsizetype characters = 0;
        // Continuation bytes have the form 10xxxxxx: of "é" (C3 A9), C3 & C0 is C0 and counts, A9
        // & C0 is 80 and does not.
        for (const char byte : utf8) characters += (std::uint8_t(byte) & 0xC0) != 0x80 ? 1 : 0;
        if (characters > kMaxFrameChars) return std::nullopt;
    }
    // The parser itself does not recurse; what it keeps is cut at kMaxDepth.
    const Json::parser_callback_t depthCheck = [](int depth, Json::parse_event_t, Json &) {
        // False drops the value at that depth and parsing goes on, so the rest of the frame is
        // still read.
        return depth < kMaxDepth;
    };
    // The last argument turns off exceptions: malformed text yields a discarded value, tested
    // next.
    Json value = Json::parse(utf8.constData(), utf8.constData() + utf8.size(), depthCheck, false);
    if (value.is_discarded()) return std::nullopt;
    if (!value.is_object()) return Json::object();
    return value;
}

Json replyToOf(const Json &message) {
    if (!message.is_object() || !message.contains("message_id")) return Json();
    const std::string id = J::stringOrNull(message["message_id"]).value_or("");
    return id.empty() ? Json() : Json(id);
}

Json errorPayload(const std::string &code, const Json &details, bool retryable) {
    Json payload = Json::object();
    payload["code"] = code;
    payload["message_key"] = "rst.error." + code;
    payload["retryable"] = retryable;
    // The delay is copied to the top level and also stays within the details.
    if (details.is_object() && details.contains("retry_after_ms")) payload["retry_after_ms"] = details["retry_after_ms"];
    payload["details"] = details.is_object() ? details : Json::object();
    return payload;
}

// strip() compares names alone, at every depth, so a key added here vanishes from each object that
// uses the name, whatever it means there.
const std::set<std::string> &paymentKeys() {
    static const std::set<std::string> keys{"payments",   "method",          "reference_no", "tip_amount",
                                            "tip_total",  "received_amount", "allocations"};
    return keys;
}

const std::set<std::string> &kitchenPriceKeys() {
    static const std::set<std::string> keys{
        "unit_price",  "options_total", "price",      "price_delta",   "line_total",   "discount_type",
        "discount_value", "discount_total", "subtotal", "tax_amount",  "tax_rate",     "service_charge_amount",
        "grand_total", "paid_total",    "paid_amount", "tip_total",    "remaining",    "payments",
        "bill",        "customer_name", "customer_mobile", "delivery"};
    return keys;
}

// A removed key takes everything below it along. With the kitchen keys,
// {"items":[{"name":"Tea","price":3}]} becomes {"items":[{"name":"Tea"}]}. Array elements are
// kept, even when stripping leaves them empty.
Json strip(const Json &value, const std::set<std::string> &keys) {
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto &[key, item] : value.items())
            if (!keys.count(key)) out[key] = strip(item, keys);
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto &item : value) out.push_back(strip(item, keys));
        return out;
    }
    return value;
}

Json stripPaymentDetails(const Json &value) { return strip(value, paymentKeys()); }
Json stripKitchenPrices(const Json &value) { return strip(value, kitchenPriceKeys()); }

// Upper case is refused, so equal ids are also equal as text. The version and variant digits are
// not checked.
bool isCanonicalUuid(const QString &text) {
    if (text.size() != 36) return false;
    for (int i = 0; i < 36; ++i) {
        const QChar c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != QLatin1Char('-')) return false;
        } else if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')))) {
            return false;
        }
    }
    return true;
}

QString tenantTag(const QString &subdomain) { return LanEnrollment::tenantTag(subdomain); }

} // namespace LanProtocol

}  // namespace kelu

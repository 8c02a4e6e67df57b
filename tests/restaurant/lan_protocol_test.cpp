// The LAN protocol's envelope and readers (with a bounded random run over the frame parser), the
// configuration copy, the hub's TLS identity, the discovery responder on 127.0.0.1 and the
// DNS-SD advertiser.
#include "rst_hub_fixture.h"

#include "core/logging/app_logger.h"
#include "core/logging/log_sink.h"
#include "restaurant/data/rst_json.h"
#include "restaurant/lan/lan_config_dump.h"
#include "restaurant/lan/lan_discovery_responder.h"
#include "restaurant/lan/lan_mdns_advertiser.h"
#include "restaurant/lan/lan_protocol.h"
#include "restaurant/lan/lan_tls_identity.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

#include <random>

namespace kelu {

using Json = nlohmann::ordered_json;

// ordered_json keeps insertion order, so this checks the order of the keys on the wire. entity_id
// is passed last and must still come out ahead of payload, while reply_to ends up behind the fixed
// fields.
TEST(LanProtocolTest, EnvelopeKeepsItsKeyOrderAndMergesFields) {
    Json m = LanProtocol::envelope(QStringLiteral("RESULT"), QStringLiteral("hub"),
                                   Json{{"payload", {{"a", 1}}}, {"reply_to", "r"}, {"entity_id", "e"}});
    std::vector<std::string> keys;
    for (const auto &[k, v] : m.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"protocol_version", "message_id", "type", "timestamp", "device_id",
                                              "entity_id", "payload", "reply_to"}));
    EXPECT_EQ(m["entity_id"], "e");
    EXPECT_TRUE(LanProtocol::isCanonicalUuid(QString::fromStdString(m["message_id"])));
    const std::string ts = m["timestamp"];
    // An ISO UTC time with milliseconds, such as 2026-01-02T13:07:00.000Z, has exactly 24
    // characters; without the fraction it would have 20.
    EXPECT_EQ(ts.size(), 24u);
    EXPECT_EQ(ts.back(), 'Z');
}

TEST(LanProtocolTest, FramesAreReadOrDroppedByTheRules) {
    // The wrapping {"a":" and "} takes 6 + 2 = 8 characters, so the filler brings the frame
    // exactly to the limit.
    const QString exact = QStringLiteral("{\"a\":\"") + QString(LanProtocol::kMaxFrameChars - 8, QLatin1Char('x')) +
                          QStringLiteral("\"}");
    ASSERT_EQ(exact.size(), LanProtocol::kMaxFrameChars);
    EXPECT_TRUE(LanProtocol::readFrame(exact));
    // Trailing white space is legal JSON, so only the length can refuse this frame.
    EXPECT_FALSE(LanProtocol::readFrame(exact + QLatin1Char(' ')));
    // Valid JSON that is no object reads as an empty object, while broken JSON gives no value at
    // all; callers can tell the two apart.
    EXPECT_EQ(LanProtocol::readFrame(QStringLiteral("[1,2]")), Json::object());
    EXPECT_FALSE(LanProtocol::readFrame(QStringLiteral("{")));
    // The limit counts characters: one outside the basic plane is two UTF-16 units but one character.
    const QString wide = QString::fromUcs4(U"\U0001F354");
    ASSERT_EQ(wide.size(), 2);
    // The same 8 characters of wrapping, but each filler character takes two UTF-16 units.
    // QString::size() is therefore well over the limit while the character count is exactly on it.
    const QString wideText = QStringLiteral("{\"a\":\"") + wide.repeated(LanProtocol::kMaxFrameChars - 8) + QStringLiteral("\"}");
    EXPECT_EQ(LanProtocol::characterCount(wideText), LanProtocol::kMaxFrameChars);
    EXPECT_TRUE(LanProtocol::readFrame(wideText));
    EXPECT_FALSE(LanProtocol::readFrame(wideText + wide));
    // Deep nesting is valid JSON: the message is read, what lies deeper than the bound is left out.
    const QString deep = QStringLiteral("{\"type\":\"PING\",\"payload\":") + QStringLiteral("[").repeated(10000) +
                         QStringLiteral("]").repeated(10000) + QStringLiteral("}");
    const std::optional<Json> read = LanProtocol::readFrame(deep);
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)["type"], "PING");
    int depth = 0;
    // Follows the first element downwards and counts each array that still holds a child. It stops
    // at the first empty array or other value, which is where the reader cut the nesting off.
    for (const Json *at = &(*read)["payload"]; at->is_array() && !at->empty(); at = &(*at)[0]) ++depth;
    EXPECT_LT(depth, LanProtocol::kMaxDepth);
    // The same nesting without an object around it falls under the rule for non-objects: an empty
    // object, not a refusal.
    EXPECT_EQ(LanProtocol::readFrame(QStringLiteral("[").repeated(10000) + QStringLiteral("]").repeated(10000)),
              Json::object());
}

TEST(LanProtocolTest, StripRemovesKeysAtEveryDepthWithoutTouchingTheInput) {
    // One price sits at the top and one in an object inside an array, so the strip has to go
    // through both kinds of container. name and n must survive it.
    const Json in{{"grand_total", 1}, {"items", Json::array({{{"unit_price", 2}, {"name", "x"}}})}, {"n", 3}};
    EXPECT_EQ(LanProtocol::stripKitchenPrices(in), (Json{{"items", Json::array({{{"name", "x"}}})}, {"n", 3}}));
    EXPECT_EQ(in["grand_total"], 1);
    // x loses its only key but stays as an empty object: the strip removes keys, not the
    // containers it empties.
    EXPECT_EQ(LanProtocol::stripPaymentDetails(Json{{"payments", 1}, {"tip_total", 2}, {"x", {{"method", 3}}}}),
              (Json{{"x", Json::object()}}));
    // A tag has a fixed length whatever the tenant's name, but no tenant gives an empty tag.
    EXPECT_EQ(LanProtocol::tenantTag(QStringLiteral("acme")).size(), 16);
    EXPECT_EQ(LanProtocol::tenantTag(QString()), QString());
}

// A bounded random run over the frame parser and the envelope's readers: mutated valid
// messages, random bytes and deep nesting. No crash, no hang; every output is an object or none.
// KELU_LAN_FUZZ_ITERATIONS sets a longer run.
TEST(LanProtocolTest, RandomFramesNeverBreakTheParser) {
    // A value that is no number reads as 0, and the loop then runs no iteration.
    const int iterations = qEnvironmentVariableIsSet("KELU_LAN_FUZZ_ITERATIONS")
                               ? qEnvironmentVariableIntValue("KELU_LAN_FUZZ_ITERATIONS")
                               : 3000;
    // The fixed seed makes a failing frame come up again at the same iteration on the next run.
    std::mt19937 random(20240307);
    const std::string seed = LanProtocol::envelope(QStringLiteral("COMMAND"), QStringLiteral("d"),
                                                   Json{{"payload", {{"a", Json::array({1, "2", nullptr})}}}})
                                 .dump();
    // JSON's own characters and the letters of its literals keep many texts nearly valid. The last
    // three bytes are picked singly, so they mostly form malformed UTF-8, which fromUtf8 turns
    // into replacement characters before the parser sees it.
    const std::string alphabet = "{}[]\":,0123456789.eE+-truefalsnl\\u \t\n\xc3\xa9\xff";
    for (int i = 0; i < iterations; ++i) {
        std::string text;
        // The three kinds of input take turns, so each gets about a third of the iterations.
        switch (i % 3) {
        case 0: {
            text = seed;
            const int edits = 1 + int(random() % 8);
            for (int e = 0; e < edits && !text.empty(); ++e) {
                // The modulo needs a text that is not empty, which the loop condition ensures. An
                // insertion lands before an existing byte, so the text is never extended past its
                // last one.
                const std::size_t at = random() % text.size();
                if (random() % 2) text[at] = alphabet[random() % alphabet.size()];
                else text.insert(at, 1, alphabet[random() % alphabet.size()]);
            }
            break;
        }
        case 1:
            for (std::size_t n = random() % 300; n > 0; --n) text += alphabet[random() % alphabet.size()];
            break;
        default: {
            // Up to 199 brackets are opened and none closed, so the parser meets the end of the
            // text while nested. Depth 0 leaves just "1", valid JSON that is no object.
            const std::size_t depth = random() % 200;
            text = std::string(depth, random() % 2 ? '[' : '{') + "1";
            break;
        }
        }
        const auto frame = LanProtocol::readFrame(QString::fromUtf8(text.data(), qsizetype(text.size())));
        if (frame) {
            // The readers below depend on this: value() throws on anything but an object.
            ASSERT_TRUE(frame->is_object());
            // What the server reads of any message.
            (void)J::string(frame->value("type", Json()));
            (void)J::map(frame->value("payload", Json()));
            (void)LanProtocol::stripKitchenPrices(*frame);
        }
    }
}

// Adds nothing to RstHubTest; it gives the tests of the configuration copy a suite name of their
// own.
class LanConfigDumpTest : public RstHubTest {};

// Pins how the digest is built: each table adds "name:sha256(rows as JSON);" in the order of
// tables(), and the joined text is hashed again. Both sides of a copy must build it the same way
// to compare equal.
TEST_F(LanConfigDumpTest, DigestIsDeterministicAndFollowsContentAndOrder) {
    LanConfigDump dump(db());
    // Every table empty: each contributes the digest of "[]".
    QString text;
    for (const QString &table : LanConfigDump::tables())
        text += table + QLatin1Char(':') + LanCrypto::sha256Hex(QStringLiteral("[]")) + QLatin1Char(';');
    EXPECT_EQ(await(dump.digest()), LanCrypto::sha256Hex(text));
    // These rows are written without the dump being told, so the next digest is still the one of
    // the empty tables.
    seedFloor();
    const QString cached = await(dump.digest());
    EXPECT_EQ(cached, LanCrypto::sha256Hex(text)); // cached until dropped
    dump.dropDigest();
    const QString seeded = await(dump.digest());
    EXPECT_NE(seeded, cached);
    // A second dump has no cache yet and reads the same rows. An equal digest shows that it
    // depends on the content alone and not on the object that computed it.
    LanConfigDump other(db());
    EXPECT_EQ(await(other.digest()), seeded);

    // One changed value changes the digest; the same rows again give the same one.
    Json tables = await(db().run([](DbConnection &c) { return LanConfigDump::rows(c, QStringLiteral("rst_tables")); }));
    ASSERT_EQ(tables.size(), 3u);
    Json changed = tables;
    // Only the second row's number differs; the count and order of the rows stay the same.
    changed[1]["number"] = "2b";
    await(db().transaction([changed](DbConnection &c) {
        LanConfigDump::replaceTable(c, QStringLiteral("rst_tables"), changed);
    }));
    // Needed after each write made past the dump: without it digest() would return the cached
    // value, and the comparison below would say nothing about the new rows.
    dump.dropDigest();
    EXPECT_NE(await(dump.digest()), seeded);
    // Writing the saved rows back must restore the first digest, so reading with rows() and
    // writing with replaceTable() loses neither a value nor the order.
    await(db().transaction([tables](DbConnection &c) {
        LanConfigDump::replaceTable(c, QStringLiteral("rst_tables"), tables);
    }));
    dump.dropDigest();
    EXPECT_EQ(await(dump.digest()), seeded);
}

TEST_F(LanConfigDumpTest, PagesAndSafeReplacement) {
    seedFloor();
    LanConfigDump dump(db());
    Json page = await(dump.page(QStringLiteral("rst_tables"), 0));
    EXPECT_EQ(page["rows"].size(), 3u);
    EXPECT_EQ(page["done"], true);
    EXPECT_EQ(page["offset"], 0);
    // The offset counts rows: of three, starting at 2 leaves one.
    EXPECT_EQ(await(dump.page(QStringLiteral("rst_tables"), 2))["rows"].size(), 1u);
    // A name that is not one of the copy's tables is answered with no rows instead of an error.
    EXPECT_EQ(await(dump.page(QStringLiteral("rst_staff; DROP TABLE rst_tables"), 0))["rows"], Json::array());

    // Unknown keys are dropped, keys shaped like SQL never run, a row of nothing known is skipped.
    Json rowsIn = Json::array({{{"id", 5}, {"area_id", 1}, {"number", "5"}, {"\"; DROP TABLE rst_areas; --", 1}},
                               {{"bogus", 1}},
                               Json::object()});
    await(db().transaction([rowsIn](DbConnection &c) {
        LanConfigDump::replaceTable(c, QStringLiteral("rst_tables"), rowsIn);
        LanConfigDump::replaceTable(c, QStringLiteral("rst_staff"), Json::array({{{"user_id", 1}}}));
    }));
    // The three seeded rows are gone and only row 5 is in: the replacement clears the table first,
    // and two of the three incoming rows hold nothing to insert.
    EXPECT_EQ(rows("rst_tables"), 1);
    EXPECT_EQ(rows("rst_areas"), 1);
    EXPECT_EQ(rows("rst_staff"), 0);
    // A failing insert rolls the whole copy back.
    Json bad = Json::array({{{"id", 9}, {"area_id", 1}, {"number", nullptr}}});
    // rst_areas is emptied before the row with the null number is tried, so a failure there comes
    // after a change that must be undone.
    auto outcome = waitOutcome(db().transaction([bad](DbConnection &c) {
        LanConfigDump::replaceTable(c, QStringLiteral("rst_areas"), Json::array());
        LanConfigDump::replaceTable(c, QStringLiteral("rst_tables"), bad);
    }));
    // The counts are compared only when the null number was refused. Then the one area is back and
    // rst_tables still holds row 5 from the copy before.
    if (!outcome.ok()) {
        EXPECT_EQ(rows("rst_areas"), 1);
        EXPECT_EQ(rows("rst_tables"), 1);
    }
}

TEST(LanTlsIdentityTest, GeneratesAPinnableIdentityAndRefusesBrokenOnes) {
    const LanTlsIdentity identity = LanTlsIdentity::generate();
    EXPECT_TRUE(identity.isUsable());
    EXPECT_TRUE(identity.cert.startsWith(QStringLiteral("-----BEGIN CERTIFICATE-----")));
    EXPECT_TRUE(identity.key.contains(QStringLiteral("EC PRIVATE KEY")));
    const QSslCertificate cert(identity.cert.toUtf8(), QSsl::Pem);
    // The fingerprint is the SHA-256 of the certificate's DER form in lower-case hex, the value Qt
    // computes from the parsed certificate, so a client can compare it with the one presented in
    // the handshake.
    EXPECT_EQ(identity.fingerprint(), QString::fromLatin1(cert.digest(QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(cert.subjectInfo(QSslCertificate::CommonName), QStringList{QStringLiteral("Kelu POS Hub")});
    EXPECT_EQ(cert.serialNumber(), QByteArray("01"));
    const auto back = LanTlsIdentity::fromJson(identity.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fingerprint(), identity.fingerprint());
    // A stored identity without its key gives none, not a half-filled one.
    EXPECT_FALSE(LanTlsIdentity::fromJson(Json{{"cert", identity.cert.toStdString()}}));
    const LanTlsIdentity other = LanTlsIdentity::generate();
    // Certificate and key are each well formed but come from different pairs, so isUsable() has to
    // check that they belong together.
    EXPECT_FALSE((LanTlsIdentity{identity.cert, other.key}.isUsable()));
}

namespace {

// Drives the responder without a network: the readings and the clock are lambdas over the
// fixture's members, so a test changes port, pairing or nowMs and the next answer follows.
class Responder : public ::testing::Test {
protected:
    void SetUp() override {
        LanDiscoveryResponder::Readings readings;
        readings.port = [this] { return port; };
        readings.fingerprint = [] { return QString(64, QLatin1Char('a')); };
        readings.pairingOpen = [this] { return pairing; };
        responder = std::make_unique<LanDiscoveryResponder>(QStringLiteral("4f0e1c2a-pos"), QStringLiteral("tag"),
                                                            QString(), readings);
        responder->setClock([this] { return nowMs; });
    }
    // The given fields are laid over a valid DISCOVER and may replace its own. The sender's
    // address is the same each time, so all these calls share one rate allowance; no answer comes
    // back as null.
    Json discover(const Json &fields) {
        Json d{{"proto", "kelupos"}, {"op", "DISCOVER"}, {"v", 1}};
        for (const auto &[k, v] : fields.items()) d[k] = v;
        auto answer = responder->answer(QByteArray::fromStdString(d.dump()), QStringLiteral("127.0.0.1"));
        return answer ? *answer : Json();
    }
    std::optional<int> port = 47600;
    bool pairing = false;
    std::int64_t nowMs = 1000000;
    // Declared last, so it is destroyed before the members its lambdas read.
    std::unique_ptr<LanDiscoveryResponder> responder;
};

} // namespace

TEST_F(Responder, AnswersByTenantPairingSizeAndRate) {
    Json offer = discover(Json{{"tn", "tag"}, {"nonce", "n1"}});
    // The fingerprint reading has 64 characters and the offer carries the first 32. The nonce
    // comes back unchanged, which lets a device match the offer to its question.
    EXPECT_EQ(offer, (Json{{"proto", "kelupos"}, {"op", "OFFER"}, {"v", 1}, {"vmin", 1}, {"tn", "tag"},
                           {"pos", "4f0e1c2a-pos"}, {"port", 47600}, {"fp", std::string(32, 'a')}, {"pair", 0},
                           {"name", ""}, {"nonce", "n1"}}));
    EXPECT_EQ(discover(Json{{"tn", "tag"}})["nonce"], nullptr);
    EXPECT_TRUE(discover(Json{{"tn", "other"}}).is_null());
    // A device that names no tenant gets silence while pairing is closed, and an answer once it is
    // open.
    EXPECT_TRUE(discover(Json{{"tn", ""}}).is_null());
    pairing = true;
    // This is the third answer within the second: the two requests met with silence above did not
    // use up the allowance.
    EXPECT_EQ(discover(Json{{"tn", ""}})["pair"], 1);
    // Five a second from one address (three answered above); the sixth waits for the next second.
    EXPECT_FALSE(discover(Json{{"tn", "tag"}}).is_null());
    EXPECT_FALSE(discover(Json{{"tn", "tag"}}).is_null());
    EXPECT_TRUE(discover(Json{{"tn", "tag"}}).is_null());
    nowMs += 1001;
    EXPECT_FALSE(discover(Json{{"tn", "tag"}}).is_null());
    // 512 bytes are read, 513 are not.
    nowMs += 5000;
    Json base{{"proto", "kelupos"}, {"op", "DISCOVER"}, {"tn", "tag"}, {"pad", ""}};
    // The padding needs no escaping, so each x adds exactly one byte and room fills the datagram
    // to 512.
    const std::size_t room = 512 - base.dump().size();
    base["pad"] = std::string(room, 'x');
    EXPECT_TRUE(responder->answer(QByteArray::fromStdString(base.dump()), QStringLiteral("a")));
    base["pad"] = std::string(room + 1, 'x');
    // Each of these calls has an address of its own, so the refusal comes from the size or the
    // content and not from the rate.
    EXPECT_FALSE(responder->answer(QByteArray::fromStdString(base.dump()), QStringLiteral("b")));
    EXPECT_FALSE(responder->answer(QByteArrayLiteral("not json"), QStringLiteral("c")));
    // Without a port there is nothing to offer, so even a request that matches gets no answer.
    port.reset();
    EXPECT_TRUE(discover(Json{{"tn", "tag"}}).is_null());
}

TEST_F(Responder, OffersOverUdpOnLoopbackOnly) {
    // Port 0 lets the system pick a free one, so parallel runs do not collide; boundPort() then
    // tells where to send.
    responder->start(QHostAddress::LocalHost, 0);
    ASSERT_TRUE(responder->boundPort());
    QUdpSocket device;
    ASSERT_TRUE(device.bind(QHostAddress::LocalHost, 0));
    const Json d{{"proto", "kelupos"}, {"op", "DISCOVER"}, {"v", 1}, {"tn", "tag"}, {"nonce", "abc"}};
    device.writeDatagram(QByteArray::fromStdString(d.dump()), QHostAddress::LocalHost, *responder->boundPort());
    // The wait also runs the event loop, which the responder needs to receive and answer. It ends
    // as soon as the reply is in; the minute is only the upper bound.
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.hasPendingDatagrams(); }, 60000));
    const QNetworkDatagram reply = device.receiveDatagram();
    const Json offer = Json::parse(reply.data().toStdString());
    EXPECT_EQ(offer["op"], "OFFER");
    EXPECT_EQ(offer["nonce"], "abc");
}

namespace {
// Keeps each message's text so that a test can look at what was logged.
struct CaptureSink : LogSink {
    std::vector<std::string> lines;
    void write(const LogRecord &record) override { lines.push_back(record.msg()); }
};
} // namespace

TEST(LanMdnsAdvertiserTest, NamesTheServiceAndSaysWhenNoDaemonRuns) {
    // The fields go by position; the TXT list below shows which value is which.
    LanMdnsAdvertiser::Record record{QString(64, QLatin1Char('f')), QString(), QStringLiteral("4f0e1c2a-0000"), true,
                                     47601, QStringLiteral("tag")};
    // With an empty name, the first six characters of the id tell one hub from another.
    EXPECT_EQ(LanMdnsAdvertiser::instanceName(record), QStringLiteral("Kelu POS \u2013 4f0e1c"));
    EXPECT_EQ(LanMdnsAdvertiser::txt(record),
              (QList<QByteArray>{"v=1", "vmin=1", "tn=tag", "pos=4f0e1c2a-0000", "port=47601",
                                 "fp=" + QByteArray(32, 'f'), "pair=1", "name="}));
    AppLogger logger;
    auto sink = std::make_unique<CaptureSink>();
    // The logger takes ownership in the move below, so the plain pointer is taken first and is
    // good only while the logger lives.
    CaptureSink *lines = sink.get();
    logger.addSink(std::move(sink));
    LanMdnsAdvertiser advertiser(&logger);
    // The result depends on whether the machine runs an Avahi daemon, so both are accepted. They
    // must agree with isAdvertising(), and something must be logged either way.
    const bool advertised = advertiser.start(record);
    EXPECT_EQ(advertised, advertiser.isAdvertising());
    ASSERT_FALSE(lines->lines.empty());
    if (!advertised) { EXPECT_NE(lines->lines.back().find("no Avahi daemon"), std::string::npos) << lines->lines.back(); }
    // Called after a failed start too, and must leave the advertiser idle in both cases.
    advertiser.stop();
    EXPECT_FALSE(advertiser.isAdvertising());
}

}  // namespace kelu

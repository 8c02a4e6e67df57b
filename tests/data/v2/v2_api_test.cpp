// V2Api against the tenant stand-in over real TLS, and the unwrapping of reply envelopes.
#include "support/tenant_fixture.h"

#include "core/utils/paginated.h"
#include "data/v2/erp_error_message.h"
#include "data/v2/v2.h"
#include "data/v2/v2_api.h"

#include <QRegularExpression>

#include <set>
#include <string_view>

#include <gtest/gtest.h>

namespace kelu {

using namespace std::chrono_literals;

namespace {

const QString kFallback = QStringLiteral("تعذّر إتمام العملية");

class V2ApiTest : public TenantFixture {
protected:
    // The base set-up runs first because client and api are used right after it. The two tokens
    // are plain words that the header checks look for later: "Bearer cashier" and "device".
    void SetUp() override {
        TenantFixture::SetUp();
        client->setTokens(QStringLiteral("cashier"), QStringLiteral("device"));
        v2 = std::make_unique<V2Api>(client, api.baseUrl());
    }

    // The ApiException that unwrap throws for the reply.
    static ApiException unwrapError(std::optional<int> status, const Json &body) {
        try {
            V2Api::unwrap(status, body);
        } catch (const ApiException &error) {
            return error;
        }
        ADD_FAILURE() << "unwrap did not fail";
        return ApiException(QString());
    }

    std::unique_ptr<V2Api> v2;
};

}  // namespace

// Checks the table by itself first, then sends its codes through a real reply, so that a lookup
// that works alone but is not used by post would still show.
TEST_F(V2ApiTest, EveryErrorCodeShowsItsArabicText) {
    // Codes are unique and each has a text; a handful of rows are pinned to the exact text the
    // server's documentation gives (first, last, guillemets, placeholders), and the size of the
    // table to its 112 codes, so a dropped or edited row shows.
    const auto table = erpErrorTable();
    EXPECT_EQ(table.size(), 112u);
    std::set<std::string_view> codes;
    for (const ErpErrorRow &row : table) {
        EXPECT_TRUE(row.code.starts_with("ERR_")) << row.code;
        EXPECT_FALSE(row.message.empty()) << row.code;
        // The second part of insert's result is false when the code was already in the set, which
        // is how a repeated row is found.
        EXPECT_TRUE(codes.insert(row.code).second) << "twice: " << row.code;
    }
    const std::pair<const char *, const char *> pinned[] = {
        {"ERR_ACCOUNT_CURRENCY", "الحساب :account يقبل عملة :currency فقط."},
        {"ERR_CASH_ACCOUNT_REQUIRED",
         "لا يوجد صندوق فعّال بعملة الفاتورة. أضف صندوقاً من «الحسابات ← الصناديق» أو حدّد صندوق نقطة البيع "
         "للمستخدم، ثم اضغط «مزامنة الآن»."},
        {"ERR_CREDIT_LIMIT", "تجاوز حد الائتمان للزبون :party (الرصيد :balance، الحد :limit، بعد الفاتورة :after)."},
        {"ERR_ZERO_MOVE", "كمية الحركة لا تكون صفراً."},
    };
    for (const auto &[code, text] : pinned)
        EXPECT_EQ(erpErrorTemplate(code).value_or("<none>"), std::string_view(text)) << code;

    // Every code that comes back in an error envelope over the wire shows its own row's text.
    api.route("POST", QStringLiteral("/api/v2/fail/{code}"), [](const StandInRequest &request) {
        return StandInReply::error(422, request.param(QStringLiteral("code")),
                                   QStringLiteral("server text"));
    });
    for (const ErpErrorRow &row : table) {
        // Built with an explicit length, since a string_view need not end in a zero byte.
        const QString code = QString::fromUtf8(row.code.data(), qsizetype(row.code.size()));
        const auto outcome = waitOutcome(v2->post(QStringLiteral("/fail/") + code));
        ASSERT_TRUE(outcome.apiError.has_value()) << row.code;
        // The row's text is expected unchanged, with placeholders such as :party still in it, as
        // the route supplies no values for them.
        EXPECT_EQ(outcome.apiError->message(), QString::fromUtf8(row.message.data(), qsizetype(row.message.size())))
            << row.code;
        EXPECT_EQ(outcome.apiError->code(), code);
        EXPECT_EQ(outcome.apiError->statusCode(), 422);
        EXPECT_EQ(outcome.apiError->kind(), ApiErrorKind::unknown);
    }
}

// Numbers and texts can both fill a placeholder: balance is the number 10 and after is the text
// "120". The server's own message, "x", gives way to the filled template.
TEST_F(V2ApiTest, ContextFillsThePlaceholders) {
    api.enqueue("POST", QStringLiteral("/api/v2/invoices"),
                StandInReply::error(422, QStringLiteral("ERR_CREDIT_LIMIT"), QStringLiteral("x"),
                                    {{"party", "Store A"},
                                     {"balance", 10},
                                     {"limit", 100},
                                     {"after", "120"}}));
    const auto outcome = waitOutcome(v2->post(QStringLiteral("/invoices"), Json::object()));
    ASSERT_TRUE(outcome.apiError.has_value());
    EXPECT_EQ(outcome.apiError->message(),
              QStringLiteral("تجاوز حد الائتمان للزبون Store A (الرصيد 10، الحد 100، بعد الفاتورة 120)."));
    // The whole envelope comes along.
    ASSERT_TRUE(outcome.apiError->body().has_value());
    EXPECT_EQ((*outcome.apiError->body())["context"]["limit"], 100);

    // A placeholder without an entry stays; a null value gives the empty text.
    EXPECT_EQ(erpErrorMessage("ERR_NO_EXCHANGE_RATE", Json{{"currency", nullptr}}, std::nullopt),
              "لا يوجد سعر صرف للعملة  بتاريخ :date. أدخله من الإعدادات ← العملات.");
}

// Fixes the order in which a message is chosen: the text of a known code, then the server's
// message, then the fallback. The kind depends on the status here: 401 and 403 give auth, the
// other cases unknown.
TEST_F(V2ApiTest, UnwrapsDataOrFailsWithTheRightMessageAndKind) {
    struct Case {
        const char *name;
        std::optional<int> status;
        Json body;
        QString message;
        ApiErrorKind kind;
    };
    // Success has to be the boolean true, so the text "true" fails even with status 200 and data
    // present. In the last two rows a code that is an object or an unlisted number does not hide
    // the message; an array as message counts as none, which leads to the fallback.
    const std::vector<Case> cases = {
        {"list body", 200, Json::array({1}), kFallback, ApiErrorKind::unknown},
        {"success as text", 200, Json{{"success", "true"}, {"data", 1}}, kFallback,
         ApiErrorKind::unknown},
        {"no code, a message", 400, Json{{"success", false}, {"message", "Bad thing"}},
         QStringLiteral("Bad thing"), ApiErrorKind::unknown},
        {"unknown code, a message", 409,
         Json{{"success", false}, {"code", "ERR_OTHER_SESSION"}, {"message", "In use"}},
         QStringLiteral("In use"), ApiErrorKind::unknown},
        {"unknown code alone", 409, Json{{"success", false}, {"code", "ERR_OTHER"}}, kFallback,
         ApiErrorKind::unknown},
        {"unauthorized", 401, Json{{"success", false}}, kFallback, ApiErrorKind::auth},
        {"forbidden code", 403, Json{{"success", false}, {"code", "ERR_FORBIDDEN"}},
         QStringLiteral("ليس لديك صلاحية لهذا الإجراء."), ApiErrorKind::auth},
        {"last throttle", 429, Json{{"success", false}}, kFallback, ApiErrorKind::unknown},
        {"no status", std::nullopt, Json(), kFallback, ApiErrorKind::unknown},
        // Not text: read for their text form rather than failing in another way.
        {"numeric message", 400, Json{{"success", false}, {"message", 42}},
         QStringLiteral("42"), ApiErrorKind::unknown},
        {"object code", 400,
         Json{{"success", false}, {"code", Json{{"x", 1}}}, {"message", "Plain"}},
         QStringLiteral("Plain"), ApiErrorKind::unknown},
        {"numeric code", 400, Json{{"success", false}, {"code", 7}, {"message", Json::array()}},
         kFallback, ApiErrorKind::unknown},
    };
    for (const Case &c : cases) {
        const ApiException error = unwrapError(c.status, c.body);
        EXPECT_EQ(error.message(), c.message) << c.name;
        EXPECT_EQ(error.kind(), c.kind) << c.name;
        EXPECT_EQ(error.statusCode(), c.status) << c.name;
    }
    // A number as code is kept in its text form, while an object as code counts as no code.
    EXPECT_EQ(unwrapError(400, Json{{"code", 7}}).code(), QStringLiteral("7"));
    EXPECT_FALSE(unwrapError(400, Json{{"code", Json::object()}}).code().has_value());
    EXPECT_EQ(V2Api::unwrap(201, Json{{"success", true}, {"data", {{"id", 3}}}}),
              (Json{{"id", 3}}));
    // A successful reply without data gives a null value and no error, so callers that need data
    // must check for it.
    EXPECT_TRUE(V2Api::unwrap(200, Json{{"success", true}}).is_null());
}

// The errors come as a list for name and as a bare 5 for qty; the bare value becomes a list of one
// text. fieldError returns the first message of a field, and nothing for a field without errors.
TEST_F(V2ApiTest, FieldErrorsKeepEveryMessage) {
    api.enqueue("PUT", QStringLiteral("/api/v2/items/5"),
                StandInReply::error(422, {}, QStringLiteral("Invalid"), Json::object(),
                                    {{"name", {"Too short", "Taken"}}, {"qty", 5}}));
    const auto outcome = waitOutcome(v2->put(QStringLiteral("/items/5"), Json{{"name", "a"}}));
    ASSERT_TRUE(outcome.apiError.has_value());
    const ApiException &error = *outcome.apiError;
    EXPECT_EQ(error.message(), QStringLiteral("Invalid"));
    ASSERT_EQ(error.fieldErrors().size(), 2u);
    EXPECT_EQ(error.fieldErrors()[0],
              (std::pair{QStringLiteral("name"),
                         QStringList{QStringLiteral("Too short"), QStringLiteral("Taken")}}));
    EXPECT_EQ(error.fieldErrors()[1], (std::pair{QStringLiteral("qty"), QStringList{"5"}}));
    EXPECT_EQ(error.fieldError(QStringLiteral("name")), QStringLiteral("Too short"));
    EXPECT_FALSE(error.fieldError(QStringLiteral("price")).has_value());
    EXPECT_EQ(error.toString(), QStringLiteral("ApiException(422, Invalid)"));
}

// A retried post must repeat its key, so that a server can recognise the second request as the
// same sale and not book it twice. Separate calls must differ, or a new sale could be taken for a
// repeat.
TEST_F(V2ApiTest, PostKeepsOneKeyThroughRetriesAndPutMakesANewOne) {
    const QString path = QStringLiteral("/api/v2/sales");
    // Two replies for one call: the throttled one makes the client send again, and the second ends
    // the call, hence two requests below.
    api.enqueue("POST", path, {StandInReply::throttled(), StandInReply::ok({{"id", 1}})});
    const auto posted = waitOutcome(v2->post(QStringLiteral("/sales"), Json{{"total", "5"}}));
    ASSERT_TRUE(posted.ok());
    EXPECT_EQ(*posted.value, (Json{{"id", 1}}));
    const auto sent = api.requestsTo("POST", path);
    ASSERT_EQ(sent.size(), 2);
    // A missing header becomes an empty text, which then fails the pattern. The pattern wants a
    // version 4 UUID: a 4 opens the third group and 8, 9, a or b the fourth.
    const QByteArray key = sent[0].header("idempotency-key").value_or("");
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                    "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(QString::fromLatin1(key))
                    .hasMatch())
        << key.constData();
    EXPECT_EQ(sent[1].header("idempotency-key"), key);
    EXPECT_EQ(sent[0].header("authorization"), "Bearer cashier");
    EXPECT_FALSE(sent[0].header("x-device-token"));

    // A key of the caller's is sent as given; another post makes another key.
    api.route("POST", path, [](const StandInRequest &) { return StandInReply::ok(); });
    V2PostOptions own;
    // The caller's key replaces the generated one, and device adds the device token that the first
    // post went without.
    own.idempotencyKey = QStringLiteral("mine");
    own.device = true;
    ASSERT_TRUE(waitOutcome(v2->post(QStringLiteral("/sales"), std::nullopt, own)).ok());
    ASSERT_TRUE(waitOutcome(v2->post(QStringLiteral("/sales"))).ok());
    // The recorded requests keep adding up: positions 0 and 1 are the throttled post and its
    // retry, 2 is the post with its own key and 3 the plain one.
    const auto later = api.requestsTo("POST", path);
    EXPECT_EQ(later[2].header("idempotency-key"), "mine");
    EXPECT_EQ(later[2].header("x-device-token"), "device");
    EXPECT_NE(later[3].header("idempotency-key"), key);

    api.route("PUT", QStringLiteral("/api/v2/items/1"),
              [](const StandInRequest &) { return StandInReply::ok(); });
    // The same path and body are sent twice on purpose, so that just the separate calls can
    // account for different keys.
    ASSERT_TRUE(waitOutcome(v2->put(QStringLiteral("/items/1"), Json::object())).ok());
    ASSERT_TRUE(waitOutcome(v2->put(QStringLiteral("/items/1"), Json::object())).ok());
    const auto puts = api.requestsTo("PUT", QStringLiteral("/api/v2/items/1"));
    ASSERT_EQ(puts.size(), 2);
    EXPECT_TRUE(puts[0].header("idempotency-key").has_value());
    EXPECT_NE(puts[0].header("idempotency-key"), puts[1].header("idempotency-key"));
}

// The client does hold a cashier token here, so its absence from the request is publicPost's
// doing. A 401 at login means wrong credentials and not an expired session, so the callback must
// stay silent although the error's kind is still auth.
TEST_F(V2ApiTest, PublicPostCarriesNoCashierTokenNorKeyAndReportsNoUnauthorized) {
    int unauthorized = 0;
    client->setOnUnauthorized([&unauthorized] { ++unauthorized; });
    api.enqueue("POST", QStringLiteral("/api/v2/auth/login"),
                StandInReply::error(401, QStringLiteral("ERR_BAD_LOGIN"), QStringLiteral("No")));
    // The last argument asks for the device token, which may go along even without a signed-in
    // user.
    const auto outcome = waitOutcome(
        v2->publicPost(api.baseUrl(), QStringLiteral("/auth/login"), Json{{"u", "a"}}, true));
    ASSERT_TRUE(outcome.apiError.has_value());
    EXPECT_EQ(outcome.apiError->kind(), ApiErrorKind::auth);
    EXPECT_EQ(outcome.apiError->message(), QStringLiteral("No"));
    EXPECT_EQ(unauthorized, 0);
    const StandInRequest &sent = api.requests().at(0);
    EXPECT_FALSE(sent.header("authorization"));
    EXPECT_FALSE(sent.header("idempotency-key"));
    EXPECT_EQ(sent.header("x-device-token"), "device");

    // A signed-in call answered 401 signs the user out, and still fails.
    api.enqueue("GET", QStringLiteral("/api/v2/me"), StandInReply::error(401, {}));
    const auto me = waitOutcome(v2->get(QStringLiteral("/me")));
    ASSERT_TRUE(me.apiError.has_value());
    EXPECT_EQ(me.apiError->kind(), ApiErrorKind::auth);
    EXPECT_EQ(unauthorized, 1);
}

TEST_F(V2ApiTest, WithoutAnAccountNothingIsSent) {
    V2Api unset(client);
    const QString message = QStringLiteral("لم يُضبط حساب المتجر بعد");
    std::vector<Outcome<Json>> outcomes;
    outcomes.push_back(waitOutcome(unset.get(QStringLiteral("/health"))));
    outcomes.push_back(waitOutcome(unset.getEnvelope(QStringLiteral("/items"))));
    outcomes.push_back(waitOutcome(unset.post(QStringLiteral("/sales"))));
    outcomes.push_back(waitOutcome(unset.put(QStringLiteral("/items/1"), Json::object())));
    outcomes.push_back(waitOutcome(unset.del(QStringLiteral("/items/1"))));
    outcomes.push_back(waitOutcome(unset.postFile(QStringLiteral("/items/1/image"), "x.png")));
    // Setting an empty address must act like never having set one.
    unset.setBaseUrl(QString());
    outcomes.push_back(waitOutcome(unset.get(QStringLiteral("/health"))));
    for (const auto &outcome : outcomes) {
        ASSERT_TRUE(outcome.apiError.has_value());
        EXPECT_EQ(outcome.apiError->message(), message);
        EXPECT_EQ(outcome.apiError->kind(), ApiErrorKind::unknown);
        EXPECT_FALSE(outcome.apiError->statusCode().has_value());
    }
    // Checked apart from the others because its outcome holds bytes and does not fit the vector of
    // Json outcomes.
    const auto pdf = waitOutcome(unset.pdf(QStringLiteral("/print/sale/1")));
    ASSERT_TRUE(pdf.apiError.has_value());
    EXPECT_EQ(pdf.apiError->message(), message);
    // Has to come before publicPost, which does send a request.
    EXPECT_TRUE(api.requests().isEmpty());

    // publicPost needs no account.
    const auto health = waitOutcome(unset.publicPost(api.baseUrl(), "/health", Json::object()));
    EXPECT_EQ(api.requests().size(), 1);
    EXPECT_TRUE(health.apiError.has_value());  // the stand-in has no POST /health
}

// Uses getEnvelope because fromBody takes the whole reply, with the paging numbers as well as the
// rows.
TEST_F(V2ApiTest, EnvelopesFeedPages) {
    api.route("GET", QStringLiteral("/api/v2/items"), [](const StandInRequest &request) {
        EXPECT_EQ(request.query, QStringLiteral("page=2&q=green+tea"));
        // The figures fit together: 5 rows at 2 to a page make 3 pages. The text "skip" is no
        // object, so it must drop out of the page without failing it, leaving the ids 1 and 2.
        return StandInReply::page(Json::array({{{"id", 1}}, {{"id", 2}}, "skip"}), 2, 2, 5, 3);
    });
    const auto outcome = waitOutcome(
        v2->getEnvelope(QStringLiteral("/items"), Json{{"page", 2}, {"q", "green tea"}}));
    ASSERT_TRUE(outcome.ok());
    const auto page = Paginated<std::int64_t>::fromBody(
        *outcome.value, [](const Json &item) { return asInt(jsonField(item, "id")); });
    EXPECT_EQ(page.data, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(page.currentPage, 2);
    EXPECT_EQ(page.perPage, 2);
    EXPECT_EQ(page.total, 5);
    EXPECT_EQ(page.lastPage, 3);
}

// The three queued replies are used up in order by the three calls below. A good answer is passed
// on as raw bytes and is not read as an envelope.
TEST_F(V2ApiTest, PdfBytesOrItsOwnErrors) {
    const QString path = QStringLiteral("/api/v2/print/sale/9");
    api.enqueue("GET", path, StandInReply::raw(200, "%PDF-bytes", "application/pdf"));
    api.enqueue("GET", path, StandInReply::error(403, QStringLiteral("ERR_FORBIDDEN")));
    api.enqueue("GET", path, StandInReply::error(404, QStringLiteral("ERR_NOT_FOUND")));

    const auto bytes = waitOutcome(v2->pdf(V2::printDoc(QStringLiteral("sale"), 9),
                                           Json{{"lang", "ar"}}));
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(*bytes.value, QByteArray("%PDF-bytes"));
    EXPECT_EQ(api.requests().at(0).query, QStringLiteral("lang=ar"));

    // ERR_FORBIDDEN has a text of its own in the table, yet pdf shows its printing message and
    // leaves out code and body, so callers cannot branch on the code here.
    const auto forbidden = waitOutcome(v2->pdf(V2::printDoc(QStringLiteral("sale"), 9)));
    ASSERT_TRUE(forbidden.apiError.has_value());
    EXPECT_EQ(forbidden.apiError->message(), QStringLiteral("لا تملك صلاحية طباعة هذا المستند"));
    EXPECT_EQ(forbidden.apiError->kind(), ApiErrorKind::auth);
    EXPECT_FALSE(forbidden.apiError->code().has_value());
    EXPECT_FALSE(forbidden.apiError->body().has_value());

    // A failure other than the forbidden one gets the general PDF message but keeps its status.
    const auto missing = waitOutcome(v2->pdf(V2::printDoc(QStringLiteral("sale"), 9)));
    ASSERT_TRUE(missing.apiError.has_value());
    EXPECT_EQ(missing.apiError->message(), QStringLiteral("تعذّر تجهيز ملف PDF"));
    EXPECT_EQ(missing.apiError->kind(), ApiErrorKind::unknown);
    EXPECT_EQ(missing.apiError->statusCode(), 404);
}

// A 503 is reported as the transport's error even when its body carries a known code.
// ERR_FORBIDDEN would otherwise tell the user about missing rights when the service is merely
// busy; status and code are left out too.
TEST_F(V2ApiTest, ServerFailuresKeepTheTransportError) {
    api.enqueue("DELETE", QStringLiteral("/api/v2/items/3"),
                StandInReply::error(503, QStringLiteral("ERR_FORBIDDEN")));
    const auto outcome = waitOutcome(v2->del(QStringLiteral("/items/3")));
    ASSERT_TRUE(outcome.apiError.has_value());
    EXPECT_EQ(outcome.apiError->kind(), ApiErrorKind::server);
    EXPECT_EQ(outcome.apiError->message(),
              QStringLiteral("الخدمة مشغولة مؤقتاً. حاول مرة أخرى بعد قليل."));
    EXPECT_FALSE(outcome.apiError->statusCode().has_value());
    EXPECT_FALSE(outcome.apiError->code().has_value());
}

// Null and empty values are dropped, and if nothing remains the path gets no question mark. A path
// that already has a query is extended with &. The rest keeps the order it was written in, so q
// comes before from; a blank becomes + and é its two UTF-8 bytes, %C3%A9.
TEST(V2ApiQuery, DropsEmptyEntriesAndEncodesTheRest) {
    const struct {
        const char *path;
        Json query;
        const char *expected;
    } cases[] = {
        {"/items", Json{{"q", ""}, {"page", 1}, {"status", nullptr}}, "/items?page=1"},
        {"/items?sort=name", Json{{"page", 1}}, "/items?sort=name&page=1"},
        {"/items", Json(), "/items"},
        {"/items", Json::object(), "/items"},
        {"/items", Json{{"q", ""}}, "/items"},
        {"/items", Json{{"q", "a b&c=d/é"}, {"from", "2024-01-31"}},
         "/items?q=a+b%26c%3Dd%2F%C3%A9&from=2024-01-31"},
        {"/items", Json{{"price", 12.5}, {"active", true}}, "/items?price=12.5&active=true"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(V2Api::withQuery(QString::fromUtf8(c.path), c.query), QString::fromUtf8(c.expected))
            << c.expected;
    }
}

TEST(V2ApiKeys, NewKeysAreVersionFourUuids) {
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString key = V2Api::newKey();
        // Fatal, because the checks below read fixed positions up to 23.
        ASSERT_EQ(key.size(), 36);
        EXPECT_EQ(key[8], QLatin1Char('-'));
        EXPECT_EQ(key[13], QLatin1Char('-'));
        EXPECT_EQ(key[18], QLatin1Char('-'));
        EXPECT_EQ(key[23], QLatin1Char('-'));
        EXPECT_EQ(key[14], QLatin1Char('4'));
        // Position 19 opens the fourth group; its two top bits are fixed in this kind of UUID,
        // which leaves 8, 9, a and b.
        EXPECT_TRUE(QStringLiteral("89ab").contains(key[19])) << key.toStdString();
        EXPECT_EQ(key, key.toLower());
        seen.insert(key);
    }
    // A set drops repeats, so 200 entries mean that no key came twice.
    EXPECT_EQ(seen.size(), 200);
}

// The code decides, not the status: 409 with ERR_FORBIDDEN is no conflict. An exception without a
// status prints null in its place.
TEST(V2ApiException, SessionConflictCodes) {
    EXPECT_TRUE(ApiException("x", 409, ApiErrorKind::unknown, "OTHER_SESSION_ACTIVE")
                    .isSessionConflict());
    EXPECT_TRUE(
        ApiException("x", 409, ApiErrorKind::unknown, "ERR_OTHER_SESSION").isSessionConflict());
    EXPECT_FALSE(ApiException("x", 409, ApiErrorKind::unknown, "ERR_FORBIDDEN").isSessionConflict());
    EXPECT_FALSE(ApiException("x").isSessionConflict());
    EXPECT_EQ(ApiException("Gone").toString(), QStringLiteral("ApiException(null, Gone)"));
}

// print and printDoc differ in their prefix, /pos/print against /print, so they cannot stand in
// for each other. The paths leave out /api/v2, which V2Api puts in front, as the pdf test shows
// with /api/v2/print/sale/9.
TEST(V2Paths, BuildTheIdPaths) {
    EXPECT_EQ(V2::print("sale", 12), QStringLiteral("/pos/print/sale/12"));
    EXPECT_EQ(V2::printDoc("receipt", 3), QStringLiteral("/print/receipt/3"));
    EXPECT_EQ(V2::itemImage(7), QStringLiteral("/items/7/image"));
    EXPECT_EQ(V2::groupImage(7), QStringLiteral("/item-groups/7/image"));
    EXPECT_EQ(V2::itemOptions(7), QStringLiteral("/rst/items/7/options"));
    EXPECT_EQ(V2::itemStock(7), QStringLiteral("/items/7/stock"));
    EXPECT_EQ(V2::priceListFill(7), QStringLiteral("/price-lists/7/fill"));
}

}  // namespace kelu

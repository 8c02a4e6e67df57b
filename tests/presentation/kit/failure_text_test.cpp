// How a screen words a failed request: a failure the transport gave carries only its code and
// is worded in the language current when it is shown, not when it happened; a refusal shows the
// server's words (a form's refusal its first field's message), whatever the language.
#include "core/i18n/app_language.h"
#include "core/l10n/text_table.h"
#include "data/network/transport_failure.h"
#include "data/v2/v2_api.h"
#include "presentation/kit/failure_text.h"
#include "presentation/kit/server_message.h"
#include "presentation/kit/task_launcher.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

// The failure V2Api makes of a refused reply.
ApiException refusalOf(int status, const Json &envelope) {
    // A refused envelope makes unwrap throw, and the test gets that exception as a value, so it
    // can be worded repeatedly in different languages.
    try {
        V2Api::unwrap(status, envelope);
    } catch (const ApiException &error) {
        return error;
    }
    // Reached only when unwrap accepted the reply. The failure is recorded without leaving the
    // function, since gtest's fatal checks need a void return, and an empty exception is returned
    // to satisfy the signature.
    ADD_FAILURE() << "the reply was not refused";
    return ApiException(QString());
}

// The text table's language is shared by the whole process. The destructor puts Arabic back
// however the test ends, so later tests do not inherit English or Hebrew. It restores Arabic
// itself, not whichever language was set before.
struct LanguageKept {
    ~LanguageKept() { TextTable::use(AppLanguage::ar); }
};

}  // namespace

TEST(FailureText, ATransportFailureIsWordedInTheLanguageShownNotTheOneItHappenedIn) {
    const LanguageKept kept;
    TextTable::use(AppLanguage::ar);
    struct Case {
        TransportFailure failure;
        const char *errorText;
        const char *english;
    };
    // The two connection cases have the same failure code and differ only in the error text: "SSL
    // handshake failed" leads to the secure connection sentence, "Connection refused" to the one
    // about the account ID.
    const std::vector<Case> cases{
        {TransportFailure::timeout, "", "Could not connect — check the ID or your connection."},
        {TransportFailure::badResponse, "", "The service is temporarily busy. Please try again shortly."},
        {TransportFailure::cancelled, "", "An unexpected error occurred. Please try again."},
        {TransportFailure::connection, "Connection refused", "The account ID is incorrect or the service is unavailable."},
        {TransportFailure::connection, "SSL handshake failed",
         "Could not establish a secure connection. Make sure the device date & time are set automatically, then try again."},
    };
    for (const Case &c : cases) {
        TextTable::use(AppLanguage::ar);
        // The exception is made while Arabic is current, so the English expected below can only
        // come from wording it at the moment it is shown.
        const ApiException error = mapTransportError(c.failure, QString::fromUtf8(c.errorText));
        EXPECT_FALSE(error.words()) << c.english;
        EXPECT_NE(error.failure().code, RequestFailure::answered) << c.english;
        const QString arabic = failureText(error);
        TextTable::use(AppLanguage::en);
        EXPECT_EQ(failureText(error), QString::fromUtf8(c.english));
        // The fallback is not used, because a transport failure has a wording of its own even
        // though it carries no words.
        EXPECT_EQ(TaskLauncher::messageOf(std::make_exception_ptr(error), QStringLiteral("fallback")),
                  QString::fromUtf8(c.english));
        // Not the server's words: a screen that shows only those shows its own text.
        EXPECT_EQ(serverMessageOr(std::make_exception_ptr(error), QStringLiteral("own")), QStringLiteral("own"));
        // English is current here, so this catches a text that reads the same in both languages,
        // which would make the language checks prove nothing.
        EXPECT_NE(arabic, failureText(error)) << c.english;
        TextTable::use(AppLanguage::ar);
        // The same exception object gives the Arabic again after having been worded in English, so
        // showing it once does not fix its language.
        EXPECT_EQ(failureText(error), arabic) << c.english;
    }
}

TEST(FailureText, ARefusalShowsTheServersWordsAndAFormsRefusalItsFirstFieldMessage) {
    const LanguageKept kept;
    TextTable::use(AppLanguage::en);
    struct Case {
        const char *name;
        Json envelope;
        const char *failure;
        const char *refusal;
    };
    // The first envelope has no field errors, so both texts are its message. In the second, "name"
    // has an empty list and is passed over, so the refusal text is the first message of "code",
    // "Code taken", while the failure text stays "Invalid".
    const std::vector<Case> cases{
        {"message", Json{{"success", false}, {"message", "Period closed"}}, "Period closed", "Period closed"},
        {"fields", Json{{"success", false}, {"message", "Invalid"}, {"errors", {{"name", Json::array()}, {"code", {"Code taken", "Too long"}}}}},
         "Invalid", "Code taken"},
    };
    for (const Case &c : cases) {
        const ApiException error = refusalOf(422, c.envelope);
        EXPECT_EQ(error.failure().code, RequestFailure::answered) << c.name;
        EXPECT_EQ(failureText(error), QString::fromUtf8(c.failure)) << c.name;
        EXPECT_EQ(refusalText(error), QString::fromUtf8(c.refusal)) << c.name;
        // Unlike a transport failure, an answered one carries the server's words, so the screen's
        // own text gives way to them.
        EXPECT_EQ(serverMessageOr(std::make_exception_ptr(error), QStringLiteral("own")), QString::fromUtf8(c.failure)) << c.name;
        // Switching the language after the refusal must change nothing, since the server's
        // sentence is passed on as it came.
        TextTable::use(AppLanguage::he);
        EXPECT_EQ(failureText(error), QString::fromUtf8(c.failure)) << c.name;
        // Back to English, so the next case starts from the same language as the first.
        TextTable::use(AppLanguage::en);
    }
}

}  // namespace kelu

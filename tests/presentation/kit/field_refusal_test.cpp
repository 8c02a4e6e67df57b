// A refusal is told under a form's fields only when the server refused the body (422) and one of
// its field errors lies under a field the form shows; a form page with that rule shows no
// snackbar for it, and still tells a refusal that names no field it shows.
#include "support/pump_until.h"

#include "core/i18n/app_language.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_theme.h"
#include "data/network/api_exception.h"
#include "presentation/kit/field_refusal.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/snackbar.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelu {

namespace {

// Builds the exception the cases share. The message is the same whichever fields are refused, so a
// snackbar can be told apart from the text under a field. The status defaults to 422 and is passed
// only where another one is the point of the case.
ApiException refusal(ApiFieldErrors errors, int status = 422) {
    return ApiException(QStringLiteral("البيانات غير صالحة"), status, ApiErrorKind::unknown, QStringLiteral("ERR_VALIDATION"), std::move(errors));
}

QCoro::Task<void> refuse(ApiException error) {
    throw error;
    // Never reached, but its presence makes the function a coroutine: the throw is then kept in
    // the task and comes out where the task is awaited, as a failed save's would, instead of
    // leaving the call itself.
    co_return;
}

TEST(FieldRefusalTest, OnlyARefusalUnderAShownFieldIsToldThere) {
    FormFields form({FormField{"code", QStringLiteral("Code")}, FormField{"name", QStringLiteral("Name")}});
    const ApiFieldErrors onCode = {{QStringLiteral("code"), {QStringLiteral("used")}}};
    const ApiFieldErrors elsewhere = {{QStringLiteral("roles"), {QStringLiteral("bad")}}};
    struct Case {
        const char *what;
        ApiException error;
        // Given to the form before the question is asked. It is kept apart from the error so that
        // the 409 case can put "used" under the code field and still expect false: there the
        // status alone decides.
        ApiFieldErrors shown;
        bool told;
    } cases[] = {
        {"a 422 on a shown field", refusal(onCode), onCode, true},
        {"a 422 on no shown field", refusal(elsewhere), elsewhere, false},
        {"another status with field errors", refusal(onCode, 409), onCode, false},
        {"a lost answer", ApiException(QStringLiteral("offline"), std::nullopt, ApiErrorKind::network), {}, false},
    };
    for (const Case &c : cases) {
        form.showServerErrors(c.shown);
        EXPECT_EQ(toldUnderFields(std::make_exception_ptr(c.error), form), c.told) << c.what;
    }
    // An exception that is no ApiException carries neither status nor field errors, so it cannot
    // count as told under a field.
    EXPECT_FALSE(toldUnderFields(std::make_exception_ptr(std::runtime_error("x")), form));
}

TEST(FieldRefusalTest, ARefusalIsToldInTheErrorColourAndTheHintComesBackInTheTextColour) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const AppTheme theme = dark ? AppTheme::dark(AppLanguage::en) : AppTheme::light(AppLanguage::en);
        theme.applyTo(*qApp);
        const AppPalette &palette = dark ? AppPalette::dark : AppPalette::light;
        FormField code{"code", QStringLiteral("Code")};
        code.hint = QStringLiteral("Letters and digits");
        FormFields form({code});
        form.show();
        auto *note = form.findChild<QLabel *>(QStringLiteral("note_code"));
        ASSERT_NE(note, nullptr);
        form.showServerErrors({{QStringLiteral("code"), {QStringLiteral("used")}}});
        EXPECT_EQ(note->text(), QStringLiteral("used"));
        EXPECT_EQ(note->palette().color(QPalette::WindowText), palette.error);
        // An empty map takes the refusal away; the same label then has to give back both the hint
        // and its colour, not just one of them.
        form.showServerErrors({});
        EXPECT_EQ(note->text(), code.hint);
        EXPECT_EQ(note->palette().color(QPalette::WindowText), palette.text);
    }
    // The application outlives this test, so the style sheet is cleared for those that run after
    // it.
    qApp->setStyleSheet(QString());
}

TEST(FieldRefusalTest, AFormPageShowsNoSnackbarForARefusalUnderItsFields) {
    // The save reads this by reference at each submission, so it must hold an error before every
    // submit and is declared ahead of the page that uses it.
    std::optional<ApiException> next;
    FormPageDecl decl;
    decl.page.title = QStringLiteral("Supplier");
    decl.fields = {FormField{"code", QStringLiteral("Code")}};
    decl.save = [&next](Json, QString) { return refuse(*next); };
    FormPage page(std::move(decl), AppSession{});
    tellRefusalsUnderFields(&page);
    page.resize(480, 360);
    page.show();
    QTest::keyClicks(qobject_cast<QLineEdit *>(page.form()->editor("code")), QStringLiteral("C1"));

    next = refusal({{QStringLiteral("code"), {QStringLiteral("هذا الرمز مستخدم")}}});
    page.submit();
    ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
    EXPECT_EQ(page.form()->refusal("code"), QStringLiteral("هذا الرمز مستخدم"));
    EXPECT_EQ(Snackbar::showingOn(&page), nullptr);

    // A refusal of a field the form does not show keeps its message in the snackbar.
    next = refusal({{QStringLiteral("roles"), {QStringLiteral("غير صالح")}}});
    page.submit();
    ASSERT_TRUE(pumpUntil([&] { return !page.busy(); }));
    // The first refusal is gone from the code field, and the one for roles has not landed there in
    // its place.
    EXPECT_EQ(page.form()->refusal("code"), QString());
    ASSERT_NE(Snackbar::showingOn(&page), nullptr);
    EXPECT_EQ(Snackbar::showingOn(&page)->message(), QStringLiteral("البيانات غير صالحة"));
}

}  // namespace

}  // namespace kelu

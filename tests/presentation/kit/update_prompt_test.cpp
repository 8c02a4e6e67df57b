// The update prompt against the vendor's web service on the stand-in: the question and its
// lines, the address opened on "Yes" (the store's before the plain one, https only), the one
// error when there is none, nothing at all without an update or when the check fails, and at
// most one run.
#include "presentation/kit/shown_top_level.h"
#include "support/pump_until.h"
#include "support/tenant_fixture.h"
#include "support/vendor_web_routes.h"

#include "core/l10n/app_strings.h"
#include "data/services/app_update_service.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/update_prompt.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace kelu {

namespace {

UpdateDialog *shownUpdateDialog() { return shownTopLevel<UpdateDialog>(); }

class UpdatePromptTest : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        vendor = std::make_shared<VendorWeb>();
        vendor->latestBuild = 100;
        installVendorWebRoutes(api, vendor);
        service = std::make_unique<AppUpdateService>(client, [] { return QStringLiteral("ar"); },
                                                     AppVersion{QStringLiteral("1.4.2"), QStringLiteral("87")},
                                                     api.origin());
        window.resize(900, 600);
        window.show();
    }
    // Runs a fresh prompt; `answer` presses Yes (true) or No (false) on the dialog when it shows.
    void runPrompt(bool answer, bool expectDialog = true) {
        prompt = std::make_unique<AppUpdatePrompt>(*service, [this] { return &window; }, [this](const QUrl &url) {
            opened.push_back(url.toString());
            return true;
        });
        auto task = prompt->run();
        if (expectDialog) {
            ASSERT_TRUE(pumpUntil([] { return shownUpdateDialog() != nullptr; }));
            UpdateDialog *dialog = shownUpdateDialog();
            lastRequired = dialog->requiredLabel() != nullptr;
            lastNotes = dialog->notesLabel() != nullptr;
            QTest::mouseClick(answer ? dialog->yesButton() : dialog->noButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(waitOutcome(std::move(task)).ok());
    }

    std::shared_ptr<VendorWeb> vendor;
    std::unique_ptr<AppUpdateService> service;
    std::unique_ptr<AppUpdatePrompt> prompt;
    QWidget window;
    std::vector<QString> opened;
    bool lastRequired = false;
    bool lastNotes = false;
};

}  // namespace

TEST_F(UpdatePromptTest, YesOpensTheStoreAddressBeforeThePlainOneAndOnlyHttps) {
    struct Case { Json extra; const char *opens; };
    for (const Case &c : {Case{Json{{"store_url", "https://store.example/kelu"}, {"url", "https://kelu.app/a.exe"}},
                               "https://store.example/kelu"},
                          Case{Json{{"store_url", "   "}, {"url", "https://kelu.app/a.exe"}}, "https://kelu.app/a.exe"},
                          Case{Json{{"url", "http://kelu.app/a.exe"}}, nullptr},
                          Case{Json::object(), nullptr}}) {
        vendor->updateExtra = c.extra;
        opened.clear();
        runPrompt(true);
        if (c.opens) {
            EXPECT_EQ(opened, std::vector<QString>{QString::fromUtf8(c.opens)});
            EXPECT_EQ(Snackbar::showingOn(&window), nullptr);
        } else {
            // Nothing opened: the one error message.
            EXPECT_TRUE(opened.empty());
            ASSERT_NE(Snackbar::showingOn(&window), nullptr);
            EXPECT_EQ(Snackbar::showingOn(&window)->message(), AppStrings::updOpenFailed());
            Snackbar::showingOn(&window)->close();
            ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(&window) == nullptr; }));
        }
    }
}

TEST_F(UpdatePromptTest, TheDialogShowsTheRequiredLineAndTheNotesOnlyWhenThereAreAny) {
    vendor->updateExtra = Json{{"mandatory", true}, {"notes", "  faster receipts  "}, {"url", "https://kelu.app/a.exe"}};
    runPrompt(false);
    EXPECT_TRUE(lastRequired);
    EXPECT_TRUE(lastNotes);
    EXPECT_TRUE(opened.empty());
    vendor->updateExtra = Json{{"notes", "   "}, {"url", "https://kelu.app/a.exe"}};
    runPrompt(false);
    EXPECT_FALSE(lastRequired);
    EXPECT_FALSE(lastNotes);
}

TEST_F(UpdatePromptTest, NoUpdateOrAFailedCheckShowsNothingAndTheFlowRunsOnce) {
    vendor->latestBuild = 0;
    runPrompt(true, false);
    EXPECT_EQ(shownUpdateDialog(), nullptr);
    // A check that fails (the service is gone) shows nothing, and a second run does not ask again.
    api.route("GET", QStringLiteral("/app-releases/check"),
              [](const StandInRequest &) { return StandInReply::dropped(); });
    vendor->latestBuild = 100;
    runPrompt(true, false);
    EXPECT_EQ(shownUpdateDialog(), nullptr);
    const int asked = api.requestsTo("GET", QStringLiteral("/app-releases/check")).size();
    ASSERT_TRUE(waitOutcome(prompt->run()).ok());
    EXPECT_EQ(api.requestsTo("GET", QStringLiteral("/app-releases/check")).size(), asked);
    EXPECT_TRUE(prompt->ran());
}

}  // namespace kelu

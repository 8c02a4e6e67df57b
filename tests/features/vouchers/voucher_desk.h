// The voucher screens as the back office shows them, for the tests: a page stack whose pages
// are built from the back-office routes by the vouchers folder's registration, over the demo
// tenant's back office (the demo company, its sales documents and parties, some payment
// vouchers) for a session with the rights a test gives. Pushing a location opens its page over
// the others, as the shell does. Helpers pick a party in the open sheet, type into fields and
// write a screen's pictures in both languages and themes.
#pragma once

#include "../back_office_desk.h"

#include "support/tenant_routes_parties.h"
#include "support/tenant_routes_sales.h"
#include "support/tenant_routes_vouchers.h"
#include "support/text_contrast.h"
#include "../../presentation/kit/picture_language.h"

#include "presentation/kit/search_sheet.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QListWidget>

#include <functional>

namespace kelu {

namespace features::vouchers {
void registerPages(PageRegistry &registry);
}

inline AppSession voucherSession(const std::vector<std::string> &rights) { return deskSession(rights); }

class VoucherDeskTest : public BackOfficeDeskTest {
protected:
    void seed(ErpStore &demo) override {
        seedDemoParties(demo);
        seedSalesDocuments(demo, localToday());
        seedPaymentVouchers(demo, localToday());
    }
    // The vouchers' routes answer the receipts in place of the sales module's.
    void installRoutes() override {
        installSalesRoutes(api, store);
        installVoucherRoutes(api, store);
    }
    void registerPages(PageRegistry &pages) override { features::vouchers::registerPages(pages); }

    // Chooses the row of the open sheet whose title holds the text, after searching for it.
    static bool pickInSheet(const QString &search, const QString &title) { return desk::pickInSheet(search, title); }
    static void type(QLineEdit *field, const QString &text) {
        ASSERT_NE(field, nullptr);
        desk::typeInto(field, text);
    }
    static void keys(QWidget *field, const QString &text) { typeKeys(field, text); }
    // A customer with at least `open` posted invoices left to settle, and those invoices.
    const Json *customerWithOpenInvoices(std::size_t open, std::vector<const Json *> *invoices = nullptr) {
        for (const Json &party : store->collection("parties")) {
            const Json &roles = jsonField(party, "roles");
            if (std::find(roles.begin(), roles.end(), Json("customer")) == roles.end()) continue;
            std::vector<const Json *> found;
            for (const Json &doc : store->collection("sales-invoices")) {
                if (asInt(jsonField(doc, "party_id")) == asInt(jsonField(party, "id")) && asString(jsonField(doc, "status")) == "posted" &&
                    asDouble(jsonField(doc, "grand_total")) - asDouble(jsonField(doc, "settled_amount")) > 1) {
                    found.push_back(&doc);
                }
            }
            if (found.size() >= open) {
                if (invoices) *invoices = found;
                return &party;
            }
        }
        return nullptr;
    }
    double customerBalance(std::int64_t id) {
        const Json *party = store->find("parties", id);
        return party ? asDouble(jsonField(jsonField(*party, "balance"), "customer")) : 0;
    }
    // Writes the stack's picture under build/screens/vouchers, wide and narrow, Arabic and
    // English, light and dark; `open` builds the screen in the current language and returns
    // once it shows what the picture is of, `close` takes it away again.
    void pictures(const QString &name, const std::function<bool()> &open, int wideHeight = 1300, int narrowHeight = 1600) {
        const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/vouchers");
        QDir().mkpath(folder);
        const PictureLanguage keep;
        for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
            for (const bool dark : {false, true}) {
                PictureLanguage::use(language, dark);
                for (const auto &[size, shape] : {std::pair{QSize(1100, wideHeight), QStringLiteral("wide")},
                                                  std::pair{QSize(420, narrowHeight), QStringLiteral("narrow")}}) {
                    ASSERT_TRUE(open()) << name.toStdString();
                    stack->resize(size);
                    for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
                    EXPECT_TRUE(stack->grab().save(
                        QStringLiteral("%1/%2-%3-%4-%5.png").arg(folder, name, shape, language.code(), PictureLanguage::themeName(dark))));
                    EXPECT_THAT(unreadableTexts(stack), ::testing::IsEmpty()) << name.toStdString() << " " << shape.toStdString();
                    while (stack->count() > 1) stack->pop();
                }
            }
        }
    }
};

}  // namespace kelu

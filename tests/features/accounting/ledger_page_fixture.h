// The ledger screens against the demo tenant's back office: the demo company's chart and cash
// accounts with its month of documents replaced by a few known ones, the routes a screen opens
// kept in order, and the pictures' folder.
#pragma once

#include "support/erp_store.h"
#include "support/pump_until.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_accounting.h"
#include "support/tenant_routes_erp.h"
#include "../../presentation/kit/picture_language.h"
#include "../../presentation/kit/shown_top_level.h"

#include "core/session/app_session.h"
#include "data/v2/v2_api.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace kelu {

// Only the listed rights get an entry in the map; the others are absent, not stored as false.
inline AppSession ledgerSession(std::vector<std::string> rights) {
    AppSession out;
    for (const std::string &right : rights) out.permissions[right] = true;
    return out;
}

// Store, routes and API client are built afresh for each test, so documents and edits never carry
// over to the next.
class LedgerScreenTest : public TenantFixture {
protected:
    // The order matters: the base prepares the api and client used below, the store must exist
    // before the routes that serve it, and the invoices and receipts are cleared after seeding so
    // that balances rest on what a test posts.
    void SetUp() override {
        TenantFixture::SetUp();
        store = std::make_shared<ErpStore>();
        seedDemoCompany(*store, calendarDay(2026, 3, 15));
        store->collection("sales-invoices").clear();
        store->collection("receipts").clear();
        // Takes the first seeded party, so the seed must hold at least one.
        customer = asInt(jsonField(store->collection("parties").front(), "id"));
        installErpRoutes(api, store);
        installAccountingRoutes(api, store);
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
    }
    // A dialog left open by a failed test would be found by shownTopLevel in the next one, so
    // visible dialogs are rejected here.
    void TearDown() override {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) dialog->done(QDialog::Rejected);
        }
        TenantFixture::TearDown();
    }

    // A posted invoice of the customer, and a posted receipt of the customer.
    void postInvoice(const char *number, const char *date, double total) {
        store->add("sales-invoices", Json{{"number", number}, {"status", "posted"}, {"document_date", date}, {"party_id", customer},
                                          {"customer_name", "زبون الكشف"}, {"grand_total", total}, {"currency", "ILS"}});
    }
    void postReceipt(const char *number, const char *date, double total) {
        store->add("receipts", Json{{"number", number}, {"status", "posted"}, {"document_date", date}, {"party_id", customer},
                                    {"party_name", "زبون الكشف"}, {"total", total}});
    }
    // Turns an account code such as "13" into its stored id, or 0 when no account has that code.
    std::int64_t accountId(const char *code) const {
        for (const Json &account : store->collection("accounts")) {
            if (asString(jsonField(account, "code")) == code) return asInt(jsonField(account, "id"));
        }
        return 0;
    }
    // Counts from the start of the test or the last clearRequests.
    int asked(const QByteArray &method, const QString &path) const { return int(api.requestsTo(method, path).size()); }
    // Presses the confirm button of the question shown.
    static bool confirmShown() {
        if (!pumpUntil([] { return shownTopLevel<ConfirmDialog>() != nullptr; })) return false;
        QTest::mouseClick(shownTopLevel<ConfirmDialog>()->confirmButton(), Qt::LeftButton);
        return true;
    }
    static QString pictureFolder(const char *name) {
        const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/") + QString::fromLatin1(name);
        QDir().mkpath(folder);
        return folder;
    }
    // Several passes, because handling one event may post others. It doesn't wait for a condition;
    // use pumpUntil for replies.
    static void settle() {
        for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
    }

    // Shared with the installed routes, so a change made here shows in the next reply.
    std::shared_ptr<ErpStore> store;
    std::shared_ptr<V2Api> v2;
    std::int64_t customer = 0;
    std::vector<std::string> pushed;
};

}  // namespace kelu

// The treasury screens against the demo tenant's back office: the demo company's chart, cash
// accounts and parties with its month of documents left out, the treasury's demo records (three
// transfers, an opening entry, cheques received and issued, approvals) counted from a fixed
// today, the sessions with the rights a test names, the dialogs a screen opens, and the pictures
// of a screen in both languages, both themes, wide and narrow.
#pragma once

#include "../back_office_desk.h"
#include "support/erp_store.h"
#include "support/pump_until.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_accounting.h"
#include "support/tenant_routes_erp.h"
#include "support/tenant_routes_treasury.h"
#include "support/text_contrast.h"
#include "../../presentation/kit/picture_language.h"
#include "../../presentation/kit/shown_top_level.h"

#include "core/session/app_session.h"
#include "data/v2/v2_api.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/prompt_text.h"
#include "presentation/kit/snackbar.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelu {

inline AppSession treasurySession(const std::vector<std::string> &rights) { return deskSession(rights); }

class TreasuryScreenTest : public TenantFixture {
protected:
    static CalendarDay today() { return calendarDay(2026, 3, 15); }

    void SetUp() override {
        TenantFixture::SetUp();
        PictureLanguage::use(AppLanguage(AppLanguage::ar));
        store = std::make_shared<ErpStore>();
        seedDemoCompany(*store, today());
        store->collection("sales-invoices").clear();
        store->collection("receipts").clear();
        seedTreasuryDemo(*store, today());
        installErpRoutes(api, store);
        installAccountingRoutes(api, store);
        installTreasuryRoutes(api, store, [] { return today(); });
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
    }
    void TearDown() override {
        desk::closeDialogs();
        TenantFixture::TearDown();
    }

    int asked(const QByteArray &method, const QString &path) const { return int(api.requestsTo(method, path).size()); }
    // The body of the last request to the path, or null.
    Json lastBody(const QByteArray &method, const QString &path) const {
        const auto requests = api.requestsTo(method, path);
        return requests.isEmpty() ? Json() : Json::parse(requests.back().body.toStdString(), nullptr, false);
    }
    std::int64_t cashId(const char *code) const {
        for (const Json &account : store->collection("cash-accounts")) {
            if (asString(jsonField(account, "code")) == code) return asInt(jsonField(account, "id"));
        }
        return 0;
    }
    std::int64_t accountId(const char *code) const {
        for (const Json &account : store->collection("accounts")) {
            if (asString(jsonField(account, "code")) == code) return asInt(jsonField(account, "id"));
        }
        return 0;
    }
    // The message of the snackbar showing on the widget's window ("" when none).
    static QString snack(const QWidget *on) {
        Snackbar *bar = Snackbar::showingOn(on);
        return bar ? bar->message() : QString();
    }

    // The screen made and made ready in each language, theme and width, written as
    // build/screens/<folder>/<name>-<wide|narrow>-<ar|en>-<light|dark>.png; the wide ones are
    // checked for texts too faint to read.
    void pictures(const char *folder, const char *name, const std::function<QWidget *(QSize)> &make,
                  const std::function<void(QWidget *)> &ready = {}) {
        const QString path = QStringLiteral(KELU_BUILD_DIR "/screens/") + QString::fromLatin1(folder);
        QDir().mkpath(path);
        for (const AppLanguage lang : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
            for (const bool dark : {false, true}) {
                PictureLanguage::use(lang, dark);
                for (const auto &[size, shape] : {std::pair{QSize(1100, 720), QStringLiteral("wide")},
                                                  std::pair{QSize(420, 820), QStringLiteral("narrow")}}) {
                    QWidget *widget = make(size);
                    widget->resize(size);
                    widget->show();
                    if (ready) ready(widget);
                    desk::settle();
                    const QString file = QStringLiteral("%1/%2-%3-%4-%5.png")
                                             .arg(path, QString::fromLatin1(name), shape, lang.code(), PictureLanguage::themeName(dark));
                    EXPECT_TRUE(widget->grab().save(file)) << file.toStdString();
                    if (shape == QStringLiteral("wide")) { EXPECT_EQ(unreadableTexts(widget), std::vector<std::string>{}) << file.toStdString(); }
                    desk::closeDialogs();
                    delete widget;
                }
            }
        }
        PictureLanguage::use(AppLanguage(AppLanguage::ar));
    }

    std::shared_ptr<ErpStore> store;
    std::shared_ptr<V2Api> v2;
    PictureLanguage language;
};

}  // namespace kelu

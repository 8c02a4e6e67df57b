// The sales screens as the back office shows them, for the tests: a page stack whose pages are
// built from the back-office routes by the sales folder's registration, over the demo tenant's
// back office (seeded with the demo company and its sales documents), for a session with the
// rights a test gives. Pushing a location opens its page over the others, as the shell does.
#pragma once

#include "support/erp_store.h"
#include "support/pump_until.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_erp.h"
#include "support/tenant_routes_sales.h"

#include "core/session/app_session.h"
#include "data/v2/v2_api.h"
#include "presentation/erp/erp_routes.h"
#include "presentation/shell/page_registry.h"
#include "presentation/shell/page_stack.h"

#include <QApplication>
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

namespace kelu {

namespace features::sales {
void registerPages(PageRegistry &registry);
}

inline AppSession sessionWith(const std::vector<std::string> &rights) {
    AppSession out;
    for (const std::string &right : rights) out.permissions[right] = true;
    return out;
}

class SalesDeskTest : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        store = std::make_shared<ErpStore>();
        seedDemoCompany(*store, localToday());
        seedSalesDocuments(*store, localToday());
        installErpRoutes(api, store);
        installSalesRoutes(api, store);
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
        features::sales::registerPages(registry);
        stack = new PageStack;
        // The page the tests' pages open over, as the back office's home lies under them.
        auto *home = new QWidget;
        home->setObjectName(QStringLiteral("home"));
        stack->push(home);
        stack->resize(1100, 900);
        stack->show();
    }
    void TearDown() override {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) dialog->done(QDialog::Rejected);
        }
        delete stack;
        TenantFixture::TearDown();
    }

    // Opens the location's page over the others.
    void push(const std::string &location) {
        const ErpRoute route = matchErpRoute(location);
        const PageBuilder *build = registry.backOfficePage(route.screen);
        ASSERT_NE(build, nullptr) << location;
        PageContext context;
        context.session = session;
        context.api = v2;
        context.id = route.id;
        context.returnFlag = route.returnFlag;
        context.query = route.query;
        context.text = route.text;
        context.push = [this](const std::string &next) { push(next); };
        context.go = context.push;
        stack->push((*build)(context));
    }
    template <typename T>
    T *top() const {
        return qobject_cast<T *>(stack->top());
    }
    int requestsTo(const QByteArray &method, const QString &path) const {
        return static_cast<int>(api.requestsTo(method, path).size());
    }

    std::shared_ptr<ErpStore> store;
    std::shared_ptr<V2Api> v2;
    PageRegistry registry;
    PageStack *stack = nullptr;
    AppSession session;
};

}  // namespace kelu

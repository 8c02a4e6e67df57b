// The customer screens against the demo tenant's back office, on a page stack as the shell
// shows them: the list, and the detail and form it opens over itself by route. A screen a
// route leads to outside the customers (a statement, an invoice) is a plain page named after
// its route.
#pragma once

#include "support/erp_store.h"
#include "support/pump_until.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_erp.h"
#include "support/tenant_routes_parties.h"

#include "core/theme/app_palette.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/parties/parties_api.h"
#include "data/api/sales/sales_api.h"
#include "data/api/treasury/treasury_api.h"
#include "data/v2/v2_api.h"
#include "features/parties/customer_detail_page.h"
#include "features/parties/customer_form_page.h"
#include "features/parties/customers_list_page.h"
#include "presentation/erp/erp_routes.h"
#include "presentation/navigation/page_registry.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/navigation/page_stack.h"
#include "../../presentation/kit/shown_top_level.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

namespace kelu {

namespace features::parties {
// Declared by hand so that SetUp can call it. The signature has to match the definition, or the
// tests do not link.
void registerPages(PageRegistry &registry);
}

// Only the listed rights are entered, each as true. A right that is left out has no entry at all,
// rather than one set to false.
inline AppSession partySessionWith(const std::vector<std::string> &rights, const std::string &currency = "ILS") {
    AppSession out;
    for (const std::string &right : rights) out.permissions[right] = true;
    out.settings.currency = currency;
    return out;
}

class CustomerScreensTest : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        // The store has to exist before the routes are installed, as they answer from it. Tests
        // keep the same pointer, so a change they make in the store shows in later answers.
        store = std::make_shared<ErpStore>();
        installErpRoutes(api, store);
        // The folder's routes, as its registration declares them.
        features::parties::registerPages(routes);
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
        parties = std::make_shared<PartiesApi>(v2);
        stack = new PageStack;
        stack->resize(1000, 700);
    }
    void TearDown() override {
        // Dialogs still open are rejected before the stack goes, so a test that stopped halfway
        // leaves none for shownTopLevel to find in the next one.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) dialog->done(QDialog::Rejected);
        }
        // The stack has no parent widget, so nothing else would delete it.
        delete stack;
        TenantFixture::TearDown();
    }

    // The page a route shows, built as the shell builds it.
    QWidget *build(const std::string &location) {
        const ErpRoute route = matchErpRoute(routes.backOffice(), location);
        // Every location is noted, including those a page opens by itself, so pushed.back() tells
        // where the last step led.
        pushed.push_back(location);
        // A page opens the next one by calling back into build(), which means that it gets the
        // session as it stands at that moment.
        auto push = [this](const std::string &next) { stack->push(build(next)); };
        if (route.screen == "CustomersListScreen") return new features::parties::CustomersListPage(parties, session, push);
        if (route.screen == "CustomerDetailScreen") {
            features::parties::CustomerDetailApis apis{parties, std::make_shared<TreasuryApi>(v2), std::make_shared<SalesApi>(v2)};
            // The detail needs an id, so its route must carry one. The form below gets the
            // optional as it is, since a new customer has none.
            return new features::parties::CustomerDetailPage(std::move(apis), *route.id, session, push);
        }
        if (route.screen == "CustomerFormScreen") {
            features::parties::CustomerFormApis apis{v2, parties, std::make_shared<CatalogApi>(v2)};
            return new features::parties::CustomerFormPage(std::move(apis), route.id, session, [] {});
        }
        auto *other = new QWidget;
        other->setObjectName(QString::fromStdString(location));
        return other;
    }
    // Gives null when the route led to a page of another type than T. The stack is shown because
    // clicks and visibility checks need a visible widget.
    template <typename T>
    T *open(const std::string &location) {
        stack->push(build(location));
        stack->show();
        return qobject_cast<T *>(stack->top());
    }
    // The null for another type is used as an answer: tests compare it with nullptr to learn which
    // screen is on top.
    template <typename T>
    T *top() const {
        return qobject_cast<T *>(stack->top());
    }
    bool back() { return stack->pop(); }

    // The requests to a path (under the API base), and the query of the last one.
    int asked(const QByteArray &method, const QString &path) const { return static_cast<int>(api.requestsTo(method, QStringLiteral("/api/v2") + path).size()); }
    // Decoded, so that tests can write "sort=name:asc" plainly. Empty when the path was never
    // asked.
    QString lastQuery(const QString &path) const {
        const QList<StandInRequest> all = api.requestsTo("GET", QStringLiteral("/api/v2") + path);
        return all.isEmpty() ? QString() : QUrl::fromPercentEncoding(all.last().query.toUtf8());
    }
    Json lastBody(const QByteArray &method, const QString &path) const {
        const QList<StandInRequest> all = api.requestsTo(method, QStringLiteral("/api/v2") + path);
        return all.isEmpty() ? Json() : all.last().json();
    }
    // Answers the question that shows next.
    static bool answer(bool yes) {
        // The result says whether a question appeared in time, not how it was answered, so callers
        // assert on it even when they answer no.
        ConfirmDialog *question = nullptr;
        if (!pumpUntil([&] { return (question = shownTopLevel<ConfirmDialog>()) != nullptr; })) return false;
        if (yes) question->accept();
        else question->reject();
        return true;
    }
    // Points at the record in the store and not at a copy, so a write through it changes what the
    // server answers. It is null for an unknown code.
    Json *party(const std::string &code) {
        for (Json &record : store->collection("parties")) {
            if (asString(jsonField(record, "code")) == code) return &record;
        }
        return nullptr;
    }

    std::shared_ptr<ErpStore> store;
    std::shared_ptr<V2Api> v2;
    std::shared_ptr<PartiesApi> parties;
    std::optional<AppSession> session;
    PageRegistry routes;
    PageStack *stack = nullptr;
    std::vector<std::string> pushed;
};

// The default rights of both openForm and openList. Tests of a lock or a missing button pass a
// shorter list instead.
inline const std::vector<std::string> kManager = {
    "parties.parties.view", "parties.parties.create", "parties.parties.update", "treasury.vouchers.view",
    "treasury.vouchers.create", "treasury.vouchers.post", "sales.documents.view", "accounting.ledger_statements.view"};

}  // namespace kelu

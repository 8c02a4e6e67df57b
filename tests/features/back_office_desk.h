// The back-office screens as the shell shows them, for the tests: a page stack whose pages are
// built from the back-office routes and pages of a feature folder's registration, over the demo tenant's
// back office (the demo company, and what the folder's desk seeds and installs beside it), for a
// session with the rights a test gives. Pushing a location opens its page over the others, as
// the shell does. The dialogs a screen opens are answered through the helpers below.
#pragma once

#include "support/demo_tenant_manager.h"
#include "support/erp_store.h"
#include "support/pump_until.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_device.h"
#include "support/tenant_routes_erp.h"
#include "../presentation/kit/shown_top_level.h"
#include "../presentation/kit/typed_keys.h"

#include "core/session/app_session.h"
#include "data/v2/v2_api.h"
#include "presentation/erp/erp_routes.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/prompt_text.h"
#include "presentation/kit/search_sheet.h"
#include "presentation/kit/snackbar.h"
#include "presentation/navigation/page_registry.h"
#include "presentation/navigation/page_stack.h"
#include "shell/feature_pages.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kelu {

// A session holding exactly these rights.
inline AppSession deskSession(const std::vector<std::string> &rights) {
    AppSession out;
    for (const std::string &right : rights) out.permissions[right] = true;
    return out;
}

namespace desk {

// Closes every dialog still shown, as a user leaving the screen would.
inline void closeDialogs() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) dialog->done(QDialog::Rejected);
    }
}
// Lets the posted events of a screen that just changed run.
inline void settle() {
    for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
}
// Presses the confirm button of the question shown, once one shows.
inline bool confirmShown() {
    if (!pumpUntil([] { return shownTopLevel<ConfirmDialog>() != nullptr; })) return false;
    QTest::mouseClick(shownTopLevel<ConfirmDialog>()->confirmButton(), Qt::LeftButton);
    return true;
}
// Types the answer into the prompt shown, once one shows, and confirms it.
inline bool answerPrompt(const QString &text) {
    if (!pumpUntil([] { return shownTopLevel<PromptDialog>() != nullptr; })) return false;
    PromptDialog *prompt = shownTopLevel<PromptDialog>();
    prompt->field()->selectAll();
    QTest::keyClick(prompt->field(), Qt::Key_Backspace);
    typeKeys(prompt->field(), text);
    QTest::mouseClick(prompt->confirmButton(), Qt::LeftButton);
    return true;
}
// Replaces the field's text by typing, as a user does.
inline void typeInto(QLineEdit *field, const QString &text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    typeKeys(field, text);
}
// The message of the snackbar shown on the widget's window, once one shows ("" when none does).
inline QString snackOn(const QWidget *widget) {
    Snackbar *said = nullptr;
    if (!pumpUntil([&] { return (said = Snackbar::showingOn(widget)) != nullptr; })) return {};
    return said->message();
}

// Chooses the row of the open search sheet whose title holds the text, after searching for it
// (an empty search keeps the sheet's first rows); done once the sheet closed.
inline bool pickInSheet(const QString &search, const QString &title) {
    SearchSheet *sheet = nullptr;
    if (!pumpUntil([&] { return (sheet = shownTopLevel<SearchSheet>()) != nullptr; })) return false;
    if (!search.isEmpty()) {
        sheet->setSearchText(search);
        sheet->searchNow(search);
    }
    int row = -1;
    const bool found = pumpUntil([&] {
        if (sheet->bodyState() != QStringLiteral("rows")) return false;
        for (int i = 0; i < sheet->list()->count(); ++i) {
            if (sheet->list()->item(i)->text().contains(title)) row = i;
        }
        return row >= 0;
    });
    if (!found) return false;
    QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {}, sheet->list()->visualItemRect(sheet->list()->item(row)).center());
    return pumpUntil([] { return shownTopLevel<SearchSheet>() == nullptr; });
}

}  // namespace desk

class BackOfficeDeskTest : public TenantFixture {
protected:
    // What a folder's desk adds to the demo company: its seeds, the stand-in's routes it installs
    // before the back office's own (which then replace theirs) and after them, and its pages.
    virtual void seed(ErpStore &) {}
    virtual void installFirst() {}
    virtual void installRoutes() {}
    virtual void registerPages(PageRegistry &registry) = 0;

    void SetUp() override {
        TenantFixture::SetUp();
        store = std::make_shared<ErpStore>();
        seedDemoCompany(*store, localToday());
        seed(*store);
        installFirst();
        installErpRoutes(api, store);
        installRoutes();
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
        registerPages(registry);
        stack = new PageStack;
        // The page the tests' pages open over, as the back office's home lies under them.
        auto *home = new QWidget;
        home->setObjectName(QStringLiteral("home"));
        stack->push(home);
        stack->resize(1100, 900);
        stack->show();
    }
    void TearDown() override {
        desk::closeDialogs();
        delete stack;
        TenantFixture::TearDown();
    }

    // Opens the location's page over the others.
    void push(const std::string &location) {
        pushed.push_back(location);
        const ErpRoute route = matchErpRoute(registry.backOffice(), location);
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
    template <typename T>
    T *open(const std::string &location) {
        push(location);
        return top<T>();
    }
    // The demo's back-office manager as the session, and the program's own page list (every
    // feature's) in place of the folder's; it must build each of the screens named.
    void useTheProgramAsTheDemoManager(const std::vector<const char *> &screens) {
        DeviceTenant device;
        addDemoManager(device);
        const auto manager = std::find_if(device.otherUsers.begin(), device.otherUsers.end(),
                                          [](const DeviceTenant::User &user) { return user.username == QStringLiteral("manager1"); });
        ASSERT_NE(manager, device.otherUsers.end());
        std::vector<std::string> rights;
        for (const Json &key : jsonField(manager->session, "permissions")) rights.push_back(asString(key));
        session = deskSession(rights);
        PageRegistry program;
        registerFeaturePages(program);
        for (const char *screen : screens) EXPECT_NE(program.backOfficePage(screen), nullptr) << screen;
        registry = std::move(program);
    }
    int requestsTo(const QByteArray &method, const QString &path) const { return int(api.requestsTo(method, path).size()); }
    // The bodies of the requests of a method to a path, in order.
    std::vector<Json> bodies(const QByteArray &method, const QString &path) const {
        std::vector<Json> out;
        for (const auto &request : api.requestsTo(method, path)) out.push_back(request.json());
        return out;
    }
    // The sum of the stock moves of an item in a warehouse.
    double stockOf(std::int64_t item, std::int64_t warehouse) const {
        double sum = 0;
        for (const Json &move : store->collection("stock-moves")) {
            if (asInt(jsonField(move, "item_id")) == item && asInt(jsonField(move, "warehouse_id")) == warehouse) {
                sum += asDouble(jsonField(move, "qty"));
            }
        }
        return sum;
    }

    std::shared_ptr<ErpStore> store;
    std::shared_ptr<V2Api> v2;
    PageRegistry registry;
    PageStack *stack = nullptr;
    AppSession session;
    // Every location pushed, in order.
    std::vector<std::string> pushed;
};

}  // namespace kelu

#include "features/users/user_form_page.h"

#include "core/utils/q_text.h"
#include "features/users/user_screen_texts.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/platform/platform_api.h"
#include "data/api/treasury/treasury_api.h"

#include <QLineEdit>
#include <QPushButton>

namespace kelu::features::users {

namespace {

// The lookups and the user, handed to the editor; the frame then fills it (setValues).
QCoro::Task<Json> loadUserForm(UserFormApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                               std::shared_ptr<UserEditor> editor) {
    const bool branches = session && session->can("settings.branches.view");
    const bool warehouses = session && session->can("inventory.warehouses.view");
    const bool cashAccounts = session && session->can("treasury.cash_accounts.view");
    const bool priceLists = session && session->can("catalog.price_lists.view");
    const bool groups = session && session->can("catalog.groups.view");
    UserFormData data;
    data.roles = co_await orEmpty(apis.platform->roles());
    data.catalog = co_await orEmpty(apis.platform->permissionCatalog());
    if (branches) data.branches = co_await orEmpty(apis.platform->branches());
    if (warehouses) data.warehouses = co_await orEmpty(apis.inventory->warehouses());
    if (cashAccounts) data.cashAccounts = co_await orEmpty(apis.treasury->cashAccounts());
    if (priceLists) {
        const std::vector<rest::PriceList> lists = co_await orEmpty(apis.catalog->priceLists());
        for (const rest::PriceList &list : lists) {
            if (list.isActive && list.type == "sales") data.priceLists.push_back(list);
        }
    }
    if (groups) {
        const std::vector<rest::ItemGroup> all = co_await orEmpty(apis.catalog->groups());
        for (const rest::ItemGroup &group : all) {
            if (group.isActive) data.itemGroups.push_back(group);
        }
    }
    if (id) data.user = co_await apis.platform->user(*id);
    co_return editor->loaded(std::move(data));
}

// Under the submission's key: a save whose answer was lost makes the user once.
QCoro::Task<void> sendUser(std::shared_ptr<PlatformApi> api, std::optional<std::int64_t> id, Json body, QString key) {
    if (id) {
        co_await api->updateUser(*id, std::move(body), std::move(key));
    } else {
        co_await api->createUser(std::move(body), std::move(key));
    }
}

FormPageDecl userForm(const UserFormApis &apis, std::optional<std::int64_t> id, const std::optional<AppSession> &session,
                      std::shared_ptr<UserEditor> editor, std::function<void()> leave) {
    FormPageDecl decl;
    decl.page.title = id ? UserScreenTexts::editUser() : UserScreenTexts::newUser();
    decl.page.objectName = QStringLiteral("userForm");
    // The form loads its lookups for a new user too: the right is the page's.
    decl.page.viewPermission = id ? "users.users.update" : "users.users.create";
    decl.page.lockText = UserScreenTexts::userNoEditRight();
    decl.sections = {FormSection{{}, {}, editor, /*card*/ false}};
    decl.load = [apis, id, session, editor] { return loadUserForm(apis, id, session, editor); };
    decl.saveLabel = UserScreenTexts::userSave();
    decl.saveFailedText = UserScreenTexts::userSaveFailed();
    std::shared_ptr<PlatformApi> platform = apis.platform;
    decl.save = [platform, id](Json body, QString key) { return sendUser(platform, id, std::move(body), std::move(key)); };
    decl.savedText = [](const Json &) { return UserScreenTexts::userSaved(); };
    decl.result = [] { return std::any(true); };
    // Reached without a page under it, the form goes on after a save.
    decl.saved = std::move(leave);
    return decl;
}

}  // namespace

UserFormPage::UserFormPage(UserFormApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                           std::function<void()> leave, QWidget *parent)
    : UserFormPage(apis, id, session, std::move(leave), std::make_shared<UserEditor>(apis.platform, id), parent) {}

UserFormPage::UserFormPage(UserFormApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                           std::function<void()> leave, std::shared_ptr<UserEditor> editor, QWidget *parent)
    : FormPage(userForm(apis, id, session, editor, std::move(leave)), session, parent),
      _id(id),
      _editor(std::move(editor)) {
    _editor->setOwner(this);
}

QLineEdit *UserFormPage::field(const std::string &key) const {
    if (QLineEdit *found = _editor->field(key)) return found;
    return findChild<QLineEdit *>(QStringLiteral("field_") + qText(key));
}

QWidget *UserFormPage::section(const QString &name) const { return findChild<QWidget *>(name); }

QPushButton *UserFormPage::button(const QString &name) const { return findChild<QPushButton *>(name); }

}  // namespace kelu::features::users

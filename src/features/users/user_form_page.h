// The user form ("/erp/users/new", "/erp/users/{id}/edit"), declared on the kit's form frame:
// its one part is the UserEditor (the sign-in data, the role and status, the scope, the
// permission overrides and the cashier settings with the staff PIN). The lookups load one after
// another, each only with the session's right to list it. Creating and changing users are gated
// by their rights; the frame gives the loading and its retry, the save button and Ctrl+S with
// its busy state, the checks, a refused body's field errors under their fields, and the
// question before a changed form is left. A save closes the form with the result the opener
// reloads on.
#pragma once

#include "features/users/user_editor.h"
#include "presentation/kit/form_page.h"

#include <functional>
#include <memory>

namespace kelu {

class CatalogApi;
class InventoryApi;
class PlatformApi;
class TreasuryApi;

namespace features::users {

struct UserFormApis {
    std::shared_ptr<PlatformApi> platform;
    std::shared_ptr<InventoryApi> inventory;
    std::shared_ptr<TreasuryApi> treasury;
    std::shared_ptr<CatalogApi> catalog;
};

class UserFormPage : public FormPage {
    Q_OBJECT
public:
    UserFormPage(UserFormApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                 std::function<void()> leave, QWidget *parent = nullptr);

    bool editing() const { return _id.has_value(); }
    bool saving() const { return busy(); }
    // Whether a change waits to be shown.
    bool settling() const { return _editor->settling(); }
    bool pinBusy() const { return _editor->pinBusy(); }
    const UserDraft &draft() const { return _editor->draft(); }
    // The controls by their body key ("name", "password", "pos_discount_limit"...; "pin").
    QLineEdit *field(const std::string &key) const;
    QComboBox *choice(const std::string &key) const { return _editor->choice(key); }
    QCheckBox *toggle(const std::string &key) const { return _editor->toggle(key); }  // "is_admin", "status", "pos_enabled"
    // A scope chip ("branch_ids", id), a permission chip by its full key, a card by name.
    QPushButton *scopeChip(const std::string &scope, std::int64_t id) const { return _editor->scopeChip(scope, id); }
    QPushButton *permissionChip(const std::string &key) const { return _editor->permissionChip(key); }
    QWidget *section(const QString &name) const;
    QString noteUnder(const std::string &key) const { return _editor->noteUnder(key); }
    QPushButton *button(const QString &name) const;

private:
    UserFormPage(UserFormApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                 std::function<void()> leave, std::shared_ptr<UserEditor> editor, QWidget *parent);

    std::optional<std::int64_t> _id;
    std::shared_ptr<UserEditor> _editor;
};

}  // namespace features::users

}  // namespace kelu

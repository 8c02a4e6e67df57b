// The user form ("/erp/users/new", "/erp/users/{id}/edit"): the sign-in data, the role and
// status, the user's scope (branches, warehouses, cash boxes, an amount limit), the permission
// overrides over the server's catalog (each key cycling inherit, allow, deny), and the cashier
// settings with, for an existing user, the restaurant staff PIN (saved at once by its own
// request). The lookups load one after another, each only with the session's right to list
// it; a failed one hides what needs it. Creating and changing users are gated by their rights.
#pragma once

#include "data/models/catalog/item_group.h"
#include "data/models/catalog/price_list.h"
#include "data/models/inventory/warehouse.h"
#include "data/models/platform/branch.h"
#include "data/models/platform/permission_catalog.h"
#include "data/models/platform/role.h"
#include "data/models/platform/sys_user.h"
#include "data/models/treasury/cash_account.h"
#include "features/users/user_draft.h"
#include "presentation/kit/field_notes.h"
#include "presentation/kit/page.h"

#include <functional>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class CatalogApi;
class InventoryApi;
class InvSubmitButton;
class PlatformApi;
class TreasuryApi;

namespace features::users {

struct UserFormApis {
    std::shared_ptr<PlatformApi> platform;
    std::shared_ptr<InventoryApi> inventory;
    std::shared_ptr<TreasuryApi> treasury;
    std::shared_ptr<CatalogApi> catalog;
};

// What the form loads before it shows.
struct UserFormData {
    std::vector<rest::Role> roles;
    rest::PermissionCatalog catalog;
    std::vector<rest::Branch> branches;
    std::vector<rest::Warehouse> warehouses;
    std::vector<rest::CashAccount> cashAccounts;
    std::vector<rest::PriceList> priceLists;
    std::vector<rest::ItemGroup> itemGroups;
    std::optional<rest::SysUser> user;
};

class UserFormPage : public Page {
    Q_OBJECT
public:
    UserFormPage(UserFormApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                 std::function<void()> leave, QWidget *parent = nullptr);

    bool editing() const { return _id.has_value(); }
    bool saving() const { return _saving; }
    // Whether a change waits to be shown.
    bool settling() const { return _rebuildPending; }
    bool pinBusy() const { return _pinBusy; }
    const UserDraft &draft() const { return _draft; }
    // The controls by their body key ("name", "password", "pos_discount_limit"...).
    QLineEdit *field(const std::string &key) const;
    QComboBox *choice(const std::string &key) const;
    QCheckBox *toggle(const std::string &key) const;   // "is_admin", "status", "pos_enabled"
    // A scope chip ("branch_ids", id), a permission chip by its full key, a card by name.
    QPushButton *scopeChip(const std::string &scope, std::int64_t id) const;
    QPushButton *permissionChip(const std::string &key) const;
    QWidget *section(const QString &name) const;
    QString noteUnder(const std::string &key) const;
    InvSubmitButton *saveButton() const { return _save; }
    QPushButton *button(const QString &name) const;
    void submit();

private:
    void _load();
    void _build();
    void _rebuild();
    void _readFields();
    bool _check();
    void _showNotes();
    QWidget *_basicSection();
    QWidget *_roleSection();
    QWidget *_scopesSection();
    QWidget *_overridesSection();
    QWidget *_posSection();
    QWidget *_pinSection();
    void _scopeChips(QVBoxLayout *column, const std::string &scope, const QString &label,
                     const std::vector<std::pair<std::int64_t, QString>> &entries, IdSet *set);
    QWidget *_permissionChip(const std::string &key, const std::string &action);
    QLineEdit *_text(QVBoxLayout *column, const std::string &key, const QString &label, const std::string &value, int limit,
                     const QString &note = {});
    QLabel *_under(QVBoxLayout *column, const std::string &key, const QString &note);
    void _savePin(std::optional<QString> pin);
    void _removePin();

    UserFormApis _apis;
    std::optional<std::int64_t> _id;
    std::function<void()> _leave;
    UserDraft _draft;
    UserFormData _data;
    QString _pinText;
    bool _passwordHidden = true;
    bool _saving = false;
    bool _pinBusy = false;
    bool _rebuildPending = false;
    std::map<std::string, QString> _refusals;
    std::map<std::string, QString> _serverErrors;
    std::map<std::string, QLineEdit *> _fields;
    std::map<std::string, QComboBox *> _choices;
    std::map<std::string, QCheckBox *> _toggles;
    std::map<std::pair<std::string, std::int64_t>, QPushButton *> _scopeChipsShown;
    std::map<std::string, QPushButton *> _permissionChips;
    FieldNotes _notesUnder;
    std::set<std::string> _openModules;
    InvSubmitButton *_save = nullptr;
};

}  // namespace features::users

}  // namespace kelu

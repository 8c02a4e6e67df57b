// UserEditor: what the user form shows and holds, as one part of the kit's form frame: the
// sign-in data, the role and status, the user's scope (branches, warehouses, cash boxes, an
// amount limit), the permission overrides over the server's catalog (each key cycling inherit,
// allow, deny), and the cashier settings with, for an existing user, the restaurant staff PIN
// (saved at once by its own request). It is built from what the form's load brought; a lookup
// that failed hides what needs it. A change that reshapes the cards (a role, a switch, a chip)
// builds them again once the event that made it is over, keeping the scroll. Its value is the
// user body (UserDraft::payload); a PIN typed and not saved counts as a change.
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
#include "presentation/kit/loaded_part.h"

#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class Page;
class PlatformApi;

namespace features::users {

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

class UserEditor : public LoadedPart {
public:
    // id: the edited user (none: a new one); platform: where its PIN is saved.
    UserEditor(std::shared_ptr<PlatformApi> platform, std::optional<std::int64_t> id);

    // The page it stands on: its rights, its launcher, where its messages show.
    void setOwner(Page *owner) { _owner = owner; }
    // What a load brought, and the values that tell the frame's setValues to build the cards
    // from it.
    Json loaded(UserFormData data);

    Json value() const override;
    bool dirty() const override;

    bool editing() const { return _id.has_value(); }
    // Whether a change waits to be shown.
    bool settling() const { return _rebuildPending; }
    bool pinBusy() const { return _pinBusy; }
    const UserDraft &draft() const { return _draft; }
    QCheckBox *toggle(const std::string &key) const;
    QPushButton *scopeChip(const std::string &scope, std::int64_t id) const;
    QPushButton *permissionChip(const std::string &key) const;

protected:
    void addCards(QVBoxLayout *column) override;
    void takeFields() override { _draft = _current(); }
    void refuse(std::map<std::string, QString> &refusals) override;
    void forgetShown() override;

private:
    void _rebuild();
    // The draft with what the fields hold now.
    UserDraft _current() const;
    QWidget *_basicSection();
    QWidget *_roleSection();
    QWidget *_scopesSection();
    QWidget *_overridesSection();
    QWidget *_posSection();
    QWidget *_pinSection();
    void _scopeChips(QVBoxLayout *column, const std::string &scope, const QString &label,
                     const std::vector<std::pair<std::int64_t, QString>> &entries, IdSet *set);
    QWidget *_permissionChip(const std::string &key, const std::string &action);
    void _savePin(std::optional<QString> pin);
    void _removePin();

    std::shared_ptr<PlatformApi> _platform;
    std::optional<std::int64_t> _id;
    // Tells the callbacks of the PIN's requests that the editor is still there.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    QPointer<Page> _owner;
    UserDraft _draft;
    UserFormData _data;
    QString _pinText;
    bool _passwordHidden = true;
    bool _pinBusy = false;
    bool _rebuildPending = false;
    std::map<std::string, QCheckBox *> _toggles;
    std::map<std::pair<std::string, std::int64_t>, QPushButton *> _scopeChipsShown;
    std::map<std::string, QPushButton *> _permissionChips;
    std::set<std::string> _openModules;
};

}  // namespace features::users

}  // namespace kelu

// UserScreenTexts: the texts of the back office's user screens (the users list and the user form with its cashier settings, staff PIN and permission overrides). {n} is a name or a number, {c} a count.
// Each getter gives the text of the current language (TextTable::current).
#pragma once

#include "core/l10n/text_table.h"

#include <QString>

namespace kelu {

// Gives the users list and the user form their words through static getters, with no state of its
// own. A screen asks for a text when it builds a widget or a row and fills the placeholders itself
// with replace(), so a translation must keep the {n} and {c} its caller looks for. registerPages
// hands table() to the page registry, and the route and menu rows there name their label by a key
// such as "erpUsers".
class UserScreenTexts {
public:
    UserScreenTexts() = delete;

    // The rows of the area, for the checks of every text.
    static const TextTable &table();

    static QString erpUsers();
    static QString erpNewUser();
    static QString erpEditUser();
    static QString usersTitle();
    static QString noUsersRight();
    static QString userAdd();
    static QString searchUsers();
    static QString all();
    // Both the label of the list's status chip and the mark on an active user's row, so a new
    // wording shows in both places; userInactive() and cashier() are shared in the same way.
    static QString userActive();
    static QString userInactive();
    static QString cashier();
    static QString role();
    static QString allRoles();
    // The role drop-down puts the role's name in {n} and its number of users in {c}.
    static QString roleCount();
    static QString noUsers();
    // The badge of a super admin; it wins over manager() when a user is both.
    static QString generalManager();
    static QString manager();
    // Stands in for the contact line when user name and mobile are both absent or empty.
    static QString noContact();
    // {n} takes the last login as text; a user without one gets no such line.
    static QString lastLogin();
    static QString userEdit();
    static QString userDeactivate();
    static QString userActivate();
    static QString deactivateTitle();
    // {n} takes the user's name, here and in userActivateMessage().
    static QString deactivateMessage();
    static QString userActivateTitle();
    static QString userActivateMessage();
    static QString userStatusUpdated();
    static QString userStatusFailed();
    static QString editUser();
    static QString newUser();
    static QString userNoEditRight();
    static QString userSave();
    static QString userSaved();
    static QString userSaveFailed();
    static QString userBasicData();
    static QString userName();
    static QString userEnterName();
    static QString nameTooLong();
    static QString username();
    static QString usernameTooLong();
    static QString userMobile();
    static QString mobileTooLong();
    static QString password();
    static QString passwordNew();
    static QString passwordEdit();
    static QString passwordShort();
    static QString allowedIps();
    static QString allowedIpsNote();
    static QString roleAndStatus();
    static QString noRole();
    static QString systemAdmin();
    static QString systemAdminNote();
    static QString userStatus();
    static QString userScope();
    static QString scopeNote();
    static QString branches();
    static QString warehouses();
    static QString cashBoxes();
    static QString selected();
    static QString clearSelection();
    static QString amountLimit();
    static QString amountLimitNote();
    static QString userInvalidValue();
    static QString notNegative();
    static QString overrides();
    static QString clearCount();
    static QString overridesNote();
    static QString allowCount();
    static QString denyCount();
    static QString cashierSettings();
    static QString enablePos();
    static QString enablePosNote();
    static QString discountLimit();
    static QString discountLimitNote();
    static QString percentRange();
    static QString posPriceList();
    static QString posPriceListNote();
    static QString companyDefault();
    static QString posCashBox();
    static QString posCashBoxNote();
    static QString defaultCashBox();
    static QString itemGroups();
    static QString posNote();
    static QString pinTitle();
    static QString pinSet();
    static QString pinNotSet();
    static QString pinField();
    static QString pinNote();
    static QString savePin();
    static QString removePin();
    static QString pinRemoved();
    static QString pinSaved();
    static QString pinFailed();
    static QString removePinTitle();
    static QString removePinMessage();
    static QString userRemove();
};

}  // namespace kelu

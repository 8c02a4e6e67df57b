// AccountFormPage: the form of one account of the chart, in one of its modes: a new root
// account, a new sub-account under a parent id (the parent's type shown, fixed, and not sent;
// the body carries "parent_id"), or an account edited by id. The edited account, and the parent
// of a new sub-account, are read from the whole chart first; an id the chart does not hold is
// an error with a retry. A system account (one with a "system_key") keeps its code and shows
// and sends only its code, name, English name and order. The body goes out in the form's own
// order: "code", "name", "name_en" when typed, "sort" (0 for anything but a whole number), then,
// for an account that is not a system one, "parent_id", "type" (not for a new sub-account),
// "subtype" when chosen, "is_header" and "is_active". A save that ended well closes the form with
// the result true over the page that opened it; reached without a page under it, it goes on to
// the chart.
#pragma once

#include "base/json/json_utils.h"
#include "data/models/reports/ledger_account.h"
#include "presentation/kit/page.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelu {
class FormPage;
class ReportsApi;
}

namespace kelu::features::accounting {

struct AccountFormTarget {
    std::optional<std::int64_t> accountId;  // editing
    std::optional<std::int64_t> parentId;   // a new sub-account
};

// The request body of the form's values (as FormFields gives them) in the mode.
Json accountFormBody(const Json &values, const AccountFormTarget &target, bool systemAccount);

class AccountFormPage : public Page {
    Q_OBJECT
public:
    // go: opens a route (the chart, after a save with no page under the form).
    AccountFormPage(std::shared_ptr<ReportsApi> reports, std::optional<AppSession> session, AccountFormTarget target,
                    std::function<void(const std::string &)> go, QWidget *parent = nullptr);

    // The form itself, once it shows (null while the chart loads or failed).
    FormPage *form() const { return _form; }
    const std::optional<rest::LedgerAccount> &parentAccount() const { return _parent; }
    bool systemAccount() const { return _system; }

private:
    void _build(std::optional<rest::LedgerAccount> edited);

    std::shared_ptr<ReportsApi> _reports;
    AccountFormTarget _target;
    std::function<void(const std::string &)> _go;
    std::optional<rest::LedgerAccount> _parent;
    bool _system = false;
    FormPage *_form = nullptr;
};

}  // namespace kelu::features::accounting

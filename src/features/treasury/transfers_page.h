// TransfersPage: the list of fund transfers, 50 a page, newest as the server orders them. Each
// row names its two cash accounts ("from ← to"; "#" and the id while the names have not come or
// for an account the server no longer lists), the date and the amount. A row opens the
// transfer's detail and the list loads again when it closes; with the create right a button
// (and Ctrl+N) opens the new-transfer form, after whose save the list loads again.
#pragma once

#include "data/models/treasury/cash_account.h"
#include "presentation/kit/list_page.h"

#include <functional>
#include <map>
#include <memory>

namespace kelu {
class TreasuryApi;
}

namespace kelu::features::treasury {

// A cash account's name by id: "—" for none, "#" and the id when it is not known.
QString cashAccountName(const std::map<std::int64_t, QString> &names, std::optional<std::int64_t> id);

class TransfersPage : public ListPage {
    Q_OBJECT
public:
    TransfersPage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session,
                  std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    const std::map<std::int64_t, QString> &accountNames() const { return *_names; }

private:
    struct Setup;
    TransfersPage(Setup setup, std::optional<AppSession> session);

    std::shared_ptr<std::map<std::int64_t, QString>> _names;
};

}  // namespace kelu::features::treasury

// SupplierDetailScreen: one supplier: the balance card (what is owed to the supplier in red
// "له", what the supplier owes in green "عليه", grey "متوازن" when nothing), the supplier's
// data, the open purchase invoices a payment can settle (with the voucher view right; a failed
// load leaves them as they were) and the actions that lead to the supplier's other work: edit,
// a new purchase invoice for the supplier, the statement of the payable account and a payment
// voucher. It checks the view right of the supplier list.
#pragma once

#include "data/models/parties/party.h"
#include "data/models/treasury/open_document.h"
#include "features/purchasing/purchasing_apis.h"
#include "presentation/kit/detail_page.h"

#include <QColor>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace kelu::features::purchasing {

// How a balance is shown: the amount without its sign, the label and the colour of meaning.
struct BalanceLook {
    QString amount;
    QString label;
    QColor colour;
};
BalanceLook balanceLook(double balance, const QWidget *on);

class SupplierDetailPage : public DetailPage {
    Q_OBJECT
public:
    SupplierDetailPage(PurchasingApis apis, std::int64_t id, std::optional<AppSession> session,
                       std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    const std::optional<rest::Party> &supplier() const { return _supplier; }
    const std::vector<rest::OpenDocument> &openDocuments() const { return _open; }
    // The action buttons by object name ("edit", "purchase", "statement", "payment"), or null.
    QPushButton *action(const char *name) const;

private:
    void _load();
    // Loads the supplier again while the one shown stays; a failure goes through the load.
    void _reloadKeeping();
    void _loadOpen();
    void _show();
    void _openRoute(const std::string &route, bool reloadOnSaveOnly);

    PurchasingApis _apis;
    std::int64_t _id;
    std::function<void(const std::string &)> _push;
    std::optional<rest::Party> _supplier;
    std::vector<rest::OpenDocument> _open;
};

}  // namespace kelu::features::purchasing

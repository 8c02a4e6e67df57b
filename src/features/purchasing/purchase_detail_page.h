// PurchaseDetailPage: one purchase invoice or return: its status (and, once posted, how far it
// is paid), its data, its lines (a line opens the item's movements), its totals, and its
// actions one at a time: edit the draft, post it after a question, cancel it with a reason, and
// start a return from a posted invoice. A document shown stays while it loads again after an
// action; a failed load shows the error view with a retry. Landed costs show only with the cost
// right. It checks the view right of the purchase lists.
#pragma once

#include "data/models/purchasing/purchase_doc.h"
#include "features/purchasing/purchasing_apis.h"
#include "presentation/kit/detail_page.h"

#include <QColor>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QPushButton;

namespace kelu::features::purchasing {

struct SettlementLook {
    QString label;
    QColor colour;
};
// "paid" green, "partial" amber, anything else red "غير مسدَّد" (colours of meaning).
SettlementLook settlementLook(const std::string &status);

class PurchaseDetailPage : public DetailPage {
    Q_OBJECT
public:
    PurchaseDetailPage(PurchasingApis apis, std::int64_t id, bool isReturn, std::optional<AppSession> session,
                         std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    const std::optional<rest::PurchaseDoc> &document() const { return _doc; }
    // The action buttons by object name ("edit", "post", "return", "cancel"), or null.
    QPushButton *action(const char *name) const;

    void edit();
    void post();
    void cancel();

private:
    void _load();
    // Loads the document again while the one shown stays; a failure goes through the load.
    void _reloadKeeping();
    void _show();

    PurchasingApis _apis;
    std::int64_t _id;
    bool _isReturn;
    std::function<void(const std::string &)> _push;
    std::optional<rest::PurchaseDoc> _doc;
};

}  // namespace kelu::features::purchasing

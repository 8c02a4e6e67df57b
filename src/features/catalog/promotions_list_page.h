// PromotionsListPage: the back office's promotions ("/erp/promotions"), 50 a page, searched by
// name 350 ms after the last keystroke and filtered by the chips "all", "active", "stopped" and
// the three types (a status and a type combine; a tap on the chosen chip clears it; "all"
// clears both and keeps the search). Each row: the name with its type, the period, the scope
// and priority, the rule flags and the status. The row menu (a right click) offers edit and
// stop/activate with the update right and delete with the delete right; a tap edits with the
// update right; the add button and Ctrl+N open a new promotion with the create right. Stop and
// activate read the promotion again just before they send it back, so a change made since the
// list loaded and the promotion's items are kept; only "is_active" is changed.
#pragma once

#include "data/models/catalog/promotion.h"
#include "presentation/kit/list_page.h"

#include <QVariant>

#include <map>
#include <memory>
#include <optional>

class QPushButton;

namespace kelu {

class CatalogApi;

namespace features::catalog {

QVariant promotionRow(const rest::Promotion &promotion, int role);
// The row's second and third lines: the period, and the scope with the priority.
QString promotionPeriodLine(const rest::Promotion &promotion);
QString promotionScopeLine(const rest::Promotion &promotion);

class PromotionsListPage : public ListPage {
    Q_OBJECT
public:
    PromotionsListPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                         std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    // The chips: "all", "active", "stopped", "type_4", "type_2", "type_9".
    QPushButton *chip(const QString &name) const;
    std::optional<bool> statusFilter() const { return _status; }
    std::optional<std::int64_t> typeFilter() const { return _type; }

private:
    struct Holder;
    PromotionsListPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                         std::function<void(const std::string &)> push, std::shared_ptr<Holder> holder, QWidget *parent);
    void _buildChips();
    void _applyChips();

    std::shared_ptr<CatalogApi> _api;
    std::optional<bool> _status;
    std::optional<std::int64_t> _type;
    std::map<QString, QPushButton *> _chips;
};

}  // namespace features::catalog

}  // namespace kelu

// QuickProductsPage: the quick products boards ("/erp/quick-products"), an ordered list of
// items per cashier: the signed-in user's own ("my list") or, with the users view right, a
// chosen POS user's. With the update right items are added (the item search sheet; one already
// there is refused), removed after a question and dragged by their handle into a new order;
// every change shows at once and is sent as the whole board, and a failed send puts the board
// back as it was. Nothing else changes while a send runs. A change of cashier loads that
// board; only the board of the cashier chosen last is shown.
#pragma once

#include "data/models/catalog/item.h"
#include "data/models/platform/sys_user.h"
#include "presentation/kit/card_list_page.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;

namespace kelu {

class CatalogApi;
class PlatformApi;

namespace features::catalog {

struct QuickRow {
    std::int64_t itemId = 0;
    std::optional<std::string> name;
    std::optional<std::string> sku;
    // The name, or "صنف #" and the id.
    QString title() const;
    bool operator==(const QuickRow &) const = default;
};

// The board after the row at `from` is dropped at `drop` (a gap, 0 to the row count): a drop
// below the row's own place counts one less, as the row leaves its place first.
std::vector<QuickRow> movedRows(std::vector<QuickRow> rows, int from, int drop);

class QuickProductsPage : public CardListPage {
    Q_OBJECT
public:
    // pick: an item from the search sheet (none: the kit's item sheet).
    QuickProductsPage(std::shared_ptr<CatalogApi> catalog, std::shared_ptr<PlatformApi> platform,
                        std::optional<AppSession> session,
                        std::function<QCoro::Task<std::optional<rest::Item>>(QWidget *)> pick = {}, QWidget *parent = nullptr);

    const std::vector<QuickRow> &rows() const { return _rows; }
    const std::vector<rest::UserRef> &users() const { return _users; }
    bool saving() const { return _saving; }
    QComboBox *cashierChoice() const { return _cashier; }   // null while no users
    // The cards in board order.
    std::vector<QWidget *> cards() const { return cardsOf<QWidget>(); }

    void chooseCashier(std::optional<std::int64_t> userId);
    void add();
    void removeRow(int index);
    // A drop of the row at `from` at the gap `drop`.
    void onReorder(int from, int drop);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _lookUpUsers();
    std::vector<QWidget *> _cards();
    void _persist(std::vector<QuickRow> rows, QString successText);
    bool _mayChange() const;

    std::shared_ptr<CatalogApi> _catalog;
    std::shared_ptr<PlatformApi> _platform;
    std::function<QCoro::Task<std::optional<rest::Item>>(QWidget *)> _pick;
    std::vector<QuickRow> _rows;
    std::vector<rest::UserRef> _users;
    std::optional<std::int64_t> _selected;
    bool _saving = false;
    QComboBox *_cashier = nullptr;
    QWidget *_cashierBox = nullptr;
    int _dragFrom = -1;
};

}  // namespace features::catalog

}  // namespace kelu

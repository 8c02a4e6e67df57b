// OrderComposer: the screen on which a waiter or a cashier builds one new order and hands it to
// the restaurant engine as one CREATE_ORDER command. The products panel (search, the product
// groups' chips, the menu's tiles) stands beside the draft panel (the lines, the total and the
// send button) from 820 px wide, above it when narrower, 3 : 2. A tap on a tile adds a line (the
// option picker first for a product with options) or raises the quantity of the equal line; a tap
// on a line edits its note, seat and takeaway flag. A delivery order asks for its delivery details
// before anything is sent and sends them as SET_DELIVERY_DETAILS once the order exists.
//
// The order's uuid and the send's idempotency key are made once for the screen's life, so every
// repeat of a send (a retry, a lost reply, a manager's approval) is applied once by the hub. After
// a failed send the screen stays with its draft; after a created order whose delivery details
// failed it stays too, and the next send repeats only the details under the same key. Once sent,
// the screen leaves the new order's uuid in its property "rstOrderUuid" and closes.
//
// The screen is a bare Page under its bar: "loading" while it reads the menu (the groups, the
// options, the settings and the first group's products), and a read that fails shows what failed
// with a retry that reads again. A search or a group chip reads its products under one key, so
// only the latest answer shows.
#pragma once

#include "features/rst_composer/rst_composer_deps.h"
#include "restaurant/data/rst_config_storage.h"
#include "restaurant/domain/rst_order_draft.h"
#include "restaurant/domain/rst_settings_model.h"

#include "core/l10n/rst_strings.h"
#include "data/db/tables/product_groups.h"
#include "data/db/tables/products.h"
#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace kelu {

class RstChoiceChip;
class RstBigButton;
class RstLoadFailure;
class RstMenuGrid;

class OrderComposer : public Page {
    Q_OBJECT
public:
    static constexpr int kSearchDebounceMs = 200;
    static constexpr int kSearchLimit = 80;
    static constexpr int kSideBySideFrom = 820;

    // What the screen opens with (the menu's read).
    struct Opening;

    OrderComposer(RstComposerDeps deps, RstComposerOrder order, QWidget *parent = nullptr);
    ~OrderComposer() override;

    // The state as the screen shows it.
    // Whether the menu was read and shows.
    bool loaded() const;
    int productLoads() const { return _productLoads; }
    const RstComposerDraft &draft() const { return _draft; }
    const std::vector<Product> &products() const { return _products; }
    std::optional<std::int64_t> currentGroup() const { return _group; }
    bool payFirst() const { return _payFirst; }
    bool busy() const { return _busy; }
    bool sideBySide() const;
    QString title() const;
    const QString &orderUuid();
    const QString &idempotencyKey();
    // The new order's uuid once CREATE_ORDER returned it.
    const std::optional<QString> &createdOrder() const { return _created; }

    QLineEdit *searchField() const { return _search; }
    RstChoiceChip *groupChip(std::int64_t groupId) const;
    RstMenuGrid *menu() const { return _menu; }
    QLabel *emptyLabel() const { return _empty; }
    QLabel *totalLabel() const { return _total; }
    RstBigButton *sendButton() const { return _send; }
    // The row of a line and its buttons, by the line's place; null past the end.
    QWidget *lineRow(int index) const;
    QToolButton *lineMinus(int index) const;
    QToolButton *linePlus(int index) const;
    const QTimer *searchTimer() const { return _searchTimer; }

    // The flows, as the screen runs them.
    QCoro::Task<void> tapProduct(Product product);
    QCoro::Task<void> editLine(int index);
    QCoro::Task<void> send();
    void chooseGroup(std::int64_t groupId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _open(Opening opening);
    QCoro::Task<void> _loadProducts();
    QCoro::Task<bool> _sendDetails(QString orderUuid, RstDeliveryDetails details);
    void _buildGroups();
    void _showProducts(std::vector<Product> products, std::map<QString, double> prices);
    void _showDraft();
    QWidget *_lineRowOf(int index, const RstDraftLine &line);
    void _placePanes();
    QString _money(double amount) const;

    RstComposerDeps _deps;
    RstComposerOrder _order;
    const RstStrings &_t;
    QString _lang;

    RstComposerDraft _draft;
    std::optional<QString> _orderUuid;
    std::optional<QString> _key;
    std::vector<ProductGroup> _groups;
    std::optional<std::int64_t> _group;
    std::vector<Product> _products;
    std::map<QString, double> _prices;
    std::set<QString> _withOptions;
    std::set<QString> _unavailable;
    std::optional<std::int64_t> _priceList;
    std::optional<std::int64_t> _takeawayList;
    bool _payFirst = false;
    bool _busy = false;
    int _productLoads = 0;
    // The delivery details once asked, and the order CREATE_ORDER made.
    std::optional<RstDeliveryDetails> _delivery;
    std::optional<QString> _created;

    QBoxLayout *_panes = nullptr;
    QFrame *_divider = nullptr;
    QLineEdit *_search = nullptr;
    QScrollArea *_groupStrip = nullptr;
    QHBoxLayout *_groupRow = nullptr;
    std::map<std::int64_t, RstChoiceChip *> _groupChips;
    RstMenuGrid *_menu = nullptr;
    QLabel *_empty = nullptr;
    QScrollArea *_linesScroll = nullptr;
    QWidget *_linesBox = nullptr;
    QVBoxLayout *_lines = nullptr;
    std::vector<QWidget *> _lineRows;
    QLabel *_total = nullptr;
    RstBigButton *_send = nullptr;
    RstLoadFailure *_failure = nullptr;
    QTimer *_searchTimer = nullptr;
};

}  // namespace kelu

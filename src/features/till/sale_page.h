// SalePage: the cashier's till. It owns one SaleController for its whole life and drives it
// from one input field (barcode, weighed-item label, quantity command or name search), the
// product grid with its group filter, and the order part (lines, totals, pay, hold, cancel).
//
// Enter takes the field's text at once; submissions (and taps on tiles and result rows) run one
// after the other in the order they came, so a fast scanner loses nothing and its codes are
// never merged. A submission is tried as a quantity command, then as a barcode, then as a
// weighed-item label (grams / 1000), and only a text that is no label at all is searched by
// name: one match is added, several are listed, none goes to the unknown-code path (define the
// product with the right to, else a message).
//
// The layout follows the window: at least 720 wide and wider than high gives the wide layout
// (group column, grid, order column), anything else the narrow one (chips and grid in a tab
// beside the invoice tab, totals and actions below). The field keeps the focus: the screen
// gives it back after each action that ends at the till, a touch on the screen's buttons leaves
// it there, and printable keys typed while another control of the screen has the focus go on in
// the field (a scanner's burst is never lost). Enter presses a control reached with Tab.
//
// The sheets that belong to other parts of the program (define product, settings, returns, the
// pending-sync sheet) are opened through the hooks; the payment and standalone receipt sheets
// are the till's own unless a hook replaces them. A saved return prints at once when the device
// prints automatically and a printer is set.
#pragma once

#include "data/db/tables/product_groups.h"
#include "data/db/tables/products.h"
#include "data/models/pos/cash_shift.h"
#include "data/models/pos/shift_summary.h"
#include "features/till/sale_controller.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
class QStackedWidget;
class QTabWidget;
class QTimer;

namespace kelu {

class CategoryFilter;
class CustomerBar;
class OrderActionBar;
class OrderLinesView;
class OrderTotals;
class PosTopBar;
class PrintService;
class ProductService;
class ShiftService;
class ShiftStatusCard;
class SaleItemsGrid;
class SearchResultsList;
class SyncController;
class TaskLauncher;
class UnifiedSearchField;

struct SaleScreenServices {
    std::shared_ptr<StorageService> storage;
    std::shared_ptr<ProductRepository> products;
    std::shared_ptr<PromotionRepository> promotions;
    std::shared_ptr<SaleRepository> sales;
    std::shared_ptr<SequenceService> sequences;
    std::shared_ptr<SalePushService> push;
    std::shared_ptr<V2Api> api;
    std::shared_ptr<SyncController> sync;  // may be null: no catalog sync from the screen
    // The device's cash shift (may be null: no shift card).
    std::shared_ptr<ShiftService> shifts;
    // Receipts, saved returns and the shift summary; may be null: nothing is printed.
    std::shared_ptr<PrintService> print;
    SaleController::MetaReader readMeta;
};

struct SaleScreenHooks {
    // The account's inventory feature: stock badges and the stock-out warning.
    bool inventoryEnabled = false;
    // Back to the services hub; none for a till-only account.
    std::function<void()> leaveToHub;
    // Signs the cashier out (the next one signs in); none: the cashier menu does not offer it.
    std::function<void()> signOut;
    // The payment sheet: the saved sale once the cashier left it through its new-sale action.
    // None: the till's own payment sheet.
    std::function<QCoro::Task<std::optional<PaymentResult>>(QWidget *context, SaleController &sale)> pay;
    // The define-product sheet for an unknown code: the product defined, or none.
    std::function<QCoro::Task<std::optional<Product>>(QWidget *context, QString barcode, std::vector<ProductGroup> groups,
                                                      QString languageCode)>
        defineProduct;
    std::function<QCoro::Task<void>(QWidget *context, SaleController &sale)> pendingSync;
    std::function<QCoro::Task<void>(QWidget *context)> settings;
    std::function<QCoro::Task<void>(QWidget *context)> returns;
    // The standalone receipt sheet: true when a receipt was saved. None: the till's own.
    std::function<QCoro::Task<bool>(QWidget *context)> receipt;
};

class SalePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 250;
    static constexpr int kWideMinWidth = 720;

    // In mode returns it is the return screen: a free-form return of items (no customer, no
    // promotions, prices taken once), saved with a cash refund; a code that matches nothing is
    // searched by name, and nothing found shows the empty results.
    SalePage(SaleScreenServices services, SaleScreenHooks hooks, SaleMode mode = SaleMode::sale, QWidget *parent = nullptr);
    ~SalePage() override;

    // The wide layout for a window of that size.
    static bool isWide(QSize size) { return size.width() >= kWideMinWidth && size.width() > size.height(); }

    SaleController &sale() const { return *_sale; }
    UnifiedSearchField *searchField() const { return _field; }
    SaleItemsGrid *grid() const { return _grid; }
    SearchResultsList *results() const { return _results; }
    CategoryFilter *groupFilter() const { return _filter; }
    OrderLinesView *orderLines() const { return _lines; }
    OrderTotals *orderTotals() const { return _totals; }
    OrderActionBar *orderActions() const { return _actions; }
    PosTopBar *topBar() const { return _topBar; }  // null on the return screen
    ShiftStatusCard *shiftCard() const { return _shiftCard; }  // null without a shift service
    bool returns() const { return _returns; }
    QTabWidget *tabs() const { return _tabs; }  // null in the wide layout
    CustomerBar *customerBar() const { return _customerBar; }  // null in the wide layout
    bool wide() const { return _wide; }
    bool resultsShown() const { return _resultsShown; }
    // Whether submissions are waiting or running (the field already took their text).
    bool busy() const { return _processing || !_queue.empty(); }
    std::optional<std::int64_t> selectedGroup() const { return _group; }
    const std::vector<ProductGroup> &groups() const { return _groups; }
    // Loads done since the screen was made (groups and grid), for waits in tests.
    int gridLoads() const { return _gridLoads; }
    // The delay of search as you type (benchmarks and tests shorten it).
    void setSearchDelay(int ms);

    void selectGroup(std::optional<std::int64_t> groupId);

signals:
    // A submission or tap has been fully handled.
    void submissionDone();
    // Name-search results were put on the screen.
    void resultsChanged();
    void gridLoaded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Job = std::function<QCoro::Task<void>()>;

    void _build(bool wide);
    void _enqueue(Job job);
    QCoro::Task<void> _drain();
    QCoro::Task<void> _submit(QString text);
    QCoro::Task<void> _add(Product product, std::optional<QString> barcode, double qty);
    QCoro::Task<void> _notFound(QString text);
    QCoro::Task<void> _offerDefineProduct(QString text);
    QCoro::Task<void> _pay();
    QCoro::Task<void> _cancel();
    // Whether the screen may go: asked only while the cart holds lines.
    QCoro::Task<bool> _mayLeave();
    QCoro::Task<void> _editPrice(int index);
    QCoro::Task<void> _runHook(std::function<QCoro::Task<void>(QWidget *)> hook, bool refocus, bool reloadGrid);
    QCoro::Task<void> _openReceipt();
    // The shift flow of the card: open a shift when none is, then its detail; then the card reads
    // the shift again.
    QCoro::Task<void> _openShiftFromCard(std::optional<std::pair<rest::CashShift, rest::ShiftSummary>> shift);
    QWidget *_returnBar();
    QCoro::Task<void> _heldSheet();
    QCoro::Task<void> _saveReturn();
    QCoro::Task<void> _printReturn(QString clientUuid);
    void _hold();
    void _onSearchChanged(const QString &text);
    void _runSearch();
    void _showResults(std::vector<Product> rows);
    void _hideResults();
    void _resetSearch();
    void _focusField();
    // Empties the field without an edit notice and drops the pending search.
    void _clearTypedText();
    void _loadGroups();
    void _loadGrid();
    void _onSyncChanged();
    void _onSaleChanged();
    void _snack(const QString &text, bool error);
    QString _language() const;

    SaleScreenServices _services;
    SaleScreenHooks _hooks;
    bool _returns;
    std::unique_ptr<SaleController> _sale;
    // Quick product definition over the cloud client, made on first use.
    std::shared_ptr<ProductService> _productService;
    TaskLauncher *_tasks;
    QTimer *_debounce;
    UnifiedSearchField *_field;
    ShiftStatusCard *_shiftCard = nullptr;
    QWidget *_body = nullptr;
    PosTopBar *_topBar = nullptr;
    SaleItemsGrid *_grid = nullptr;
    SearchResultsList *_results = nullptr;
    CategoryFilter *_filter = nullptr;
    OrderLinesView *_lines = nullptr;
    OrderTotals *_totals = nullptr;
    OrderActionBar *_actions = nullptr;
    CustomerBar *_customerBar = nullptr;
    QStackedWidget *_resultsStack = nullptr;
    QTabWidget *_tabs = nullptr;
    bool _wide = false;
    bool _built = false;
    std::vector<ProductGroup> _groups;
    std::optional<std::int64_t> _group;
    std::vector<Product> _gridProducts;
    std::vector<Product> _resultRows;
    bool _resultsShown = false;
    // The text put back into the field after a search that listed several products.
    QString _keptText;
    bool _lastSyncBusy = false;
    std::deque<Job> _queue;
    bool _processing = false;
    int _gridLoads = 0;
};

// Opens the return screen as a page of its own over `context` and completes when it is closed.
QCoro::Task<void> openReturnScreen(QWidget *context, SaleScreenServices services);

}  // namespace kelu

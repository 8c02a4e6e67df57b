/*
 * Runs the till's selling screen and, in returns mode, the return screen. Submitted text and
 * tapped products become jobs that run one after another, so goods enter the cart in the order
 * they were scanned or tapped. The controller owns the cart, and its changed signal redraws the
 * lines, totals and buttons. Crossing the wide/narrow boundary builds a new body, while the search
 * field, the shift card and the rows last loaded are kept and put into it. Coroutines hold a
 * QPointer to the page and test it after a wait, because the page can be deleted meanwhile.
 */
#include "features/till/sale_page.h"

#include "core/i18n/app_language.h"
#include "core/l10n/connection_texts.h"
#include "core/l10n/home_texts.h"
#include "core/l10n/print_texts.h"
#include "core/l10n/product_texts.h"
#include "core/theme/app_tokens.h"
#include "features/till/receipt_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/l10n/shell_texts.h"
#include "core/l10n/text_table.h"
#include "core/models/cashier.h"
#include "core/models/store_config.h"
#include "core/theme/app_style.h"
#include "core/theme/app_palette.h"
#include "core/models/device_settings.h"
#include "core/services/storage_service.h"
#include "data/repositories/sale_repository.h"
#include "data/services/printing/print_message.h"
#include "data/services/printing/print_service.h"
#include "data/repositories/product_repository.h"
#include "data/services/product_service.h"
#include "data/services/sync_controller.h"
#include "domain/pos/scale_barcode.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/print_dialogs.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"
#include "features/till/category_filter.h"
#include "features/till/customer_bar.h"
#include "features/till/define_product_sheet.h"
#include "features/till/held_orders_sheet.h"
#include "features/till/held_cart_message.h"
#include "features/till/line_dialogs.h"
#include "features/till/order_action_bar.h"
#include "features/till/order_lines_view.h"
#include "features/till/order_totals.h"
#include "features/till/payment_sheet.h"
#include "features/till/receipt_sheet.h"
#include "features/till/pending_sync_sheet.h"
#include "features/till/pos_top_bar.h"
#include "features/till/sale_items_grid.h"
#include "features/till/search_results_list.h"
#include "presentation/kit/open_shift_dialog.h"
#include "presentation/kit/page_back_button.h"
#include "presentation/kit/shift_page.h"
#include "features/till/shift_status_card.h"
#include "features/till/unified_search_field.h"
#include "presentation/navigation/leave_guard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

constexpr int kSnackMs = 2000;

}  // namespace

// The controller, the field and the shift card must exist before _build, which places or reads
// them. The loads start after it, because their callbacks write to the filter and grid that it
// makes.
SalePage::SalePage(SaleScreenServices services, SaleScreenHooks hooks, SaleMode mode, QWidget *parent)
    : QWidget(parent), _services(std::move(services)), _hooks(std::move(hooks)), _returns(mode == SaleMode::returns),
      _tasks(new TaskLauncher(this, QStringLiteral("sale screen"))), _debounce(new QTimer(this)),
      _field(new UnifiedSearchField) {
    setObjectName(_returns ? QStringLiteral("returnScreen") : QStringLiteral("saleScreen"));
    SaleController::Collaborators c;
    c.products = _services.products;
    c.promotions = _services.promotions;
    c.push = _services.push;
    c.sales = _services.sales;
    c.sequences = _services.sequences;
    c.storage = _services.storage;
    c.readMeta = _services.readMeta;
    _sale = std::make_unique<SaleController>(std::move(c), mode);
    // Returns create no customers and take no promotions.
    if (!_returns) _sale->api = _services.api;

    _debounce->setSingleShot(true);
    _debounce->setInterval(kSearchDelayMs);
    connect(_debounce, &QTimer::timeout, this, &SalePage::_runSearch);
    connect(_field, &UnifiedSearchField::edited, this, &SalePage::_onSearchChanged);
    // Enter goes through the queue and not straight to _submit, so a second scan made during a
    // slow lookup waits for the first to finish.
    connect(_field, &UnifiedSearchField::submitted, this, [this](const QString &text) {
        _enqueue([this, text] { return _submit(text); });
    });
    connect(_sale.get(), &ObservableSignals::changed, this, &SalePage::_onSaleChanged);
    if (_services.shifts && !_returns) {
        _shiftCard = new ShiftStatusCard(_services.shifts, [this](std::optional<ShiftWithSummary> shift) {
            return _openShiftFromCard(std::move(shift));
        });
    }

    // Leaving with items in the cart (Home, signing out, any other page) asks first.
    LeaveGuard::install(this, [this] { return _mayLeave(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The form chosen here is stored in _wide, and resizeEvent builds again only when the form
    // differs from it.
    _build(isWide(size()));

    // Nothing of the start is awaited: the grid can show before the configuration is loaded.
    if (_returns) {
        _tasks->start(_sale->loadConfig(), [] {});
        _tasks->start(_sale->loadHeld(), [](HeldCartResult) {});
    } else {
        _tasks->start(_sale->init(), [] {});
    }
    if (_services.sync && !_returns) {
        // Read before connecting, so that a sync already under way counts as busy and its end
        // reloads the data.
        _lastSyncBusy = _services.sync->busy();
        connect(_services.sync.get(), &ObservableSignals::changed, this, &SalePage::_onSyncChanged);
        _tasks->start(_services.sync->ensureSynced(), [] {});
    }
    _loadGroups();
    _loadGrid();
    // Keys typed while another control of the screen has the focus belong to the field.
    qApp->installEventFilter(this);
}

// The sync controller is shared with other screens and can outlive this one, so its signal is cut
// before the controller of the cart is disposed of.
SalePage::~SalePage() {
    _debounce->stop();
    if (_services.sync) disconnect(_services.sync.get(), nullptr, this, nullptr);
    _sale->dispose();
}

QString SalePage::_language() const { return TextTable::current().code(); }

void SalePage::setSearchDelay(int ms) { _debounce->setInterval(ms); }

// ---- layout ------------------------------------------------------------------------------

void SalePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const bool wide = isWide(event->size());
    if (wide != _wide) _build(wide);
}

// _focusField does nothing while the page is hidden, so a request made before the first show is
// made good here.
void SalePage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    _focusField();
}

// Makes a fresh body in the given form and fills it from the members, without a new query.
// Pointers such as _grid, _filter and _lines change with each call, so callbacks must read them
// when they run and not keep an earlier copy.
void SalePage::_build(bool wide) {
    // Noted before the field loses its parent below, since moving it between parents can take the
    // focus away.
    const bool hadFocus = _field->edit()->hasFocus();
    _wide = wide;
    _built = true;
    // The field outlives the layouts: a scanner typing while the window changes loses nothing.
    _field->setParent(nullptr);
    // Like the field, the card must leave the old body first, or it would be deleted as that
    // body's child.
    if (_shiftCard) _shiftCard->setParent(nullptr);
    if (_body) {
        // Hiding takes the old body out of the layout at once. Deleting waits for the event loop,
        // so none of its widgets is destroyed while still in a call.
        _body->hide();
        _body->deleteLater();
    }
    _body = new QWidget;
    _body->setObjectName(wide ? QStringLiteral("saleWide") : QStringLiteral("saleNarrow"));
    static_cast<QVBoxLayout *>(layout())->addWidget(_body);

    // Without storage both values stay empty: the names shown are blank and the receipt and return
    // actions are not set.
    const std::optional<Cashier> cashier = _services.storage ? _services.storage->cashier() : std::nullopt;
    const std::optional<StoreConfig> store = _services.storage ? _services.storage->cachedStoreConfig() : std::nullopt;
    PosTopBarActions bar;
    QPointer<SalePage> self = this;
    bar.sync = [this] {
        // A hook that is set replaces the built-in sheet. The same pattern serves payment,
        // receipts, returns and defining a product.
        if (_hooks.pendingSync) {
            _tasks->start(_hooks.pendingSync(this, *_sale), [] {});
        } else {
            _tasks->start(PendingSyncSheet::open(this, *_sale, _services.sales), [] {});
        }
    };
    bar.settings = [this] { _tasks->start(_runHook(_hooks.settings, false, true), [] {}); };
    // Leaving goes through LeaveGuard, where the constructor installed _mayLeave, so the hook does
    // not run past the question about a filled cart.
    if (_hooks.leaveToHub) bar.leaveToHub = [this] { LeaveGuard::thenLeave(window(), _hooks.leaveToHub); };
    if (_hooks.signOut) bar.signOut = [this] { LeaveGuard::thenLeave(window(), _hooks.signOut); };
    bar.heldClosed = [this] { _focusField(); };
    if (cashier && cashier->canReceipt) bar.receipt = [this] { _tasks->start(_openReceipt(), [] {}); };
    if (cashier && cashier->canReturn) {
        bar.returns = [this] {
            std::function<QCoro::Task<void>(QWidget *)> open = _hooks.returns;
            if (!open) {
                // The services are copied into the function, so opening the return screen does not
                // reach back into this page's members.
                SaleScreenServices services = _services;
                open = [services](QWidget *context) { return openReturnScreen(context, services); };
            }
            _tasks->start(_runHook(open, true, false), [] {});
        };
    }
    QWidget *head = nullptr;
    if (_returns) {
        _topBar = nullptr;
        head = _returnBar();
    } else {
        _topBar = new PosTopBar(*_sale, cashier ? QString::fromStdString(cashier->name) : QString(),
                                store ? QString::fromStdString(store->companyName) : QString(), !wide, bar);
        head = _topBar;
    }

    _grid = new SaleItemsGrid;
    if (_returns) {
        _grid->setColumns(wide ? 4 : 3, std::nullopt);
    } else {
        // When a maximum is given the 3 has no effect, because the grid then counts its columns
        // from the width. In the narrow form there is no maximum and the 3 is used.
        _grid->setColumns(3, wide ? std::optional<int>(165) : std::nullopt);
    }
    _grid->setStockBadges(_hooks.inventoryEnabled && !_returns);
    _grid->setLanguage(_language());
    _grid->setCurrencySymbol(_sale->currencySymbol());
    // These are the rows of the last load, so a resized window shows its tiles without asking the
    // repository again.
    _grid->setProducts(_gridProducts);
    connect(_grid, &SaleItemsGrid::tapped, this, [this](const Product &product) {
        _clearTypedText();
        // The job holds its own copy of the product, since the grid may be refilled before the
        // job's turn comes.
        _enqueue([this, product] { return _add(product, std::nullopt, 1); });
    });
    _results = new SearchResultsList;
    _results->setLanguage(_language());
    _results->setCurrencySymbol(_sale->currencySymbol());
    _results->setProducts(_resultRows);
    connect(_results, &SearchResultsList::tapped, this, [this](const Product &product) {
        // The text that listed the row is done with: the next scan starts in an empty field.
        _clearTypedText();
        _enqueue([this, product] { return _add(product, std::nullopt, 1); });
    });
    _filter = new CategoryFilter(wide ? CategoryFilter::Form::list : CategoryFilter::Form::chips);
    _filter->setGroups(_groups, _group, _language());
    connect(_filter, &CategoryFilter::selected, this, &SalePage::selectGroup);

    OrderActions actions;
    // The one main button has two meanings: a sale goes on to payment, while a return is saved
    // directly.
    actions.primary = [this] { _tasks->start(_returns ? _saveReturn() : _pay(), [] {}); };
    actions.hold = [this] { _hold(); };
    actions.cancel = [this] { _tasks->start(_cancel(), [] {}); };
    actions.icon = style()->standardIcon(_returns ? QStyle::SP_ArrowBack : QStyle::SP_DialogSaveButton);
    if (_returns) {
        actions.label = SaleTexts::saveReturn();
        actions.colour = AppColor::error;
    }
    OrderLineActions lineActions;
    lineActions.remove = [this](int index) { _sale->removeAt(index); };
    lineActions.editPrice = [this](int index) { _tasks->start(_editPrice(index), [] {}); };
    _lines = new OrderLinesView(*_sale, lineActions);
    _totals = new OrderTotals(*_sale);
    _actions = new OrderActionBar(*_sale, actions);
    // Page 0 must be the normal content and page 1 the search results. Each branch below adds them
    // in that order, because _showResults and _hideResults switch by index.
    _resultsStack = new QStackedWidget;

    auto *outer = new QVBoxLayout(_body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(head);
    if (_shiftCard) {
        auto *strip = new QVBoxLayout;
        strip->setContentsMargins(AppSpace::sm, AppSpace::xs, AppSpace::sm, 0);
        strip->addWidget(_shiftCard);
        outer->addLayout(strip);
        _shiftCard->show();
    }
    // Cleared here and set again only in the narrow sale form. The old pointer would refer to a
    // widget of the body being deleted, and _onSaleChanged rebuilds the bar whenever it is not
    // null. _tabs is handled the same way.
    _customerBar = nullptr;
    if (wide) {
        _tabs = nullptr;
        auto *columns = new QHBoxLayout;
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(0);
        _filter->setFixedWidth(220);
        columns->addWidget(_filter);
        auto *middle = new QVBoxLayout;
        middle->setContentsMargins(AppSpace::m, AppSpace::m, AppSpace::m, AppSpace::m);
        middle->setSpacing(AppSpace::sm);
        middle->addWidget(_field);
        _resultsStack->addWidget(_grid);
        _resultsStack->addWidget(_results);
        middle->addWidget(_resultsStack, 1);
        columns->addLayout(middle, 1);
        auto *order = new QWidget;
        order->setObjectName(QStringLiteral("orderColumn"));
        order->setFixedWidth(_returns ? 380 : 440);
        order->setAttribute(Qt::WA_StyledBackground);
        auto *orderLayout = new QVBoxLayout(order);
        orderLayout->setContentsMargins(0, 0, 0, 0);
        orderLayout->setSpacing(0);
        orderLayout->addWidget(_lines, 1);
        orderLayout->addWidget(_totals);
        orderLayout->addWidget(_actions);
        columns->addWidget(order);
        outer->addLayout(columns, 1);
    } else if (_returns) {
        _tabs = nullptr;
        auto *column = new QVBoxLayout;
        column->setContentsMargins(AppSpace::sm, AppSpace::s, AppSpace::sm, 0);
        column->setSpacing(AppSpace::xs);
        column->addWidget(_field);
        column->addWidget(_filter);
        _resultsStack->addWidget(_grid);
        _resultsStack->addWidget(_results);
        column->addWidget(_resultsStack, 1);
        outer->addLayout(column, 1);
        // The height is capped so that the grid above keeps its room; _onSaleChanged hides the
        // list while the return has no lines.
        _lines->setMaximumHeight(200);
        _lines->setObjectName(QStringLiteral("returnLines"));
        outer->addWidget(_lines);
        outer->addWidget(_totals);
        outer->addWidget(_actions);
    } else {
        auto *fieldBox = new QVBoxLayout;
        fieldBox->setContentsMargins(AppSpace::sm, AppSpace::s, AppSpace::sm, AppSpace::xs);
        fieldBox->addWidget(_field);
        outer->addLayout(fieldBox);
        // In this form page 0 holds everything below the field, so search results cover the tabs,
        // customer bar, totals and buttons. In the other two forms they cover only the grid.
        auto *below = new QWidget;
        auto *belowLayout = new QVBoxLayout(below);
        belowLayout->setContentsMargins(0, 0, 0, 0);
        belowLayout->setSpacing(0);
        _tabs = new QTabWidget;
        _tabs->setObjectName(QStringLiteral("saleTabs"));
        _tabs->setDocumentMode(true);
        // Choosing a tab must not take the keyboard focus from the field, where a scanner types.
        _tabs->setFocusPolicy(Qt::NoFocus);
        _tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
        _tabs->tabBar()->setExpanding(true);
        _tabs->addTab(_lines, SaleTexts::tabOrder());
        auto *items = new QWidget;
        auto *itemsLayout = new QVBoxLayout(items);
        itemsLayout->setContentsMargins(AppSpace::s, AppSpace::xs, AppSpace::s, AppSpace::xs);
        itemsLayout->addWidget(_filter);
        itemsLayout->addWidget(_grid, 1);
        _tabs->addTab(items, SaleTexts::tabItems());
        _tabs->setCurrentIndex(0);
        belowLayout->addWidget(_tabs, 1);
        _customerBar = new CustomerBar(*_sale);
        belowLayout->addWidget(_customerBar);
        belowLayout->addWidget(_totals);
        belowLayout->addWidget(_actions);
        _resultsStack->addWidget(below);
        _resultsStack->addWidget(_results);
        outer->addWidget(_resultsStack, 1);
    }
    // A result list that was open before the rebuild stays open, with the rows given to it above.
    _resultsStack->setCurrentIndex(_resultsShown ? 1 : 0);
    // The new widgets missed all earlier changed signals, so they are filled by hand. This has to
    // follow the branches, which set _tabs and _customerBar.
    _onSaleChanged();
    _body->show();
    if (hadFocus || isVisible()) _focusField();
}

// ---- submissions -------------------------------------------------------------------------

void SalePage::_enqueue(Job job) {
    _queue.push_back(std::move(job));
    if (!_processing) _tasks->start(_drain(), [] {});
}

// Runs the queued jobs strictly in turn until none is left, including those added during a wait.
// When the page is gone it returns without resetting _processing, since the member no longer
// exists.
QCoro::Task<void> SalePage::_drain() {
    QPointer<SalePage> self = this;
    _processing = true;
    while (!_queue.empty()) {
        // The job leaves the queue before it runs, so the queue holds only waiting jobs and new
        // ones can be appended during the wait.
        Job job = std::move(_queue.front());
        _queue.pop_front();
        std::exception_ptr failure;
        try {
            co_await job();
        } catch (...) {
            // The exception is carried out of the catch block so that the page can be tested
            // before a message is shown on it.
            failure = std::current_exception();
        }
        if (!self) co_return;
        // A failed lookup ends that submission with a message; the next ones still run.
        if (failure) _snack(TaskLauncher::messageOf(failure, ConnectionTexts::genericError()), true);
        // Sent for failed jobs as well, once per job.
        emit submissionDone();
    }
    _processing = false;
}

// Tries the readings of the text from the most exact to the loosest: quantity command, barcode,
// scale label, then text search. The first that fits ends the method. The delay timer is stopped
// first, so the same text is not also searched as typed text.
QCoro::Task<void> SalePage::_submit(QString text) {
    QPointer<SalePage> self = this;
    _debounce->stop();
    text = text.trimmed();
    if (text.isEmpty()) {
        _resetSearch();
        co_return;
    }
    // Tested before any lookup, so a quantity command is not mistaken for a product code.
    if (_sale->applyQtyCommand(text)) {
        _resetSearch();
        co_return;
    }
    // The lookup takes its argument by move, so it gets a copy; the text is needed again for the
    // later readings and for messages.
    QString code = text;
    std::optional<Product> found = co_await _services.products->byBarcode(std::move(code));
    if (!self) co_return;
    if (found) {
        std::optional<QString> barcode = text;
        co_await _add(std::move(*found), std::move(barcode), 1);
        co_return;
    }
    // The list is empty when the text does not read as a scale label, and the method then goes on
    // to the text search.
    const std::vector<ScaleBarcode> candidates = ScaleBarcode::candidates(text.toStdString());
    if (!candidates.empty()) {
        for (const ScaleBarcode &candidate : candidates) {
            // One label can be read in several ways. They are tried in order, and the first whose
            // code belongs to a known product wins. The cart line gets that code, not the whole
            // label.
            QString candidateCode = QString::fromStdString(candidate.barcode);
            std::optional<QString> barcode = candidateCode;
            std::optional<Product> weighed = co_await _services.products->byBarcode(std::move(candidateCode));
            if (!self) co_return;
            if (weighed) {
                // The label gives grams and the cart counts in thousands of them: 1250 becomes a
                // quantity of 1.25.
                const double qty = double(candidate.grams) / 1000.0;
                co_await _add(std::move(*weighed), std::move(barcode), qty);
                co_return;
            }
        }
        // At the till a weighed-item label is never searched by name; a return searches it.
        if (!_returns) {
            co_await _notFound(text);
            co_return;
        }
    }
    QString query = text;
    std::vector<Product> rows = co_await _services.products->search(std::move(query), 50);
    if (!self) co_return;
    // A single match is taken as the product meant and added without showing a list. Several
    // matches are listed; so is an empty result in a return, because products are defined only
    // from a sale.
    if (rows.size() == 1) {
        Product only = rows.front();
        co_await _add(std::move(only), std::nullopt, 1);
    } else if (rows.empty() && !_returns) {
        co_await _notFound(text);
    } else {
        _showResults(std::move(rows));
        // The text stays for the cashier to refine, unless something new was typed meanwhile.
        if (_field->text().isEmpty()) {
            _field->setTextQuietly(text);
            // Marks the text as put back by the program and not typed, so that _hideResults may
            // clear it later.
            _keptText = text;
        }
    }
}

// The common last step for scans, labels, single matches and taps. It hides the results and
// returns the focus only after the controller has taken the product; if that throws, the list
// stays and _drain shows the message.
QCoro::Task<void> SalePage::_add(Product product, std::optional<QString> barcode, double qty) {
    QPointer<SalePage> self = this;
    _debounce->stop();
    // Stock and name are read before the product is moved away below. An empty stock value gives
    // no warning.
    const std::optional<double> stock = product.quantity;
    const QString name = product.name;
    QString language = _language();
    co_await _sale->addProduct(std::move(product), std::move(language), std::move(barcode), qty);
    if (!self) co_return;
    // This only warns: the product is already in the cart, even with a stock of 0.
    if (_hooks.inventoryEnabled && !_returns && stock && *stock <= 0) {
        _snack(SaleTexts::stockOutWarning() + QStringLiteral(": ") + name, true);
    }
    _hideResults();
    _focusField();
}

// The search is reset before anything is asked, so the field is empty when the dialog or message
// appears. Only a cashier allowed to define products gets the offer; others, or no cashier, get
// the message.
QCoro::Task<void> SalePage::_notFound(QString text) {
    QPointer<SalePage> self = this;
    _resetSearch();
    const std::optional<Cashier> cashier = _services.storage ? _services.storage->cashier() : std::nullopt;
    if (cashier && cashier->canDefineProduct) {
        co_await _offerDefineProduct(std::move(text));
        co_return;
    }
    if (self) _snack(SaleTexts::unknownBarcode(text), true);
}

// Asks first, then opens the sheet and adds the finished product to the cart. Declining, or
// closing the sheet without a product, leaves everything as it was.
QCoro::Task<void> SalePage::_offerDefineProduct(QString text) {
    QPointer<SalePage> self = this;
    ConfirmOptions options;
    options.confirmLabel = ProductTexts::defineProduct();
    options.destructive = false;
    options.icon = style()->standardIcon(QStyle::SP_FileDialogNewFolder);
    QString message = SaleTexts::unknownBarcode(text);
    const bool define = co_await confirmAction(this, std::move(message), QString(), std::move(options));
    if (!self || !define) co_return;
    std::vector<ProductGroup> groups = _groups;
    QString language = _language();
    QString barcode = text;
    std::optional<Product> product;
    if (_hooks.defineProduct) {
        product = co_await _hooks.defineProduct(this, std::move(barcode), std::move(groups), language);
    } else {
        // Made on first use and kept for later sheets.
        if (!_productService) _productService = std::make_shared<ProductService>(_services.api);
        std::shared_ptr<ProductRepository> repository = _services.products;
        std::shared_ptr<ProductService> service = _productService;
        // The sheet gets a copy, because language is still needed for addProduct afterwards.
        QString code = language;
        product = co_await showDefineProductSheet(this, std::move(barcode), std::move(groups), std::move(code), std::move(repository),
                                                  std::move(service));
    }
    if (!self || !product) co_return;
    // This already runs inside a queued job, so the product is added directly; waiting here for
    // another queued job would mean waiting for itself.
    co_await _sale->addProduct(std::move(*product), std::move(language));
    if (!self) co_return;
    // The new product may belong in the tiles now shown, so groups and grid are read again.
    _loadGroups();
    _loadGrid();
    _snack(ProductTexts::productAdded(), false);
    _focusField();
}

// ---- search as you type ------------------------------------------------------------------

void SalePage::_onSearchChanged(const QString &text) {
    // Each edit restarts the delay, so the search runs only after a pause in typing. An emptied
    // field hides the list at once. Clearing _keptText makes the text the cashier's own, which
    // _hideResults then leaves alone.
    _debounce->stop();
    _keptText.clear();
    if (text.trimmed().isEmpty()) {
        _hideResults();
        return;
    }
    _debounce->start();
}

void SalePage::_runSearch() {
    const QString query = _field->text();
    if (query.trimmed().isEmpty()) return;
    // This search only lists rows and does not touch the cart, so it runs beside the job queue and
    // not in it.
    _tasks->start(
        _services.products->search(query, 50),
        [this, query](std::vector<Product> rows) {
            // Rows of a text no longer in the field (taken by Enter or edited since) are dropped.
            if (_field->text() != query) return;
            _showResults(std::move(rows));
        },
        [this](std::exception_ptr error) { _snack(TaskLauncher::messageOf(error, ConnectionTexts::genericError()), true); },
        QStringLiteral("search"));
}

void SalePage::_showResults(std::vector<Product> rows) {
    // The rows are kept in a member as well, so that _build can fill a new list after a change of
    // form.
    _resultRows = std::move(rows);
    _results->setProducts(_resultRows);
    _resultsShown = true;
    _resultsStack->setCurrentIndex(1);
    emit resultsChanged();
}

void SalePage::_hideResults() {
    _resultRows.clear();
    _results->setProducts({});
    _resultsShown = false;
    _resultsStack->setCurrentIndex(0);
    // If Enter on "milk" listed several rows and put "milk" back, hiding the list clears it. If
    // the cashier has since made it "milk 2", _keptText is empty and the typed text stays.
    if (!_keptText.isEmpty() && _field->text() == _keptText) _field->setTextQuietly(QString());
    _keptText.clear();
}

void SalePage::_resetSearch() {
    _debounce->stop();
    _hideResults();
    _focusField();
}

void SalePage::_focusField() {
    if (isVisible()) _field->focusField();
}

// Empties the field but leaves the list on screen; _add hides it when the product is in the cart.
void SalePage::_clearTypedText() {
    _debounce->stop();
    _keptText.clear();
    _field->setTextQuietly(QString());
}

namespace {

// Tells which widgets use typed characters themselves, so that the key filter does not take keys
// from a text or number editor on this screen.
bool takesText(const QWidget *widget) {
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

}  // namespace

// Installed on the application, so it sees the events of every object in the program. It passes on
// all but key presses meant for this screen, and redirects printable keys to the search field.
bool SalePage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !isVisible()) return QWidget::eventFilter(watched, event);
    auto *target = qobject_cast<QWidget *>(watched);
    // The screen's own controls, or its window itself when nothing has the focus (after Escape).
    const bool here = target && (target == this || isAncestorOf(target) ||
                                 (target == window() && !QApplication::focusWidget()));
    // isAncestorOf looks only within one window, so keys typed in an open dialog pass untouched.
    // The field's own editor must be excluded: the copy sent below comes through this filter again
    // and would otherwise be resent without end.
    if (!here || target == _field->edit() || takesText(target)) return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Shift and the keypad are part of ordinary typing, as in capitals and keypad digits. Any
    // other modifier marks a shortcut, which goes to its usual receiver.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier) return QWidget::eventFilter(watched, event);
    // A control reached with Tab is pressed with Enter.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QAbstractButton *>(target)) {
            // The key is consumed even when the button is disabled, so Enter does not travel on to
            // a parent.
            if (button->isEnabled()) button->click();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // Printable keys (a scanner's burst, a typed name) go on in the field, which takes the focus.
    const QString text = key->text();
    // Arrow and function keys carry no text, and Escape carries a control character. A space is
    // left to the focused control, which it may press.
    if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace()) return QWidget::eventFilter(watched, event);
    _field->focusField();
    // Moving the focus alone would lose the key that caused it. If "4006" is scanned while a
    // button has the focus, the 4 is sent on as a copy and the rest arrives in the field by
    // itself.
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(_field->edit(), &copy);
    return true;
}

// ---- grid and groups ---------------------------------------------------------------------

void SalePage::selectGroup(std::optional<std::int64_t> groupId) {
    // Stored first, because the filter and _loadGrid both read it. No value stands for the quick
    // products instead of a group.
    _group = groupId;
    _filter->setGroups(_groups, _group, _language());
    _loadGrid();
}

void SalePage::_loadGroups() {
    _tasks->start(
        _services.products->groups(),
        [this](std::vector<ProductGroup> groups) {
            _groups = std::move(groups);
            // Filter and selection are read when the groups arrive, so a rebuild or a new choice
            // made during the load is respected.
            _filter->setGroups(_groups, _group, _language());
        },
        {}, QStringLiteral("groups"));
}

void SalePage::_loadGrid() {
    auto done = [this](std::vector<Product> rows) {
        // Stored before being shown, so that the next _build starts from these rows.
        _gridProducts = std::move(rows);
        _grid->setProducts(_gridProducts);
        ++_gridLoads;
        emit gridLoaded();
    };
    if (_group) {
        _tasks->start(_services.products->productsByGroup(*_group), done, {}, QStringLiteral("grid"));
    } else {
        _tasks->start(_services.products->quickProducts(), done, {}, QStringLiteral("grid"));
    }
}

void SalePage::_onSyncChanged() {
    const bool busy = _services.sync->busy();
    // Only the step from busy to idle reloads. A signal during the sync, or one while idle, just
    // updates the remembered state.
    if (_lastSyncBusy && !busy) {
        _loadGroups();
        _loadGrid();
        _tasks->start(_sale->refreshPromotions(), [] {});
        _tasks->start(_sale->loadConfig(), [] {});
    }
    _lastSyncBusy = busy;
}

// Brings the widgets of the present body in line with the controller. It runs on each changed
// signal and once at the end of _build, so it must cope with the forms that have no tabs or
// customer bar.
void SalePage::_onSaleChanged() {
    _lines->rebuild();
    _totals->rebuild();
    _actions->rebuild();
    if (_customerBar) _customerBar->rebuild();
    if (_returns && !_wide) _lines->setVisible(!_sale->isEmpty());
    const QString symbol = _sale->currencySymbol();
    _grid->setCurrencySymbol(symbol);
    _results->setCurrencySymbol(symbol);
    if (_tabs) {
        // Counts lines, not quantities: one line with a quantity of 3 shows 1.
        const int count = static_cast<int>(_sale->lines().size());
        QWidget *badge = _tabs->tabBar()->tabButton(0, QTabBar::RightSide);
        if (count == 0) {
            if (badge) badge->hide();
        } else {
            auto *label = qobject_cast<QLabel *>(badge);
            // The label is made the first time the cart has a line. After that it is only hidden
            // and shown, so the tab keeps one badge.
            if (!label) {
                label = new QLabel;
                label->setObjectName(QStringLiteral("tabBadge"));
                label->setAlignment(Qt::AlignCenter);
                label->setMinimumSize(22, 22);
                _tabs->tabBar()->setTabButton(0, QTabBar::RightSide, label);
            }
            label->setText(QString::number(count));
            label->show();
        }
    }
}

// ---- actions -----------------------------------------------------------------------------

QCoro::Task<void> SalePage::_pay() {
    QPointer<SalePage> self = this;
    // An empty cart opens no payment sheet.
    if (_sale->isEmpty()) co_return;
    std::optional<PaymentResult> result;
    if (_hooks.pay) {
        result = co_await _hooks.pay(this, *_sale);
    } else {
        const bool autoPrint = _services.storage && _services.storage->deviceSettings().autoPrint;
        const std::optional<Cashier> cashier = _services.storage ? _services.storage->cashier() : std::nullopt;
        // Without a cashier, or a limit set for one, the sheet gets an empty limit.
        const std::optional<double> limit = cashier ? cashier->discountLimit : std::nullopt;
        std::shared_ptr<PrintService> print = _services.print;
        result = co_await showPaymentSheet(this, autoPrint, *_sale, limit, std::move(print));
    }
    // No result means that no payment was completed, so the results and the focus stay as they
    // are.
    if (!self || !result) co_return;
    if (_shiftCard) _tasks->start(_shiftCard->refresh(), [] {});
    _hideResults();
    _focusField();
}

void SalePage::_hold() {
    // Only a failure is reported. The focus returns to the field at once, without waiting for the
    // hold to finish.
    _tasks->start(_sale->hold(), [this](HeldCartResult result) {
        if (!result.ok()) _snack(heldCartMessage(result), true);
    });
    _focusField();
}

QCoro::Task<void> SalePage::_cancel() {
    QPointer<SalePage> self = this;
    ConfirmOptions options;
    options.confirmLabel = HomeTexts::confirm();
    options.destructive = true;
    QString message = SaleTexts::cancelOrderConfirm();
    const bool yes = co_await confirmAction(this, std::move(message), QString(), std::move(options));
    if (self && yes) _sale->cancel();
}

// Answers yes at once for an empty cart. Otherwise the cashier decides, and the answer is no if
// the page was deleted while the question was open.
QCoro::Task<bool> SalePage::_mayLeave() {
    if (_sale->lines().empty()) co_return true;
    QPointer<SalePage> self = this;
    ConfirmOptions options;
    options.confirmLabel = SaleTexts::leaveCartConfirm();
    QString message = SaleTexts::leaveCartMessage();
    QString title = SaleTexts::leaveCartTitle();
    const bool leave = co_await confirmAction(this, std::move(message), std::move(title), std::move(options));
    co_return leave && self;
}

QCoro::Task<void> SalePage::_editPrice(int index) {
    QPointer<SalePage> self = this;
    const std::vector<CartLine> lines = _sale->lines();
    if (index < 0 || index >= static_cast<int>(lines.size())) co_return;
    // A copy of the line, so the dialog's limits stay valid if the cart changes while it is open.
    // An index outside the list has already ended the method.
    const CartLine line = lines[static_cast<std::size_t>(index)];
    std::optional<double> price = co_await showEditPriceDialog(this, line.minPrice, line.price);
    if (!self || !price) co_return;
    // A false result means the price was refused, and the cashier is told that it lies below the
    // minimum.
    if (!_sale->setLinePrice(index, *price)) showError(this, SaleTexts::priceBelowMin());
}

// Takes the hook by value, so the function and what it captured live until the wait is over. The
// flags choose what follows: settings reload the grid without taking the focus, and returns take
// the focus without a reload.
QCoro::Task<void> SalePage::_runHook(std::function<QCoro::Task<void>(QWidget *)> hook, bool refocus, bool reloadGrid) {
    QPointer<SalePage> self = this;
    if (!hook) co_return;
    co_await hook(this);
    if (!self) co_return;
    if (reloadGrid) _loadGrid();
    if (refocus) _focusField();
}

QCoro::Task<void> SalePage::_openReceipt() {
    QPointer<SalePage> self = this;
    bool saved = false;
    if (_hooks.receipt) {
        saved = co_await _hooks.receipt(this);
    } else {
        std::shared_ptr<SalePushService> push = _services.push;
        const int decimals = _sale->totals().currency.decimals;
        saved = co_await showStandaloneReceiptSheet(this, std::move(push), decimals);
    }
    // A sheet closed without saving gives no message.
    if (!self || !saved) co_return;
    _snack(ReceiptTexts::receiptSaved(), false);
    _focusField();
}

// Called by the shift card, so the card exists here. With a shift it opens the details; without
// one it first offers to open a shift and then shows that one.
QCoro::Task<void> SalePage::_openShiftFromCard(std::optional<ShiftWithSummary> shift) {
    QPointer<SalePage> self = this;
    std::optional<ShiftWithSummary> chosen = std::move(shift);
    if (!chosen) {
        std::shared_ptr<ShiftService> shifts = _services.shifts;
        chosen = co_await showOpenShiftDialog(this, std::move(shifts));
        if (!self) co_return;
    }
    if (chosen) {
        ShiftScreenServices services;
        services.shifts = _services.shifts;
        services.sales = _services.sales;
        services.push = _services.push;
        services.products = _services.products;
        services.print = _services.print;
        const std::optional<Cashier> cashier = _services.storage ? _services.storage->cashier() : std::nullopt;
        // Without storage or a cashier the right to cancel is refused.
        const bool mayCancel = cashier && cashier->canCancel;
        QString symbol = _sale->currencySymbol();
        co_await openShiftDetailScreen(this, std::move(services), chosen->first.id, std::move(symbol), mayCancel);
        if (!self) co_return;
    }
    // Also reached when no shift was opened, so the card shows the present state in either case.
    co_await _shiftCard->refresh();
    if (self) _focusField();
}

void SalePage::_snack(const QString &text, bool error) {
    showSnack(this, error ? SnackKind::error : SnackKind::success, text, kSnackMs);
}

QWidget *SalePage::_returnBar() {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("returnBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(AppSpace::s, 0, AppSpace::l, 0);
    row->addWidget(pageBackButton());
    row->addWidget(new QLabel(SaleTexts::returnsTitle()));
    row->addStretch(1);
    auto *held = new QToolButton;
    held->setObjectName(QStringLiteral("heldOrdersButton"));
    held->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    held->setToolTip(SaleTexts::heldOrders());
    held->setFocusPolicy(Qt::NoFocus);
    held->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto follow = [this, held] {
        const int count = static_cast<int>(_sale->held().size());
        held->setVisible(count > 0);
        held->setText(QString::number(count));
    };
    // The button is the context of the connection, so the handler ends with it when a rebuild
    // deletes the bar. With the page as context it would go on using a deleted button.
    connect(_sale.get(), &ObservableSignals::changed, held, follow);
    // Sets the first state by hand, since no signal comes with the building; with no held orders
    // the button starts hidden.
    follow();
    connect(held, &QToolButton::clicked, this, [this] { _tasks->start(_heldSheet(), [] {}); });
    row->addWidget(held);
    return bar;
}

QCoro::Task<void> SalePage::_heldSheet() {
    QPointer<SalePage> self = this;
    co_await showHeldOrdersSheet(this, *_sale);
    if (self) _focusField();
}

// Saves with a default request and no payment sheet. The success message comes before printing, so
// a failed print does not put the saved return in doubt.
QCoro::Task<void> SalePage::_saveReturn() {
    QPointer<SalePage> self = this;
    PayRequest request;
    std::optional<PaymentResult> result = co_await _sale->payAndSave(std::move(request));
    if (!self || !result) co_return;
    _snack(SaleTexts::returnSaved(), false);
    _focusField();
    // Needs both the setting and a printer, so a device without a printer shows no print error
    // after each return.
    const bool autoPrint = _services.storage && _services.storage->deviceSettings().autoPrint && _services.storage->hasPrinter();
    if (autoPrint && _services.print && _services.sales) co_await _printReturn(result->clientUuid);
}

QCoro::Task<void> SalePage::_printReturn(QString clientUuid) {
    QPointer<SalePage> self = this;
    // Local pointers keep the repository and the print service alive through the waits, even if
    // the page is deleted.
    std::shared_ptr<SaleRepository> sales = _services.sales;
    std::shared_ptr<PrintService> print = _services.print;
    std::optional<SaleInvoice> invoice = co_await sales->invoiceByUuid(std::move(clientUuid));
    if (!self || !invoice) co_return;
    SaleInvoice row = *invoice;
    // The job owns its service pointer and its copy of the invoice, so it does not depend on the
    // page while printing.
    std::function<QCoro::Task<PrintResult>()> job = [print, row] { return print->printSaleInvoice(row); };
    const PrintResult printed = co_await withPrintingDialog<PrintResult>(this, std::move(job));
    if (!self || printed.ok()) co_return;
    const QString message = printMessage(printed);
    // Success stays silent. A failure without a text of its own gets the general one.
    _snack(message.isEmpty() ? PrintTexts::printFailed() : message, true);
}

// Opens a second page of this class in its own window and waits until it closes. That page makes
// its own controller, so its lines do not mix with the sale left open behind it. The hooks are
// empty, so it uses the built-in sheets and shows no stock badges.
QCoro::Task<void> openReturnScreen(QWidget *context, SaleScreenServices services) {
    auto *page = new QDialog(context, Qt::Window);
    page->setObjectName(QStringLiteral("returnPage"));
    page->setWindowTitle(SaleTexts::returnsTitle());
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SalePage(std::move(services), SaleScreenHooks{}, SaleMode::returns));
    if (context) page->resize(context->window()->size());
    co_await runModal(page);
}

}  // namespace kelu

// SaleController: the cart and the current sale of one point-of-sale screen (the sale screen in
// mode sale, the return screen in mode returns). It holds the cart lines, the attached customer,
// the header discount, the parked carts, the POS configuration and the active promotions; it
// prices every line from the customer's price list and the line's sales unit, gives the totals,
// and saves the cart as a local sale or return with its receipts before the upload starts.
//
// Every change ends with changed(); the screens rebuild from the getters. A repricing that runs
// without being awaited changes a line's price after the first notification and notifies again.
// Line operations take indices of lines(); an index outside it changes nothing (false).
//
// Asynchronous calls take their arguments by value: a caller inside a coroutine builds them as
// named locals before the co_await (docs/ARCHITECTURE.md, the g++ 12 temporaries trap).
#pragma once

#include "core/utils/observable.h"
#include "data/services/pos_customer_directory.h"
#include "domain/pos/cart_line.h"
#include "domain/pos/pos_config.h"
#include "domain/pos/pos_customer.h"
#include "domain/pos/sale_tender_plan.h"
#include "domain/pos/sale_totals.h"
#include "domain/pricing/pos_price_list.h"
#include "domain/promotions/promo_outcome.h"
#include "domain/promotions/promotion_engine.h"
#include "domain/promotions/promotion_rule.h"
#include "features/till/held_cart.h"
#include "features/till/sale_payment.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

struct Product;
class PosPricing;
class ProductRepository;
class PromotionRepository;
template <typename R> class QueryWatch;
class SalePushService;
class SaleRepository;
class ScanSoundService;
class SequenceService;
class StorageService;
class V2Api;

enum class SaleMode { sale, returns };

class SaleController : public ObservableSignals {
public:
    // The text of a sync-metadata entry, none when absent.
    using MetaReader = std::function<QCoro::Task<std::optional<QString>>(QString key)>;

    struct Collaborators {
        std::shared_ptr<ProductRepository> products;
        std::shared_ptr<PromotionRepository> promotions;
        std::shared_ptr<SalePushService> push;
        std::shared_ptr<SaleRepository> sales;
        std::shared_ptr<SequenceService> sequences;
        std::shared_ptr<StorageService> storage;
        MetaReader readMeta;
    };

    // Starts listening to the number of documents not yet uploaded at once.
    explicit SaleController(Collaborators collaborators, SaleMode mode = SaleMode::sale, QObject *parent = nullptr);
    ~SaleController() override;

    // ---- set-up ----------------------------------------------------------------------
    // Warms up the scan sound, loads the configuration and the promotions, then starts
    // loadHeld and syncPending without waiting.
    QCoro::Task<void> init();
    // "v2_price_lists", "v2_pos_settings", "v2_cash_accounts", "v2_payment_methods" of the sync
    // metadata. A failure ends the load silently: what was read stays.
    QCoro::Task<void> loadConfig();
    void applyConfig(PosConfig config);
    // Stops the unsent-count listener and releases the scan sound player.
    void dispose();

    // The cloud client, needed only to create customers; set by the owning screen.
    std::shared_ptr<V2Api> api;

    // ---- cart ------------------------------------------------------------------------
    // Adds the product, or adds to its line's quantity (the line is then repriced). A barcode
    // only chooses the sales unit.
    QCoro::Task<void> addProduct(Product product, QString languageCode, std::optional<QString> barcode = std::nullopt,
                                 double qty = 1);
    // "+n", "-n", "*n" (n a number above 0) on the last added line; false for any other text.
    bool applyQtyCommand(const QString &text);
    bool setLineQty(int index, double qty);
    bool increment(int index);
    bool decrement(int index);
    bool removeAt(int index);
    // Refused without the price-edit right, for a price not above 0 or below the line's floor.
    bool setLinePrice(int index, double price);
    // Refused without a discount limit, for negative inputs, over the limit or over the gross.
    bool setLineDiscount(int index, double percent, double value);
    // The header discount; a negative part counts as 0. An amount wins over the percent.
    void setDiscount(double percent = 0, double value = 0);
    void clearDiscount();
    // Attaches (none: removes) the customer and reprices every line, awaiting each.
    QCoro::Task<void> setCustomer(std::optional<PosCustomer> customer);
    // Empties the cart, removes the customer and the header discount.
    void cancel();

    // ---- held carts ------------------------------------------------------------------
    std::vector<HeldCart> held() const { return _held; }
    QCoro::Task<HeldCartResult> loadHeld();
    // Parks the cart: written first, then the cart is emptied. Nothing happens to an empty cart.
    QCoro::Task<HeldCartResult> hold();
    // Brings a held cart back, parking the open one at the end of the list.
    QCoro::Task<HeldCartResult> resumeHeld(int index);
    QCoro::Task<HeldCartResult> removeHeldAt(int index);

    // ---- promotions and totals -------------------------------------------------------
    QCoro::Task<void> refreshPromotions();
    const PromoOutcome &promo() const;
    const SaleTotals &totals() const;
    // The promotion discount each line carries in the totals (a product's discount once,
    // shared among its lines), in cart order.
    std::vector<double> linePromoDiscounts() const;
    double grandTotal() const;
    double subtotal() const;
    double taxAmount() const;
    double discountAmount() const;
    // The cashier's discounts on single lines, summed.
    double lineDiscounts() const;
    double promoDiscount() const;
    double roundingAmount() const;
    double discountEffectivePercent() const;

    // ---- saving ----------------------------------------------------------------------
    // Writes the invoice and its receipts in one transaction, empties the cart and starts the
    // upload without waiting. None, with the cart as it was, when the cart is empty, a save is
    // running, the cashier may not leave the amount on account, a walk-in customer handed over
    // less cash than due, or anything failed.
    QCoro::Task<std::optional<PaymentResult>> payAndSave(PayRequest request);
    // Uploads the pending documents; the result is dropped.
    QCoro::Task<void> syncPending();

    // ---- getters ---------------------------------------------------------------------
    SaleMode mode() const { return _mode; }
    bool busy() const { return _busy; }
    int unsentCount() const { return _unsentCount; }
    std::vector<CartLine> lines() const;
    bool isEmpty() const { return _lines.empty(); }
    double totalQty() const;
    const std::optional<PosCustomer> &customer() const { return _customer; }
    const PosConfig &config() const { return _config; }
    // The repository the sale is saved through (the payment sheet reads the saved invoice).
    std::shared_ptr<SaleRepository> salesRepository() const { return _sales; }
    double headerDiscountPercent() const { return _discountPercent; }
    double headerDiscountValue() const { return _discountValue; }
    QString currency() const;
    QString currencySymbol() const;
    bool canEditPrice() const;
    bool canSellCredit() const;
    double discountLimit() const;
    bool canDiscountLines() const { return discountLimit() > 0; }

    PosCustomerDirectory customers() const;
    QCoro::Task<std::optional<PosCustomer>> customerById(std::int64_t id);
    // The verdict for the attached customer.
    QCoro::Task<CreditVerdict> creditVerdict(double amount);

private:
    using LinePtr = std::shared_ptr<CartLine>;

    void _notify();
    int _indexOfKey(const std::string &key) const;
    bool _validIndex(int index) const { return index >= 0 && index < int(_lines.size()); }
    PosPricing _pricingOf(const Product &product) const;
    double _unitPrice(const PosPricing &pricing, const Product &product, std::optional<std::int64_t> unitId,
                      double qty) const;
    // Sets the line's price for its unit and quantity; false when the controller was destroyed
    // meanwhile.
    QCoro::Task<bool> _reprice(LinePtr line);
    // Reprices without the caller waiting, then notifies.
    void _repriceLater(LinePtr line);
    void _setQty(int index, double qty);
    QCoro::Task<void> _loadPromotions();
    // The cash tender, the card tender and the further ones, in payments_json order.
    std::vector<PosPayment> _tendersOf(const TenderPlan &plan, std::optional<std::int64_t> preferredAccount,
                                       const std::vector<PosPayment> &extras) const;
    void _clearSale();
    QString _docType() const;

    std::shared_ptr<ProductRepository> _products;
    std::shared_ptr<PromotionRepository> _promotions;
    std::shared_ptr<SaleRepository> _sales;
    std::shared_ptr<SequenceService> _sequences;
    std::shared_ptr<SalePushService> _push;
    std::shared_ptr<StorageService> _storage;
    MetaReader _readMeta;
    SaleMode _mode;
    std::optional<PosCustomer> _customer;
    std::vector<PosPriceList> _priceLists;
    std::unique_ptr<ScanSoundService> _sound;
    std::unique_ptr<QueryWatch<std::int64_t>> _unsentWatch;
    std::vector<LinePtr> _lines;
    std::vector<HeldCart> _held;
    bool _busy = false;
    int _unsentCount = 0;
    PosConfig _config;
    std::vector<PromotionRule> _activePromotions;
    PromotionItemSets _promoItems;
    mutable std::optional<PromoOutcome> _promoCache;
    mutable std::optional<SaleTotals> _totalsCache;
    double _discountPercent = 0;
    double _discountValue = 0;
    std::optional<std::string> _lastKey;
};

}  // namespace kelu

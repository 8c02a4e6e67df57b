/*
 * Keeps the state of one sale or return at the till: cart lines, customer, discounts, held carts,
 * and the prices and totals that follow from them. Changes end in _notify(), which drops the
 * cached promotions and totals and tells the listeners; promo() and totals() rebuild them on the
 * next request. Database work runs in coroutines that may outlast the controller, so they watch it
 * through a QPointer. Lines are shared pointers, which lets a coroutine hold a line while the cart
 * changes. payAndSave() turns a snapshot of the cart into an invoice with receipts and then starts
 * the upload.
 */
#include "features/till/sale_controller.h"

#include "base/outcome/exception_text.h"
#include "domain/calc/currency_registry.h"
#include "base/text/user_number.h"
#include "core/logging/app_logger.h"
#include "core/models/cashier.h"
#include "core/models/device_settings.h"
#include "core/models/store_config.h"
#include "core/services/storage_service.h"
#include "data/db/query_watch.h"
#include "data/repositories/domain_rows.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/promotion_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/repositories/tender_receipts.h"
#include "data/services/sale_push_service.h"
#include "data/services/scan_sound_service.h"
#include "data/services/sequence_service.h"
#include "domain/pos/held_cart_lines.h"
#include "domain/pos/promo_line_shares.h"
#include "domain/pos/sale_tender_plan.h"
#include "domain/pricing/pos_pricing.h"
#include "domain/promotions/promo_line.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <exception>

namespace kelu {

namespace {

// In percentage points. A discount typed as a value is turned into a percent by division, which
// can land a hair above the limit it is meant to equal.
constexpr double kDiscountLimitSlack = 0.001;

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The trimmed text, none when that is empty.
std::optional<QString> trimmedOrNone(const std::optional<QString> &text) {
    if (!text) return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

void logFailure(const char *what, const std::string &error) {
    AppLogger::instance().warn(LogCategory::app, what, {.error = error});
}

// Touches no member of the controller, so the held-cart coroutines can call it after a failure
// before they know whether the controller still exists.
HeldCartResult heldFailure(const std::exception_ptr &error) {
    const std::string text = exceptionText(error);
    logFailure("held cart not changed", text);
    return HeldCartResult::failure(HeldCartCode::failed, text);
}

// Both "lines" and "line_promos" are keyed by product id, not by cart position. A product with two
// promotions has one total under "lines" and a list of two name and value entries under
// "line_promos".
Json promoJsonOf(const PromoOutcome &promo, const SaleTotals &totals) {
    Json lines = Json::object();
    for (const auto &[productId, discount] : promo.lines) lines[productId] = discount;
    Json linePromos = Json::object();
    for (const auto &[productId, applied] : promo.applied) {
        Json list = Json::array();
        for (const AppliedPromotion &promotion : applied) {
            Json entry = Json::object();
            entry["name"] = promotion.name;
            entry["value"] = promotion.amount;
            list.push_back(std::move(entry));
        }
        linePromos[productId] = std::move(list);
    }
    Json out = Json::object();
    out["lines"] = std::move(lines);
    out["line_promos"] = std::move(linePromos);
    out["invoice"] = totals.headerDiscountValue();
    out["rounding"] = totals.rounding();
    return out;
}

// What one save has worked out before the invoice row is made.
struct SaleDraft {
    const QString &uuid;
    const QString &number;
    const QDateTime &createdAt;
    QString docType;
    const std::optional<PosCustomer> &customer;
    const std::optional<Cashier> &cashier;
    const TenderPlan &plan;
    const SaleTotals &totals;
    const PromoOutcome &promo;
    const Json &items;
    const std::vector<PosPayment> &tenders;
};

std::optional<QString> textOrNone(const std::optional<std::string> &text) {
    if (!text) return std::nullopt;
    return QString::fromStdString(*text);
}

SaleInvoicesCompanion invoiceRowOf(const SaleDraft &d, const PayRequest &request) {
    SaleInvoicesCompanion invoice = SaleInvoicesCompanion::insert(d.uuid, d.createdAt);
    invoice.manualNumber = d.number;
    invoice.docType = d.docType;
    if (d.customer) {
        invoice.customerName.emplace(QString::fromStdString(d.customer->customerName));
        // The mobile number stored with the customer comes first; the one typed for this payment
        // is used when the customer has none or an empty one.
        const bool hasMobile = d.customer->mobile && !d.customer->mobile->empty();
        invoice.customerMobile.emplace(hasMobile ? textOrNone(d.customer->mobile) : trimmedOrNone(request.customerMobile));
        invoice.customerId.emplace(d.customer->partyId);
    } else {
        invoice.customerName.emplace(trimmedOrNone(request.customerName));
        invoice.customerMobile.emplace(trimmedOrNone(request.customerMobile));
        // The field is set to "no customer" on purpose, which is not the same as leaving it unset.
        invoice.customerId.emplace(std::nullopt);
    }
    invoice.paymentStatus.emplace(textOrNone(d.plan.paymentStatus));
    // The discount on the whole invoice is written as an amount, so the percent stays 0 even when
    // the cashier entered a percent.
    invoice.discountP = 0.0;
    invoice.discountV = d.totals.headerDiscountValue();
    invoice.subtotal = d.totals.gross.toDouble();
    invoice.taxAmount.emplace(d.totals.taxTotal());
    invoice.grandTotal = d.totals.grandTotal();
    invoice.paidAmount.emplace(d.plan.paid);
    invoice.paidCard = d.plan.card;
    invoice.cashierId.emplace(d.cashier ? std::optional<std::int64_t>(d.cashier->id) : std::nullopt);
    invoice.notes.emplace(trimmedOrNone(request.notes));
    invoice.itemsJson = QString::fromStdString(d.items.dump());
    invoice.promoJson = QString::fromStdString(promoJsonOf(d.promo, d.totals).dump());
    invoice.paymentsJson = QString::fromStdString(PosPayment::encode(d.tenders));
    return invoice;
}

}  // namespace

// Default payment methods stand in until loadConfig has read the stored ones. The watch on unsent
// sales starts here too, so its count can arrive before init() has run.
SaleController::SaleController(Collaborators c, SaleMode mode, QObject *parent)
    : ObservableSignals(parent),
      _products(std::move(c.products)),
      _promotions(std::move(c.promotions)),
      _sales(std::move(c.sales)),
      _sequences(std::move(c.sequences)),
      _push(std::move(c.push)),
      _storage(std::move(c.storage)),
      _readMeta(std::move(c.readMeta)),
      _mode(mode),
      _sound(std::make_unique<ScanSoundService>(QStringLiteral("scan_beep"))) {
    _config.paymentMethods = PosConfig::defaultPaymentMethods();
    _unsentWatch = _sales->watchUnsentCount();
    QueryWatch<std::int64_t> *watch = _unsentWatch.get();
    connect(watch, &QueryWatchBase::updated, this, [this, watch] {
        // Without a value the last known count is kept and no one is notified.
        if (!watch->value()) return;
        _unsentCount = int(*watch->value());
        _notify();
    });
}

SaleController::~SaleController() = default;

// Ends the watch, so that no further count arrives, and releases the sound. The cart itself is
// left as it is.
void SaleController::dispose() {
    _unsentWatch.reset();
    _sound->dispose();
}

// Has to follow each change of lines, customer, discounts, configuration or promotions, or the
// cached results would stay those of the old state. The caches go before the signal because
// listeners read the totals while handling it. References returned by promo() and totals() end
// here as well.
void SaleController::_notify() {
    _promoCache.reset();
    _totalsCache.reset();
    emit changed();
}

// ---- set-up --------------------------------------------------------------------------

QCoro::Task<void> SaleController::init() {
    _sound->warmUp();
    QPointer<SaleController> alive(this);
    co_await loadConfig();
    if (!alive) co_return;
    co_await _loadPromotions();
    if (!alive) co_return;
    auto held = loadHeld();
    (void)held;
    auto sync = syncPending();
    (void)sync;
}

QCoro::Task<void> SaleController::loadConfig() {
    // Without a reader the defaults from the constructor stay in force.
    if (!_readMeta) co_return;
    QPointer<SaleController> alive(this);
    try {
        const std::optional<QString> lists = co_await _readMeta(QStringLiteral("v2_price_lists"));
        if (!alive) co_return;
        // Keeps a missing entry apart from an empty one. The view points into the given string, so
        // that string must be a named local that lives until decode has returned; a temporary
        // would leave the view dangling.
        auto view = [](const std::optional<QString> &present, const std::string &text) {
            return present ? std::optional<std::string_view>(text) : std::nullopt;
        };
        const std::string listsText = lists.value_or(QString()).toStdString();
        _priceLists = PosPriceList::decode(view(lists, listsText));
        const std::optional<QString> settings = co_await _readMeta(QStringLiteral("v2_pos_settings"));
        if (!alive) co_return;
        const std::optional<QString> accounts = co_await _readMeta(QStringLiteral("v2_cash_accounts"));
        if (!alive) co_return;
        const std::optional<QString> methods = co_await _readMeta(QStringLiteral("v2_payment_methods"));
        if (!alive) co_return;
        const std::string settingsText = settings.value_or(QString()).toStdString();
        const std::string accountsText = accounts.value_or(QString()).toStdString();
        const std::string methodsText = methods.value_or(QString()).toStdString();
        // Reached after all the reads have succeeded. An exception before this point is logged and
        // leaves _config as it was.
        applyConfig(PosConfig::decode(view(accounts, accountsText), view(methods, methodsText),
                                      view(settings, settingsText)));
    } catch (const std::exception &e) {
        logFailure("POS configuration not loaded", e.what());
    }
}

void SaleController::applyConfig(PosConfig config) {
    _config = std::move(config);
    _notify();
}

QCoro::Task<void> SaleController::refreshPromotions() { co_await _loadPromotions(); }

QCoro::Task<void> SaleController::_loadPromotions() {
    QPointer<SaleController> alive(this);
    try {
        const std::vector<Promotion> rows = co_await _promotions->activePromotions();
        if (!alive) co_return;
        std::vector<std::int64_t> ids;
        ids.reserve(rows.size());
        for (const Promotion &row : rows) ids.push_back(row.promId);
        // The products of all promotions are fetched in one call instead of one query per
        // promotion.
        const std::map<std::int64_t, std::vector<QString>> items = co_await _promotions->itemsForAll(std::move(ids));
        if (!alive) co_return;
        // Rules and product sets are replaced together, with no wait between them, so promo()
        // cannot combine new rules with old products. If either read fails, both keep their former
        // contents.
        _activePromotions = promotionRulesOf(rows);
        _promoItems.clear();
        for (const auto &[promId, productIds] : items) {
            auto &set = _promoItems[promId];
            for (const QString &id : productIds) set.insert(id.toStdString());
        }
        _notify();
    } catch (const std::exception &e) {
        logFailure("promotions not loaded", e.what());
    }
}

// ---- pricing -------------------------------------------------------------------------

PosPricing SaleController::_pricingOf(const Product &product) const {
    const std::string prices = product.pricesJson.toStdString();
    const std::string units = product.unitsJson.toStdString();
    return PosPricing::fromJson(_priceLists, prices, units);
}

// The customer's price list, the unit and the quantity are tried first. Without a price there, the
// product's own sale price is multiplied by the unit's factor: 2.50 with a factor of 12 gives 30,
// and without a unit it stays 2.50.
double SaleController::_unitPrice(const PosPricing &pricing, const Product &product,
                                  std::optional<std::int64_t> unitId, double qty) const {
    const std::optional<std::int64_t> list = _customer ? _customer->priceListId : std::nullopt;
    if (const std::optional<double> price = pricing.price(list, unitId, qty)) return *price;
    const PosUnit *unit = pricing.unitById(unitId);
    return product.salePrice * (unit ? unit->factor : 1.0);
}

// Answers false only when the controller is gone, and the caller must then leave its members
// alone. A failed read or a missing product answers true with the old price kept. It does not
// notify, so that a caller can reprice several lines and announce them once. Typed prices and the
// lines of a return are left untouched.
QCoro::Task<bool> SaleController::_reprice(LinePtr line) {
    if (line->priceEdited || _mode == SaleMode::returns) co_return true;
    QPointer<SaleController> alive(this);
    std::optional<Product> product;
    try {
        product = co_await _products->byId(QString::fromStdString(line->productId));
    } catch (const std::exception &e) {
        logFailure("line not repriced", e.what());
    }
    if (!alive) co_return false;
    // The price may have been typed while the product was read.
    if (!product || line->priceEdited) co_return true;
    const PosPricing pricing = _pricingOf(*product);
    // The quantity is read after the wait, so a change made in the meantime is already priced in.
    line->price = _unitPrice(pricing, *product, line->itemUnitId, line->qty);
    co_return true;
}

void SaleController::_repriceLater(LinePtr line) {
    // The controller and the line are parameters, not captures: a coroutine copies its parameters
    // into its own frame, while captures would vanish with the lambda when this method returns.
    auto run = [](SaleController *self, LinePtr target) -> QCoro::Task<void> {
        const bool alive = co_await self->_reprice(std::move(target));
        if (alive) self->_notify();
    };
    auto task = run(this, std::move(line));
    (void)task;
}

// ---- cart ----------------------------------------------------------------------------

int SaleController::_indexOfKey(const std::string &key) const {
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        if (_lines[i]->key() == key) return int(i);
    }
    return -1;
}

// Hands out copies, so changing them does not change the cart.
std::vector<CartLine> SaleController::lines() const {
    std::vector<CartLine> out;
    out.reserve(_lines.size());
    for (const LinePtr &line : _lines) out.push_back(*line);
    return out;
}

double SaleController::totalQty() const {
    double sum = 0;
    for (const LinePtr &line : _lines) sum += line->qty;
    return sum;
}

// The unit comes from the scanned barcode, else from the unit marked as default for sales, else
// there is none and the factor is 1. A product already in the cart in the same unit is merged into
// its line; otherwise a new line is added at the end.
QCoro::Task<void> SaleController::addProduct(Product product, QString languageCode, std::optional<QString> barcode,
                                             double qty) {
    if (_storage->deviceSettings().scanSound) _sound->beep();
    const PosPricing pricing = _pricingOf(product);
    const PosUnit *unit = nullptr;
    if (barcode) unit = pricing.unitForBarcode(barcode->toStdString());
    if (!unit) {
        for (const PosUnit &candidate : pricing.units()) {
            if (candidate.isDefaultSales) {
                unit = &candidate;
                break;
            }
        }
    }
    const std::optional<std::int64_t> unitId = unit ? std::optional<std::int64_t>(unit->id) : std::nullopt;
    const double factor = unit ? unit->factor : 1.0;

    auto line = std::make_shared<CartLine>();
    // Product and unit must be set before key() is asked, as they identify the line for the search
    // below.
    line->productId = product.id.toStdString();
    line->itemUnitId = unitId;
    const std::string key = line->key();
    // Remembered so that a quantity command typed next applies to this line, even when the product
    // was merged into a line further up.
    _lastKey = key;

    const int existing = _indexOfKey(key);
    if (existing < 0) {
        line->name = displayNameOf(product, languageCode).toStdString();
        line->price = _unitPrice(pricing, product, unitId, 1);
        line->qty = qty;
        if (product.thumbnail) line->thumbnail = product.thumbnail->toStdString();
        line->taxRate = product.taxRate;
        if (unit && unit->factor != 1) line->unitName = unit->name;
        // The product's floor, in the line's unit.
        if (product.minSalePrice) line->minPrice = *product.minSalePrice * factor;
        _lines.push_back(std::move(line));
        _notify();
        co_return;
    }
    LinePtr merged = _lines[existing];
    merged->qty += qty;
    // The price can depend on the quantity, so the merged line is priced again for its new total.
    // The notification here follows the new price, not the new quantity alone.
    const bool alive = co_await _reprice(merged);
    if (alive) _notify();
}

// Reads an operator followed by a number. On a line of 2, "+3" gives 5, "*3" gives 6 and "-2"
// gives 0, which removes the line. True means that the text was used as a command; false leaves
// the cart unchanged.
bool SaleController::applyQtyCommand(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= 1 || _lines.empty()) return false;
    const QChar op = trimmed.at(0);
    if (op != QLatin1Char('+') && op != QLatin1Char('-') && op != QLatin1Char('*')) return false;
    const std::string rest = trimmed.mid(1).trimmed().toStdString();
    const std::optional<double> number = parseUserNumber(std::string_view(rest));
    // Zero and negative numbers are refused, so "*0" does not empty a line. Writing the test as
    // !(x > 0) refuses a NaN too.
    if (!number || !std::isfinite(*number) || !(*number > 0)) return false;

    // The remembered line may have been removed since, in which case the last line of the cart is
    // meant.
    int index = _lastKey ? _indexOfKey(*_lastKey) : -1;
    if (index < 0) index = int(_lines.size()) - 1;
    const LinePtr line = _lines[index];
    double next = line->qty;
    if (op == QLatin1Char('+')) next += *number;
    else if (op == QLatin1Char('-')) next -= *number;
    else next *= *number;

    if (next > 0) {
        line->qty = next;
        _notify();
        // The new quantity is shown at once with the old price; a second notification follows when
        // the product has been read and the line repriced.
        _repriceLater(line);
    } else {
        _lines.erase(_lines.begin() + index);
        // The key is forgotten with its line, so the next command goes to the last line in the
        // cart.
        _lastKey.reset();
        _notify();
    }
    return true;
}

// Expects an index that the caller has already checked.
void SaleController::_setQty(int index, double qty) {
    const LinePtr line = _lines[index];
    line->qty = qty;
    _notify();
    _repriceLater(line);
}

bool SaleController::setLineQty(int index, double qty) {
    if (!_validIndex(index) || !std::isfinite(qty) || !(qty > 0)) return false;
    _setQty(index, qty);
    return true;
}

bool SaleController::increment(int index) {
    if (!_validIndex(index)) return false;
    _setQty(index, _lines[index]->qty + 1);
    return true;
}

// A quantity above 1 drops by 1, and one of 1 or less removes the line. So 2.5 goes to 1.5, then
// 0.5, and the next step takes the line out.
bool SaleController::decrement(int index) {
    if (!_validIndex(index)) return false;
    if (_lines[index]->qty > 1) {
        _setQty(index, _lines[index]->qty - 1);
        return true;
    }
    return removeAt(index);
}

bool SaleController::removeAt(int index) {
    if (!_validIndex(index)) return false;
    _lines.erase(_lines.begin() + index);
    _notify();
    return true;
}

bool SaleController::setLinePrice(int index, double price) {
    if (!_validIndex(index) || !canEditPrice() || !std::isfinite(price) || !(price > 0)) return false;
    CartLine &line = *_lines[index];
    // A price equal to the minimum is allowed. minPrice is already in the line's unit, so it
    // compares directly with the typed price.
    if (line.minPrice && price < *line.minPrice) return false;
    line.price = price;
    // From now on _reprice skips this line, and neither a new quantity nor a new customer
    // overwrites the typed price.
    line.priceEdited = true;
    _notify();
    return true;
}

// Accepts either a percent or a value; a percent above 0 wins and the value is then dropped. A
// limit of 0 refuses the call. Passing 0 for both removes the line's discount.
bool SaleController::setLineDiscount(int index, double percent, double value) {
    const double limit = discountLimit();
    if (!_validIndex(index) || !(limit > 0)) return false;
    if (!std::isfinite(percent) || !std::isfinite(value) || percent < 0 || value < 0) return false;
    CartLine &line = *_lines[index];
    const double gross = line.qty * line.price;
    // Puts both kinds on one scale for the limit. With 2 pieces at 50, a value of 12 is 12 percent
    // and fails a limit of 10. A line worth 0 counts as 0 percent, which avoids a division by
    // zero, and the check against gross then refuses a value above 0.
    const double effective = percent > 0 ? percent : gross > 0 ? value / gross * 100 : 0.0;
    if (effective > limit + kDiscountLimitSlack || value > gross) return false;
    if (percent > 0) {
        line.discountPercent = percent;
        line.discountValue = 0;
    } else {
        line.discountPercent = 0;
        line.discountValue = value;
    }
    _notify();
    return true;
}

void SaleController::setDiscount(double percent, double value) {
    // Infinite, NaN and negative entries become 0, so they cannot spread into the totals.
    _discountPercent = std::isfinite(percent) ? std::max(percent, 0.0) : 0.0;
    _discountValue = std::isfinite(value) ? std::max(value, 0.0) : 0.0;
    _notify();
}

void SaleController::clearDiscount() {
    // Nothing to clear means no signal, which spares the listeners a needless refresh.
    if (_discountPercent == 0 && _discountValue == 0) return;
    _discountPercent = 0;
    _discountValue = 0;
    _notify();
}

QCoro::Task<void> SaleController::setCustomer(std::optional<PosCustomer> customer) {
    // Set before the loop because _unitPrice takes the price list from _customer.
    _customer = std::move(customer);
    // The loop waits at each line, and the cart may gain or lose lines meanwhile, which would
    // break an iteration over _lines itself. The copied pointers also keep a removed line alive
    // until it has been handled.
    const std::vector<LinePtr> snapshot = _lines;
    for (const LinePtr &line : snapshot) {
        const bool alive = co_await _reprice(line);
        // The controller is gone, so not even _notify() may be called.
        if (!alive) co_return;
    }
    _notify();
}

// Does not notify; the caller does that once it has finished its changes.
void SaleController::_clearSale() {
    _lines.clear();
    _customer.reset();
    _discountPercent = 0;
    _discountValue = 0;
}

void SaleController::cancel() {
    _clearSale();
    _notify();
}

// ---- held carts ----------------------------------------------------------------------

QString SaleController::_docType() const {
    return _mode == SaleMode::returns ? QStringLiteral("return") : QStringLiteral("sale");
}

// The new list is built completely before it replaces _held, so a failed read leaves the old list
// in place. When the controller has gone in the meantime, the answer is success with nothing
// changed.
QCoro::Task<HeldCartResult> SaleController::loadHeld() {
    QPointer<SaleController> alive(this);
    std::vector<HeldOrder> rows;
    std::exception_ptr failure;
    try {
        rows = co_await _sales->heldOrders(_docType());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return heldFailure(failure);
    if (!alive) co_return HeldCartResult::success();
    std::vector<HeldCart> carts;
    carts.reserve(rows.size());
    for (const HeldOrder &row : rows) {
        HeldCart cart;
        cart.id = row.id;
        cart.lines = decodeHeldLines(row.linesJson.toStdString());
        cart.createdAt = row.createdAt;
        cart.partyId = row.customerId;
        carts.push_back(std::move(cart));
    }
    _held = std::move(carts);
    _notify();
    co_return HeldCartResult::success();
}

// An empty cart is answered with success and nothing is stored. The lines are written first and
// leave the cart afterwards, so after a failed write the sale is still open on the screen.
QCoro::Task<HeldCartResult> SaleController::hold() {
    if (_lines.empty()) co_return HeldCartResult::success();
    QPointer<SaleController> alive(this);
    // The pointers are kept beside the copies in cart.lines because they identify the written
    // lines in the cart afterwards.
    const std::vector<LinePtr> parked = _lines;
    HeldCart cart;
    cart.lines = lines();
    cart.partyId = _customer ? std::optional<std::int64_t>(_customer->partyId) : std::nullopt;
    cart.createdAt = QDateTime::currentDateTime();
    QString linesJson = QString::fromStdString(encodeHeldLines(cart.lines));
    std::exception_ptr failure;
    try {
        cart.id = co_await _sales->insertHeldOrder(cart.createdAt, cart.partyId, _docType(), std::move(linesJson));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return heldFailure(failure);
    if (!alive) co_return HeldCartResult::success();
    // Only what was written leaves the cart: a line added while it was written stays.
    std::erase_if(_lines, [&](const LinePtr &line) {
        return std::find(parked.begin(), parked.end(), line) != parked.end();
    });
    _customer.reset();
    _held.push_back(std::move(cart));
    _notify();
    co_return HeldCartResult::success();
}

// Brings a held cart back and, when the open cart has lines, parks those in the same storage call.
// An index outside the list is answered with success and changes nothing.
QCoro::Task<HeldCartResult> SaleController::resumeHeld(int index) {
    if (index < 0 || index >= int(_held.size())) co_return HeldCartResult::success();
    QPointer<SaleController> alive(this);
    // A copy is needed: _held may be replaced or reordered during the waits, and a reference or
    // the index would then point elsewhere.
    const HeldCart resumed = _held[index];
    const std::vector<LinePtr> open = _lines;
    HeldCart parked;
    parked.lines = lines();
    parked.partyId = _customer ? std::optional<std::int64_t>(_customer->partyId) : std::nullopt;
    parked.createdAt = QDateTime::currentDateTime();
    std::optional<QString> parkedJson;
    if (!parked.lines.empty()) parkedJson = QString::fromStdString(encodeHeldLines(parked.lines));

    std::optional<PosCustomer> customer;
    std::optional<std::int64_t> parkedId;
    std::exception_ptr failure;
    try {
        // The customer is read before the swap, so a failure here leaves the stored carts
        // untouched.
        if (resumed.partyId) customer = co_await customerById(*resumed.partyId);
        if (alive) {
            parkedId = co_await _sales->swapHeldOrder(resumed.id, parked.createdAt, parked.partyId, _docType(),
                                                      std::move(parkedJson));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return heldFailure(failure);
    if (!alive) co_return HeldCartResult::success();

    // Searched by id because positions may have shifted while the swap ran.
    std::erase_if(_held, [&](const HeldCart &cart) { return cart.id == resumed.id; });
    _lines.clear();
    for (const CartLine &line : resumed.lines) _lines.push_back(std::make_shared<CartLine>(line));
    _customer = std::move(customer);
    // An id comes back when an open cart was parked; an empty cart gives none and adds no entry.
    if (parkedId) {
        parked.id = *parkedId;
        _held.push_back(std::move(parked));
    }
    _notify();
    co_return HeldCartResult::success();
}

QCoro::Task<HeldCartResult> SaleController::removeHeldAt(int index) {
    if (index < 0 || index >= int(_held.size())) co_return HeldCartResult::success();
    QPointer<SaleController> alive(this);
    // The id is taken before the wait and used for both the stored row and the list, since the
    // index may no longer match afterwards.
    const std::int64_t id = _held[index].id;
    std::exception_ptr failure;
    try {
        co_await _sales->deleteHeldOrder(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return heldFailure(failure);
    if (!alive) co_return HeldCartResult::success();
    std::erase_if(_held, [&](const HeldCart &cart) { return cart.id == id; });
    _notify();
    co_return HeldCartResult::success();
}

// ---- promotions and totals -----------------------------------------------------------

const PromoOutcome &SaleController::promo() const {
    if (_promoCache) return *_promoCache;
    if (_mode == SaleMode::returns) {
        _promoCache = PromoOutcome::empty();
        return *_promoCache;
    }
    std::vector<PromoLine> promoLines;
    promoLines.reserve(_lines.size());
    for (const LinePtr &line : _lines) promoLines.push_back(PromoLine{line->productId, line->qty, line->price});
    _promoCache = PromotionEngine::compute(_promoItems, promoLines, _activePromotions);
    return *_promoCache;
}

// One share for each cart line in cart order; totals() relies on that when it reads shares[i].
std::vector<double> SaleController::linePromoDiscounts() const { return promoLineShares(lines(), promo()); }

const SaleTotals &SaleController::totals() const {
    if (_totalsCache) return *_totalsCache;
    const PromoOutcome &outcome = promo();
    const std::vector<double> shares = linePromoDiscounts();
    std::vector<TotalsLine> totalsLines;
    totalsLines.reserve(_lines.size());
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        const CartLine &line = *_lines[i];
        // The line's own discount and its promotion share are passed separately, while a promotion
        // on the whole invoice goes to computeSaleTotals as its own argument.
        totalsLines.push_back(TotalsLine{line.qty, line.price, line.taxRate, line.effectiveDiscount(), shares[i]});
    }
    _totalsCache = computeSaleTotals(totalsLines, _config.settings, _discountPercent, _discountValue,
                                     outcome.invoiceDiscount);
    return *_totalsCache;
}

double SaleController::grandTotal() const { return totals().grandTotal(); }
double SaleController::subtotal() const { return totals().gross.toDouble(); }
double SaleController::taxAmount() const { return totals().taxTotal(); }
double SaleController::discountAmount() const { return totals().manualDiscountValue(); }
double SaleController::lineDiscounts() const {
    double sum = 0;
    for (const CartLine &line : lines()) sum += line.effectiveDiscount();
    return sum;
}
double SaleController::promoDiscount() const { return promo().itemsDiscount + promo().invoiceDiscount; }
double SaleController::roundingAmount() const { return totals().rounding(); }

// The invoice discount as a share of the gross sum, so 15 off 300 gives 5. An empty cart gives 0
// and avoids a division by zero.
double SaleController::discountEffectivePercent() const {
    const double gross = subtotal();
    return gross > 0 ? discountAmount() / gross * 100 : 0.0;
}

// ---- saving --------------------------------------------------------------------------

QCoro::Task<void> SaleController::syncPending() {
    // The upload may outlive the screen that started it.
    const std::shared_ptr<SalePushService> push = _push;
    try {
        const PushResult result = co_await push->pushPending();
        (void)result;
    } catch (const std::exception &e) {
        // A failed start is logged and goes no further, so a sale already stored is not reported
        // as failed because of its upload.
        logFailure("upload not started", e.what());
    }
}

// Lists cash first, then card, then the extra payments when the plan includes them. Amounts within
// kSettledTolerance of 0 are left out, so a rounding remainder does not become a payment.
std::vector<PosPayment> SaleController::_tendersOf(const TenderPlan &plan, std::optional<std::int64_t> preferredAccount,
                                                   const std::vector<PosPayment> &extras) const {
    std::vector<PosPayment> tenders;
    if (plan.cashTaken > kSettledTolerance) {
        PosPayment cash;
        cash.method = "cash";
        cash.amount = decimal(plan.cashTaken);
        // Without a matching account the cash payment is still listed, with no account on it.
        if (const auto account = _config.defaultAccountFor(_config.currency(), preferredAccount))
            cash.cashAccountId = account->id;
        tenders.push_back(std::move(cash));
    }
    if (plan.card > kSettledTolerance) {
        PosPayment card;
        card.method = "card";
        card.amount = decimal(plan.card);
        tenders.push_back(std::move(card));
    }
    if (plan.withExtras) tenders.insert(tenders.end(), extras.begin(), extras.end());
    return tenders;
}

// An empty answer means that nothing was reported as saved: the cart was empty, another save was
// running, the credit right was missing, the plan was refused or an exception came up. Of these,
// the exception is logged.
QCoro::Task<std::optional<PaymentResult>> SaleController::payAndSave(PayRequest request) {
    if (_lines.empty() || _busy) co_return std::nullopt;
    const bool returns = _mode == SaleMode::returns;
    const std::optional<PosCustomer> customer = returns ? std::nullopt : _customer;
    const std::optional<Cashier> cashier = _storage->cashier();
    const bool creditRight = cashier && cashier->canSellCredit;
    // A customer's sale that is not collected now is credit, which needs the cashier's right. The
    // test stands before _busy is set, so leaving here cannot block later payments.
    if (customer && !request.collected && !creditRight) co_return std::nullopt;

    _busy = true;
    _notify();
    QPointer<SaleController> alive(this);

    // What is paid for is the cart as it is now.
    const std::vector<LinePtr> sold = _lines;
    Json items = Json::array();
    for (const LinePtr &line : sold) items.push_back(line->toApiItem());
    const SaleTotals saleTotals = totals();
    const PromoOutcome salePromo = promo();

    std::optional<PaymentResult> result;
    std::exception_ptr failure;
    try {
        const QString uuid = newUuid();
        const QString series = returns ? QStringLiteral("returns") : QStringLiteral("sales");
        const QString number = co_await _sequences->nextManualNumber(series);
        const QDateTime now = QDateTime::currentDateTime();

        TenderRequest tenderRequest;
        tenderRequest.returns = returns;
        tenderRequest.hasCustomer = customer.has_value();
        tenderRequest.collected = request.collected;
        tenderRequest.canSellCredit = creditRight;
        tenderRequest.grand = saleTotals.grandTotal();
        tenderRequest.cardAmount = request.cardAmount;
        tenderRequest.extraTotal = PosPayment::total(request.extraPayments);
        tenderRequest.amountPaid = request.amountPaid;
        // Decides from the amounts how much is cash, card and change, and whether the sale is
        // refused. A refusal skips the block below and leaves result empty.
        const TenderPlan plan = planTenders(tenderRequest);

        if (plan.refusal == TenderRefusal::none) {
            const std::optional<std::int64_t> preferred = cashier ? cashier->cashAccountId : std::nullopt;
            std::vector<PosPayment> tenders = _tendersOf(plan, preferred, request.extraPayments);
            SaleDraft draft{uuid, number, now, _docType(), customer, cashier, plan, saleTotals, salePromo, items, tenders};
            SaleInvoicesCompanion invoice = invoiceRowOf(draft, request);

            std::vector<QString> receiptNumbers;
            // One number is drawn for each payment that needs a receipt, one after the other, so
            // the numbers follow the order of the payments.
            const int receiptCount = tendersNeedingReceipts(tenders);
            const QString receiptSeries = QStringLiteral("receipts");
            for (int i = 0; i < receiptCount; ++i) {
                QString receiptNumber = co_await _sequences->nextManualNumber(receiptSeries);
                receiptNumbers.push_back(std::move(receiptNumber));
            }
            // The receipts are made from the invoice, so this must come before the invoice is
            // moved into saveSale. Both are then handed over in a single call.
            std::vector<SaleReceiptsCompanion> receipts = tenderReceipts(invoice, tenders, receiptNumbers);
            co_await _sales->saveSale(std::move(invoice), std::move(receipts));

            PaymentResult paid;
            paid.number = number;
            paid.clientUuid = uuid;
            paid.change = plan.change;
            paid.payments = std::move(tenders);
            // Filled only after saveSale has returned, so an exception on the way leaves it empty
            // and the cart is kept for another try.
            result = std::move(paid);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The sale may be stored although the controller is gone. The caller still gets the result,
    // but no member is touched from here on.
    if (!alive) co_return result;
    if (failure) logFailure("sale not saved", exceptionText(failure));
    if (result) {
        // Lines added while the sale was written stay for the next sale.
        std::erase_if(_lines, [&](const LinePtr &line) {
            return std::find(sold.begin(), sold.end(), line) != sold.end();
        });
        _customer.reset();
        _discountPercent = 0;
        _discountValue = 0;
    }
    // Released after success, refusal and failure alike; otherwise the next payment would be
    // turned away at the top.
    _busy = false;
    _notify();
    if (result) {
        // Started but not awaited, so the cashier gets the result without waiting for the network.
        auto upload = syncPending();
        (void)upload;
    }
    co_return result;
}

// ---- getters -------------------------------------------------------------------------

QString SaleController::currency() const { return QString::fromStdString(_config.currency()); }

QString SaleController::currencySymbol() const {
    const std::optional<StoreConfig> store = _storage->cachedStoreConfig();
    if (store && !store->currencySymbol.empty()) return QString::fromStdString(store->currencySymbol);
    // Until the store's own symbol is known: the symbol of the sale currency, when it is a known one.
    const std::string code = _config.currency();
    if (code.empty()) return {};
    try {
        return QString::fromStdString(CurrencyRegistry::get(code).symbol);
    } catch (const std::exception &) {
        return {};
    }
}

// The cashier is read from storage at each call, so a change of cashier counts at once. With no
// cashier signed in the right is denied; canSellCredit follows the same rule.
bool SaleController::canEditPrice() const {
    const std::optional<Cashier> cashier = _storage->cashier();
    return cashier && cashier->canEditPrice;
}

bool SaleController::canSellCredit() const {
    const std::optional<Cashier> cashier = _storage->cashier();
    return cashier && cashier->canSellCredit;
}

// A missing cashier or a missing limit gives 0, which setLineDiscount takes as no discount
// allowed.
double SaleController::discountLimit() const {
    const std::optional<Cashier> cashier = _storage->cashier();
    return cashier && cashier->discountLimit ? *cashier->discountLimit : 0.0;
}

PosCustomerDirectory SaleController::customers() const {
    return PosCustomerDirectory(_products, _sales, _storage, api);
}

QCoro::Task<std::optional<PosCustomer>> SaleController::customerById(std::int64_t id) {
    // The directory is a local of the coroutine, so it stays alive until the awaited answer is
    // there.
    PosCustomerDirectory directory = customers();
    const std::optional<PosCustomer> found = co_await directory.customerById(id);
    co_return found;
}

QCoro::Task<CreditVerdict> SaleController::creditVerdict(double amount) {
    PosCustomerDirectory directory = customers();
    // The verdict is for the customer chosen at the time of the call; a change of customer during
    // the wait does not affect it.
    std::optional<PosCustomer> customer = _customer;
    const CreditVerdict verdict = co_await directory.creditVerdict(std::move(customer), amount);
    co_return verdict;
}

}  // namespace kelu

/*
 * Builds the form for a sales invoice or return, loads what it shows, and saves it as a draft or
 * posts it. One load task gathers a Loaded value, which is copied into the page's fields before
 * the widgets are built from them. From then on the widgets write each edit back to those fields,
 * and the estimate, the checks and the save read the fields, not the widgets. Lines are shared
 * objects held in _lines, with one card each in the same order. Saving stores the draft first and
 * posts it second, so a refused post leaves a draft that the next attempt updates.
 */
#include "features/sales/sales_doc_form_screen.h"

#include "base/money/money_format.h"
#include "core/l10n/sales_doc_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/parties/parties_api.h"
#include "data/api/sales/sales_api.h"
#include "data/network/api_exception.h"
#include "data/v2/v2_api.h"
#include "core/utils/fmt.h"
#include "features/sales/opened_page_watch.h"
#include "features/sales/sales_doc_rules.h"
#include "features/sales/sales_view_parts.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/day_start.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/inv_amount_row.h"
#include "presentation/kit/inv_date_field.h"
#include "presentation/kit/inv_submit_button.h"
#include "presentation/kit/kit_icons.h"
#include "presentation/kit/party_field.h"
#include "presentation/kit/pick_sheets.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/warehouse_dropdown.h"
#include "presentation/shell/desk_command_scope.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu::features::sales {

namespace {

// kCreate or kUpdate opens the page, depending on whether a document id was given. kPost decides
// if the post button is built at all, and kOverride if a credit limit refusal becomes a question
// instead of an error.
const std::string kCreate = "sales.documents.create";
const std::string kUpdate = "sales.documents.update";
const std::string kPost = "sales.documents.post";
const std::string kOverride = "sales.invoices.credit_override";


// Turns a failed request into an empty result, for data the form can do without. The task is taken
// by value so that it lives in this coroutine's frame until it is done. Callers skip an empty
// result, so a failed option list looks the same as one with no entries.
template <typename T>
QCoro::Task<std::optional<T>> quietly(QCoro::Task<T> task) {
    try {
        T value = co_await std::move(task);
        co_return value;
    } catch (...) {
        co_return std::nullopt;
    }
}

// Asks the server for a price and treats a failure as "no price". The shared pointer is taken by
// value so the API object outlives a page that is closed while the request runs.
QCoro::Task<std::optional<double>> quietPrice(std::shared_ptr<CatalogApi> catalog, std::int64_t itemId,
                                              std::optional<std::int64_t> unitId, std::optional<std::int64_t> partyId,
                                              double qty) {
    try {
        const rest::ResolvedPrice price = co_await catalog->resolvePrice(itemId, unitId, partyId, qty);
        co_return price.price;
    } catch (...) {
        co_return std::nullopt;
    }
}

// Makes a form line out of numbers. Quantity, price and discount become texts because the card's
// fields edit texts, and they stay texts until the save. A missing price is passed on as empty,
// and addItem takes an empty price text as the sign to ask the server. discountPercent stays a
// number since no field edits it.
SalesDocFormScreen::Line lineOf(rest::Item item, std::optional<std::int64_t> unitId, std::optional<double> price,
                                double qty, double discount, double discountPercent,
                                std::optional<std::int64_t> originLineId) {
    SalesDocFormScreen::Line line;
    line.item = std::move(item);
    line.unitId = unitId;
    line.originLineId = originLineId;
    line.discountPercent = discountPercent;
    line.qty = qt(lineQtyText(qty));
    line.price = qt(linePriceText(price));
    line.discount = qt(lineDiscountText(discount));
    return line;
}

// The one reading of a line's texts. The card's total, the estimate, the fault check and the saved
// body all go through it, so they work from the same input.
LineEntry entryOf(const SalesDocFormScreen::Line &line) {
    return LineEntry{line.qty.toStdString(), line.price.toStdString(), line.discount.toStdString(), line.discountPercent};
}

// Runs while the base class is being constructed, before the page's own members exist, so it works
// from the constructor's argument and must not be turned into a method that reads _args.
PageDecl formPage(const SalesFormArgs &args) {
    PageDecl page;
    const QString word = args.isReturn ? SalesDocTexts::returnWord() : SalesDocTexts::salesDocInvoiceWord();
    page.title = args.id ? SalesDocTexts::salesDocEditTitle().replace(QStringLiteral("{w}"), word)
                         : SalesDocTexts::salesDocNewTitle().replace(QStringLiteral("{w}"), word);
    page.objectName = QStringLiteral("salesDocForm");
    page.viewPermission = args.id ? kUpdate : kCreate;
    page.lockText = SalesDocTexts::salesDocNoEditRight();
    return page;
}

// The input hint only suggests a keyboard and filters nothing, so any text can still be typed. For
// the line fields that text is judged later, by _lineProblem. The name matters as well: lineField
// and field find the widget by it.
QLineEdit *numberField(const QString &name, const QString &text, const QString &hint = {}) {
    auto *field = new QLineEdit(text);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

// A labelled field in a column of its own.
QWidget *labelled(const QString &label, QWidget *field, const QString &note = {}) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(formFieldLabel(label));
    column->addWidget(field);
    addFormFieldNote(column, QString(), note);
    return box;
}

// What the first message of a refused save is: the first field error's first message, else the
// error's own message, else the form's.
QString saveFailure(std::exception_ptr error) {
    try {
        // Rethrowing is how the type behind an exception_ptr is recovered. The pointer must not be
        // null, which holds because _save calls this only after a failure was caught.
        std::rethrow_exception(error);
    } catch (const ApiException &api) {
        for (const auto &[key, messages] : api.fieldErrors()) {
            if (!messages.isEmpty()) return messages.first();
        }
        return api.message();
    } catch (...) {
        return SalesDocTexts::salesDocSaveFailed();
    }
}

}  // namespace

// Gives the four API objects the same connection, so they all work through one V2Api.
SalesApis SalesApis::over(std::shared_ptr<V2Api> api) {
    SalesApis out;
    out.v2 = api;
    out.sales = std::make_shared<SalesApi>(api);
    out.catalog = std::make_shared<CatalogApi>(api);
    out.parties = std::make_shared<PartiesApi>(api);
    out.inventory = std::make_shared<InventoryApi>(api);
    return out;
}

// Everything one load reads, held apart from the page. If a required request fails halfway, none
// of the page's fields has been given a half-loaded document.
struct SalesDocFormScreen::Loaded {
    std::vector<rest::PriceList> priceLists;
    std::vector<rest::Salesman> salesmen;
    std::vector<rest::ReturnReason> reasons;
    std::optional<rest::SalesDoc> doc;
    std::optional<rest::SalesDoc> origin;
    std::optional<rest::PartyRef> customer;
    QString cashName;
    std::vector<Line> lines;
    bool pricesIncludeTax = false;
};

namespace {

// A document without a party id is a cash sale and needs no request. Unlike the option lists, a
// failed customer request is not swallowed here and fails the whole load. The reference parameters
// are fine only because the caller awaits the task at once, which keeps both objects alive.
QCoro::Task<std::optional<rest::PartyRef>> customerOf(const SalesApis &apis, const rest::SalesDoc &doc) {
    if (!doc.partyId) co_return std::nullopt;
    const rest::Party party = co_await apis.parties->party(*doc.partyId);
    co_return party.toRef();
}

}  // namespace

// Prepares the page and starts the first load. The loader has to be set before refresh(), which is
// what sets the load going.
SalesDocFormScreen::SalesDocFormScreen(SalesApis apis, SalesFormArgs args, std::optional<AppSession> session,
                                       QWidget *parent)
    : Page(formPage(args), std::move(session), parent), _apis(std::move(apis)), _args(args),
      _documentDate(startOfToday()) {
    // Leaving after a person changed the form asks first.
    guardEdits();
    // An invoice to return from makes sense only for a new return. For an invoice, or for a
    // document opened by its id, the id is dropped here, so the first branch of _load can take a
    // remaining invoiceId to mean a new return.
    if (!_args.isReturn || _args.id) _args.invoiceId.reset();
    // A user without the right gets no loader, so no document data is requested for a locked page.
    if (locked()) return;
    // A reload starts from an empty list, so lines of the earlier load are not mixed with the new
    // ones.
    setLoader([this] {
        _lines.clear();
        _load();
    });
    refresh();
}

// Selects the endpoint family for loading, saving and posting. A return made from an invoice is
// still saved as a return; the invoice itself is read with kInvoices.
QString SalesDocFormScreen::kind() const { return _args.isReturn ? SalesApi::kReturns : SalesApi::kInvoices; }

void SalesDocFormScreen::_load() {
    // The whole load is one task whose answer the page shows; what it reads goes into a value,
    // applied once it is all there.
    const SalesApis apis = _apis;
    const SalesFormArgs args = _args;
    const QString kind = this->kind();
    QPointer<SalesDocFormScreen> self = this;
    // The lambda captures nothing and takes its inputs by value on purpose. Parameters are copied
    // into the coroutine's frame, while captures would live in the lambda object, which is gone
    // when _load returns and the requests are still running.
    auto load = [](SalesApis apis, SalesFormArgs args, QString kind) -> QCoro::Task<Loaded> {
        Loaded out;
        if (auto lists = co_await quietly(apis.catalog->priceLists())) {
            for (rest::PriceList &list : *lists) {
                // Only active lists of type "sales" are offered. The same filtered set later
                // decides the default list and the local prices, so a list left out here is
                // unknown to both.
                if (list.isActive && list.type == "sales") out.priceLists.push_back(std::move(list));
            }
        }
        if (auto salesmen = co_await quietly(apis.parties->salesmen())) {
            for (rest::Salesman &one : *salesmen) {
                if (one.isActive) out.salesmen.push_back(std::move(one));
            }
        }
        if (args.isReturn) {
            if (auto reasons = co_await quietly(apis.sales->returnReasons())) {
                for (rest::ReturnReason &reason : *reasons) {
                    if (reason.isActive) out.reasons.push_back(std::move(reason));
                }
            }
        }
        // A new return is filled from its invoice. These requests are not quiet: without the
        // invoice, its customer or the item of an open line there is no form to show, so a failure
        // ends the load.
        if (!args.id && args.invoiceId) {
            rest::SalesDoc invoice = co_await apis.sales->show(SalesApi::kInvoices, *args.invoiceId);
            out.customer = co_await customerOf(apis, invoice);
            if (!out.customer) out.cashName = qt(invoice.customerName.value_or(""));
            for (const rest::SalesLine &line : invoice.lines) {
                // The quantity still open comes from what was sold and what was already returned.
                // A line with nothing left is skipped before its item is requested, so it costs no
                // request and does not reach the return.
                const std::optional<double> open = openReturnQty(line.qty, line.qtyBase, line.returnedQtyBase);
                if (!open) continue;
                out.pricesIncludeTax = line.priceIncludesTax;
                rest::Item item = co_await apis.catalog->item(line.itemId);
                // The open quantity replaces the sold one, and the invoice line's id is kept as
                // the origin of the new line. The fixed discount starts at 0, while the percent is
                // carried over and shown on the card.
                out.lines.push_back(lineOf(std::move(item), line.itemUnitId, line.unitPrice, *open, 0,
                                           line.discountPercent, line.id));
            }
            out.origin = std::move(invoice);
        } else if (args.id) {
            // An existing document is shown as stored: its lines keep their own quantity, discount
            // amount and origin line. The items are requested one after another, so the lines keep
            // the document's order.
            rest::SalesDoc doc = co_await apis.sales->show(kind, *args.id);
            out.customer = co_await customerOf(apis, doc);
            if (!out.customer) out.cashName = qt(doc.customerName.value_or(""));
            // The invoice behind an edited return is read quietly. If it cannot be read, the
            // return still opens, only without the banner.
            if (doc.originType == "sales_invoice" && doc.originId) {
                out.origin = co_await quietly(apis.sales->show(SalesApi::kInvoices, *doc.originId));
            }
            for (const rest::SalesLine &line : doc.lines) {
                out.pricesIncludeTax = line.priceIncludesTax;
                rest::Item item = co_await apis.catalog->item(line.itemId);
                out.lines.push_back(lineOf(std::move(item), line.itemUnitId, line.unitPrice, line.qty, line.discountAmount,
                                           line.discountPercent, line.originLineId));
            }
            out.doc = std::move(doc);
        }
        co_return out;
    };
    run(load(apis, args, kind), [self](Loaded loaded) {
        // The page may have been closed while the requests ran, so the guarded pointer is checked
        // before anything on the page is touched.
        if (!self) return false;
        SalesDocFormScreen &form = *self;
        form._priceLists = std::move(loaded.priceLists);
        form._salesmen = std::move(loaded.salesmen);
        form._reasons = std::move(loaded.reasons);
        form._origin = std::move(loaded.origin);
        form._customer = std::move(loaded.customer);
        form._cashName = loaded.cashName;
        form._lines.clear();
        // Each line gets its own shared object. Card handlers and price requests hold weak
        // pointers to it, so they can tell when the line has been removed, and moving other lines
        // in the vector does not affect them.
        for (Line &line : loaded.lines) form._lines.push_back(std::make_shared<Line>(std::move(line)));
        const bool prefilled = loaded.doc || (form._origin && !form._args.id);
        // Warehouse, price list and salesman come from the edited document or, for a new return,
        // from its invoice. The test uses form._origin because loaded.origin has been moved from
        // by now. An edited return can have an origin too, but its own values win, hence the check
        // on the id.
        if (const rest::SalesDoc *source = loaded.doc ? &*loaded.doc : (form._origin && !form._args.id ? &*form._origin : nullptr)) {
            form._warehouseId = source->warehouseId;
            form._priceListId = source->priceListId;
            form._salesmanId = source->salesmanId;
        }
        if (const auto &doc = loaded.doc) {
            form._documentDate = doc->documentDate ? startOfDay(*doc->documentDate) : startOfToday();
            form._dueDate = doc->dueDate;
            form._reference = qt(doc->reference.value_or(""));
            form._notes = qt(doc->notes.value_or(""));
            // A stored zero is shown as an empty field, here and for the amount and the payment
            // terms. A new document starts in the same way, without zeros to delete.
            form._discountPercent = doc->discountPercent != 0 ? qt(shortestDoubleText(doc->discountPercent)) : QString();
            form._discountAmount = doc->discountAmount != 0 ? qt(shortestDoubleText(doc->discountAmount)) : QString();
            form._paymentTerms = doc->paymentTermsDays != 0 ? QString::number(doc->paymentTermsDays) : QString();
            form._reasonId = doc->reasonId;
            // A return that does not say whether to restock is treated as restocking.
            form._restock = doc->restock.value_or(true);
        }
        // A prefilled form keeps the tax setting its lines were stored with. Applying the default
        // price list here could replace both the document's list and its tax setting, so that is
        // done for an empty form only.
        if (prefilled) {
            form._pricesIncludeTax = loaded.pricesIncludeTax;
        } else {
            form._applyDefaultPriceList();
        }
        // Must come after all fields are set, since the widgets take their starting values from
        // them and are not refreshed afterwards.
        form._buildForm();
        return true;
    });
}

// Chooses the list from the customer's own list, the current one and those loaded, then takes over
// its tax setting. It runs before the form is built as well as after a change of customer, which
// is why both widgets may still be missing. If the chosen id is not among the loaded lists, the
// tax setting stays as it was and the box shows no selection.
void SalesDocFormScreen::_applyDefaultPriceList() {
    std::optional<std::int64_t> customerList = _customer ? _customer->priceListId : std::nullopt;
    _priceListId = defaultPriceList(customerList, _priceListId, _priceLists);
    if (const rest::PriceList *list = priceListOf(_priceListId, _priceLists)) _pricesIncludeTax = list->taxInclusive;
    if (_priceListCombo) {
        const QSignalBlocker quiet(_priceListCombo);
        _priceListCombo->setCurrentIndex(_priceListId ? _priceListCombo->findData(QVariant::fromValue<qlonglong>(*_priceListId)) : -1);
    }
    if (_taxSwitch) {
        const QSignalBlocker quiet(_taxSwitch);
        _taxSwitch->setChecked(_pricesIncludeTax);
    }
}

// A new customer can change the price list and the tax setting, but lines already entered keep
// their prices. The cash name is hidden and not cleared, so it shows again when the customer is
// removed.
void SalesDocFormScreen::chooseCustomer(std::optional<rest::PartyRef> customer) {
    _customer = std::move(customer);
    if (_cashNameRow) _cashNameRow->setVisible(!_customer);
    _applyDefaultPriceList();
}

// An item already in the list gets no second line: its quantity goes up by one, so 2 becomes 3,
// and its price is left alone. Otherwise a line of quantity 1 is added in the item's default sales
// unit.
void SalesDocFormScreen::addItem(rest::Item item) {
    for (const auto &line : _lines) {
        if (line->item.id == item.id) {
            line->qty = qt(lineQtyText(readOrZero(line->qty.toStdString()) + 1));
            _rebuildLines();
            return;
        }
    }
    // Unit and price have to be worked out before the item is moved into the line; after that,
    // item no longer holds its data.
    const std::optional<std::int64_t> unit = defaultSalesUnit(item);
    const std::optional<double> price = localPrice(item, unit, _priceListId, _priceLists);
    auto line = std::make_shared<Line>(lineOf(std::move(item), unit, price, 1, 0, 0, std::nullopt));
    _lines.push_back(line);
    _rebuildLines();
    // An empty text means the loaded data had no price for this item, unit and list. Only then is
    // the server asked, and the line is already visible while the answer is awaited.
    if (line->price.isEmpty()) _resolvePrice(line);
}

// Requests a price for the line's present unit and quantity and the chosen customer. The answer
// comes later, so the customer is remembered with the request and the line is held weakly. A
// quantity that is not above zero is asked as 1: an emptied field still gets the price for one.
void SalesDocFormScreen::_resolvePrice(const std::shared_ptr<Line> &line) {
    const double asked = readOrZero(line->qty.toStdString());
    const std::optional<std::int64_t> customer = _customer ? std::optional<std::int64_t>(_customer->id) : std::nullopt;
    std::weak_ptr<Line> weak = line;
    tasks()->start(quietPrice(_apis.catalog, line->item.id, line->unitId, customer, asked > 0 ? asked : 1.0),
                   [this, weak, customer](std::optional<double> price) {
                       const std::shared_ptr<Line> target = weak.lock();
                       // A price for a line that is gone, or for a customer no longer chosen, is dropped.
                       const std::optional<std::int64_t> now = _customer ? std::optional<std::int64_t>(_customer->id) : std::nullopt;
                       // Two empty customers compare equal, so an answer for a cash sale is
                       // accepted as long as no customer has been chosen meanwhile.
                       if (!price || !target || now != customer) return;
                       const auto at = std::find(_lines.begin(), _lines.end(), target);
                       if (at == _lines.end()) return;
                       target->price = qt(linePriceText(*price));
                       // The index in _lines also finds the card, because _rebuildLines creates
                       // the cards in the order of the lines.
                       if (QLineEdit *field = lineField(int(at - _lines.begin()), "price")) field->setText(target->price);
                       _refreshEstimate();
                   });
}

// Creates all widgets from the page's fields and connects them so that each edit goes straight
// back. Starting values are set before the signals are connected, so building the form does not
// count as input.
void SalesDocFormScreen::_buildForm() {
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    _form = new QWidget;
    _form->setObjectName(QStringLiteral("salesForm"));
    auto *column = new QVBoxLayout(_form);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);

    // A return tied to an invoice belongs to that invoice's customer, so neither the customer nor
    // the cash name can be changed.
    const bool lockedCustomer = _args.isReturn && _origin;
    if (_args.isReturn && _origin) {
        // An invoice without a number is named by its id, so id 57 is shown as #57.
        const QString number = _origin->number.empty() ? QStringLiteral("#") + QString::number(_origin->id) : qt(_origin->number);
        // The label shows rich text, so the title, which contains the invoice number, and the note
        // are escaped. All four values go into one arg() call, which replaces the markers in a
        // single pass; a "%2" inside a number is therefore not taken for a marker.
        auto *banner = new QLabel(QStringLiteral("<b>%1</b><br>%2 · %3<br>%4")
                                      .arg(SalesDocTexts::originTitle().replace(QStringLiteral("{n}"), number).toHtmlEscaped(),
                                           Fmt::date(_origin->documentDate), moneyText(_origin->grandTotal),
                                           SalesDocTexts::originNote().toHtmlEscaped()));
        banner->setObjectName(QStringLiteral("originBanner"));
        banner->setWordWrap(true);
        const AppPalette &colours = AppColors::paletteOf(this);
        banner->setStyleSheet(QStringLiteral("QLabel#originBanner { background: %1; color: %2; border-radius: 12px; padding: 10px; }")
                                  .arg(AppCss::tint(colours.info), AppCss::color(colours.info)));
        column->addWidget(banner);
    }

    // The header.
    QVBoxLayout *head = nullptr;
    QWidget *headBody = sectionColumn(head);
    PartyFieldSetup customer;
    customer.value = _customer;
    customer.enabled = !lockedCustomer;
    QPointer<SalesDocFormScreen> self = this;
    customer.onChanged = [self](std::optional<rest::PartyRef> value) {
        if (self) self->chooseCustomer(std::move(value));
    };
    head->addWidget(new CustomerField(*_apis.parties, std::move(customer)));
    auto *cashName = new QLineEdit(_cashName);
    cashName->setObjectName(QStringLiteral("cashCustomerName"));
    cashName->setMaxLength(150);
    cashName->setEnabled(!lockedCustomer);
    connect(cashName, &QLineEdit::textChanged, this, [this](const QString &text) { _cashName = text; });
    _cashNameRow = labelled(SalesDocTexts::cashCustomerName(), cashName);
    _cashNameRow->setVisible(!_customer);
    head->addWidget(_cashNameRow);
    WarehouseDropdownSetup warehouse;
    warehouse.label = SalesDocTexts::salesDocWarehouse();
    warehouse.value = _warehouseId;
    warehouse.activeOnly = true;
    warehouse.autoSelect = true;
    if (session()) warehouse.scopes = session()->scopes;
    warehouse.onChanged = [self](std::optional<rest::Warehouse> value) {
        if (self) self->_warehouseId = value ? std::optional<std::int64_t>(value->id) : std::nullopt;
    };
    head->addWidget(new WarehouseDropdown(*_apis.inventory, std::move(warehouse)));
    if (!_priceLists.empty()) {
        _priceListCombo = new QComboBox;
        _priceListCombo->setObjectName(QStringLiteral("priceList"));
        for (const rest::PriceList &list : _priceLists) {
            _priceListCombo->addItem(qt(list.name) + QStringLiteral(" (") + qt(list.currency) + QLatin1Char(')'),
                                     QVariant::fromValue<qlonglong>(list.id));
        }
        _priceListCombo->setCurrentIndex(_priceListId ? _priceListCombo->findData(QVariant::fromValue<qlonglong>(*_priceListId)) : -1);
        // activated fires only when a person picks an entry, not when code sets the index. The
        // pick changes the tax setting and the prices of items added later; existing lines are not
        // priced again.
        connect(_priceListCombo, &QComboBox::activated, this, [this](int index) {
            _priceListId = _priceListCombo->itemData(index).toLongLong();
            if (const rest::PriceList *list = priceListOf(_priceListId, _priceLists)) _pricesIncludeTax = list->taxInclusive;
            if (_taxSwitch) _taxSwitch->setChecked(_pricesIncludeTax);
        });
        head->addWidget(labelled(SalesDocTexts::salesDocPriceList(), _priceListCombo));
    }
    if (!_salesmen.empty()) {
        auto *salesman = new QComboBox;
        salesman->setObjectName(QStringLiteral("salesman"));
        salesman->addItem(SalesDocTexts::dash(), QVariant());
        for (const rest::Salesman &one : _salesmen) salesman->addItem(qt(one.name), QVariant::fromValue<qlonglong>(one.id));
        const int at = _salesmanId ? salesman->findData(QVariant::fromValue<qlonglong>(*_salesmanId)) : 0;
        // findData gives -1 for a salesman who is not among the active ones loaded. The clamp then
        // shows the dash in place of a blank box.
        salesman->setCurrentIndex(std::max(0, at));
        connect(salesman, &QComboBox::activated, this, [this, salesman](int index) {
            const QVariant value = salesman->itemData(index);
            _salesmanId = value.isValid() ? std::optional<std::int64_t>(value.toLongLong()) : std::nullopt;
        });
        head->addWidget(labelled(SalesDocTexts::salesmanOptional(), salesman));
    }
    InvDateFieldSetup date;
    date.label = SalesDocTexts::date();
    date.value = _documentDate;
    date.onChanged = [self](std::optional<QDateTime> value) {
        // An empty value is ignored, because the document must have a date. The due date below
        // accepts an empty value, since it is optional.
        if (self && value) self->_documentDate = *value;
    };
    head->addWidget(new InvDateField(std::move(date)));
    if (!_args.isReturn) {
        InvDateFieldSetup due;
        due.label = SalesDocTexts::dueDateOptional();
        due.value = _dueDate;
        due.clearable = true;
        due.onChanged = [self](std::optional<QDateTime> value) {
            if (self) self->_dueDate = value;
        };
        head->addWidget(new InvDateField(std::move(due)));
        QLineEdit *terms = numberField(QStringLiteral("paymentTerms"), _paymentTerms);
        connect(terms, &QLineEdit::textChanged, this, [this](const QString &text) { _paymentTerms = text; });
        head->addWidget(labelled(SalesDocTexts::paymentTerms(), terms, SalesDocTexts::paymentTermsHelp()));
    }
    auto *reference = new QLineEdit(_reference);
    reference->setObjectName(QStringLiteral("reference"));
    reference->setMaxLength(60);
    connect(reference, &QLineEdit::textChanged, this, [this](const QString &text) { _reference = text; });
    head->addWidget(labelled(SalesDocTexts::referenceOptional(), reference));
    column->addWidget(new SectionCard(SalesDocTexts::headerSection(), nullptr, headBody));

    if (_args.isReturn) {
        QVBoxLayout *ret = nullptr;
        QWidget *retBody = sectionColumn(ret);
        auto *reason = new QComboBox;
        reason->setObjectName(QStringLiteral("returnReason"));
        reason->addItem(SalesDocTexts::dash(), QVariant());
        for (const rest::ReturnReason &one : _reasons) reason->addItem(qt(one.name), QVariant::fromValue<qlonglong>(one.id));
        reason->setCurrentIndex(std::max(0, _reasonId ? reason->findData(QVariant::fromValue<qlonglong>(*_reasonId)) : 0));
        connect(reason, &QComboBox::activated, this, [this, reason](int index) {
            const QVariant value = reason->itemData(index);
            _reasonId = value.isValid() ? std::optional<std::int64_t>(value.toLongLong()) : std::nullopt;
        });
        ret->addWidget(labelled(SalesDocTexts::returnReason(), reason,
                                _origin ? SalesDocTexts::optional() : SalesDocTexts::reasonRequiredHelp()));
        auto *restock = new QCheckBox(SalesDocTexts::restock());
        restock->setObjectName(QStringLiteral("restock"));
        restock->setChecked(_restock);
        connect(restock, &QCheckBox::toggled, this, [this](bool on) { _restock = on; });
        ret->addWidget(restock);
        auto *restockNote = new QLabel(SalesDocTexts::restockHelp());
        restockNote->setWordWrap(true);
        ret->addWidget(restockNote);
        ret->addWidget(formFieldLabel(SalesDocTexts::refundMethod()));
        auto *methods = new QHBoxLayout;
        auto *group = new QButtonGroup(retBody);
        for (const auto &[code, label] : {std::pair{QStringLiteral("credit"), SalesDocTexts::refundCredit()},
                                          std::pair{QStringLiteral("cash"), SalesDocTexts::refundCash()}}) {
            auto *choice = new QRadioButton(label);
            choice->setObjectName(QStringLiteral("refund_") + code);
            choice->setChecked(_refundMethod == code);
            group->addButton(choice);
            // The pairs belong to a temporary list that ends with the loop, so the handler needs
            // its own copy of the code.
            const QString value = code;
            connect(choice, &QRadioButton::toggled, this, [this, value](bool on) {
                // Switching from one choice to the other fires toggled twice, once for the button
                // going off. Only the one going on carries the new method.
                if (!on) return;
                _refundMethod = value;
                if (_cashNote) _cashNote->setVisible(value == QLatin1String("cash"));
            });
            methods->addWidget(choice);
        }
        methods->addStretch(1);
        ret->addLayout(methods);
        _cashNote = new QLabel(SalesDocTexts::cashRefundNote());
        _cashNote->setObjectName(QStringLiteral("cashRefundNote"));
        _cashNote->setWordWrap(true);
        _cashNote->setStyleSheet(AppCss::text(AppColors::paletteOf(this).warning));
        _cashNote->setVisible(_refundMethod == QLatin1String("cash"));
        ret->addWidget(_cashNote);
        column->addWidget(new SectionCard(SalesDocTexts::returnSection(), nullptr, retBody));
    }

    // The lines.
    auto *linesHead = new QHBoxLayout;
    _linesCaption = new QLabel;
    _linesCaption->setObjectName(QStringLiteral("linesCaption"));
    QFont bold = _linesCaption->font();
    bold.setBold(true);
    _linesCaption->setFont(bold);
    linesHead->addWidget(_linesCaption, 1);
    _addItem = new QPushButton(QStringLiteral("+ ") + SalesDocTexts::salesDocAddItem());
    _addItem->setObjectName(QStringLiteral("addItem"));
    connect(_addItem, &QPushButton::clicked, this, [this] {
        // The item picker can stay open for a while, so its answer is used only if the page still
        // exists and an item was really picked.
        QPointer<SalesDocFormScreen> guard = this;
        tasks()->start(pickItem(this, *_apis.catalog), [guard](std::optional<rest::Item> item) {
            if (guard && item) guard->addItem(std::move(*item));
        });
    });
    linesHead->addWidget(_addItem);
    column->addLayout(linesHead);
    auto *linesHolder = new QWidget;
    _linesBox = new QVBoxLayout(linesHolder);
    _linesBox->setContentsMargins(0, 0, 0, 0);
    _linesBox->setSpacing(8);
    column->addWidget(linesHolder);

    // Discounts, tax and notes.
    QVBoxLayout *disc = nullptr;
    QWidget *discBody = sectionColumn(disc);
    auto *discRow = new QHBoxLayout;
    QLineEdit *percent = numberField(QStringLiteral("discountPercent"), _discountPercent);
    connect(percent, &QLineEdit::textChanged, this, [this](const QString &text) {
        _discountPercent = text;
        _refreshEstimate();
    });
    QLineEdit *amount = numberField(QStringLiteral("discountAmount"), _discountAmount);
    connect(amount, &QLineEdit::textChanged, this, [this](const QString &text) {
        _discountAmount = text;
        _refreshEstimate();
    });
    discRow->addWidget(labelled(SalesDocTexts::discountPercent(), percent), 1);
    discRow->addWidget(labelled(SalesDocTexts::discountAmount(), amount), 1);
    disc->addLayout(discRow);
    _taxSwitch = new QCheckBox(SalesDocTexts::pricesIncludeTax());
    _taxSwitch->setObjectName(QStringLiteral("pricesIncludeTax"));
    _taxSwitch->setChecked(_pricesIncludeTax);
    connect(_taxSwitch, &QCheckBox::toggled, this, [this](bool on) { _pricesIncludeTax = on; });
    disc->addWidget(_taxSwitch);
    auto *notes = new QPlainTextEdit(_notes);
    notes->setObjectName(QStringLiteral("notes"));
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 3 + 16);
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] {
        QString text = notes->toPlainText();
        // QPlainTextEdit has no length limit of its own, so longer text is cut to its first 2000
        // characters here. Signals are blocked because setPlainText would otherwise call this
        // handler again.
        if (text.size() > 2000) {
            text.truncate(2000);
            const QSignalBlocker quiet(notes);
            notes->setPlainText(text);
        }
        _notes = text;
    });
    disc->addWidget(labelled(SalesDocTexts::salesDocNotes(), notes));
    column->addWidget(new SectionCard(SalesDocTexts::discountTaxSection(), nullptr, discBody));

    // The estimate.
    QVBoxLayout *est = nullptr;
    QWidget *estBody = sectionColumn(est);
    auto *subtotal = new InvAmountRow(SalesDocTexts::estimateTotal(), 0);
    _subtotalLabel = subtotal->amountLabel();
    _subtotalLabel->setObjectName(QStringLiteral("estimateSubtotal"));
    est->addWidget(subtotal);
    auto *discount = new InvAmountRow(SalesDocTexts::estimateDiscount(), 0, AppColors::paletteOf(this).error);
    _discountRow = discount;
    _discountLabel = discount->amountLabel();
    _discountLabel->setObjectName(QStringLiteral("estimateDiscount"));
    est->addWidget(discount);
    auto *net = new InvAmountRow(SalesDocTexts::netBeforeTax(), 0);
    _netLabel = net->amountLabel();
    _netLabel->setObjectName(QStringLiteral("estimateNet"));
    est->addWidget(net);
    auto *note = new QLabel(SalesDocTexts::estimateNote());
    note->setWordWrap(true);
    est->addWidget(note);
    column->addWidget(new SectionCard(SalesDocTexts::estimateSection(), nullptr, estBody));

    // The save buttons, below the scrolling form.
    auto *actions = new QWidget;
    auto *buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    _draft = new InvSubmitButton(SalesDocTexts::saveDraft(), style()->standardIcon(QStyle::SP_DialogSaveButton),
                                 [this] { submit(false); });
    _draft->setObjectName(QStringLiteral("saveDraft"));
    // The save command of the desk does the same as the draft button and never posts.
    buttons->addWidget(new DeskCommandScope(DeskCommand::save, [this] { submit(false); }, _draft), 1);
    // Without the right to post, _postButton stays empty, so other code has to test it before use.
    if (can(kPost)) {
        _postButton = new InvSubmitButton(SalesDocTexts::saveAndPost(), style()->standardIcon(QStyle::SP_DialogApplyButton), [this] { submit(true); });
        _postButton->setObjectName(QStringLiteral("saveAndPost"));
        buttons->addWidget(_postButton, 1);
    }
    setActions(actions);
    column->addStretch(1);

    scroll->setWidget(_form);
    setContent(scroll);
    // Comes last because it needs the lines box, the caption and the estimate labels created
    // above.
    _rebuildLines();
}

// Builds one line's card. Its handlers hold the line weakly: a strong pointer in a connection
// would keep a removed line alive for as long as its widgets exist, and late price answers could
// no longer tell that it is gone.
QWidget *SalesDocFormScreen::_lineWidget(const std::shared_ptr<Line> &line) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("lineCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    auto *name = new QLabel(qt(line->item.name));
    name->setObjectName(QStringLiteral("lineName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setWordWrap(true);
    top->addWidget(name, 1);
    auto *total = new QLabel(amountText(lineTotal(entryOf(*line))));
    total->setObjectName(QStringLiteral("lineTotal"));
    total->setFont(bold);
    top->addWidget(total);
    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("removeLine"));
    remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    remove->setToolTip(SalesDocTexts::salesDocRemoveLine());
    remove->setAutoRaise(true);
    std::weak_ptr<Line> weak = line;
    connect(remove, &QToolButton::clicked, this, [this, weak] {
        const std::shared_ptr<Line> target = weak.lock();
        // If the line is already gone, target is null and matches no entry, so nothing is removed.
        std::erase(_lines, target);
        _rebuildLines();
    });
    top->addWidget(remove);
    column->addLayout(top);

    if (!line->item.units.empty()) {
        auto *unit = new QComboBox;
        unit->setObjectName(QStringLiteral("lineUnit"));
        const QString base = line->item.baseUnit ? qt(line->item.baseUnit->name) : SalesDocTexts::salesDocBaseUnit();
        // The base unit is the first entry and has no id; choosing it clears unitId. The other
        // entries show their factor, so a box of 12 ends in (×12).
        unit->addItem(base, QVariant());
        for (const rest::ItemUnit &one : line->item.units) {
            unit->addItem(qt(one.name) + QStringLiteral(" (×") + qt(MoneyFormat::qty(one.factor)) + QLatin1Char(')'),
                          QVariant::fromValue<qlonglong>(one.id));
        }
        unit->setCurrentIndex(std::max(0, line->unitId ? unit->findData(QVariant::fromValue<qlonglong>(*line->unitId)) : 0));
        // A line made from an invoice line keeps that line's unit, because the quantity left to
        // return was worked out for it.
        unit->setEnabled(!line->originLineId);
        connect(unit, &QComboBox::activated, this, [this, weak, unit](int index) {
            const std::shared_ptr<Line> target = weak.lock();
            if (!target) return;
            const QVariant value = unit->itemData(index);
            target->unitId = value.isValid() ? std::optional<std::int64_t>(value.toLongLong()) : std::nullopt;
            _refreshEstimate();
            // A price belongs to a unit, so a new unit asks for a new one. Until the answer comes,
            // and also if there is none, the old price text stays.
            _resolvePrice(target);
        });
        column->addWidget(labelled(SalesDocTexts::salesDocUnit(), unit));
    }
    auto *fields = new QHBoxLayout;
    // One helper serves all three fields through a pointer to the line's text member. Each change
    // updates the line first and then the card's total and the estimate, which both read from the
    // line. The card is not rebuilt, so the field keeps its focus and cursor.
    const auto addField = [&](const char *which, const QString &label, QString Line::*text, const QString &hint) {
        QLineEdit *field = numberField(QString::fromLatin1(which), line.get()->*text, hint);
        connect(field, &QLineEdit::textChanged, this, [this, weak, text, total](const QString &value) {
            if (const std::shared_ptr<Line> target = weak.lock()) {
                target.get()->*text = value;
                total->setText(amountText(lineTotal(entryOf(*target))));
                _refreshEstimate();
            }
        });
        fields->addWidget(labelled(label, field), 1);
    };
    addField("qty", SalesDocTexts::qty(), &Line::qty, {});
    addField("price", SalesDocTexts::unitPrice(), &Line::price, SalesDocTexts::automatic());
    addField("discount", SalesDocTexts::salesDocLineDiscount(), &Line::discount, {});
    column->addLayout(fields);
    if (line->discountPercent > 0) {
        auto *original = new QLabel(SalesDocTexts::originalLineDiscount().replace(QStringLiteral("{p}"), amountText(line->discountPercent)));
        original->setStyleSheet(AppCss::text(AppColors::paletteOf(this).error));
        column->addWidget(original);
    }
    return card;
}

// Replaces all cards after a line was added, removed or raised in quantity. It does nothing before
// the form is built; _buildForm calls it once the box exists.
void SalesDocFormScreen::_rebuildLines() {
    if (!_linesBox) return;
    for (QWidget *card : _lineCards) {
        _linesBox->removeWidget(card);
        // Deletion is put off because this can run from the click of a remove button on the very
        // card being dropped; deleting it at once would destroy the button inside its own signal.
        card->deleteLater();
    }
    _lineCards.clear();
    for (const auto &line : _lines) {
        QWidget *card = _lineWidget(line);
        _linesBox->addWidget(card);
        _lineCards.push_back(card);
    }
    _linesCaption->setText(SalesDocTexts::linesCaption().replace(QStringLiteral("{n}"), QString::number(_lines.size())));
    _refreshEstimate();
}

// Works out the totals afresh from all lines and the two header discounts, with no running sum to
// keep in step. The discount row is hidden while the header discount is zero.
void SalesDocFormScreen::_refreshEstimate() {
    if (!_subtotalLabel) return;
    std::vector<LineEntry> entries;
    for (const auto &line : _lines) entries.push_back(entryOf(*line));
    const SalesEstimate estimate = salesEstimate(entries, _discountPercent.toStdString(), _discountAmount.toStdString());
    _subtotalLabel->setText(moneyText(estimate.subtotal));
    _discountLabel->setText(moneyText(estimate.headerDiscount));
    _discountRow->setVisible(estimate.headerDiscount > 0);
    _netLabel->setText(moneyText(estimate.net));
}

// Gives null for an index outside the list, which lets the line lookups below return null instead
// of failing.
QWidget *SalesDocFormScreen::lineCard(int index) const {
    return index >= 0 && index < int(_lineCards.size()) ? _lineCards[std::size_t(index)] : nullptr;
}

// Finds a field by its object name within one card, since the same names occur in every card.
// Renaming a field in _lineWidget would make _resolvePrice miss it without any error.
QLineEdit *SalesDocFormScreen::lineField(int index, const char *which) const {
    QWidget *card = lineCard(index);
    return card ? card->findChild<QLineEdit *>(QString::fromLatin1(which)) : nullptr;
}

QLabel *SalesDocFormScreen::lineTotalLabel(int index) const {
    QWidget *card = lineCard(index);
    return card ? card->findChild<QLabel *>(QStringLiteral("lineTotal")) : nullptr;
}

// Also null for an item without extra units, because its card has no unit box.
QComboBox *SalesDocFormScreen::lineUnit(int index) const {
    QWidget *card = lineCard(index);
    return card ? card->findChild<QComboBox *>(QStringLiteral("lineUnit")) : nullptr;
}

// Searches the whole form, line cards included, so it suits the header's unique names; a name used
// in the cards would need lineField.
QLineEdit *SalesDocFormScreen::field(const char *name) const {
    return _form ? _form->findChild<QLineEdit *>(QString::fromLatin1(name)) : nullptr;
}

QComboBox *SalesDocFormScreen::combo(const char *name) const {
    return _form ? _form->findChild<QComboBox *>(QString::fromLatin1(name)) : nullptr;
}

QLabel *SalesDocFormScreen::estimateLabel(const char *name) const {
    if (!qstrcmp(name, "subtotal")) return _subtotalLabel;
    if (!qstrcmp(name, "discount")) return _discountLabel;
    return _netLabel;
}

// _saving is what stops a second submit, including one from the keyboard; the button states only
// show it.
void SalesDocFormScreen::_setSaving(bool on) {
    _saving = on;
    if (_draft) _draft->setBusy(on);
    if (_postButton) _postButton->setEnabled(!on);
}

// Returns the first problem found, or nothing if the save may go ahead. The order is fixed: no
// lines, then the missing reason of a return without an invoice, then each line from top to bottom
// with the item's name in the message.
std::optional<QString> SalesDocFormScreen::_lineProblem() {
    if (_lines.empty()) return SalesDocTexts::addOneItem();
    if (_args.isReturn && !_origin && !_reasonId) return SalesDocTexts::reasonRequired();
    for (const auto &line : _lines) {
        const QString name = qt(line->item.name);
        switch (lineFault(entryOf(*line))) {
        case LineFault::qty: return SalesDocTexts::badQty().replace(QStringLiteral("{n}"), name);
        case LineFault::price: return SalesDocTexts::badPrice().replace(QStringLiteral("{n}"), name);
        case LineFault::discount: return SalesDocTexts::badDiscount().replace(QStringLiteral("{n}"), name);
        case LineFault::none: break;
        }
    }
    return std::nullopt;
}

// Entry point for both buttons and the save command. It ignores a call while a save is running or
// while the page is not showing its content, as when the load is not finished or has failed.
void SalesDocFormScreen::submit(bool post) {
    if (_saving || state() != State::content) return;
    if (const std::optional<QString> problem = _lineProblem()) {
        showError(this, *problem);
        return;
    }
    // The error handler is empty because _save catches the failures of its requests and shows them
    // itself.
    tasks()->start(_save(post), [] {}, [](std::exception_ptr) {}, QStringLiteral("save"));
}

// Stores the draft and, if asked, posts it. Every field is read before the first co_await, so what
// is typed during the request does not get into a half-built body. After each wait the page may be
// gone, so self is checked before any member is used.
QCoro::Task<void> SalesDocFormScreen::_save(bool post) {
    QPointer<SalesDocFormScreen> self = this;
    SalesHead head;
    head.isReturn = _args.isReturn;
    head.documentDate = Fmt::apiDate(_documentDate).toStdString();
    if (_customer) head.partyId = _customer->id;
    head.cashCustomerName = _cashName.toStdString();
    head.salesmanId = _salesmanId;
    head.warehouseId = _warehouseId;
    head.priceListId = _priceListId;
    if (_dueDate) head.dueDate = Fmt::apiDate(*_dueDate).toStdString();
    head.paymentTerms = _paymentTerms.toStdString();
    head.discountPercent = _discountPercent.toStdString();
    head.discountAmount = _discountAmount.toStdString();
    head.pricesIncludeTax = _pricesIncludeTax;
    head.reference = _reference.toStdString();
    head.notes = _notes.toStdString();
    head.reasonId = _reasonId;
    head.restock = _restock;
    head.refundMethod = _refundMethod.toStdString();
    if (_origin) head.originInvoiceId = _origin->id;
    Json header = salesHeadBody(head);
    std::vector<rest::DocLineInput> lines;
    for (const auto &line : _lines) lines.push_back(salesLineInput({line->item.id, line->unitId, line->originLineId, entryOf(*line)}));
    const QString kind = this->kind();
    const std::shared_ptr<SalesApi> api = _apis.sales;

    _setSaving(true);
    // The key stays the same when an attempt ends without an answer, so that a retry goes out as
    // the same submission. It is dropped once the save succeeded or the server answered with a
    // failure, and the next attempt gets a new one.
    if (_submissionKey.isEmpty()) _submissionKey = V2Api::newKey();
    const QString key = _submissionKey;
    // A draft stored by an earlier attempt is updated, not created again. If a new invoice was
    // saved as 57 and its post was refused, the next press updates 57.
    const std::optional<std::int64_t> existing = _args.id ? _args.id : _savedId;
    std::exception_ptr failure;
    // Starts as true so that a plain draft save, which never calls _post, counts as finished.
    bool posted = true;
    try {
        rest::SalesDoc saved;
        if (existing) {
            saved = co_await api->update(kind, *existing, std::move(header), std::move(lines), key);
        } else {
            saved = co_await api->create(kind, std::move(header), std::move(lines), key);
        }
        // If the page was closed during the save, the draft stays stored but is not posted, even
        // when posting was asked for.
        if (!self) co_return;
        // Noted before posting, so that a failure in the post cannot lose track of the stored
        // draft.
        _savedId = saved.id;
        _submissionKey.clear();
        // The draft is stored: leaving now drops nothing.
        keptEdits();
        if (post) posted = co_await _post(saved.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        if (submissionAnswered(failure)) _submissionKey.clear();
        showError(this, saveFailure(failure));
        _setSaving(false);
        co_return;
    }
    // _post has already shown the refusal, or the user declined the question, so no further
    // message is needed. The form stays open and can be submitted again.
    if (!posted) {
        _setSaving(false);
        co_return;
    }
    showSuccess(this, post ? SalesDocTexts::salesDocDocPosted() : SalesDocTexts::draftSaved());
    _setSaving(false);
    // Announced only after the whole request succeeded, and before the page is asked to close.
    emit closedAfterSave();
    closeAfterSave(this);
}

// Gives true when the document was posted and false when the refusal has been dealt with here.
// Other errors, such as one that is not an ApiException, pass through to _save, which shows them.
QCoro::Task<bool> SalesDocFormScreen::_post(std::int64_t id) {
    QPointer<SalesDocFormScreen> self = this;
    const std::shared_ptr<SalesApi> api = _apis.sales;
    const QString kind = this->kind();
    // The refusal is carried out of the handler because co_await is not allowed inside a catch
    // block, and the question below has to be awaited.
    std::optional<ApiException> refusal;
    try {
        co_await api->post(kind, id);
        co_return true;
    } catch (const ApiException &error) {
        refusal = error;
    }
    if (!self) co_return false;
    // The question needs both the credit limit code and the override right. A user without the
    // right sees the refusal like any other.
    if (refusal->code() == QStringLiteral("ERR_CREDIT_LIMIT") && can(kOverride)) {
        ConfirmOptions options;
        options.confirmLabel = SalesDocTexts::creditConfirm();
        options.destructive = true;
        options.icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
        const QString message = refusal->message() + QStringLiteral("\n\n") + SalesDocTexts::creditQuestion();
        const QString title = SalesDocTexts::creditTitle();
        const bool over = co_await confirmAction(this, message, title, options);
        // The page may have been closed while the question was open; then nothing is posted,
        // whatever the answer was.
        if (!over || !self) co_return false;
        // The second attempt carries the override flag and is outside the try block, so a new
        // refusal goes to _save as an error and the question is not asked twice.
        co_await api->post(kind, id, true);
        co_return true;
    }
    // The message includes the id, so the user can find the draft that was stored before the post
    // was refused.
    showError(this, SalesDocTexts::postRefused().replace(QStringLiteral("{id}"), QString::number(id)).replace(QStringLiteral("{e}"), refusal->message()));
    co_return false;
}

}  // namespace kelu::features::sales

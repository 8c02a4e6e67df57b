// SalesDocFormScreen: the back office's form of a sales invoice or return, new, edited, or a
// return made from a posted invoice (each line then holds what is left to return). It loads
// the option lists quietly (price lists, salesmen, return reasons), the document or invoice with
// its customer and the full item of every line, and shows the header, the return section, one
// card per line with its unit, quantity, price and discount, the discounts, and a local
// estimate. "حفظ مسودة" (and Ctrl+S) creates or updates the draft; "حفظ وترحيل" then posts it,
// asking a user with the right whether to post over the customer's credit limit. After the
// first save the form updates that draft, so a refused post never makes a second one. One
// idempotency key goes with a create or update and its retries until the server answers.
#pragma once

#include "data/models/catalog/item.h"
#include "data/models/catalog/price_list.h"
#include "data/models/parties/party_lookups.h"
#include "data/models/parties/party_ref.h"
#include "data/models/sales/return_reason.h"
#include "data/models/sales/sales_doc.h"
#include "presentation/kit/page.h"

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class CatalogApi;
class InventoryApi;
class InvSubmitButton;
class PartiesApi;
class SalesApi;
class V2Api;

namespace features::sales {

struct SalesFormArgs {
    bool isReturn = false;
    std::optional<std::int64_t> id;
    std::optional<std::int64_t> invoiceId;
};

struct SalesApis {
    std::shared_ptr<V2Api> v2;
    std::shared_ptr<SalesApi> sales;
    std::shared_ptr<CatalogApi> catalog;
    std::shared_ptr<PartiesApi> parties;
    std::shared_ptr<InventoryApi> inventory;
    static SalesApis over(std::shared_ptr<V2Api> api);
};

class SalesDocFormScreen : public Page {
    Q_OBJECT
public:
    struct Line {
        rest::Item item;
        std::optional<std::int64_t> unitId;
        std::optional<std::int64_t> originLineId;
        double discountPercent = 0;
        QString qty;
        QString price;
        QString discount;
    };

    SalesDocFormScreen(SalesApis apis, SalesFormArgs args, std::optional<AppSession> session, QWidget *parent = nullptr);

    QString kind() const;
    bool isEdit() const { return _args.id.has_value(); }
    const std::vector<std::shared_ptr<Line>> &lines() const { return _lines; }
    const std::optional<rest::PartyRef> &customer() const { return _customer; }
    std::optional<std::int64_t> priceListId() const { return _priceListId; }
    bool pricesIncludeTax() const { return _pricesIncludeTax; }
    const std::optional<rest::SalesDoc> &originInvoice() const { return _origin; }
    std::optional<std::int64_t> savedId() const { return _savedId; }
    bool saving() const { return _saving; }

    // The form's widgets, for the tests that use it as a person does.
    QPushButton *addItemButton() const { return _addItem; }
    InvSubmitButton *draftButton() const { return _draft; }
    InvSubmitButton *postButton() const { return _postButton; }  // null without the post right
    QWidget *lineCard(int index) const;
    QLineEdit *lineField(int index, const char *which) const;  // "qty", "price", "discount"
    QLabel *lineTotalLabel(int index) const;
    QComboBox *lineUnit(int index) const;  // null when the item has no units
    QLineEdit *field(const char *name) const;  // by object name
    QComboBox *combo(const char *name) const;
    QLabel *estimateLabel(const char *name) const;  // "subtotal", "discount", "net"

    // What the customer field and the item sheet hand to the form.
    void chooseCustomer(std::optional<rest::PartyRef> customer);
    void addItem(rest::Item item);
    // Runs the save, posting when asked (the buttons and Ctrl+S).
    void submit(bool post);

signals:
    void closedAfterSave();

private:
    struct Loaded;
    void _load();
    QCoro::Task<void> _save(bool post);
    QCoro::Task<bool> _post(std::int64_t id);
    void _applyDefaultPriceList();
    void _resolvePrice(const std::shared_ptr<Line> &line);
    void _buildForm();
    void _rebuildLines();
    void _refreshEstimate();
    void _setSaving(bool on);
    QWidget *_lineWidget(const std::shared_ptr<Line> &line);
    std::optional<QString> _lineProblem();

    SalesApis _apis;
    SalesFormArgs _args;
    std::vector<std::shared_ptr<Line>> _lines;
    std::optional<rest::PartyRef> _customer;
    QString _cashName;
    std::optional<std::int64_t> _warehouseId;
    std::optional<std::int64_t> _priceListId;
    std::optional<std::int64_t> _salesmanId;
    QDateTime _documentDate;
    std::optional<QDateTime> _dueDate;
    QString _paymentTerms;
    QString _reference;
    QString _notes;
    QString _discountPercent;
    QString _discountAmount;
    bool _pricesIncludeTax = false;
    std::optional<std::int64_t> _reasonId;
    bool _restock = true;
    QString _refundMethod = QStringLiteral("credit");
    std::optional<rest::SalesDoc> _origin;
    std::vector<rest::PriceList> _priceLists;
    std::vector<rest::Salesman> _salesmen;
    std::vector<rest::ReturnReason> _reasons;
    std::optional<std::int64_t> _savedId;
    QString _submissionKey;
    bool _saving = false;

    QWidget *_form = nullptr;
    QVBoxLayout *_linesBox = nullptr;
    QLabel *_linesCaption = nullptr;
    QPushButton *_addItem = nullptr;
    InvSubmitButton *_draft = nullptr;
    InvSubmitButton *_postButton = nullptr;
    QWidget *_cashNameRow = nullptr;
    QComboBox *_priceListCombo = nullptr;
    QCheckBox *_taxSwitch = nullptr;
    QLabel *_cashNote = nullptr;
    QLabel *_subtotalLabel = nullptr;
    QLabel *_discountLabel = nullptr;
    QWidget *_discountRow = nullptr;
    QLabel *_netLabel = nullptr;
    std::vector<QWidget *> _lineCards;
};

}  // namespace features::sales

}  // namespace kelu

// PurchaseFormScreen: the form of a purchase invoice or return: a new one, an edited draft, or a
// return made from a posted invoice (each line then holds the base quantity still to return,
// in the invoice line's unit, and its link to that line). It loads the document or the invoice
// with its supplier and the full item of every line, one request after another, and shows the
// header, one card per line (unit, quantity, cost, discount), the discounts, and a local
// estimate of the net before tax. "حفظ مسودة" (and Ctrl+S) checks the entries in their order
// and saves the draft; "حفظ وترحيل" saves it and posts it; the form then closes with true, also
// when the post was refused (the draft exists). A refused save keeps every entry and shows the
// server's field errors under their fields until the next save; a line's error stays with
// its line when a line above it is removed.
// The supplier sheet can make a new supplier, which comes back as the chosen one.
#pragma once

#include "data/models/catalog/item.h"
#include "data/models/parties/party_ref.h"
#include "data/network/api_exception.h"
#include "features/purchasing/purchasing_apis.h"
#include "presentation/kit/field_notes.h"
#include "presentation/kit/page.h"

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class InvSubmitButton;
class PartyField;

namespace features::purchasing {

struct PurchaseFormArgs {
    bool isReturn = false;
    std::optional<std::int64_t> id;
    std::optional<std::int64_t> supplierId;
    std::optional<std::int64_t> invoiceId;
};

class PurchaseFormScreen : public Page {
    Q_OBJECT
public:
    struct Line {
        rest::Item item;
        std::optional<std::int64_t> unitId;
        std::optional<std::int64_t> originLineId;
        QString qty;
        QString cost;
        QString discount;
    };

    // push: opens a route over the form (the new-supplier form of the supplier sheet); leave:
    // where a form that has no page under it goes after a save.
    PurchaseFormScreen(PurchasingApis apis, PurchaseFormArgs args, std::optional<AppSession> session,
                       std::function<void(const std::string &)> push, std::function<void()> leave = {},
                       QWidget *parent = nullptr);

    QString kind() const;
    bool isEdit() const { return _args.id.has_value(); }
    const std::vector<std::shared_ptr<Line>> &lines() const { return _lines; }
    const std::optional<rest::PartyRef> &supplier() const { return _supplier; }
    std::optional<std::int64_t> warehouseId() const { return _warehouseId; }
    bool saving() const { return _saving; }

    // The form's widgets, for the tests that use it as a person does.
    PartyField *supplierField() const { return _supplierField; }
    QPushButton *addItemButton() const { return _addItem; }
    InvSubmitButton *draftButton() const { return _draft; }
    QPushButton *postButton() const { return _postButton; }  // null without the post right
    QWidget *lineCard(int index) const;
    QLineEdit *lineField(int index, const char *which) const;  // "qty", "cost", "discount"
    QLabel *lineTotalLabel(int index) const;
    QComboBox *lineUnit(int index) const;  // null when the item has no units
    // The note under a line's field ("qty", "unit_cost", "discount_amount", "item_unit_id").
    QLabel *lineNote(int index, const std::string &key) const;
    // The note under a header field, by its body key.
    QLabel *headNote(const std::string &key) const { return _headNotes.line(key); }
    QLineEdit *field(const char *name) const;  // by object name
    QLabel *estimateLabel(const char *name) const;  // "subtotal", "discount", "net"
    QWidget *estimateDiscountRow() const { return _discountRow; }

    // What the supplier field and the item sheet hand to the form.
    void chooseSupplier(std::optional<rest::PartyRef> supplier);
    void addItem(rest::Item item);
    void removeLine(int index);
    // Runs the save, posting when asked (the buttons and Ctrl+S).
    void submit(bool post);

private:
    struct Loaded;
    void _load();
    QCoro::Task<void> _save(bool post);
    void _buildForm();
    void _rebuildLines();
    void _refreshEstimate();
    void _refreshNotes();
    void _setSaving(bool on);
    QWidget *_lineWidget(const std::shared_ptr<Line> &line, int index);

    PurchasingApis _apis;
    PurchaseFormArgs _args;
    std::function<void(const std::string &)> _push;
    std::function<void()> _leave;
    std::vector<std::shared_ptr<Line>> _lines;
    std::optional<rest::PartyRef> _supplier;
    std::optional<std::int64_t> _warehouseId;
    QDateTime _documentDate;
    std::optional<QDateTime> _dueDate;
    QString _reference;
    QString _notes;
    QString _discountPercent;
    QString _discountAmount;
    bool _pricesIncludeTax = false;
    std::optional<std::string> _originType;
    std::optional<std::int64_t> _originId;
    // The server's field errors of the last refused save, by body key; a line's move with it.
    std::map<std::string, QString> _serverErrors;
    bool _saving = false;
    // The idempotency key of the submission under way: made by its first save, sent again by
    // every retry until the server answers it (empty between submissions).
    QString _submissionKey;

    QWidget *_form = nullptr;
    PartyField *_supplierField = nullptr;
    QVBoxLayout *_linesBox = nullptr;
    QLabel *_linesCaption = nullptr;
    QPushButton *_addItem = nullptr;
    InvSubmitButton *_draft = nullptr;
    QPushButton *_postButton = nullptr;
    QLabel *_subtotalLabel = nullptr;
    QLabel *_discountLabel = nullptr;
    QWidget *_discountRow = nullptr;
    QLabel *_netLabel = nullptr;
    std::vector<QWidget *> _lineCards;
    FieldNotes _headNotes;
    FieldNotes _lineNotes;
};

}  // namespace features::purchasing

}  // namespace kelu

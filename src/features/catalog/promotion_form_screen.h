// PromotionFormScreen: the back office's form of one promotion ("/erp/promotions/new",
// "/erp/promotions/{id}/edit"). An existing promotion loads with its items, each item looked up
// at once for its name and code (a failed lookup keeps the reference as stored, in the
// promotion's order). The cards, in order: basic data (name, type 4, 2 or 9, priority, the
// active switch), the parameters of the type (x always, y for 2 and 9, z for 2), the period
// (two optional days), the rules (count per invoice, once per invoice, card only, excludes
// others) and the items (all items, or a list with a set number per item for a bundle, and the
// notes). Saving needs the create right for a new promotion and the update right for a stored
// one. A stored promotion of a type the form does not edit opens read-only and is never saved.
// A 422 puts the server's field errors under their fields until the next save; a save that
// ended well closes the form with the result true.
#pragma once

#include "features/catalog/promotion_draft.h"
#include "presentation/kit/page.h"

#include "data/network/api_exception.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;

namespace kelu {

class CatalogApi;
class InvDateField;
class InvSubmitButton;

namespace features::catalog {

class LabelledField;

// The label of a type code; "offer" for a type the form does not edit.
QString promotionTypeText(std::int64_t type);

struct PromotionFormHooks {
    // Opens the promotions list when the form stands on no page it could return to.
    std::function<void(const std::string &)> go;
    // Picks the item to add (none: the shared item search sheet).
    std::function<QCoro::Task<std::optional<rest::Item>>(QWidget *)> pickItem;
};

class PromotionFormScreen : public Page {
    Q_OBJECT
public:
    PromotionFormScreen(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::optional<std::int64_t> id,
                        PromotionFormHooks hooks = {}, QWidget *parent = nullptr);

    bool editing() const { return _id.has_value(); }
    // A stored type the form does not edit: everything shows, nothing is saved.
    bool readOnly() const { return _readOnly; }
    bool mayStore() const;
    bool saving() const { return _saving; }
    // The form as it stands.
    PromotionDraft draft() const;
    void submit();
    void addItem();

    // The controls, for tests (null until built).
    QLineEdit *field(const std::string &key) const;
    QString fieldError(const std::string &key) const;
    QComboBox *typeChoice() const { return _type; }
    QCheckBox *activeSwitch() const { return _active; }
    QCheckBox *allItemsSwitch() const { return _allItems; }
    QCheckBox *cardOnlySwitch() const { return _cardOnly; }
    QCheckBox *excludeOtherSwitch() const { return _excludeOther; }
    QCheckBox *onceSwitch() const { return _once; }
    InvDateField *fromField() const { return _from; }
    InvDateField *toField() const { return _to; }
    QToolButton *addItemButton() const { return _addItem; }
    QPlainTextEdit *notesField() const { return _notes; }
    InvSubmitButton *saveButton() const { return _save; }
    // The item rows' widgets by item id, in list order.
    std::vector<QWidget *> itemRows() const;
    QComboBox *setChoice(std::int64_t itemId) const;
    QToolButton *removeButton(std::int64_t itemId) const;

private:
    void _load();
    void _build(std::optional<rest::Promotion> promotion);
    QWidget *_basicCard();
    QWidget *_paramsCard();
    QWidget *_periodCard();
    QWidget *_rulesCard();
    QWidget *_itemsCard();
    void _followType();
    void _showItems();
    void _showServerErrors();
    bool _check();

    std::shared_ptr<CatalogApi> _api;
    std::optional<std::int64_t> _id;
    PromotionFormHooks _hooks;
    PromotionDraft _draft;
    bool _readOnly = false;
    bool _saving = false;
    std::optional<ApiException> _saveError;

    QVBoxLayout *_column = nullptr;
    std::map<std::string, LabelledField *> _fields;
    std::map<std::string, QLabel *> _paramLabels;
    std::map<std::string, QWidget *> _paramBoxes;
    QComboBox *_type = nullptr;
    QCheckBox *_active = nullptr;
    QLabel *_activeNote = nullptr;
    InvDateField *_from = nullptr;
    InvDateField *_to = nullptr;
    QCheckBox *_once = nullptr;
    QCheckBox *_cardOnly = nullptr;
    QCheckBox *_excludeOther = nullptr;
    QCheckBox *_allItems = nullptr;
    QToolButton *_addItem = nullptr;
    QLabel *_bundleNote = nullptr;
    QWidget *_itemsBox = nullptr;
    QVBoxLayout *_itemRows = nullptr;
    QPlainTextEdit *_notes = nullptr;
    InvSubmitButton *_save = nullptr;
};

}  // namespace features::catalog

}  // namespace kelu

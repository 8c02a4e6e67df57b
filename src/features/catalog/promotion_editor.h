// PromotionEditor: the cards of the promotion form, one custom part of its form frame, over a
// PromotionDraft. The cards, in order: basic data (name, type 4, 2 or 9, priority, the active
// switch), the parameters of the type (x always, y for 2 and 9, z for 2), the period (two
// optional days), the rules (count per invoice, once per invoice, card only, excludes others)
// and the items (all items, or a list with a set number per item for a bundle, and the notes).
// A new promotion's cards are made at once, a stored one's once it is filled; a stored type the
// form does not edit shows read-only. Its value is the ordered request body; it is changed when
// that body differs from the one it was made with; its check puts each field's refusal under
// the field (then the whole form's in a snackbar), and the server's field errors stand under
// their fields until the next save.
#pragma once

#include "data/models/catalog/item.h"
#include "data/models/catalog/promotion.h"
#include "features/catalog/promotion_draft.h"
#include "presentation/kit/form_part.h"

#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;

namespace kelu {

class DateField;

namespace features::catalog {

class LabelledField;

// The label of a type code; "offer" for a type the form does not edit.
QString promotionTypeText(std::int64_t type);

class PromotionEditor : public FormPart {
public:
    // editing: a stored promotion, whose cards wait for `fill`.
    explicit PromotionEditor(bool editing);

    QWidget *widget() override;
    Json value() const override;
    bool dirty() const override;
    bool check() override;
    void showServerErrors(const ApiFieldErrors &errors) override;

    // Makes the cards of the stored promotion (nothing once the form is gone), then tells it.
    void fill(rest::Promotion promotion);
    void onFilled(std::function<void()> filled) { _filled = std::move(filled); }
    // What the add button does: pick an item and hand it to addPicked.
    void onAdd(std::function<void()> add) { _onAdd = std::move(add); }
    // Adds a picked item to the list (an item already in it is told, not added twice).
    void addPicked(const rest::Item &item);

    bool built() const { return _type != nullptr; }
    bool readOnly() const { return _readOnly; }
    // The form as it stands.
    PromotionDraft draft() const;

    QLineEdit *field(const std::string &key) const;
    QString fieldError(const std::string &key) const;
    QComboBox *typeChoice() const { return _type; }
    QCheckBox *activeSwitch() const { return _active; }
    QCheckBox *allItemsSwitch() const { return _allItems; }
    QCheckBox *cardOnlySwitch() const { return _cardOnly; }
    QCheckBox *excludeOtherSwitch() const { return _excludeOther; }
    QCheckBox *onceSwitch() const { return _once; }
    DateField *fromField() const { return _from; }
    DateField *toField() const { return _to; }
    QToolButton *addItemButton() const { return _addItem; }
    QPlainTextEdit *notesField() const { return _notes; }
    std::vector<QWidget *> itemRows() const;
    QComboBox *setChoice(std::int64_t itemId) const;
    QToolButton *removeButton(std::int64_t itemId) const;

private:
    void _build(std::optional<rest::Promotion> promotion);
    QWidget *_basicCard();
    QWidget *_paramsCard();
    QWidget *_periodCard();
    QWidget *_rulesCard();
    QWidget *_itemsCard();
    void _followType();
    void _showItems();

    bool _editing = false;
    PromotionDraft _draft;
    bool _readOnly = false;
    Json _clean;
    std::function<void()> _onAdd;
    std::function<void()> _filled;

    QPointer<QWidget> _widget;
    QVBoxLayout *_column = nullptr;
    std::map<std::string, LabelledField *> _fields;
    std::map<std::string, QLabel *> _paramLabels;
    std::map<std::string, QWidget *> _paramBoxes;
    QComboBox *_type = nullptr;
    QCheckBox *_active = nullptr;
    QLabel *_activeNote = nullptr;
    DateField *_from = nullptr;
    DateField *_to = nullptr;
    QCheckBox *_once = nullptr;
    QCheckBox *_cardOnly = nullptr;
    QCheckBox *_excludeOther = nullptr;
    QCheckBox *_allItems = nullptr;
    QToolButton *_addItem = nullptr;
    QLabel *_bundleNote = nullptr;
    QWidget *_itemsBox = nullptr;
    QVBoxLayout *_itemRows = nullptr;
    QPlainTextEdit *_notes = nullptr;
};

}  // namespace features::catalog

}  // namespace kelu

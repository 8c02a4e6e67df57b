// PromotionFormPage: the back office's form of one promotion ("/erp/promotions/new",
// "/erp/promotions/{id}/edit"), declared on the kit's form frame over one part, the
// PromotionEditor's cards. An existing promotion loads with its items, each item looked up at
// once for its name and code (a failed lookup keeps the reference as stored, in the promotion's
// order). Seeing the form needs the view right; saving needs the create right for a new
// promotion and the update right for a stored one (without it the save hides and a note says
// so). A stored promotion of a type the form does not edit opens read-only and is never saved.
// The frame saves (never while the promotion loads), keeps a 422's field errors under their
// fields until the next save and asks before a changed form goes; a save that ended well closes
// the form with the result true.
#pragma once

#include "data/models/catalog/item.h"
#include "features/catalog/promotion_editor.h"
#include "presentation/kit/form_page.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace kelu {

class CatalogApi;
class DateField;

namespace features::catalog {

struct PromotionFormHooks {
    // Opens the promotions list when the form stands on no page it could return to.
    std::function<void(const std::string &)> go;
    // Picks the item to add (none: the shared item search sheet).
    std::function<QCoro::Task<std::optional<rest::Item>>(QWidget *)> pickItem;
};

class PromotionFormPage : public FormPage {
    Q_OBJECT
public:
    PromotionFormPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::optional<std::int64_t> id,
                        PromotionFormHooks hooks = {}, QWidget *parent = nullptr);

    // A stored type the form does not edit: everything shows, nothing is saved.
    bool readOnly() const { return _editor->readOnly(); }
    bool mayStore() const;
    bool saving() const { return busy(); }
    // The form as it stands.
    PromotionDraft draft() const { return _editor->draft(); }
    void addItem();

    // The controls, for tests (null until built).
    QLineEdit *field(const std::string &key) const { return _editor->field(key); }
    QString fieldError(const std::string &key) const { return _editor->fieldError(key); }
    QComboBox *typeChoice() const { return _editor->typeChoice(); }
    QCheckBox *activeSwitch() const { return _editor->activeSwitch(); }
    QCheckBox *allItemsSwitch() const { return _editor->allItemsSwitch(); }
    QCheckBox *cardOnlySwitch() const { return _editor->cardOnlySwitch(); }
    QCheckBox *excludeOtherSwitch() const { return _editor->excludeOtherSwitch(); }
    QCheckBox *onceSwitch() const { return _editor->onceSwitch(); }
    DateField *fromField() const { return _editor->fromField(); }
    DateField *toField() const { return _editor->toField(); }
    QToolButton *addItemButton() const { return _editor->addItemButton(); }
    QPlainTextEdit *notesField() const { return _editor->notesField(); }
    // The item rows' widgets by item id, in list order.
    std::vector<QWidget *> itemRows() const { return _editor->itemRows(); }
    QComboBox *setChoice(std::int64_t itemId) const { return _editor->setChoice(itemId); }
    QToolButton *removeButton(std::int64_t itemId) const { return _editor->removeButton(itemId); }

private:
    PromotionFormPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::optional<std::int64_t> id,
                        PromotionFormHooks hooks, std::shared_ptr<PromotionEditor> editor, QWidget *parent);
    // The note of a missing right under the hidden save, once the cards are made.
    void _followRights();

    std::shared_ptr<CatalogApi> _api;
    std::optional<std::int64_t> _id;
    PromotionFormHooks _hooks;
    std::shared_ptr<PromotionEditor> _editor;
    QWidget *_noRight = nullptr;
};

}  // namespace features::catalog

}  // namespace kelu

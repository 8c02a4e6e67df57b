/*
 * Declares the form to the kit's frame and answers its callbacks. The public constructor makes the
 * editor; the private one gives that same editor to the load, save and savable rules and keeps it
 * in a member. For a stored promotion the load fetches it, names its items and fills the editor,
 * which calls back so that the missing-right note can be decided. A new promotion goes straight to
 * that decision.
 */
#include "features/catalog/promotion_form_page.h"

#include "features/catalog/promotion_texts.h"
#include "data/api/catalog/catalog_api.h"
#include "presentation/kit/pick_sheets.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu::features::catalog {

namespace {

const std::string kPromotionFormCreate = "catalog.promotions.create";
const std::string kPromotionFormUpdate = "catalog.promotions.update";

// The promotion with its item references named by their items, looked up all at once; a
// failed lookup leaves its reference as the promotion gave it.
QCoro::Task<rest::Promotion> promotionWithItems(std::shared_ptr<CatalogApi> api, std::int64_t id) {
    rest::Promotion promotion = co_await api->promotion(id);
    std::vector<QCoro::Task<rest::Item>> lookups;
    lookups.reserve(promotion.items.size());
    // A QCoro task starts running when it is made, so the requests are under way before the first
    // one is awaited.
    for (const rest::PromotionItemRef &ref : promotion.items) lookups.push_back(api->item(ref.itemId));
    for (std::size_t i = 0; i < lookups.size(); ++i) {
        // The try stands inside the loop, so of three lookups a failed second one still lets the
        // first and third be named. Lookup i belongs to item i.
        try {
            const rest::Item item = co_await std::move(lookups[i]);
            promotion.items[i] = promotion.items[i].withItem(item);
        } catch (...) {
        }
    }
    co_return promotion;
}

// The arguments are taken by value because the coroutine's frame must own them while the request
// is pending.
QCoro::Task<void> storePromotion(std::shared_ptr<CatalogApi> api, Json body, std::optional<std::int64_t> id, QString key) {
    co_await api->savePromotion(std::move(body), id, std::move(key));
}

// The stored promotion with its items, handed to the editor.
QCoro::Task<Json> loadPromotionInto(std::shared_ptr<CatalogApi> api, std::int64_t id, std::shared_ptr<PromotionEditor> editor) {
    rest::Promotion promotion = co_await promotionWithItems(api, id);
    editor->fill(std::move(promotion));
    co_return Json::object();
}

}  // namespace

PromotionFormPage::PromotionFormPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                                         std::optional<std::int64_t> id, PromotionFormHooks hooks, QWidget *parent)
    : PromotionFormPage(std::move(api), std::move(session), id, std::move(hooks), std::make_shared<PromotionEditor>(id.has_value()),
                          parent) {}

// The base is built before the members, so the rules below capture their own copies of api, id and
// editor; api and editor are moved into the members only afterwards.
PromotionFormPage::PromotionFormPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                                         std::optional<std::int64_t> id, PromotionFormHooks hooks, std::shared_ptr<PromotionEditor> editor,
                                         QWidget *parent)
    : FormPage(
          [&] {
              FormPageDecl decl;
              decl.page = PageDecl{id ? PromotionTexts::promoEditTitle() : PromotionTexts::promoNewTitle(), QStringLiteral("promotionForm"),
                                   "catalog.promotions.view", PromotionTexts::promoListLocked(), PromotionTexts::promoLoadFailed()};
              decl.sections = {FormSection{{}, {}, editor, false}};
              if (id) {
                  decl.load = [api, promotionId = *id, editor] { return loadPromotionInto(api, promotionId, editor); };
              }
              decl.save = [api, id](Json body, QString key) { return storePromotion(api, std::move(body), id, std::move(key)); };
              decl.saveLabel = PromotionTexts::promoSave();
              decl.wideSave = true;
              decl.savedText = [](const Json &) { return PromotionTexts::promoSaved(); };
              decl.saveFailedText = PromotionTexts::promoSaveFailed();
              // Asked while the frame is built, before this screen's members are.
              decl.savable = [this, editor, right = id ? kPromotionFormUpdate : kPromotionFormCreate] {
                  // The same test as mayStore(), made on the captured copies; the two must change
                  // together.
                  return editor->built() && !editor->readOnly() && can(right);
              };
              decl.result = [] { return std::any(true); };
              decl.saved = [this] {
                  if (_hooks.go) _hooks.go("/erp/promotions");
              };
              return decl;
          }(),
          std::move(session), parent),
      _api(std::move(api)), _id(id), _hooks(std::move(hooks)), _editor(std::move(editor)) {
    if (locked()) return;
    QPushButton *save = saveButton();
    save->setObjectName(QStringLiteral("savePromotion"));
    save->setMinimumHeight(44);
    _editor->onAdd([this] { addItem(); });
    _editor->onFilled([this] { _followRights(); });
    // Until a stored promotion is filled, built() is false and mayStore() with it, so deciding
    // here would show the note even to a user who has the right.
    if (!_id) _followRights();
}

bool PromotionFormPage::mayStore() const {
    return _editor->built() && !_editor->readOnly() && can(editing() ? kPromotionFormUpdate : kPromotionFormCreate);
}

void PromotionFormPage::_followRights() {
    // A note already shown is not added twice, and a read-only promotion gets none, as the right
    // is not what stops its save.
    if (_noRight || _editor->readOnly() || mayStore()) return;
    auto *denied = new QLabel(PromotionTexts::promoNoSaveRight());
    denied->setObjectName(QStringLiteral("promoNoSaveRight"));
    denied->setAlignment(Qt::AlignCenter);
    bottom()->addWidget(denied);
    _noRight = denied;
}

void PromotionFormPage::addItem() {
    // The add button is null until the cards are made, so this also turns away a call made while
    // the promotion loads.
    if (_editor->readOnly() || !_editor->addItemButton()) return;
    ItemPickOptions options;
    options.title = PromotionTexts::promoPickTitle();
    auto pick = _hooks.pickItem ? _hooks.pickItem(this) : pickItem(this, *_api, options);
    // The pick can end after the page is deleted; the pointer is then null and the item is
    // dropped. A pick that ends without an item changes nothing.
    QPointer<PromotionFormPage> self = this;
    tasks()->start(std::move(pick), [self](std::optional<rest::Item> item) {
        if (self && item) self->_editor->addPicked(*item);
    });
}

}  // namespace kelu::features::catalog

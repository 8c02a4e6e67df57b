/*
 * Shows the promotions as a list page whose behaviour lies in a ListPageDecl: closures that load
 * rows, draw them and run the menu and the add button. The declaration goes to the base class
 * before the page exists, so the closures reach the page through a shared holder that the
 * constructor body fills in. A chip tap changes the status or the type, _applyChips joins the two
 * into one choice, and promotionsPage splits it again for the API call. Stopping, activating and
 * deleting ask first and then test that the page still lives.
 */
#include "features/catalog/promotions_list_page.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/theme/app_tokens.h"
#include "core/utils/fmt.h"
#include "data/api/catalog/catalog_api.h"
#include "features/catalog/catalog_paths.h"
#include "features/catalog/failure_text.h"
#include "features/catalog/promotion_draft.h"
#include "features/catalog/promotion_form_page.h"
#include "features/catalog/promotion_texts.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/person_row_delegate.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include <tuple>

namespace kelu::features::catalog {

// Shared by the closures through pointers to its one field. That pointer is null until the
// constructor body sets it and null again once the page is destroyed, so a closure that outlives
// the page finds null, not a dangling address.
struct PromotionsListPage::Holder {
    QPointer<ListPage> page;
};

namespace {

const std::string kPromotionsView = "catalog.promotions.view";
const std::string kPromotionsCreate = "catalog.promotions.create";
const std::string kPromotionsUpdate = "catalog.promotions.update";
const std::string kPromotionsDelete = "catalog.promotions.delete";


// The chips travel as one choice, "status|type", so one tap reloads once.
QCoro::Task<Paginated<rest::Promotion>> promotionsPage(std::shared_ptr<CatalogApi> api, int page, ListQuery query) {
    // "true|4" gives active with type 4, "|4" just the type, "false|" just the stopped ones. An
    // unset choice splits into one empty part, and value(1) past the end is an empty string, so
    // neither filter is set.
    const QStringList chips = query.choices["chips"].split(QLatin1Char('|'));
    std::optional<bool> active;
    if (chips.value(0) == QStringLiteral("true")) active = true;
    if (chips.value(0) == QStringLiteral("false")) active = false;
    std::optional<std::int64_t> type;
    if (!chips.value(1).isEmpty()) type = chips.value(1).toLongLong();
    co_return co_await api->promotions(active, page, query.search, type);
}

// Stops or activates the promotion the row shows: the record is read again just before it is
// sent back, so an edit made since the list loaded is not overwritten and its items are all
// there; only "is_active" is set, to the opposite of what the row showed.
QCoro::Task<ListActionEnd> togglePromotionRow(QPointer<ListPage> page, std::shared_ptr<CatalogApi> api, rest::Promotion row) {
    if (!page) co_return ListActionEnd::declined;
    // Fixed before the question, so the wording and the value sent agree. If the row showed active
    // and someone else has stopped it meanwhile, false is sent and it stays stopped.
    const bool stopping = row.isActive;
    QString message = (stopping ? PromotionTexts::promoStopAsk() : PromotionTexts::promoActivateAsk())
                          .replace(QStringLiteral("{n}"), QString::fromStdString(row.name));
    QString title = stopping ? PromotionTexts::promoStopTitle() : PromotionTexts::promoActivateTitle();
    ConfirmOptions options;
    options.confirmLabel = stopping ? PromotionTexts::promoStop() : PromotionTexts::promoActivate();
    options.destructive = stopping;
    QWidget *context = page.data();
    const bool yes = co_await confirmAction(context, std::move(message), std::move(title), std::move(options));
    // The page may be destroyed while the dialog is open, so the weak pointer is tested again
    // after the wait. From here on the page is not used, and the coroutine's own api pointer
    // carries both calls.
    if (!yes || !page) co_return ListActionEnd::declined;
    const rest::Promotion stored = co_await api->promotion(row.id);
    Json body = stored.toPayload();
    body["is_active"] = !stopping;
    co_await api->savePromotion(std::move(body), row.id);
    co_return ListActionEnd::done;
}

// Takes the same steps as togglePromotionRow up to the answer, but reads no fresh record, because
// the id is enough to delete. A refusal and a vanished page both end as declined.
QCoro::Task<ListActionEnd> deletePromotionRow(QPointer<ListPage> page, std::shared_ptr<CatalogApi> api, rest::Promotion row) {
    if (!page) co_return ListActionEnd::declined;
    QString message = PromotionTexts::promoDeleteAsk().replace(QStringLiteral("{n}"), QString::fromStdString(row.name));
    QString title = PromotionTexts::promoDeleteTitle();
    ConfirmOptions options;
    options.confirmLabel = PromotionTexts::promoDelete();
    options.destructive = true;
    QWidget *context = page.data();
    const bool yes = co_await confirmAction(context, std::move(message), std::move(title), std::move(options));
    if (!yes || !page) co_return ListActionEnd::declined;
    co_await api->deletePromotion(row.id);
    co_return ListActionEnd::done;
}

// Serves the menu, the row tap and the add button. The callback holds the shared pointer and tests
// it when the form returns: a page closed by then is skipped, and a form left unsaved causes no
// reload.
void openPromotionRoute(const std::shared_ptr<QPointer<ListPage>> &self, const std::function<void(const std::string &)> &push,
                        const std::string &route) {
    ListPage *page = *self;
    if (!page) return;
    pushForResult(page, push, route, [self](bool saved) {
        if (saved && *self) (*self)->refresh();
    });
}

// Runs before the page is constructed, so self still leads to null here and must not be read yet.
// The closures copy the shared pointer and look inside it when they run.
ListPageDecl promotionsDecl(const std::shared_ptr<CatalogApi> &api, const std::function<void(const std::string &)> &push,
                            const std::shared_ptr<QPointer<ListPage>> &self, bool mayUpdate) {
    ListPageDecl decl;
    decl.page.title = PromotionTexts::promoListTitle();
    decl.page.objectName = QStringLiteral("promotionsScreen");
    decl.page.viewPermission = kPromotionsView;
    decl.page.lockText = PromotionTexts::promoListLocked();
    decl.page.emptyText = PromotionTexts::promoNone();
    decl.searchHint = PromotionTexts::promoSearchHint();
    decl.pageSize = CatalogApi::kPromotionsPerPage;
    decl.load = ListRows::pages<rest::Promotion>([api](int page, ListQuery query) { return promotionsPage(api, page, std::move(query)); });
    decl.rows = ListRows::roles<rest::Promotion>(&promotionRow);
    decl.delegate = [](QObject *parent) -> QAbstractItemDelegate * { return new PersonRowDelegate(parent); };
    decl.open = ListRows::opens<rest::Promotion>([mayUpdate](const rest::Promotion &promotion) {
        return mayUpdate ? Paths::promotionEdit(promotion.id) : std::string();
    });
    decl.menu = [api, push, self](const std::any &row) {
        const rest::Promotion &promotion = std::any_cast<const rest::Promotion &>(row);
        std::vector<ListAction> actions;
        ListAction edit;
        edit.label = PromotionTexts::promoEditAction();
        edit.permission = kPromotionsUpdate;
        // The action counts as done as soon as the form opens, when nothing has changed yet. The
        // reload comes from openPromotionRoute once a save is reported.
        edit.reloads = false;
        const std::string route = Paths::promotionEdit(promotion.id);
        edit.run = [push, self, route](const std::any &) -> QCoro::Task<ListActionEnd> {
            openPromotionRoute(self, push, route);
            co_return ListActionEnd::done;
        };
        actions.push_back(std::move(edit));
        ListAction toggle;
        toggle.label = promotion.isActive ? PromotionTexts::promoStop() : PromotionTexts::promoActivate();
        toggle.permission = kPromotionsUpdate;
        toggle.successText = PromotionTexts::promoStatusUpdated();
        // Not a coroutine itself: it hands on the task from orFailWith. togglePromotionRow takes
        // its arguments by value, so the row is copied and chosen need not outlive this call.
        toggle.run = [api, self](const std::any &chosen) -> QCoro::Task<ListActionEnd> {
            return orFailWith(togglePromotionRow(*self, api, std::any_cast<const rest::Promotion &>(chosen)),
                              PromotionTexts::promoStatusFailed());
        };
        actions.push_back(std::move(toggle));
        ListAction remove;
        remove.label = PromotionTexts::promoDelete();
        remove.permission = kPromotionsDelete;
        remove.successText = PromotionTexts::promoDeleted();
        remove.run = [api, self](const std::any &chosen) -> QCoro::Task<ListActionEnd> {
            return orFailWith(deletePromotionRow(*self, api, std::any_cast<const rest::Promotion &>(chosen)),
                              PromotionTexts::promoDeleteFailed());
        };
        actions.push_back(std::move(remove));
        return actions;
    };
    ListCreate create;
    create.label = PromotionTexts::promoAdd();
    create.permission = kPromotionsCreate;
    create.run = [push, self](ListPage &) { openPromotionRoute(self, push, "/erp/promotions/new"); };
    decl.create = std::move(create);
    return decl;
}

}  // namespace

QString promotionPeriodLine(const rest::Promotion &promotion) {
    return PromotionTexts::promoFrom() + Fmt::date(promotion.fromDate) + PromotionTexts::promoTo() + Fmt::date(promotion.toDate);
}

// With allItems set, the number of items is left out whatever the items list holds; the priority
// is shown either way.
QString promotionScopeLine(const rest::Promotion &promotion) {
    const QString scope = promotion.allItems ? PromotionTexts::promoScopeAll()
                                             : PromotionTexts::promoScopeItems() + QString::number(promotion.items.size());
    return scope + PromotionTexts::promoPriorityPart() + QString::number(promotion.priority);
}

// Answers one role per call. The status appears both as the avatar's colour and as the first chip,
// and a role not listed gives an invalid QVariant.
QVariant promotionRow(const rest::Promotion &promotion, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case ListRole::title: return QString::fromStdString(promotion.name);
    case PersonRole::badge: return personChip(promotionTypeText(promotion.type), AppColor::info);
    case PersonRole::lines: return QStringList{promotionPeriodLine(promotion), promotionScopeLine(promotion)};
    case PersonRole::avatar: return QColor(promotion.isActive ? AppColor::success : AppColor::error);
    case PersonRole::avatarOff: return !promotion.isActive;
    case PersonRole::chips: {
        QVariantList chips{promotion.isActive ? personChip(PromotionTexts::promoActive(), AppColor::success)
                                              : personChip(PromotionTexts::promoStopped(), AppColor::error)};
        if (promotion.cardOnly) chips << personChip(PromotionTexts::promoCardOnlyChip(), AppColor::amber);
        if (promotion.excludeOther) chips << personChip(PromotionTexts::promoExcludesChip(), AppColor::amber);
        if (promotion.oncePerInvoice) chips << personChip(PromotionTexts::promoOnceChip(), AppColor::amber);
        return chips;
    }
    default: return {};
    }
}

// Makes the holder before delegating, because the base class arguments and the constructor body
// need the same one, and no member exists before the base is built.
PromotionsListPage::PromotionsListPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                                           std::function<void(const std::string &)> push, QWidget *parent)
    : PromotionsListPage(std::move(api), std::move(session), std::move(push), std::make_shared<Holder>(), parent) {}

// api is copied into the declaration first and moved into _api afterwards, as bases are
// initialised before members. The aliasing shared_ptr points at holder->page but owns the whole
// Holder, which keeps it alive for the closures. A missing session counts as no update right.
PromotionsListPage::PromotionsListPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session,
                                           std::function<void(const std::string &)> push, std::shared_ptr<Holder> holder,
                                           QWidget *parent)
    : ListPage(promotionsDecl(api, push, std::shared_ptr<QPointer<ListPage>>(holder, &holder->page),
                              session && session->can(kPromotionsUpdate)),
               session,
               [holder, push](const std::string &route) {
                   openPromotionRoute(std::shared_ptr<QPointer<ListPage>>(holder, &holder->page), push, route);
               },
               parent),
      _api(std::move(api)) {
    holder->page = this;
    // A locked page gets no chips, so chip() returns null for any name.
    if (locked()) return;
    list()->list()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _buildChips();
}

void PromotionsListPage::_buildChips() {
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpace::s);
    // Each chip's look ("promoChip") is the colour of meaning it wears when checked: its text in the
    // palette's role of that meaning, so it reads in both themes.
    const std::tuple<QString, QString, QString> chips[] = {
        {QStringLiteral("all"), PromotionTexts::promoAllChip(), QStringLiteral("all")},
        {QStringLiteral("active"), PromotionTexts::promoActive(), QStringLiteral("success")},
        {QStringLiteral("stopped"), PromotionTexts::promoStopped(), QStringLiteral("error")},
        {QStringLiteral("type_4"), PromotionTexts::promoTypeItems(), QStringLiteral("info")},
        {QStringLiteral("type_2"), PromotionTexts::promoTypeInvoice(), QStringLiteral("info")},
        {QStringLiteral("type_9"), PromotionTexts::promoTypeBundle(), QStringLiteral("info")},
    };
    for (const auto &[name, label, look] : chips) {
        auto *chip = new QPushButton(label);
        chip->setObjectName(QStringLiteral("chip_") + name);
        chip->setCheckable(true);
        chip->setMinimumHeight(32);
        AppStyle::mark(chip, "promoChip", look);
        row->addWidget(chip);
        _chips[name] = chip;
        // Qt has already flipped the tapped chip by now, so the handler works from _status and
        // _type and lets _applyChips correct the look. setChecked does not emit clicked, so that
        // call cannot come back here.
        connect(chip, &QPushButton::clicked, this, [this, name] {
            if (name == QStringLiteral("all")) {
                _status.reset();
                _type.reset();
            } else if (name == QStringLiteral("active")) {
                // Active and stopped share one value and replace each other: a tap on active gives
                // true, one on stopped then gives false, and a second on stopped clears it.
                _status = _status == true ? std::nullopt : std::optional<bool>(true);
            } else if (name == QStringLiteral("stopped")) {
                _status = _status == false ? std::nullopt : std::optional<bool>(false);
            } else {
                // The prefix "type_" has five characters, so "type_4" leaves "4".
                const std::int64_t type = name.mid(5).toLongLong();
                _type = _type == type ? std::nullopt : std::optional<std::int64_t>(type);
            }
            _applyChips();
        });
    }
    row->addStretch(1);
    // One row that scrolls sideways on a narrow window.
    auto *strip = new QWidget;
    strip->setLayout(row);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("promoChips"));
    scroll->setWidget(strip);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFixedHeight(strip->sizeHint().height() + 14);
    top()->addWidget(scroll);
    // Must follow the loop, since _applyChips reaches the chips by name. At this point it checks
    // "all" and sets an empty choice.
    _applyChips();
}

void PromotionsListPage::_applyChips() {
    _chips[QStringLiteral("all")]->setChecked(!_status && !_type);
    _chips[QStringLiteral("active")]->setChecked(_status == true);
    // An empty optional equals neither true nor false, so both status chips stay unchecked when no
    // status is chosen.
    _chips[QStringLiteral("stopped")]->setChecked(_status == false);
    // Each value in kPromotionTypes needs a chip from _buildChips: operator[] would add a null
    // entry for a missing name, and setChecked would be called on it.
    for (std::int64_t type : kPromotionTypes) _chips[QStringLiteral("type_%1").arg(type)]->setChecked(_type == type);
    const QString status = _status ? (*_status ? QStringLiteral("true") : QStringLiteral("false")) : QString();
    const QString type = _type ? QString::number(*_type) : QString();
    // The bar stays when one half is empty, so the parts keep their places: active alone gives
    // "true|", type 2 alone "|2". With neither set the choice is empty, not "|".
    setChoice("chips", status.isEmpty() && type.isEmpty() ? QString() : status + QLatin1Char('|') + type);
}

QPushButton *PromotionsListPage::chip(const QString &name) const {
    const auto found = _chips.find(name);
    return found == _chips.end() ? nullptr : found->second;
}

}  // namespace kelu::features::catalog

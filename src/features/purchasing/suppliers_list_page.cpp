/*
 * Declares the paged, searchable list of supplier parties: how a page is loaded, what a row shows,
 * where it leads, and what the row menu and the create button do. The list frame gets all this as
 * one ListPageDecl and calls back into suppliersPage(), supplierRow() and toggleSupplier(). The
 * declaration has to exist before the page it belongs to, so the menu reaches the page through a
 * shared Links object whose pointer is filled in at the end of construction.
 */
#include "features/purchasing/suppliers_list_page.h"

#include "core/theme/app_palette.h"
#include "core/utils/q_text.h"
#include "data/api/parties/parties_api.h"
#include "features/purchasing/purchasing_paths.h"
#include "features/purchasing/purchasing_texts.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/person_row_delegate.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"

#include <QColor>
#include <QPointer>

namespace kelu::features::purchasing {

namespace {

// An empty search is passed as no search at all. The arguments are taken by value, so they stay
// alive in the coroutine's frame while the request runs.
QCoro::Task<Paginated<rest::Party>> suppliersPage(std::shared_ptr<PartiesApi> api, int page, ListQuery query) {
    std::optional<QString> search;
    if (!query.search.isEmpty()) search = query.search;
    co_return co_await api->parties(page, std::move(search), QStringLiteral("supplier"));
}

// Stops or activates the supplier after the question; a question answered no leaves the list.
QCoro::Task<ListActionEnd> toggleSupplier(QPointer<QWidget> page, std::shared_ptr<PartiesApi> api, rest::Party party) {
    // The caller reads the page from a QPointer, which may already be null when the action starts.
    if (!page) co_return ListActionEnd::declined;
    const QString name = QString::fromStdString(party.name);
    QString message = party.isActive ? PurchasingTexts::purStopSupplierQuestion() : PurchasingTexts::purActivateSupplierQuestion();
    message.replace(QStringLiteral("{n}"), name);
    QString title = party.isActive ? PurchasingTexts::purStopSupplierTitle() : PurchasingTexts::purActivateSupplierTitle();
    ConfirmOptions options;
    options.confirmLabel = party.isActive ? PurchasingTexts::purStopAction() : PurchasingTexts::purActivateAction();
    // Only stopping is marked destructive; activating again is an ordinary question.
    options.destructive = party.isActive;
    const bool yes = co_await confirmAction(page, std::move(message), std::move(title), std::move(options));
    // The page may have closed while the question was open, so it is tested again before anything
    // is sent.
    if (!yes || !page) co_return ListActionEnd::declined;
    std::exception_ptr failure;
    try {
        // Only the id goes out; the wanted state is not part of the call.
        co_await api->toggleParty(party.id);
    } catch (...) {
        // The exception is kept rather than reported here, so that the test for a closed page
        // comes before any message is shown.
        failure = std::current_exception();
    }
    if (!page) co_return ListActionEnd::declined;
    if (failure) {
        showError(page, TaskLauncher::messageOf(failure, PurchasingTexts::purStateUpdateFailed()));
        co_return ListActionEnd::declined;
    }
    showSuccess(page, PurchasingTexts::purStateUpdated());
    co_return ListActionEnd::done;
}

}  // namespace

QVariant supplierRow(const rest::Party &party, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case ListRole::title: return QString::fromStdString(party.name);
    case PersonRole::lines: {
        QStringList parts;
        // Empty parts are left out, so the separator never stands alone: a supplier with a code
        // and an area but no mobile gives the code part, one separator and the area.
        if (!qText(party.code).isEmpty()) parts << PurchasingTexts::supplierCodePart().replace(QStringLiteral("{c}"), qText(party.code));
        if (!qText(party.mobile).isEmpty()) parts << qText(party.mobile);
        // There are always two entries; the second is an empty string for a supplier who is not
        // also a customer.
        if (!qText(party.areaName).isEmpty()) parts << qText(party.areaName);
        // The second role is said in words: a blue pill does not read on the dark card.
        return QStringList{parts.join(QStringLiteral(" · ")), party.isCustomer() ? PurchasingTexts::purAlsoCustomerChip() : QString()};
    }
    case PersonRole::chips:
        if (party.isActive) return QVariantList{};
        return QVariantList{personChip(PurchasingTexts::purStoppedChip(), AppColor::error)};
    case PersonRole::avatar: return QVariant::fromValue(party.isActive ? QColor(AppColor::primary) : QColor(AppColor::error));
    case PersonRole::avatarOff: return !party.isActive;
    default: return {};
    }
}

// Made before the page and shared with its declaration; page stays null until the constructor's
// body runs and turns null again when the page is destroyed.
struct SuppliersListPage::Links {
    QPointer<ListPage> page;
};

namespace {

ListPageDecl suppliersDecl(const std::shared_ptr<PartiesApi> &api, const std::shared_ptr<QPointer<ListPage>> &self) {
    ListPageDecl decl;
    decl.page.title = PurchasingTexts::suppliersTitle();
    decl.page.objectName = QStringLiteral("suppliersScreen");
    decl.page.viewPermission = "parties.parties.view";
    decl.page.lockText = PurchasingTexts::purNoPartiesViewRight();
    decl.page.emptyText = PurchasingTexts::purNoSuppliersYet();
    decl.searchHint = PurchasingTexts::supplierSearchHint();
    decl.pageSize = PartiesApi::kPartiesPerPage;
    decl.load = ListRows::pages<rest::Party>([api](int page, ListQuery query) { return suppliersPage(api, page, std::move(query)); });
    decl.rows = ListRows::roles<rest::Party>(&supplierRow);
    decl.delegate = [](QObject *parent) -> QAbstractItemDelegate * { return new PersonRowDelegate(parent); };
    decl.open = ListRows::opens<rest::Party>([](const rest::Party &party) { return Paths::supplierDetail(party.id); });
    // A detail opened from a row: the list loads again when it closes.
    decl.rowReload = ListReload::always;
    decl.menu = [api, self](const std::any &row) {
        // The cast throws std::bad_any_cast if the row holds anything but a rest::Party, so it
        // must match the type used in load, rows and open.
        const rest::Party &party = std::any_cast<const rest::Party &>(row);
        ListAction toggle;
        toggle.label = party.isActive ? PurchasingTexts::purStopAction() : PurchasingTexts::purActivateAction();
        toggle.permission = "parties.parties.update";
        toggle.run = [api, self](const std::any &chosen) -> QCoro::Task<ListActionEnd> {
            // The page is read when the action runs, not when the menu is built. toggleSupplier()
            // takes its arguments by value, so the chosen row is copied and need not outlive this
            // call.
            QPointer<QWidget> page = self->data();
            return toggleSupplier(page, api, std::any_cast<const rest::Party &>(chosen));
        };
        return std::vector<ListAction>{toggle};
    };
    ListCreate create;
    create.label = PurchasingTexts::purNewSupplierButton();
    create.permission = "parties.parties.create";
    create.run = [](ListPage &page) { page.openOver("/erp/inventory/suppliers/new"); };
    decl.create = std::move(create);
    return decl;
}

}  // namespace

// Makes the Links first and hands them to the private constructor, which needs them both for the
// base class and in its body.
SuppliersListPage::SuppliersListPage(std::shared_ptr<PartiesApi> api, std::optional<AppSession> session,
                                     std::function<void(const std::string &)> push, QWidget *parent)
    : SuppliersListPage(std::move(api), std::move(session), std::move(push), std::make_shared<Links>(), parent) {}

SuppliersListPage::SuppliersListPage(std::shared_ptr<PartiesApi> api, std::optional<AppSession> session,
                                     std::function<void(const std::string &)> push, std::shared_ptr<Links> links,
                                     QWidget *parent)
    : ListPage(suppliersDecl(api, std::shared_ptr<QPointer<ListPage>>(links, &links->page)), std::move(session), std::move(push),
               parent) {
    // Possible only now: the base class was built from a declaration that already refers to this
    // still empty pointer.
    links->page = this;
}

}  // namespace kelu::features::purchasing

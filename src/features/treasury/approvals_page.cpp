/*
 * Declares the approvals list to the general list page, turns a request into the values its row
 * shows, and carries a click on a row's button to the server. A mouse release caught in
 * eventFilter goes to decide, which starts the coroutine _decide: it asks for a note, sends the
 * decision and refreshes the list. While a decision is being sent, _busy turns further ones away
 * and the layer covers the list. The coroutine may outlive the page, so it looks at its guarded
 * pointer after each wait before touching a member.
 */
#include "features/treasury/approvals_page.h"

#include "core/l10n/accounting_texts.h"
#include "features/treasury/treasury_texts.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/api/platform/platform_api.h"
#include "domain/treasury/approval_rules.h"
#include "features/treasury/approval_row_delegate.h"
#include "features/treasury/note_prompt.h"
#include "features/treasury/treasury_form_parts.h"
#include "features/treasury/treasury_rights.h"
#include "presentation/kit/paged_list_controller.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/state_views.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>

namespace kelu::features::treasury {

namespace {

constexpr int kNoteLength = 300;

// A type not listed here is shown as the server wrote it, so the row still has a label.
// reasonLabel and statusLook fall back in the same way.
QString documentLabel(const std::string &type) {
    if (type == "sales_invoice") return TreasuryTexts::aprSalesInvoice();
    if (type == "payment") return TreasuryTexts::aprPayment();
    if (type == "receipt") return TreasuryTexts::aprReceipt();
    if (type == "stock_adjustment") return TreasuryTexts::aprStockAdjustment();
    return qText(type);
}

QString reasonLabel(const std::string &reason) {
    if (reason == "credit_limit") return TreasuryTexts::aprCreditLimit();
    if (reason == "discount_limit") return TreasuryTexts::aprDiscountLimit();
    if (reason == "amount_limit") return TreasuryTexts::aprAmountLimit();
    if (reason == "negative_stock") return TreasuryTexts::aprNegativeStock();
    if (reason == "price_below_cost") return TreasuryTexts::aprPriceBelowCost();
    if (reason == "manual_override") return TreasuryTexts::aprManualOverride();
    return qText(reason);
}

// An unknown status shares the amber of a pending one. The colour decides nothing: whether the
// buttons appear comes from isPending and the permissions.
std::pair<QString, QColor> statusLook(const std::string &status) {
    if (status == "pending") return {TreasuryTexts::aprStatusPending(), AppColor::amber};
    if (status == "approved") return {TreasuryTexts::aprStatusApproved(), AppColor::success};
    if (status == "rejected") return {TreasuryTexts::aprStatusRejected(), AppColor::error};
    return {qText(status), AppColor::amber};
}

QString emptyTextFor(const QString &status) {
    return status == QLatin1String("pending") ? TreasuryTexts::aprNonePending() : TreasuryTexts::aprNone();
}

ListPageDecl approvalsDecl(std::shared_ptr<PlatformApi> platform, const std::optional<AppSession> &session) {
    ListPageDecl decl;
    decl.page.title = TreasuryTexts::aprTitle();
    decl.page.objectName = QStringLiteral("approvalsScreen");
    decl.page.viewPermission = kApprovalsView;
    decl.page.lockText = TreasuryTexts::aprLocked();
    // The text for an empty pending list; chooseStatus replaces it when another state is chosen.
    decl.page.emptyText = TreasuryTexts::aprNonePending();
    // The order matters: the page's constructor finds the segment buttons by their index and pairs
    // them with its own list of the same three values.
    decl.filters = {{TreasuryTexts::aprPending(), QStringLiteral("pending")},
                    {TreasuryTexts::aprApproved(), QStringLiteral("approved")},
                    {TreasuryTexts::aprRejected(), QStringLiteral("rejected")}};
    decl.pageSize = PlatformApi::kApprovalsPerPage;
    // The loader holds its own shared pointer, so the API object lives as long as the loader does.
    decl.load = ListRows::pages<rest::Approval>([platform](int page, ListQuery query) { return platform->approvals(page, query.filter); });
    // Copied when the page is built, and an absent session gives an empty map. Rights that change
    // later do not reach the rows of this page.
    const std::map<std::string, bool> permissions = session ? session->permissions : std::map<std::string, bool>{};
    decl.rows = ListRows::roles<rest::Approval>([permissions](const rest::Approval &row, int role) {
        return approvalRow(row, approvalDecidable(row.isPending(), permissions), role);
    });
    decl.delegate = [](QObject *owner) -> QAbstractItemDelegate * { return new ApprovalRowDelegate(owner); };
    return decl;
}

}  // namespace

// Serves both the delegate and the click handling, which reads the decidable role from here. A
// role not listed gives an invalid QVariant.
QVariant approvalRow(const rest::Approval &approval, bool decidable, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case ApprovalRole::title:
        // A missing or an empty number falls back to the id: an approval for document 42 without a
        // number reads as its label followed by "#42".
        return documentLabel(approval.documentType) + QLatin1Char(' ') +
               (approval.documentNumber && !approval.documentNumber->empty() ? qText(*approval.documentNumber)
                                                                             : QStringLiteral("#") + QString::number(approval.documentId));
    case ApprovalRole::statusLabel: return statusLook(approval.status).first;
    case ApprovalRole::statusColour: return statusLook(approval.status).second;
    case ApprovalRole::reason: return reasonLabel(approval.reason);
    case ApprovalRole::amount: return moneyText(approval.amount);
    case ApprovalRole::note: return approval.note ? qText(*approval.note) : QString();
    case ApprovalRole::requested:
        return TreasuryTexts::aprRequestedBy()
            // The name kept apart, so that a name in another script does not turn the line around.
            .replace(QStringLiteral("{n}"), QChar(0x2068) +
                                                (approval.requestedByName && !approval.requestedByName->empty() ? qText(*approval.requestedByName)
                                                                                                                : AccountingTexts::accountingNone()) +
                                                QChar(0x2069))
            .replace(QStringLiteral("{t}"), Fmt::dateTime(approval.createdAt));
    case ApprovalRole::decidable: return decidable;
    default: return {};
    }
}

// The declaration gets a copy of the shared pointer before the member takes it by move. This order
// is certain, because a base class is initialised before the members.
ApprovalsPage::ApprovalsPage(std::shared_ptr<PlatformApi> platform, std::optional<AppSession> session, QWidget *parent)
    : ListPage(approvalsDecl(platform, session), session, {}, parent), _platform(std::move(platform)) {
    // A locked page stops here, so _layer stays null; _setBusy and eventFilter allow for that.
    if (locked()) return;
    // A segment chosen again changes nothing.
    if (QButtonGroup *segments = filters()) {
        const QStringList values = {QStringLiteral("pending"), QStringLiteral("approved"), QStringLiteral("rejected")};
        for (int i = 0; i < values.size(); ++i) {
            if (QAbstractButton *segment = segments->button(i)) {
                // Drops the click connections that have this page as receiver, so that
                // chooseStatus alone answers for the page. Connections to other receivers stay.
                disconnect(segment, &QAbstractButton::clicked, this, nullptr);
                const QString value = values[i];
                connect(segment, &QAbstractButton::clicked, this, [this, value] { chooseStatus(value); });
            }
        }
    }
    // Mouse events of an item view arrive at its viewport, so that is watched for clicks. The list
    // itself is watched further down, for its resizes.
    list()->list()->viewport()->installEventFilter(this);
    _layer = new QWidget(list());
    _layer->setObjectName(QStringLiteral("busyLayer"));
    _layer->setAttribute(Qt::WA_StyledBackground);
    _layer->hide();
    list()->installEventFilter(this);
}

// The empty texts are changed before the filter, so that a new state with no rows does not show
// the words of the old one. Both the list's own empty view and the page's are updated, each only
// if it exists.
void ApprovalsPage::chooseStatus(const QString &status) {
    if (status == filter()) return;
    const QString empty = emptyTextFor(status);
    if (list() && list()->emptyView()) list()->emptyView()->messageLabel()->setText(empty);
    if (emptyView()) emptyView()->messageLabel()->setText(empty);
    setFilter(status);
}

bool ApprovalsPage::eventFilter(QObject *watched, QEvent *event) {
    // The layer is in no layout, so it has to follow the size of the list by hand.
    if (list() && watched == list() && event->type() == QEvent::Resize && _layer) _layer->setGeometry(list()->rect());
    if (list() && watched == list()->list()->viewport() && event->type() == QEvent::MouseButtonRelease && !_busy) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QListView *view = list()->list();
        const QModelIndex index = view->indexAt(mouse->position().toPoint());
        if (index.isValid() && index.data(ApprovalRole::decidable).toBool()) {
            // visualRect and the mouse position are both in viewport coordinates, so the point can
            // be tested against the row as it stands after scrolling.
            const ApprovalButton hit = ApprovalRowDelegate::buttonAt(view->visualRect(index), view->layoutDirection(), mouse->position().toPoint());
            const PagedListModel *model = list()->model();
            // Only rows below dataRows are read as approvals; the cast would throw on a row
            // holding another type.
            if (hit != ApprovalButton::none && index.row() < model->dataRows()) {
                decide(std::any_cast<const rest::Approval &>(model->rowAt(index.row())), hit == ApprovalButton::approve);
                // The release that hit a button ends here; others go on to the base class.
                return true;
            }
        }
    }
    return ListPage::eventFilter(watched, event);
}

// The layer is fitted again at each change and raised, so that it lies above the widgets beside it
// in the list.
void ApprovalsPage::_setBusy(bool on) {
    _busy = on;
    if (!_layer) return;
    _layer->setGeometry(list()->rect());
    _layer->setVisible(on);
    _layer->raise();
}

// The handlers are empty because _decide catches a failed request and shows the message itself.
void ApprovalsPage::decide(const rest::Approval &approval, bool approve) {
    if (!_busy) tasks()->start(_decide(approval, approve), [] {}, [](std::exception_ptr) {}, QStringLiteral("decide"));
}

// The approval is taken by value: the caller passes a reference into the model, whose rows may be
// replaced while the coroutine waits.
QCoro::Task<void> ApprovalsPage::_decide(rest::Approval approval, bool approve) {
    QPointer<ApprovalsPage> self = this;
    const QString hint = TreasuryTexts::aprNoteHint();
    const QString title = approve ? TreasuryTexts::aprApproveTitle() : TreasuryTexts::aprRejectTitle();
    const QString confirm = approve ? TreasuryTexts::aprApprove() : TreasuryTexts::aprReject();
    const std::optional<QString> note = co_await promptNote(this, hint, kNoteLength, title, confirm);
    // No value means the prompt was cancelled, and nothing is sent. A confirmed empty note does
    // hold a value and goes on. The busy state begins only after this, so a cancelled prompt
    // leaves the page as it was.
    if (!note || !self) co_return;
    _setBusy(true);
    // A local share keeps the API object alive through the request, even if the page is destroyed
    // meanwhile.
    std::shared_ptr<PlatformApi> api = _platform;
    const QString said = *note;
    // The key is bound to the approval and the decision: approving 42 begins "42:approve",
    // rejecting it "42:reject". begin comes before forTry, and ended is told the outcome once the
    // request is over.
    _decisionKey.begin(QString::number(approval.id) + (approve ? QStringLiteral(":approve") : QStringLiteral(":reject")));
    const QString key = _decisionKey.forTry();
    // The exception is kept rather than handled in the catch, so that the check for a destroyed
    // page comes first and one path closes the key and lifts the layer for both outcomes.
    std::exception_ptr failure;
    try {
        if (approve) co_await api->approve(approval.id, said, key);
        else co_await api->reject(approval.id, said, key);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    _decisionKey.ended(failure);
    _setBusy(false);
    // A failed decision leaves the list as it is, with the row's buttons ready for another try.
    if (failure) {
        showError(this, TaskLauncher::messageOf(failure, TreasuryTexts::aprFailed()));
        co_return;
    }
    showSuccess(this, approve ? TreasuryTexts::aprApprovedDone() : TreasuryTexts::aprRejectedDone());
    if (controller()) controller()->refresh();
}

}  // namespace kelu::features::treasury

/*
 * Shows one level of the chart as a column of cards, with the parent id fixed at construction
 * deciding between the roots and one account's sub-accounts. _load fetches the whole chart, keeps
 * the level in _level and the parent in _current, and hands over to _show, which rebuilds the
 * cards. Typing in the search runs _show alone on the level already held. Cards carry their own
 * actions as closures, which lead to _open for routes or to toggle for the active switch. _busy is
 * shared between toggle and _show, so that cards built during a switch start out disabled too.
 */
#include "features/accounting/chart_page.h"

#include "base/money/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/theme/app_tokens.h"
#include "data/api/reports/reports_api.h"
#include "features/accounting/account_row_card.h"
#include "features/accounting/accounting_paths.h"
#include "features/accounting/chart_levels.h"
#include "features/accounting/ledger_colours.h"
#include "features/accounting/ledger_texts.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/kit_icons.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/snackbar.h"
#include "presentation/navigation/desk_command_scope.h"
#include "presentation/navigation/routes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu::features::accounting {

namespace {

PageDecl chartDecl(bool roots) {
    PageDecl decl;
    decl.title = roots ? LedgerTexts::chartTitle() : LedgerTexts::childrenTitle();
    decl.objectName = roots ? QStringLiteral("accountsScreen") : QStringLiteral("accountChildrenScreen");
    if (roots) decl.viewPermission = "accounting.chart.view";
    decl.lockText = LedgerTexts::chartLocked();
    decl.emptyText = roots ? LedgerTexts::chartNone() : LedgerTexts::noChildren();
    return decl;
}

const char *const kStatementRight = "accounting.ledger_statements.view";
const char *const kUpdateRight = "accounting.chart.update";
const char *const kCreateRight = "accounting.chart.create";

// A task that is finished at once. It lets the search go through run as a load does, so that the
// result of _show picks between content and the empty text without a request.
QCoro::Task<bool> chartAtHand() { co_return true; }

}  // namespace

ChartPage::ChartPage(std::shared_ptr<ReportsApi> reports, std::optional<AppSession> session,
                     std::optional<std::int64_t> parentId, std::function<void(const std::string &)> push, QWidget *parent)
    : Page(chartDecl(!parentId), std::move(session), parent),
      _reports(std::move(reports)),
      _parentId(parentId),
      _push(std::move(push)) {
    // A locked page builds nothing more, so its widget pointers stay null; rows() checks _column
    // for that reason.
    if (locked()) return;
    if (_parentId) {
        auto *bar = new QHBoxLayout;
        _search = new QLineEdit;
        _search->setObjectName(QStringLiteral("chartSearch"));
        _search->setPlaceholderText(LedgerTexts::searchHint());
        _search->addAction(kitIcon(KitIcon::search, AppColors::paletteOf(this).textSecondary), QLineEdit::LeadingPosition);
        _search->setClearButtonEnabled(true);
        // The level at hand is searched again; nothing is asked of the server.
        connect(_search, &QLineEdit::textChanged, this, [this] {
            // Typing during a load or after a failed one must not replace that state. Nothing is
            // lost, since _show reads the search text again when the load ends.
            if (state() == State::content || state() == State::empty) run<bool>(chartAtHand(), [this](bool) { return _show(); });
        });
        bar->addWidget(new DeskCommandScope(DeskCommand::search, {}, _search), 1);
        if (can(kUpdateRight)) {
            _editParent = new QToolButton;
            _editParent->setObjectName(QStringLiteral("editParent"));
            _editParent->setText(LedgerTexts::ledgerEdit());
            _editParent->setToolTip(LedgerTexts::editParent());
            // Hidden until _refreshHeader has an account to edit; the click checks _current as
            // well.
            _editParent->setVisible(false);
            connect(_editParent, &QToolButton::clicked, this, [this] {
                if (_current) _open(Paths::accountEdit(_current->id), true);
            });
            bar->addWidget(_editParent);
        }
        top()->addLayout(bar);
        _header = new QWidget;
        _header->setObjectName(QStringLiteral("accountHeader"));
        _header->setVisible(false);
        top()->addWidget(_header);
    }

    auto *holder = new QWidget;
    _column = new QVBoxLayout(holder);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(_parentId ? AppSpace::s : AppSpace::sm);
    // The stretch holds the cards at the top and must stay the last item, as _show clears
    // everything before it and inserts from index 0.
    _column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("chartRows"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(holder);
    setContent(new DeskCommandScope(DeskCommand::refresh, [this] { refresh(); }, scroll));

    if (can(kCreateRight)) {
        _create = addCreateAction(_parentId ? LedgerTexts::newSub() : LedgerTexts::newRoot(), [this] {
            // The parent goes along in the query: for parent 12 the route is
            // "/erp/accounting/accounts/new?parent=12".
            _open(_parentId ? "/erp/accounting/accounts/new?parent=" + std::to_string(*_parentId) : "/erp/accounting/accounts/new", true);
        }, /*pill*/ true);
    }
    // The loader handed over here serves later reloads; the first load is started directly below.
    setLoader([this] { _load(); });
    _load();
}

void ChartPage::_load() {
    run<std::vector<rest::LedgerAccount>>(_reports->accounts(true), [this](std::vector<rest::LedgerAccount> chart) {
        if (_parentId) {
            // If the account is not in the fetched chart, _current keeps its earlier value, so a
            // header already shown stays as it was.
            if (std::optional<rest::LedgerAccount> found = accountById(chart, *_parentId)) _current = std::move(found);
            _level = subAccountsOf(chart, *_parentId);
            _refreshHeader();
        } else {
            _level = rootAccounts(chart);
        }
        return _show();
    });
}

std::vector<AccountRowCard *> ChartPage::rows() const {
    std::vector<AccountRowCard *> out;
    if (!_column) return out;
    for (int i = 0; i < _column->count(); ++i) {
        // The stretch has no widget, and qobject_cast turns that null into null, so it is skipped.
        if (auto *card = qobject_cast<AccountRowCard *>(_column->itemAt(i)->widget())) out.push_back(card);
    }
    return out;
}

// Rebuilds the cards from _level and the search text. Returns whether any row is shown, which run
// uses to choose between content and the empty text.
bool ChartPage::_show() {
    // Stops at one item so the trailing stretch survives. Taking an item out of the layout frees
    // neither it nor its widget, so both are deleted by hand.
    while (_column->count() > 1) {
        QLayoutItem *item = _column->takeAt(0);
        delete item->widget();
        delete item;
    }
    const std::vector<rest::LedgerAccount> visible = _search ? searchLevel(_level, _search->text()) : _level;
    int at = 0;
    for (const rest::LedgerAccount &account : visible) {
        std::function<void()> tap;
        // A root opens its sub-accounts even when it is not a header. A sub-account does so only
        // as a header; otherwise it opens its statement, or has no tap at all without the
        // statement right.
        if (!_parentId || account.isHeader) {
            tap = [this, id = account.id] { _open(Paths::accountChildren(id), true); };
        } else if (can(kStatementRight)) {
            tap = [this, id = account.id] { _open(Routes::statementFor(id), false); };
        }
        auto *card = new AccountRowCard(account, _parentId ? AccountRowCard::Look::child : AccountRowCard::Look::root,
                                        _entriesOf(account), std::move(tap));
        // Typing in the search while a switch is running rebuilds the cards, and the new ones must
        // be disabled as the old ones were.
        card->setBusy(_busy);
        _column->insertWidget(at++, card);
    }
    return !visible.empty();
}

// Builds a card's menu entries. The closures hold the id or a copy of the account, because the
// vector _show loops over is gone by the time an entry is chosen.
std::vector<AccountRowEntry> ChartPage::_entriesOf(const rest::LedgerAccount &account) {
    std::vector<AccountRowEntry> out;
    const std::int64_t id = account.id;
    if (_parentId && can(kStatementRight)) {
        out.push_back({LedgerTexts::statementEntry(), QStringLiteral("statement"), [this, id] { _open(Routes::statementFor(id), false); }});
    }
    if (can(kUpdateRight)) {
        out.push_back({LedgerTexts::ledgerEdit(), QStringLiteral("edit"), [this, id] { _open(Paths::accountEdit(id), true); }});
        // An empty system key counts as none, so such an account can still be switched. Roots
        // never get the entry.
        const bool system = account.systemKey.has_value() && !account.systemKey->empty();
        if (_parentId && !system) {
            out.push_back({account.isActive ? LedgerTexts::ledgerDeactivate() : LedgerTexts::ledgerActivate(), QStringLiteral("toggle"),
                           [this, account] { toggle(account); }});
        }
    }
    return out;
}

// Rebuilds the header line from _current after each load of a sub-account page; does nothing until
// the account has been found once.
void ChartPage::_refreshHeader() {
    if (!_current) return;
    // Code 1010 with the name Bank gives the title "1010 — Bank".
    titleLabel()->setText(QString::fromStdString(_current->code) + QStringLiteral(" — ") +
                          QString::fromStdString(_current->name));
    if (_editParent) _editParent->setVisible(true);
    // A widget takes no second layout, so the old one goes first. Deleting it leaves its widgets
    // alive, so they are deleted next; only direct children are listed, as deeper ones die with
    // their parents and would be deleted twice.
    delete _header->layout();
    for (QWidget *child : _header->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) delete child;
    auto *line = new QHBoxLayout(_header);
    line->setContentsMargins(AppSpace::xxs, 0, AppSpace::xxs, 0);
    line->setSpacing(AppSpace::s);
    auto *type = new StatusChip(accountTypeLabel(QString::fromStdString(_current->type)), AppColor::info);
    type->setObjectName(QStringLiteral("typeChip"));
    line->addWidget(type);
    const std::optional<QString> subtype =
        _current->subtype ? std::optional<QString>(QString::fromStdString(*_current->subtype)) : std::nullopt;
    auto *sub = new QLabel(accountSubtypeLabel(subtype));
    sub->setObjectName(QStringLiteral("subtypeLabel"));
    QFont small = sub->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    sub->setFont(small);
    line->addWidget(sub);
    line->addStretch(1);
    // An account without a balance is shown as zero.
    const double balance = _current->balance.value_or(0.0);
    const QString nature = QString::fromStdString(_current->nature);
    auto *amount = new QLabel(naturedBalanceLabel(balance, nature));
    amount->setObjectName(QStringLiteral("headerBalance"));
    QFont bold = amount->font();
    bold.setBold(true);
    amount->setFont(bold);
    AppStyle::setTextColour(amount, balanceTextColour(this, nature, balance), AppColors::paletteOf(amount));
    line->addWidget(amount);
    _header->setVisible(true);
}

// Opens a route over this page, or does nothing when no push was given. Statements are opened
// without a reload on return; deeper levels and account forms ask for one.
void ChartPage::_open(const std::string &route, bool reloadOnReturn) {
    if (!_push) return;
    if (!reloadOnReturn) {
        _push(route);
        return;
    }
    // The page opened over this one may have changed what it shows, saved or not (a level below
    // whose accounts were changed): back on top, it loads again.
    QPointer<ChartPage> self = this;
    pushForResult(this, _push, route, [self](bool) {
        if (self) self->refresh();
    });
}

// Runs in two steps: the question first, then, after a yes, the request. _busy is set only with
// the second step, so it blocks a new switch while a request is running.
void ChartPage::toggle(const rest::LedgerAccount &account) {
    if (_busy) return;
    const QString name = QString::fromStdString(account.name);
    const bool active = account.isActive;
    ConfirmOptions options;
    options.confirmLabel = active ? LedgerTexts::ledgerDeactivate() : LedgerTexts::ledgerActivate();
    options.destructive = active;
    QPointer<ChartPage> self = this;
    // The id is copied because the reference may belong to a card that a reload deletes before the
    // answer comes.
    const std::int64_t id = account.id;
    tasks()->start(
        confirmAction(this, (active ? LedgerTexts::deactivateAsk() : LedgerTexts::activateAsk()).replace(QStringLiteral("{name}"), name),
                      active ? LedgerTexts::ledgerDeactivateTitle() : LedgerTexts::ledgerActivateTitle(), options),
        [self, id](bool yes) {
            // Stops here if the page is gone or the answer was no; nothing has been changed yet.
            if (!self || !yes) return;
            self->_busy = true;
            for (AccountRowCard *card : self->rows()) card->setBusy(true);
            self->tasks()->start(
                self->_reports->toggleAccount(id),
                [self](rest::LedgerAccount) {
                    if (!self) return;
                    // Cleared before the refresh because _show passes _busy on to the cards it
                    // builds.
                    self->_busy = false;
                    showSuccess(self, LedgerTexts::toggled());
                    self->refresh();
                },
                [self](std::exception_ptr error) {
                    if (!self) return;
                    self->_busy = false;
                    // A failure reloads nothing, so the cards on screen have to be enabled again
                    // by hand.
                    for (AccountRowCard *card : self->rows()) card->setBusy(false);
                    showError(self, TaskLauncher::messageOf(error, LedgerTexts::toggleFailed()));
                },
                QStringLiteral("toggle"));
        },
        [](std::exception_ptr) {}, QStringLiteral("confirm"));
}

}  // namespace kelu::features::accounting

/*
 * Shows the cheques due within a chosen number of days as three summary figures and a card for
 * each, and takes a cheque through its next step. Changing the horizon or the direction,
 * refreshing and finishing a step all lead to load(), which fetches, replaces _cheques and has
 * _show build the content anew. A step button leads through act to the coroutine _act: choice of
 * bank where needed, confirmation, request, reload. _busy holds from the confirmation to the
 * answer and keeps the step buttons disabled. The bank accounts are fetched with the cheques until
 * some have arrived, then kept.
 */
#include "features/treasury/cheques_due_page.h"

#include "core/theme/app_tokens.h"
#include "features/treasury/treasury_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/api/treasury/treasury_api.h"
#include "domain/treasury/cheque_steps.h"
#include "features/treasury/bank_sheet.h"
#include "features/treasury/treasury_form_parts.h"
#include "features/treasury/treasury_rights.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/pull_to_refresh.h"
#include "presentation/kit/snackbar.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu::features::treasury {

namespace {

PageDecl chequesDecl() {
    PageDecl page;
    page.title = TreasuryTexts::chqTitle();
    page.objectName = QStringLiteral("chequesDueScreen");
    page.viewPermission = kTreasuryReportsView;
    page.lockText = TreasuryTexts::chqLocked();
    page.loadFailedText = TreasuryTexts::chqLoadFailed();
    page.emptyText = TreasuryTexts::chqNone();
    return page;
}

// A figure of the summary: its label in small text over its value in bold.
QWidget *chequeMetric(const QString &label, const QString &value, std::optional<QColor> colour, const QString &name) {
    auto *box = new QWidget;
    box->setObjectName(name);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::hair);
    auto *top = new QLabel(label);
    QFont small = top->font();
    scaleFont(small, 0.9);
    top->setFont(small);
    column->addWidget(top, 0, Qt::AlignHCenter);
    auto *figure = new QLabel(value);
    figure->setObjectName(QStringLiteral("value"));
    QFont bold = figure->font();
    bold.setBold(true);
    scaleFont(bold, 1.25);
    figure->setFont(bold);
    // Without a colour the figure keeps the one it has from the style.
    if (colour) AppStyle::setTextColour(figure, *colour, AppColors::paletteOf(figure));
    column->addWidget(figure, 0, Qt::AlignHCenter);
    return box;
}

}  // namespace

// Gives the step's button and its confirmation the same wording. A step not listed shows its raw
// name.
QString chequeStepLabel(const std::string &step) {
    if (step == "deposit") return TreasuryTexts::chqDeposit();
    if (step == "collect") return TreasuryTexts::chqCollect();
    if (step == "present") return TreasuryTexts::chqPresent();
    if (step == "clear") return TreasuryTexts::chqClear();
    if (step == "return") return TreasuryTexts::chqReturn();
    return QString::fromStdString(step);
}

// What one load brings back, handed over as a whole so that the page changes only once the
// fetching is over.
struct ChequesDuePage::Loaded {
    std::vector<rest::ChequeDue> cheques;
    std::vector<rest::CashAccount> banks;
};

ChequesDuePage::ChequesDuePage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session, QWidget *parent)
    : Page(chequesDecl(), std::move(session), parent), _treasury(std::move(treasury)) {
    // A locked page builds none of the controls, so _refresh and the button groups are not
    // created. load() has the same check and returns before it would use them.
    if (locked()) return;
    // The refresh action at the end of the title's line.
    _refresh = new QToolButton;
    _refresh->setObjectName(QStringLiteral("refreshCheques"));
    _refresh->setAutoRaise(true);
    _refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    _refresh->setToolTip(TreasuryTexts::chqRefresh());
    _refresh->setAccessibleName(TreasuryTexts::chqRefresh());
    connect(_refresh, &QToolButton::clicked, this, [this] { load(); });
    // Puts the title and the refresh button on one line where the title stood. The index is read
    // before the label is removed, since it could not be found afterwards. If the label is not in
    // the column, indexOf gives -1 and the line goes to the top; insertLayout would take a
    // negative index as the end.
    if (auto *column = qobject_cast<QVBoxLayout *>(layout())) {
        const int at = column->indexOf(titleLabel());
        column->removeWidget(titleLabel());
        auto *head = new QHBoxLayout;
        head->addWidget(titleLabel(), 1);
        head->addWidget(_refresh);
        column->insertLayout(std::max(at, 0), head);
    }

        auto *chips = new QHBoxLayout;
    chips->setContentsMargins(AppSpace::l, 0, AppSpace::l, 0);
    chips->setSpacing(AppSpace::s);
    _horizons = new QButtonGroup(this);
    _horizons->setExclusive(true);
    for (const int days : kHorizons) {
        auto *chip = new QPushButton(TreasuryTexts::chqDays().replace(QStringLiteral("{n}"), QString::number(days)));
        chip->setObjectName(QStringLiteral("horizon_%1").arg(days));
        chip->setCheckable(true);
        chip->setChecked(days == _horizon);
        chip->setProperty("role", QStringLiteral("chequeChip"));
        // The number of days serves as the button's id, which is how setHorizon finds the chip.
        _horizons->addButton(chip, days);
        connect(chip, &QPushButton::clicked, this, [this, days] { setHorizon(days); });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    top()->addLayout(chips);
    auto *segments = new QHBoxLayout;
    segments->setContentsMargins(AppSpace::l, 0, AppSpace::l, AppSpace::xxs);
    segments->setSpacing(0);
    _directions = new QButtonGroup(this);
    _directions->setExclusive(true);
    // The order gives the ids 0, 1 and 2 that setDirection relies on. The empty text stands for
    // both directions and becomes an absent direction when clicked.
    const std::pair<QString, const char *> parts[] = {
        {TreasuryTexts::chqAll(), ""}, {TreasuryTexts::chqReceived(), "received"}, {TreasuryTexts::chqIssued(), "issued"}};
    int id = 0;
    for (const auto &[label, value] : parts) {
        auto *segment = new QPushButton(label);
        segment->setObjectName(QStringLiteral("direction_") + (*value ? QLatin1String(value) : QLatin1String("all")));
        segment->setCheckable(true);
        segment->setChecked(id == 0);
        segment->setProperty("role", QStringLiteral("chequeChip"));
        _directions->addButton(segment, id++);
        const std::string chosen = value;
        connect(segment, &QPushButton::clicked, this, [this, chosen] {
            setDirection(chosen.empty() ? std::nullopt : std::optional<std::string>(chosen));
        });
        segments->addWidget(segment, 1);
    }
    top()->addLayout(segments);
    // The loader is set before refresh() is called, so that it is in place for the first load.
    setLoader([this] { load(); });
    refresh();
}

// Counts within the cheques last loaded, so the figure follows the chosen horizon and direction.
int ChequesDuePage::overdue() const {
    return static_cast<int>(std::count_if(_cheques.begin(), _cheques.end(), [](const rest::ChequeDue &one) { return one.overdueDays > 0; }));
}

// Received and issued cheques are added alike: 100 received and 40 issued give 140. With nothing
// loaded the total is 0.
double ChequesDuePage::total() const {
    double sum = 0;
    for (const rest::ChequeDue &one : _cheques) sum += one.amount;
    return sum;
}

void ChequesDuePage::setHorizon(int days) {
    _horizon = days;
    // Needed when the horizon is set from code and not by a click. setChecked does not emit
    // clicked, so this does not call setHorizon again.
    if (QAbstractButton *chip = _horizons->button(days)) chip->setChecked(true);
    load();
}

void ChequesDuePage::setDirection(std::optional<std::string> direction) {
    _direction = std::move(direction);
    // No direction is id 0 and "received" is 1; any other text marks the issued segment.
    const int id = !_direction ? 0 : *_direction == "received" ? 1 : 2;
    if (QAbstractButton *segment = _directions->button(id)) segment->setChecked(true);
    load();
}

void ChequesDuePage::load() {
    if (locked()) return;
    // The lambda captures nothing and takes all it needs as parameters. A coroutine's parameters
    // are copied into its frame, whereas captures live in the lambda object, which is gone when
    // load() returns while the fetch still waits.
    auto fetch = [](std::shared_ptr<TreasuryApi> api, int days, std::optional<QString> direction, bool withBanks,
                    QPointer<ChequesDuePage> page) -> QCoro::Task<Loaded> {
        Loaded loaded;
        // The cheques are the part that must succeed. On failure the loading state is undone here,
        // because the callback below does so only with a result in hand, and the exception is
        // passed on.
        try {
            loaded.cheques = co_await api->chequesDue(days, direction);
        } catch (...) {
            // The refresh is offered again; the failure shows in the error view.
            if (page) page->_loading = false;
            if (page) page->_refresh->setEnabled(true);
            throw;
        }
        // Asked for only while no banks are held. After a failure, or an answer without a bank
        // account, the next load tries again.
        if (withBanks) {
            try {
                std::vector<rest::CashAccount> accounts = co_await api->cashAccounts();
                for (rest::CashAccount &account : accounts) {
                    if (account.isBank()) loaded.banks.push_back(std::move(account));
                }
            } catch (...) {
                // Without banks a deposit does nothing and the other steps go without one.
            }
        }
        co_return loaded;
    };
    // Set before the run starts; the callback and the failure branch above are the two places that
    // undo it.
    _loading = true;
    _refresh->setEnabled(false);
    const std::optional<QString> direction = _direction ? std::optional<QString>(qText(*_direction)) : std::nullopt;
    QPointer<ChequesDuePage> self = this;
    // Runs with the finished result and answers whether there are cheques to show. The page may
    // have been destroyed during the fetch, so the guarded pointer is checked before anything
    // else.
    run(fetch(_treasury, _horizon, direction, _banks.empty(), self), [self](Loaded loaded) {
        if (!self) return false;
        self->_cheques = std::move(loaded.cheques);
        // Banks already held are not overwritten, since a later load that did not ask for them
        // brings an empty list.
        if (self->_banks.empty()) self->_banks = std::move(loaded.banks);
        self->_loading = false;
        self->_refresh->setEnabled(true);
        self->_show();
        // Emitted after _show, so a listener finds the new cards in place.
        emit self->loaded();
        return !self->_cheques.empty();
    });
}

// Builds all the content anew from _cheques at each load. Pointers to the cards or buttons of an
// earlier load must therefore not be kept; the code finds the buttons by name when it needs them.
void ChequesDuePage::_show() {
    const AppPalette &palette = AppColors::paletteOf(this);
    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = scrollingColumn(column);
    column->setSpacing(AppSpace::sm);
    auto *figures = new QWidget;
    auto *row = new QHBoxLayout(figures);
    row->setContentsMargins(0, 0, 0, 0);
    const int late = overdue();
    row->addWidget(chequeMetric(TreasuryTexts::chqCount(), QString::number(_cheques.size()), std::nullopt, QStringLiteral("metricCount")), 1);
    // The figure turns red from the first overdue cheque on; zero keeps the plain colour.
    row->addWidget(chequeMetric(TreasuryTexts::chqOverdue(), QString::number(late), late >= 1 ? std::optional<QColor>(palette.error) : std::nullopt,
                          QStringLiteral("metricOverdue")), 1);
    row->addWidget(chequeMetric(TreasuryTexts::chqTotal(), moneyText(total()), std::nullopt, QStringLiteral("metricTotal")), 1);
    auto *summary = new SectionCard(QString(), nullptr, figures);
    summary->setObjectName(QStringLiteral("chequesSummary"));
    column->addWidget(summary);
    for (const rest::ChequeDue &cheque : _cheques) column->addWidget(_card(cheque));
    column->addStretch(1);
    auto *pull = new PullToRefresh(scroll);
    connect(pull, &PullToRefresh::pulled, this, [this] { load(); });
    // The scope wraps the scroll area so that the desk's refresh command runs the same load as the
    // button and the pull.
    setContent(new DeskCommandScope(DeskCommand::refresh, [this] { load(); }, scroll));
}

// Builds the card of one cheque from top to bottom: number and direction, party, due date with
// amount, then the steps on offer.
QWidget *ChequesDuePage::_card(const rest::ChequeDue &cheque) {
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::xs);
    auto *head = new QHBoxLayout;
    auto *number = new QLabel(TreasuryTexts::chqNumber().replace(QStringLiteral("{n}"), qText(cheque.number)));
    number->setObjectName(QStringLiteral("chequeNumber"));
    QFont bold = number->font();
    bold.setBold(true);
    scaleFont(bold, 1.1);
    number->setFont(bold);
    head->addWidget(number, 1);
    head->addWidget(cheque.isReceived() ? new StatusChip(TreasuryTexts::chqIn(), AppColor::success)
                                        : new StatusChip(TreasuryTexts::chqOut(), AppColor::info));
    column->addLayout(head);
    // The drawer's name comes first, then the bank's, then a dash. An empty name counts as a
    // missing one.
    const QString who = cheque.drawerName && !cheque.drawerName->empty() ? qText(*cheque.drawerName)
                        : cheque.bankName && !cheque.bankName->empty() ? qText(*cheque.bankName)
                                                                       : QStringLiteral("—");
    auto *party = new QLabel(who);
    party->setObjectName(QStringLiteral("chequeParty"));
    column->addWidget(party);
    auto *dueRow = new QHBoxLayout;
    QString dueText = TreasuryTexts::chqDue().replace(QStringLiteral("{d}"), Fmt::date(cheque.dueDate));
    // A cheque 3 days late gets the late text with 3 after its date, and the line turns bold and
    // red. With 0 nothing is added.
    if (cheque.overdueDays >= 1) dueText += TreasuryTexts::chqLate().replace(QStringLiteral("{n}"), QString::number(cheque.overdueDays));
    auto *due = new QLabel(dueText);
    due->setObjectName(QStringLiteral("chequeDue"));
    QFont small = due->font();
    scaleFont(small, 0.9);
    small.setBold(cheque.overdueDays >= 1);
    due->setFont(small);
    AppStyle::setTextColour(due, (cheque.overdueDays >= 1 ? palette.error : palette.textSecondary), AppColors::paletteOf(due));
    dueRow->addWidget(due, 1);
    auto *amount = new QLabel(moneyText(cheque.amount));
    amount->setObjectName(QStringLiteral("chequeAmount"));
    QFont amountFont = amount->font();
    amountFont.setBold(true);
    amount->setFont(amountFont);
    dueRow->addWidget(amount);
    column->addLayout(dueRow);
    // The steps depend on the cheque's status and on two separate rights, one for updating and one
    // for returning. When none is offered the card has no button row at all.
    const std::vector<std::string> steps = offeredChequeSteps(cheque.status, can(kChequesUpdate), can(kChequesReturn));
    if (!steps.empty()) {
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(AppSpace::s);
        for (const std::string &step : steps) {
            auto *button = new QPushButton(chequeStepLabel(step));
            button->setObjectName(QStringLiteral("step_") + qText(step));
            // Ties the button to its cheque, so that stepButtons can find it: the object name
            // tells only the step and repeats from card to card.
            button->setProperty("chequeId", QVariant::fromValue<qlonglong>(cheque.id));
            // A load can finish while a step is being sent; cards built then start with their
            // buttons disabled.
            button->setEnabled(!_busy);
            // The return of a cheque is drawn in the colour of an error, the other steps in the accent.
            button->setProperty("role", QStringLiteral("chequeStep"));
            button->setProperty("edge", step == "return" ? QStringLiteral("error") : QStringLiteral("accent"));
            // The cheque is captured by value, because _cheques is replaced by the next load.
            connect(button, &QPushButton::clicked, this, [this, cheque, step] { act(cheque, step); });
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        column->addLayout(buttons);
    }
    auto *card = new SectionCard(QString(), nullptr, body);
    card->setObjectName(QStringLiteral("chequeCard"));
    return card;
}

// Looks the buttons up in the present content, so the result holds only until the next load
// rebuilds it. Without content it is empty.
std::vector<QPushButton *> ChequesDuePage::stepButtons(std::int64_t chequeId) const {
    std::vector<QPushButton *> out;
    if (!content()) return out;
    for (QPushButton *button : content()->findChildren<QPushButton *>()) {
        if (button->objectName().startsWith(QLatin1String("step_")) && button->property("chequeId").toLongLong() == chequeId) out.push_back(button);
    }
    return out;
}

// Refuses a new step while one is being sent. The handlers are empty because _act reports a failed
// request itself.
void ChequesDuePage::act(const rest::ChequeDue &cheque, const std::string &step) {
    if (!_busy) tasks()->start(_act(cheque, step), [] {}, [](std::exception_ptr) {}, QStringLiteral("step"));
}

// Both arguments are taken by value, since the button whose click started this may be deleted by a
// reload while the coroutine waits. After each wait self is checked before the page is used.
QCoro::Task<void> ChequesDuePage::_act(rest::ChequeDue cheque, std::string step) {
    QPointer<ChequesDuePage> self = this;
    std::optional<std::int64_t> bank;
    const ChequeBank need = chequeBankNeed(step);
    if (need != ChequeBank::none) {
        // A copy of the banks as they stand now, so that a load finishing while the sheet is open
        // does not change the choice.
        const std::vector<rest::CashAccount> banks = _banks;
        bank = co_await pickBank(this, banks, need == ChequeBank::required);
        if (!self) co_return;
        // A step that requires a bank ends quietly here without one, also when no banks are known,
        // as pickBank then answers at once. Where the bank is optional the step goes on without
        // it.
        if (need == ChequeBank::required && !bank) co_return;
    }
    const QString label = chequeStepLabel(step);
    ConfirmOptions options;
    options.confirmLabel = label;
    options.destructive = step == "return";
    const QString message = TreasuryTexts::chqConfirm().replace(QStringLiteral("{n}"), qText(cheque.number)).replace(QStringLiteral("{a}"), moneyText(cheque.amount));
    const bool confirmed = co_await confirmAction(this, message, label, options);
    if (!confirmed || !self) co_return;
    // Raised only after the confirmation, so leaving the sheet or the question changes nothing on
    // the page.
    _busy = true;
    // The step buttons of all cards are disabled, not only those of this cheque, because one step
    // is sent at a time.
    for (QPushButton *button : content()->findChildren<QPushButton *>()) {
        if (button->objectName().startsWith(QLatin1String("step_"))) button->setEnabled(false);
    }
    std::shared_ptr<TreasuryApi> api = _treasury;
    const QString action = qText(step);
    // The key is bound to the cheque and the step: depositing cheque 7 begins "7:deposit". begin
    // comes before forTry, and ended is told the outcome after the request.
    _stepKey.begin(QString::number(cheque.id) + QLatin1Char(':') + action);
    const QString key = _stepKey.forTry();
    std::exception_ptr failure;
    try {
        co_await api->chequeAction(cheque.id, action, bank, key);
    } catch (...) {
        // Kept for later, so that the check for a destroyed page comes before any member is
        // touched and both outcomes share the clearing below.
        failure = std::current_exception();
    }
    if (!self) co_return;
    _stepKey.ended(failure);
    // Cleared before load() is called, so that the cards it leads to are built with enabled
    // buttons.
    _busy = false;
    if (failure) {
        showError(this, TaskLauncher::messageOf(failure, TreasuryTexts::chqActionFailed()));
        // A failure does not reload, so the present buttons must be enabled again by hand.
        for (QPushButton *button : content()->findChildren<QPushButton *>()) {
            if (button->objectName().startsWith(QLatin1String("step_"))) button->setEnabled(true);
        }
        co_return;
    }
    showSuccess(this, TreasuryTexts::chqUpdated());
    // After a success the old buttons stay disabled until this load has rebuilt the cards with the
    // cheque's new status and steps.
    load();
}

}  // namespace kelu::features::treasury

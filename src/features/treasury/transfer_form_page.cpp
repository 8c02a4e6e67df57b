#include "features/treasury/transfer_form_page.h"

#include "base/text/user_number.h"
#include "features/treasury/treasury_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/api/treasury/treasury_api.h"
#include "data/v2/v2_api.h"
#include "domain/treasury/transfer_check.h"
#include "features/treasury/treasury_form_parts.h"
#include "features/treasury/treasury_rights.h"
#include "presentation/kit/amount_field.h"
#include "presentation/kit/day_start.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/inv_date_field.h"
#include "presentation/kit/inv_submit_button.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/snackbar.h"
#include "presentation/shell/desk_command_scope.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu::features::treasury {

namespace {

constexpr int kNotesLength = 255;

PageDecl transferFormDecl() {
    PageDecl page;
    page.title = TreasuryTexts::trfFormTitle();
    page.objectName = QStringLiteral("transferForm");
    page.viewPermission = kTransfersCreate;
    page.lockText = TreasuryTexts::trfLocked();
    return page;
}

std::string textOf(const QLineEdit *field) { return field->text().toStdString(); }

}  // namespace

TransferFormPage::TransferFormPage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session, QWidget *parent)
    : Page(transferFormDecl(), std::move(session), parent), _treasury(std::move(treasury)), _date(startOfToday()) {
    // Leaving after a person changed the form asks first.
    guardEdits();
    if (locked()) return;
    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = scrollingColumn(column);

    auto *fields = new QWidget;
    auto *form = new QVBoxLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    _from = new QComboBox;
    _from->setObjectName(QStringLiteral("fromAccount"));
    _to = new QComboBox;
    _to->setObjectName(QStringLiteral("toAccount"));
    form->addWidget(labelledField(TreasuryTexts::trfFrom(), _from, fieldErrorLine(QStringLiteral("error_from_cash_account_id"))));
    form->addWidget(labelledField(TreasuryTexts::trfTo(), _to, fieldErrorLine(QStringLiteral("error_to_cash_account_id"))));
    for (QComboBox *box : {_from, _to}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { _followAccounts(); });
    }
    auto *amount = new QLineEdit;
    amount->setObjectName(QStringLiteral("amount"));
    _amount = new AmountField(amount, TreasuryTexts::trfAmount(), false);
    form->addWidget(_amount);
    auto *received = new QLineEdit;
    received->setObjectName(QStringLiteral("receivedAmount"));
    _received = new AmountField(received, TreasuryTexts::trfReceived(), false);
    _receivedBox = _received;
    _received->hide();
    form->addWidget(_received);
    _fee = new QLineEdit;
    _fee->setObjectName(QStringLiteral("fee"));
    _fee->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    form->addWidget(labelledField(TreasuryTexts::trfFee(), _fee, fieldErrorLine(QStringLiteral("error_fee_amount"))));
    InvDateFieldSetup date;
    date.label = TreasuryTexts::trfDate();
    date.value = _date;
    date.onChanged = [this](std::optional<QDateTime> value) { _date = value.value_or(startOfToday()); };
    _dateField = new InvDateField(date);
    _dateField->setObjectName(QStringLiteral("transferDate"));
    form->addWidget(_dateField);
    _notes = new QLineEdit;
    _notes->setObjectName(QStringLiteral("notes"));
    _notes->setMaxLength(kNotesLength);
    form->addWidget(labelledField(TreasuryTexts::trfNotes(), _notes, nullptr));
    column->addWidget(new SectionCard(TreasuryTexts::trfData(), nullptr, fields));

    // The save buttons stay in sight under the form.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("transferButtons"));
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(16, 8, 16, 12);
    buttons->setSpacing(10);
    _draft = new InvSubmitButton(TreasuryTexts::trfSaveDraft(), style()->standardIcon(QStyle::SP_DialogSaveButton),
                                 [this] { submit(false); });
    _draft->setObjectName(QStringLiteral("saveDraft"));
    _draft->setMinimumHeight(44);
    buttons->addWidget(new DeskCommandScope(DeskCommand::save, [this] {
        if (!_busy) submit(false);
    }, _draft), 1);
    if (can(kTransfersPost)) {
        _post = new QPushButton(TreasuryTexts::trfSavePost());
        _post->setObjectName(QStringLiteral("savePost"));
        _post->setMinimumHeight(44);
        _post->setProperty("role", "solidAction");
        _post->setProperty("fill", "successStrong");
        connect(_post, &QPushButton::clicked, this, [this] { submit(true); });
        buttons->addWidget(_post, 1);
    }
    bottom()->addWidget(bar);
    column->addStretch(1);
    setContent(scroll);

    QPointer<TransferFormPage> self = this;
    auto load = [](std::shared_ptr<TreasuryApi> api) -> QCoro::Task<std::vector<rest::CashAccount>> {
        std::vector<rest::CashAccount> accounts = co_await api->cashAccounts();
        co_return accounts;
    };
    tasks()->start(
        load(_treasury),
        [self](std::vector<rest::CashAccount> accounts) {
            if (!self) return;
            const std::optional<AppSession> &current = self->session();
            for (rest::CashAccount &account : accounts) {
                if (!current || current->scopes.allowsCashAccount(account.id)) self->_accounts.push_back(std::move(account));
            }
            self->_fillAccounts();
            emit self->accountsLoaded();
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            showError(self, TaskLauncher::messageOf(error, TreasuryTexts::trfAccountsFailed()));
            emit self->accountsLoaded();
        },
        QStringLiteral("accounts"));
}

QLabel *TransferFormPage::errorLine(const char *key) const {
    return findChild<QLabel *>(QStringLiteral("error_") + QLatin1String(key));
}

void TransferFormPage::_fillAccounts() {
    for (QComboBox *box : {_from, _to}) {
        const QSignalBlocker quiet(box);
        box->clear();
        for (const rest::CashAccount &account : _accounts) {
            box->addItem(qText(account.name) + QStringLiteral(" (") + qText(account.currency) + QLatin1Char(')'),
                         QVariant::fromValue<qlonglong>(account.id));
        }
        box->setCurrentIndex(-1);
    }
    _followAccounts();
}

std::optional<std::int64_t> TransferFormPage::_chosen(QComboBox *box) const {
    if (!box || box->currentIndex() < 0) return std::nullopt;
    return box->currentData().toLongLong();
}

const rest::CashAccount *TransferFormPage::_account(std::optional<std::int64_t> id) const {
    if (!id) return nullptr;
    for (const rest::CashAccount &account : _accounts) {
        if (account.id == *id) return &account;
    }
    return nullptr;
}

bool TransferFormPage::crossCurrency() const {
    const rest::CashAccount *from = _account(_chosen(_from));
    const rest::CashAccount *to = _account(_chosen(_to));
    return from && to && from->currency != to->currency;
}

void TransferFormPage::_followAccounts() {
    const bool cross = crossCurrency();
    if (cross) {
        const QString label = TreasuryTexts::trfReceived().replace(QStringLiteral("{c}"), qText(_account(_chosen(_to))->currency));
        for (QLabel *text : _received->findChildren<QLabel *>()) {
            if (text->objectName() != QLatin1String("amountError")) text->setText(label);
        }
    }
    _received->setVisible(cross);
}

void TransferFormPage::_setBusy(bool on) {
    _busy = on;
    _draft->setBusy(on);
    if (_post) _post->setEnabled(!on);
}

void TransferFormPage::_showServerErrors() {
    const ApiFieldErrors none;
    const ApiFieldErrors &errors = _lastError ? _lastError->fieldErrors() : none;
    for (const char *key : {"from_cash_account_id", "to_cash_account_id", "fee_amount"}) {
        if (QLabel *line = errorLine(key)) showFieldError(line, firstFieldError(errors, QLatin1String(key)));
    }
    _amount->setErrorText(firstFieldError(errors, QStringLiteral("amount")));
    _received->setErrorText(firstFieldError(errors, QStringLiteral("to_amount")));
}

void TransferFormPage::submit(bool post) {
    if (_busy) return;
    tasks()->start(_send(post), [] {}, [](std::exception_ptr) {}, QStringLiteral("save"));
}

QCoro::Task<void> TransferFormPage::_send(bool post) {
    QPointer<TransferFormPage> self = this;
    const bool cross = crossCurrency();
    bool valid = _amount->check();
    if (cross) valid = _received->check() && valid;
    if (!valid) co_return;
    TransferChoice choice;
    choice.fromId = _chosen(_from);
    choice.toId = _chosen(_to);
    if (const rest::CashAccount *from = _account(choice.fromId)) choice.fromCurrency = from->currency;
    if (const rest::CashAccount *to = _account(choice.toId)) choice.toCurrency = to->currency;
    choice.received = userNumberOrZero(textOf(_received->field()));
    switch (transferRefusal(choice)) {
    case TransferRefusal::chooseBoth: showError(this, TreasuryTexts::trfChooseBoth()); co_return;
    case TransferRefusal::sameAccount: showError(this, TreasuryTexts::trfSameAccount()); co_return;
    case TransferRefusal::receivedMissing: showError(this, TreasuryTexts::trfReceivedMissing()); co_return;
    case TransferRefusal::none: break;
    }
    _setBusy(true);
    _lastError.reset();
    _showServerErrors();
    FundTransferDraft draft;
    draft.fromCashAccountId = *choice.fromId;
    draft.toCashAccountId = *choice.toId;
    draft.amount = userNumberOrZero(textOf(_amount->field()));
    if (cross) draft.toAmount = choice.received;
    draft.feeAmount = parseUserNumber(textOf(_fee));
    draft.documentDate = Fmt::apiDate(_date);
    draft.notes = _notes->text().trimmed();
    draft.post = post;
    std::shared_ptr<TreasuryApi> api = _treasury;
    // A retry of a save whose answer was lost sends the same key: the server makes it once.
    if (_submissionKey.isEmpty()) _submissionKey = V2Api::newKey();
    const QString key = _submissionKey;
    std::exception_ptr failure;
    rest::FundTransfer made;
    try {
        made = co_await api->createFundTransfer(draft, key);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (!failure || submissionAnswered(failure)) _submissionKey.clear();
    _setBusy(false);
    if (!failure) {
        showSuccess(this, post ? TreasuryTexts::trfPosted() + QLatin1Char(' ') + qText(made.number) : TreasuryTexts::trfDraftSaved());
        closeWithResult(this, true);
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        _lastError = error;
        _showServerErrors();
        if (!(error.statusCode() == 422 && !error.fieldErrors().empty())) showError(this, error.message());
    } catch (...) {
        showError(this, TreasuryTexts::trfSaveFailed());
    }
}

}  // namespace kelu::features::treasury

#include "features/accounting/cash_account_sheet.h"

#include "features/accounting/ledger_texts.h"
#include "core/utils/q_text.h"
#include "data/api/treasury/treasury_api.h"
#include "data/network/api_exception.h"
#include "data/v2/v2_api.h"
#include "features/accounting/default_for_chips.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/inv_submit_button.h"
#include "presentation/kit/search_sheet.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu::features::accounting {

namespace {

constexpr double kSheetHeightShare = 0.85;

QString cashEntryText(const Json &value) { return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString(); }

// The four types in their order, and an edited account's own type when it is none of them.
std::vector<std::pair<std::string, QString>> cashTypeChoices(const std::optional<rest::CashAccount> &account) {
    std::vector<std::pair<std::string, QString>> out;
    for (const QString &code : cashAccountTypeCodes()) out.emplace_back(code.toStdString(), cashAccountTypeLabel(code));
    if (account && !account->type.empty() &&
        std::none_of(out.begin(), out.end(), [&](const auto &choice) { return choice.first == account->type; })) {
        out.emplace_back(account->type, qText(account->type));
    }
    return out;
}

std::vector<FormField> cashMainFields(const std::optional<rest::CashAccount> &account) {
    FormField name{"name", LedgerTexts::cashName(), FieldKind::text, [](const Json &value) {
                       return cashEntryText(value).trimmed().isEmpty() ? LedgerTexts::cashNameRequired() : QString();
                   }};
    FormField code{"code", LedgerTexts::cashCode()};
    FormField type{"type", LedgerTexts::cashType(), FieldKind::choice, {}, {}, Json(kDefaultCashType)};
    type.choices = cashTypeChoices(account);
    FormField currency{"currency", LedgerTexts::cashCurrency(), FieldKind::text, [](const Json &value) {
                           return cashEntryText(value).trimmed().size() == 3 ? QString() : LedgerTexts::currencyThree();
                       }, {}, Json("ILS")};
    return {name, code, type, currency};
}

std::vector<FormField> cashBankFields() {
    return {FormField{"bank_name", LedgerTexts::bankName()}, FormField{"iban", LedgerTexts::iban()},
            FormField{"account_number", LedgerTexts::accountNumber()}};
}

void limitLength(FormFields *fields, const std::string &key, int most) {
    if (auto *edit = qobject_cast<QLineEdit *>(fields->editor(key))) edit->setMaxLength(most);
}

}  // namespace

CashAccountSheet::CashAccountSheet(QWidget *over, std::shared_ptr<TreasuryApi> treasury, std::optional<rest::CashAccount> account,
                                   std::function<void()> saved)
    : QDialog(over),
      _treasury(std::move(treasury)),
      _account(std::move(account)),
      _saved(std::move(saved)),
      _tasks(new TaskLauncher(this, QStringLiteral("cashAccountSheet"))) {
    setObjectName(QStringLiteral("cashAccountSheet"));
    const QString title = editing() ? LedgerTexts::editCash() : LedgerTexts::newCash();
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(sheetHead(this, title));

    Json values = Json::object();
    Json bank = Json::object();
    std::vector<std::string> uses;
    if (_account) {
        values = Json{{"name", _account->name}, {"code", _account->code.value_or(std::string())},
                      {"type", _account->type.empty() ? kDefaultCashType : _account->type}, {"currency", _account->currency}};
        bank = Json{{"bank_name", _account->bankName.value_or(std::string())}, {"iban", _account->iban.value_or(std::string())},
                    {"account_number", _account->accountNumber.value_or(std::string())}};
        uses = _account->isDefaultFor;
    }
    _fields = new FormFields(cashMainFields(_account), values);
    limitLength(_fields, "name", 120);
    limitLength(_fields, "code", 20);
    limitLength(_fields, "currency", 3);
    if (QWidget *currency = _fields->editor("currency")) currency->setInputMethodHints(Qt::ImhPreferUppercase);
    _bankFields = new FormFields(cashBankFields(), bank);
    _bankFields->setObjectName(QStringLiteral("bankFields"));
    limitLength(_bankFields, "bank_name", 80);
    limitLength(_bankFields, "iban", 40);
    limitLength(_bankFields, "account_number", 40);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(_fields);
    column->addWidget(_bankFields);
    auto *usesLabel = new QLabel(LedgerTexts::defaultForLabel());
    usesLabel->setObjectName(QStringLiteral("defaultForLabel"));
    QFont small = usesLabel->font();
    scaleFont(small, 0.9);
    usesLabel->setFont(small);
    column->addWidget(usesLabel);
    _defaultFor = new DefaultForChips(std::move(uses));
    // Enter in a field presses none of the sheet's buttons.
    for (QPushButton *button : _defaultFor->findChildren<QPushButton *>()) button->setAutoDefault(false);
    column->addWidget(_defaultFor);
    _active = new QCheckBox(LedgerTexts::accountActive());
    _active->setObjectName(QStringLiteral("cashActive"));
    _active->setChecked(_account ? _account->isActive : true);
    column->addWidget(_active);
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("cashSheetBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);

    _save = new InvSubmitButton(LedgerTexts::accountSave(), style()->standardIcon(QStyle::SP_DialogSaveButton), [this] { submit(); });
    _save->setObjectName(QStringLiteral("saveButton"));
    _save->setAutoDefault(false);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(_save);
    layout->addLayout(actions);

    if (auto *type = qobject_cast<QComboBox *>(_fields->editor("type"))) {
        connect(type, &QComboBox::currentIndexChanged, this, [this] { _followType(); });
    }
    _followType();
    placeAsSheet(this, kSheetHeightShare);
}

QToolButton *CashAccountSheet::closeButton() const { return findChild<QToolButton *>(QStringLiteral("sheetClose")); }

void CashAccountSheet::_followType() {
    const bool bank = entry().type == kBankCashType;
    // What was typed for a bank does not stay behind another type.
    if (!bank) _bankFields->setValues(Json::object());
    _bankFields->setVisible(bank);
}

CashAccountEntry CashAccountSheet::entry() const {
    const Json main = _fields->body();
    const Json bank = _bankFields->body();
    CashAccountEntry out;
    out.code = asString(jsonField(main, "code"));
    out.name = asString(jsonField(main, "name"));
    out.type = asString(jsonField(main, "type"));
    out.currency = asString(jsonField(main, "currency"));
    out.bankName = asString(jsonField(bank, "bank_name"));
    out.iban = asString(jsonField(bank, "iban"));
    out.accountNumber = asString(jsonField(bank, "account_number"));
    out.defaultFor = _defaultFor->values();
    out.active = _active->isChecked();
    return out;
}

void CashAccountSheet::submit() {
    if (_saving) return;
    _fields->showServerErrors({});
    if (!_fields->check()) return;
    if (_submissionKey.isEmpty()) _submissionKey = V2Api::newKey();
    _saving = true;
    _save->setBusy(true);
    std::optional<std::int64_t> id;
    if (_account) id = _account->id;
    QPointer<CashAccountSheet> self = this;
    _tasks->start(
        _treasury->saveCashAccount(cashAccountBody(entry()), id, _submissionKey),
        [self](rest::CashAccount) {
            if (!self) return;
            self->_saving = false;
            self->_save->setBusy(false);
            self->_submissionKey.clear();
            showSuccess(self->parentWidget() ? self->parentWidget() : self.data(), LedgerTexts::cashSaved());
            const std::function<void()> saved = self->_saved;
            self->accept();
            if (saved) saved();
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            self->_saving = false;
            self->_save->setBusy(false);
            if (submissionAnswered(error)) self->_submissionKey.clear();
            try {
                std::rethrow_exception(error);
            } catch (const ApiException &api) {
                self->_fields->showServerErrors(api.fieldErrors());
                if (api.statusCode() == 422 && !api.fieldErrors().empty()) return;
                showError(self, api.message().isEmpty() ? LedgerTexts::cashSaveFailed() : api.message());
            } catch (...) {
                showError(self, LedgerTexts::cashSaveFailed());
            }
        });
}

CashAccountSheet *openCashAccountSheet(QWidget *over, std::shared_ptr<TreasuryApi> treasury,
                                       std::optional<rest::CashAccount> account, std::function<void()> saved) {
    auto *sheet = new CashAccountSheet(over, std::move(treasury), std::move(account), std::move(saved));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

}  // namespace kelu::features::accounting

/*
 * Runs the dialog that creates or edits one cash account. A FormPage carries the save, while the
 * sheet keeps its own fields in a form part and gives that part hooks for the request body, the
 * check and the display of server errors. What the widgets hold is gathered in one place, entry(),
 * which both the request body and the showing of the bank fields rely on. With an account at hand
 * its values fill the fields and its id goes with the save; without one the id stays empty.
 */
#include "features/accounting/cash_account_sheet.h"

#include "core/theme/app_tokens.h"
#include "features/accounting/ledger_texts.h"
#include "core/utils/q_text.h"
#include "data/api/treasury/treasury_api.h"
#include "features/accounting/default_for_chips.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/field_refusal.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/submit_button.h"
#include "presentation/kit/screen_form_part.h"
#include "presentation/kit/search_sheet.h"
#include "presentation/kit/snackbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu::features::accounting {

namespace {

constexpr double kSheetHeightShare = 0.85;

// A value that is no string reads as empty text, so the checks below treat it as not filled in.
QString cashEntryText(const Json &value) { return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString(); }

// The four types in their order, and an edited account's own type when it is none of them.
std::vector<std::pair<std::string, QString>> cashTypeChoices(const std::optional<rest::CashAccount> &account) {
    std::vector<std::pair<std::string, QString>> out;
    for (const QString &code : cashAccountTypeCodes()) out.emplace_back(code.toStdString(), cashAccountTypeLabel(code));
    // Without its own type among the choices, such an account could not show the type it has, nor
    // be saved with it unchanged.
    if (account && !account->type.empty() &&
        std::none_of(out.begin(), out.end(), [&](const auto &choice) { return choice.first == account->type; })) {
        out.emplace_back(account->type, qText(account->type));
    }
    return out;
}

// A check returns the message to show, and an empty text means the value passes. A name of spaces
// alone is refused. The currency must have three characters once trimmed, in either case, as
// cashAccountBody raises it to capitals: "ils" passes and "il" does not.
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

// Does nothing when the key's editor is not a line edit, since the cast then gives null.
void limitLength(FormFields *fields, const std::string &key, int most) {
    if (auto *edit = qobject_cast<QLineEdit *>(fields->editor(key))) edit->setMaxLength(most);
}

// A coroutine whose parameters are all taken by value: they live in its frame, so the client, the
// body and the key stay valid while it waits, even if the caller's own copies are gone.
QCoro::Task<void> saveCashAccountNow(std::shared_ptr<TreasuryApi> treasury, Json body, std::optional<std::int64_t> id, QString key) {
    co_await treasury->saveCashAccount(std::move(body), id, std::move(key));
}

}  // namespace

// The order matters: the part's hooks are set and _build() creates the fields before the FormPage
// takes over the declaration, and the save button can be reached only once _page exists.
CashAccountSheet::CashAccountSheet(QWidget *over, std::shared_ptr<TreasuryApi> treasury, std::optional<rest::CashAccount> account,
                                   std::function<void()> saved)
    : QDialog(over),
      _treasury(std::move(treasury)),
      _account(std::move(account)),
      _saved(std::move(saved)),
      _part(std::make_shared<ScreenFormPart>()) {
    setObjectName(QStringLiteral("cashAccountSheet"));
    const QString title = editing() ? LedgerTexts::editCash() : LedgerTexts::newCash();
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::m);
    layout->setSpacing(AppSpace::sm);
    layout->addWidget(sheetHead(this, title));

    FormPageDecl decl;
    decl.page.title = title;
    decl.page.objectName = QStringLiteral("cashAccountForm");
    decl.page.bare = true;
    decl.sections = {FormSection{{}, {}, _part, false}};
    // An edited account is a record at hand; its values fill the part's own fields.
    if (_account) decl.record = Json::object();
    decl.saveLabel = LedgerTexts::accountSave();
    decl.saveFailedText = LedgerTexts::cashSaveFailed();
    // Stays empty for a new account.
    std::optional<std::int64_t> id;
    if (_account) id = _account->id;
    // Captures the client and the id rather than the sheet, so the request itself does not need
    // the sheet to live on.
    decl.save = [treasury = _treasury, id](Json body, QString key) { return saveCashAccountNow(treasury, std::move(body), id, std::move(key)); };
    // "Saved" is told over the list, which the sheet leaves.
    decl.savedText = [](const Json &) { return QString(); };
    // Turns null when the sheet is destroyed, so an answer that comes after that does nothing.
    QPointer<CashAccountSheet> self = this;
    decl.saved = [self] {
        if (!self) return;
        // Shown over the parent because the sheet is about to close; a sheet without a parent
        // shows it over itself.
        showSuccess(self->parentWidget() ? self->parentWidget() : self.data(), LedgerTexts::cashSaved());
        // Copied to a local first: accept() closes the sheet, which deletes itself on close when
        // opened through openCashAccountSheet, and the callback must not depend on a member after
        // that.
        const std::function<void()> saved = self->_saved;
        self->accept();
        if (saved) saved();
    };
    // The hooks hold a plain this and use the widgets made in _build(), so they may run only after
    // it and while the sheet lives.
    _part->body = [this] { return cashAccountBody(entry()); };
    // Only the main fields are checked, as the bank fields are declared without a check.
    _part->passes = [this] { return _fields->check(); };
    _part->showErrors = [this](const ApiFieldErrors &errors) { _fields->showServerErrors(errors); };
    _build();
    _page = new FormPage(std::move(decl), std::nullopt);
    // A refusal with field errors shows under the fields alone.
    tellFieldRefusalsInPlace(_page);
    layout->addWidget(_page, 1);
    // Enter in a field presses none of the sheet's buttons; the save stands at the gap of the
    // sheet's column under the fields.
    saveButton()->setDefault(false);
    saveButton()->setAutoDefault(false);
    _page->actionRow()->setContentsMargins(0, layout->spacing(), 0, 0);
    placeAsSheet(this, kSheetHeightShare);
}

// Creates the widgets in the part's column, filled from the account if there is one. The bank
// fields, the chips and the check box must all exist before _followType() runs at the end, because
// it calls entry(), which reads every one of them.
void CashAccountSheet::_build() {
    Json values = Json::object();
    Json bank = Json::object();
    std::vector<std::string> uses;
    if (_account) {
        // An absent code becomes empty text, and an empty type is shown as the cashbox default,
        // the same value cashAccountBody would send for it.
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
    // Only a hint to on-screen keyboards; small letters can still be typed and are raised when the
    // body is built.
    if (QWidget *currency = _fields->editor("currency")) currency->setInputMethodHints(Qt::ImhPreferUppercase);
    _bankFields = new FormFields(cashBankFields(), bank);
    _bankFields->setObjectName(QStringLiteral("bankFields"));
    limitLength(_bankFields, "bank_name", 80);
    limitLength(_bankFields, "iban", 40);
    limitLength(_bankFields, "account_number", 40);

    QVBoxLayout *column = _part->column();
    column->setSpacing(AppSpace::m);
    column->addWidget(_fields);
    column->addWidget(_bankFields);
    auto *usesLabel = new QLabel(LedgerTexts::defaultForLabel());
    usesLabel->setObjectName(QStringLiteral("defaultForLabel"));
    QFont small = usesLabel->font();
    scaleFont(small, 0.9);
    usesLabel->setFont(small);
    column->addWidget(usesLabel);
    _defaultFor = new DefaultForChips(std::move(uses));
    // Push buttons inside a dialog are auto-default in Qt, so without this Enter in a field could
    // press a chip.
    for (QPushButton *button : _defaultFor->findChildren<QPushButton *>()) button->setAutoDefault(false);
    column->addWidget(_defaultFor);
    _active = new QCheckBox(LedgerTexts::accountActive());
    _active->setObjectName(QStringLiteral("cashActive"));
    // A new account starts out active.
    _active->setChecked(_account ? _account->isActive : true);
    column->addWidget(_active);

    if (auto *type = qobject_cast<QComboBox *>(_fields->editor("type"))) {
        connect(type, &QComboBox::currentIndexChanged, this, [this] { _followType(); });
    }
    // The signal tells only of later changes, so the first state of the bank fields is set by
    // hand.
    _followType();
}

// The cast is unchecked and relies on the page's save button being a SubmitButton. It needs _page,
// so it cannot be called from _build().
SubmitButton *CashAccountSheet::saveButton() const { return static_cast<SubmitButton *>(_page->saveButton()); }

bool CashAccountSheet::saving() const { return _page->busy(); }

// Looked up by object name on each call; null if the sheet has no child tool button of that name.
QToolButton *CashAccountSheet::closeButton() const { return findChild<QToolButton *>(QStringLiteral("sheetClose")); }

// Runs once at the end of _build() and again on each change of the type. Going from bank to
// cashbox and back therefore shows empty bank fields, not the earlier texts.
void CashAccountSheet::_followType() {
    const bool bank = entry().type == kBankCashType;
    // What was typed for a bank does not stay behind another type.
    if (!bank) _bankFields->setValues(Json::object());
    _bankFields->setVisible(bank);
}

// Gathers the texts as the fields give them and leaves trimming, capitals and the default type to
// cashAccountBody. The bank fields are read even while hidden; for another type _followType() has
// emptied them.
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

void CashAccountSheet::submit() { _page->submit(); }

// Returns at once, as open() does not wait for the sheet to be closed. The sheet deletes itself on
// closing, so a caller that keeps the pointer longer needs a guarded one such as QPointer.
CashAccountSheet *openCashAccountSheet(QWidget *over, std::shared_ptr<TreasuryApi> treasury,
                                       std::optional<rest::CashAccount> account, std::function<void()> saved) {
    auto *sheet = new CashAccountSheet(over, std::move(treasury), std::move(account), std::move(saved));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

}  // namespace kelu::features::accounting

/*
 * Edits one branch in a modal form and yields a JSON object of its fields. save() gathers the
 * widgets' values into a BranchFields, branchBody() checks and shapes them, and the dialog accepts
 * only when that gave a body, which it keeps in _result. showBranchDialog() wraps this in a
 * coroutine and copies the body out when the dialog signals acceptance.
 */
#include "features/settings/branch_dialog.h"

#include "core/theme/app_tokens.h"
#include "features/settings/erp_settings_texts.h"
#include "core/l10n/kit_texts.h"
#include "core/l10n/settings_texts.h"

#include "base/text/trimmed.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/snackbar.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace kelu {

namespace {

// Works byte by byte. The unsigned char parameter matters because std::toupper is undefined for
// negative values, which a plain char can hold for non-ASCII bytes.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// A maxLength of 0 leaves Qt's own limit in place. The limit also applies to the text already set:
// with 10, a longer starting text is cut to its first 10 characters.
QLineEdit *field(const std::string &text, int maxLength = 0) {
    auto *edit = new QLineEdit(QString::fromStdString(text));
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

std::string textOf(const QLineEdit *edit) { return edit->text().toStdString(); }

}  // namespace

// A blank code or name gives no body at all, while blank optional fields only lose their key. Code
// " B1 ", name "Main", phone "  " and currency "ils" give code "B1", name "Main", currency "ILS"
// and is_active, with no phone key.
std::optional<Json> branchBody(const BranchFields &fields) {
    const std::string code = trimmed(fields.code);
    const std::string name = trimmed(fields.name);
    if (code.empty() || name.empty()) return std::nullopt;
    Json body = Json::object();
    body["code"] = code;
    body["name"] = name;
    const auto optional = [&body](const char *key, const std::string &value) {
        const std::string text = trimmed(value);
        if (!text.empty()) body[key] = text;
    };
    optional("address", fields.address);
    optional("phone", fields.phone);
    optional("tax_number", fields.taxNumber);
    optional("currency", upper(fields.currency));
    body["is_active"] = fields.active;
    return body;
}

// Without a branch the form starts empty except for the currency, ILS, and the active switch,
// which is on.
BranchDialog::BranchDialog(const std::optional<rest::Branch> &branch, QWidget *parent)
    : QDialog(parent),
      _code(field(branch ? branch->code : std::string(), 10)),
      _name(field(branch ? branch->name : std::string(), 100)),
      _address(field(branch ? branch->address.value_or("") : std::string())),
      _phone(field(branch ? branch->phone.value_or("") : std::string())),
      _taxNumber(field(branch ? branch->taxNumber.value_or("") : std::string())),
      _currency(field(branch ? branch->currency : std::string("ILS"), 3)),
      _active(new QCheckBox) {
    setObjectName(QStringLiteral("branchDialog"));
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    auto *title = new QLabel(branch ? ErpSettingsTexts::branchEditTitle() : ErpSettingsTexts::branchNewTitle());
    title->setProperty("role", QStringLiteral("dialogTitle"));
    layout->addWidget(title);
    _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // The pattern also matches the empty text, so the currency can be cleared; branchBody() then
    // leaves its key out.
    _currency->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]{0,3}")), _currency));
    // textEdited comes from user edits and not from setText(), so the handler does not call
    // itself. setText() moves the cursor to the end, hence the saved position; upper-casing these
    // letters keeps the length, so it still fits.
    connect(_currency, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int cursor = _currency->cursorPosition();
        _currency->setText(text.toUpper());
        _currency->setCursorPosition(cursor);
    });
    _active->setProperty("role", QStringLiteral("switch"));
    _active->setChecked(branch ? branch->isActive : true);
    auto *form = new QFormLayout;
    form->addRow(ErpSettingsTexts::branchCode(), _code);
    form->addRow(ErpSettingsTexts::branchName(), _name);
    form->addRow(ErpSettingsTexts::branchAddress(), _address);
    form->addRow(ErpSettingsTexts::branchPhone(), _phone);
    form->addRow(ErpSettingsTexts::branchTaxNumber(), _taxNumber);
    form->addRow(SettingsTexts::currency(), _currency);
    form->addRow(KitTexts::kitActive(), _active);
    layout->addLayout(form);
    auto *saveButton = new DialogActionButton(KitTexts::promptSave(), [this] { save(); });
    saveButton->setObjectName(QStringLiteral("branchSave"));
    layout->addWidget(new DialogActionsRow({DialogActionButton::cancel(), saveButton}));
}

// The initialiser goes by position and must follow the order in which BranchFields declares its
// members. Swapping two strings would still compile and send one value under the other's key.
void BranchDialog::save() {
    BranchFields fields{textOf(_code),      textOf(_name),     textOf(_address), textOf(_phone),
                        textOf(_taxNumber), textOf(_currency), _active->isChecked()};
    _result = branchBody(fields);
    // The dialog stays open with the typed values, and the next save computes the result afresh.
    if (!_result) {
        showError(this, ErpSettingsTexts::branchCodeNameRequired());
        return;
    }
    accept();
}

QCoro::Task<std::optional<Json>> showBranchDialog(QWidget *context, std::optional<rest::Branch> branch) {
    QPointer<BranchDialog> dialog = new BranchDialog(branch, context);
    std::optional<Json> result;
    // The dialog is deleted once it closes: its answer is read on the way out.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, &result] {
        if (dialog) result = dialog->result();
    });
    const int code = co_await runModal(dialog);
    if (code != QDialog::Accepted) co_return std::nullopt;
    co_return result;
}

}  // namespace kelu

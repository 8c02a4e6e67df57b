// CashAccountSheet: the sheet that makes a new cash account or edits one, along the bottom of
// the window over the cash accounts list (0.85 of its height). Under its title and close button:
// the name (required, at most 120 characters), the code (optional, at most 20), the type (the
// four cash account types; an edited account's type outside them is kept as a choice of its
// own), the currency (exactly three characters once trimmed, sent in capitals), and, only while
// the type is a bank, the bank name, IBAN and account number (80, 40 and 40 characters; they are
// cleared when the type leaves the bank, so a bank's texts never go out with another type);
// then the chips of the payment uses it is the default for, the active switch and the save.
//
// The fields, chips and switch are the one part of a form declared on the kit's form frame, which
// checks, saves (busy while it runs), keeps the submission's key and puts a refusal's field
// errors under their fields. The save sends the body of cashAccountBody: POST for a new account,
// PUT by id for an edited one, with one idempotency key for a submission and its retries until
// the server answers. A
// save that ended well says so, closes the sheet with Accepted and runs `saved`. A failed one
// keeps the sheet with what was typed: the server's field errors under the name, code, type and
// currency (a 422 that carries them shows nothing else), otherwise its message, or "could not
// save" for a failure without one. Closing the sheet (its button, Escape) leaves with Rejected.
#pragma once

#include "data/models/treasury/cash_account.h"
#include "features/accounting/cash_account_body.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QToolButton;

namespace kelu {
class FormFields;
class FormPage;
class SubmitButton;
class ScreenFormPart;
class TreasuryApi;
}

namespace kelu::features::accounting {

class DefaultForChips;

class CashAccountSheet : public QDialog {
    Q_OBJECT
public:
    CashAccountSheet(QWidget *over, std::shared_ptr<TreasuryApi> treasury, std::optional<rest::CashAccount> account,
                     std::function<void()> saved = {});

    bool editing() const { return _account.has_value(); }
    // "name", "code", "type", "currency".
    FormFields *fields() const { return _fields; }
    // "bank_name", "iban", "account_number"; shown only while the type is a bank.
    FormFields *bankFields() const { return _bankFields; }
    DefaultForChips *defaultFor() const { return _defaultFor; }
    QCheckBox *activeSwitch() const { return _active; }
    QToolButton *closeButton() const;
    SubmitButton *saveButton() const;
    bool saving() const;
    FormPage *form() const { return _page; }
    // What the sheet holds now.
    CashAccountEntry entry() const;

    // Checks the fields and, when they pass, saves.
    void submit();

private:
    void _followType();

    void _build();

    std::shared_ptr<TreasuryApi> _treasury;
    std::optional<rest::CashAccount> _account;
    std::function<void()> _saved;
    std::shared_ptr<ScreenFormPart> _part;
    FormPage *_page = nullptr;
    FormFields *_fields = nullptr;
    FormFields *_bankFields = nullptr;
    DefaultForChips *_defaultFor = nullptr;
    QCheckBox *_active = nullptr;
};

// The sheet, already open over `over`; it deletes itself once closed.
CashAccountSheet *openCashAccountSheet(QWidget *over, std::shared_ptr<TreasuryApi> treasury,
                                       std::optional<rest::CashAccount> account, std::function<void()> saved);

}  // namespace kelu::features::accounting

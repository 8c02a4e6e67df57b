// SupplierFormScreen: the form that makes or changes a supplier: name (required), code (empty:
// given by the server), mobile, phone, tax number, payment terms in days, notes, and the
// switches "also a customer" and "active". A save sends the supplier's body (the edited
// party's other roles kept; only "customer" follows the switch), says so in a snackbar and
// closes the form, leaving the saved supplier for the page under it. A refused save keeps what
// was typed: the server's field errors under the name, code, mobile and tax number, or its
// message in a snackbar when it names no field.
#pragma once

#include "data/models/parties/party.h"
#include "features/purchasing/purchasing_apis.h"
#include "presentation/kit/page.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelu {

class FormFields;
class InvSubmitButton;

namespace features::purchasing {

class SupplierFormScreen : public Page {
    Q_OBJECT
public:
    // leave: where a form that has no page under it goes after a save.
    SupplierFormScreen(PurchasingApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                       std::function<void()> leave = {}, QWidget *parent = nullptr);

    bool isEdit() const { return _id.has_value(); }
    FormFields *form() const { return _form; }
    InvSubmitButton *saveButton() const { return _save; }
    bool saving() const { return _saving; }
    void submit();

private:
    void _build(const std::optional<rest::Party> &party);
    QCoro::Task<void> _submit();

    PurchasingApis _apis;
    std::optional<std::int64_t> _id;
    std::function<void()> _leave;
    std::vector<std::string> _roles;
    FormFields *_form = nullptr;
    InvSubmitButton *_save = nullptr;
    bool _saving = false;
};

}  // namespace features::purchasing

}  // namespace kelu

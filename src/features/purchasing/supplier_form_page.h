// SupplierFormPage: the form that makes or changes a supplier: name (required), code (empty:
// given by the server), mobile, phone, tax number, payment terms in days, notes, and the
// switches "also a customer" and "active", declared on the kit's form frame. A save sends the
// supplier's body (the edited party's other roles kept; only "customer" follows the switch),
// says so in a snackbar and closes the form, leaving the saved supplier for the page under it.
// A refused save keeps what was typed: the server's field errors under their fields, or its
// message in a snackbar when it names no field the form shows.
#pragma once

#include "features/purchasing/purchasing_apis.h"
#include "presentation/kit/form_page.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelu::features::purchasing {

struct SupplierFormHeld;

class SupplierFormPage : public FormPage {
    Q_OBJECT
public:
    // leave: where a form that has no page under it goes after a save.
    SupplierFormPage(PurchasingApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                       std::function<void()> leave = {}, QWidget *parent = nullptr);

    bool isEdit() const { return _id.has_value(); }
    bool saving() const { return busy(); }

private:
    SupplierFormPage(PurchasingApis apis, std::optional<std::int64_t> id, std::optional<AppSession> session,
                       std::function<void()> leave, std::shared_ptr<SupplierFormHeld> held, QWidget *parent);

    std::optional<std::int64_t> _id;
    std::shared_ptr<SupplierFormHeld> _held;
};

}  // namespace kelu::features::purchasing

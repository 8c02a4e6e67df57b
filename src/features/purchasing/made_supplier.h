// The supplier a supplier form made, handed to the page it was opened over: the form leaves it
// on the page stack as it closes, and the purchase form's supplier sheet, which opened the
// form, takes it as the chosen supplier.
#pragma once

#include "data/models/parties/party_ref.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace kelu::features::purchasing {

// Leaves the saved supplier on the stack around the form, for the page under it.
void handOverSupplier(QWidget *form, const rest::PartyRef &supplier);
// Opens the new-supplier form over the page and completes, once the stack is back at the page,
// with the supplier made there; none when the form was left without a save.
QCoro::Task<std::optional<rest::PartyRef>> newSupplierOver(QPointer<QWidget> page,
                                                           std::function<void(const std::string &)> push);

}  // namespace kelu::features::purchasing

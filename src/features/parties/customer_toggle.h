// Suspending or activating a customer, from the list and from the detail alike: the question
// (destructive for a suspension), the request, and the outcome in a snackbar on the page: the
// state the server answered with, or the failure.
#pragma once

#include "data/models/parties/party.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace kelu {

class PartiesApi;

namespace features::parties {

// The party as the server changed it; none when the question was answered no, the request
// failed (its message shown) or the page went meanwhile.
QCoro::Task<std::optional<rest::Party>> toggleCustomer(QPointer<QWidget> page, std::shared_ptr<PartiesApi> api,
                                                       rest::Party party);

}  // namespace features::parties

}  // namespace kelu

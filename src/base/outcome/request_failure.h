// RequestFailure: how a request to the tenant's server failed, before any words. A failure told
// in words (the server's own, or a service's speaking for it) is `answered`, the words being the
// outcome's message; the others carry no words, and whoever shows one words it by its code
// (ConnectionTexts::of, in the current language).
#pragma once

#include "base/outcome/outcome.h"

namespace kelu {

enum class RequestFailure {
    ok,           // no failure
    answered,     // told in words: the outcome's message
    unreachable,  // no connection, or the account's server is not there
    timedOut,     // a connect, send or receive time-out
    insecure,     // no secure connection: a refused certificate, a failed handshake
    busy,         // a status of 500 or above, or a reply without a status
    unexpected,   // anything else: a cancelled request, an answer the client cannot use
};

using RequestOutcome = CodedOutcome<RequestFailure>;

}  // namespace kelu

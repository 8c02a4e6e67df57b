// The ways a request can fail before it yields a usable reply, and the ApiException each one
// becomes: the code of the failure (no words: the screen words it), no status, code or body.
#pragma once

#include "data/network/api_exception.h"

#include <QString>

namespace kelu {

enum class TransportFailure {
    timeout,      // connect, send or receive time-out
    certificate,  // the server's certificate was refused
    badResponse,  // a status of 500 or above, or a reply without a status
    cancelled,    // the request was cancelled
    connection,   // a connection error or any other failure
};

// errorText: the text of the underlying error; for `connection` it decides between the secure
// connection text (it names a certificate, handshake, TLS or SSL) and the account text.
ApiException mapTransportError(TransportFailure failure, const QString &errorText = {});

}  // namespace kelu

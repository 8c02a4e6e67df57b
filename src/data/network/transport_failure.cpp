/*
 * Maps each kind of transport failure to a fixed ApiException; only a connection failure also
 * looks at the error text.
 */
#include "data/network/transport_failure.h"

namespace kelu {

namespace {

// Matches substrings in any letter case, so "SSL routines" counts through "ssl".
bool namesSecureChannel(const QString &errorText) {
    const QString lower = errorText.toLower();
    for (const char *word : {"certificate", "handshake", "tls", "ssl"}) {
        if (lower.contains(QLatin1String(word))) return true;
    }
    return false;
}

}  // namespace

ApiException mapTransportError(TransportFailure failure, const QString &errorText) {
    switch (failure) {
    case TransportFailure::timeout:
        return ApiException(RequestFailure::timedOut, ApiErrorKind::network);
    case TransportFailure::certificate:
        return ApiException(RequestFailure::insecure, ApiErrorKind::network);
    case TransportFailure::badResponse:
        return ApiException(RequestFailure::busy, ApiErrorKind::server);
    case TransportFailure::cancelled:
        return ApiException(RequestFailure::unexpected, ApiErrorKind::unknown);
    // Leaves the switch for the text check below, where an empty text names none of the words and
    // so gives unreachable.
    case TransportFailure::connection:
        break;
    }
    return ApiException(namesSecureChannel(errorText) ? RequestFailure::insecure : RequestFailure::unreachable,
                        ApiErrorKind::network);
}

}  // namespace kelu

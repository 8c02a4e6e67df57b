#include "data/network/transport_failure.h"

#include "core/l10n/connection_texts.h"

namespace kelu {

namespace {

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
        return ApiException(ConnectionTexts::networkErrorSetup(), std::nullopt, ApiErrorKind::network);
    case TransportFailure::certificate:
        return ApiException(ConnectionTexts::connectionInsecure(), std::nullopt, ApiErrorKind::network);
    case TransportFailure::badResponse:
        return ApiException(ConnectionTexts::serverBusy(), std::nullopt, ApiErrorKind::server);
    case TransportFailure::cancelled:
        return ApiException(ConnectionTexts::genericError(), std::nullopt, ApiErrorKind::unknown);
    case TransportFailure::connection:
        break;
    }
    return ApiException(namesSecureChannel(errorText) ? ConnectionTexts::connectionInsecure()
                                                      : ConnectionTexts::accountUnavailable(),
                        std::nullopt, ApiErrorKind::network);
}

}  // namespace kelu

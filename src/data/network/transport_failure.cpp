#include "data/network/transport_failure.h"

#include "core/l10n/app_strings.h"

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
        return ApiException(AppStrings::networkErrorSetup(), std::nullopt, ApiErrorKind::network);
    case TransportFailure::certificate:
        return ApiException(AppStrings::connectionInsecure(), std::nullopt, ApiErrorKind::network);
    case TransportFailure::badResponse:
        return ApiException(AppStrings::serverBusy(), std::nullopt, ApiErrorKind::server);
    case TransportFailure::cancelled:
        return ApiException(AppStrings::genericError(), std::nullopt, ApiErrorKind::unknown);
    case TransportFailure::connection:
        break;
    }
    return ApiException(namesSecureChannel(errorText) ? AppStrings::connectionInsecure()
                                                      : AppStrings::accountUnavailable(),
                        std::nullopt, ApiErrorKind::network);
}

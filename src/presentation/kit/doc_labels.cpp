#include "presentation/kit/doc_labels.h"

#include "core/theme/app_palette.h"
#include "presentation/kit/detail_widgets.h"

#include <array>
#include <utility>

namespace kelu {

namespace {
QString ar(const char *text) { return QString::fromUtf8(text); }
}  // namespace

QString moveKindLabel(const QString &kind) {
    static const std::array<std::pair<const char *, const char *>, 9> kLabels{{
        {"sale", "مبيعات"},
        {"sale_return", "مرتجع مبيعات"},
        {"purchase", "مشتريات"},
        {"purchase_return", "مرتجع مشتريات"},
        {"transfer_in", "نقل وارد"},
        {"transfer_out", "نقل صادر"},
        {"adjustment", "تسوية"},
        {"count", "جرد"},
        {"opening", "رصيد افتتاحي"},
    }};
    for (const auto &[key, label] : kLabels) {
        if (kind == QLatin1String(key)) return ar(label);
    }
    return kind;
}

DocStatusLook docStatusLook(const QString &status) {
    if (status == QLatin1String("draft")) return {ar("مسودة"), AppColor::amber};
    if (status == QLatin1String("posted")) return {ar("مُرحّل"), AppColor::success};
    if (status == QLatin1String("cancelled")) return {ar("ملغى"), AppColor::error};
    if (status == QLatin1String("closed")) return {ar("مغلق"), AppColor::info};
    return {status, AppColor::amber};
}

StatusChip *docStatusChip(const QString &status) {
    const DocStatusLook look = docStatusLook(status);
    return new StatusChip(look.label, look.colour);
}

}  // namespace kelu

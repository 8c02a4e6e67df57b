/*
 * Turns stored rows into what the Qt-free domain code takes. Each function copies the needed
 * fields into a small view struct with std::string texts, passes that to the domain, and converts
 * a resulting name back to QString.
 */
#include "data/repositories/domain_rows.h"

#include "domain/pos/product_name.h"

#include <optional>
#include <string>

namespace kelu {

namespace {

// The fields of a promotion row that PromotionRule::fromRow reads, with the name as UTF-8.
struct PromotionView {
    // The domain reads these members by name, so renaming one breaks PromotionRule::fromRow.
    std::int64_t promId;
    std::string promName;
    std::int64_t promType;
    std::int64_t prio;
    std::optional<double> x, y, z;
    bool set1AllItems, cardOnly, excludeOther, onlyOnePerInv;
    std::optional<double> promCountPerInv;
};

struct NameView {
    std::string name;
    std::optional<std::string> nameEn;
    std::optional<std::string> nameHe;
};

std::optional<std::string> utf8(const std::optional<QString> &text) {
    // A missing translation stays missing instead of turning into an empty text.
    if (!text) return std::nullopt;
    return text->toStdString();
}

// Works for any row type with name, nameEn and nameHe, which is how products and groups share it.
template <typename Row> QString displayName(const Row &row, const QString &language) {
    const NameView view{row.name.toStdString(), utf8(row.nameEn), utf8(row.nameHe)};
    return QString::fromStdString(ProductLocalizedName::displayName(view, language.toStdString()));
}

} // namespace

PromotionRule promotionRuleOf(const Promotion &row) {
    // The values are matched by position: keep them in the order of the struct, as x, y and z
    // could be swapped without a compile error.
    const PromotionView view{row.promId,   row.promName.toStdString(), row.promType,     row.prio,
                             row.x,        row.y,                      row.z,            row.set1AllItems,
                             row.cardOnly, row.excludeOther,           row.onlyOnePerInv, row.promCountPerInv};
    return PromotionRule::fromRow(view);
}

std::vector<PromotionRule> promotionRulesOf(const std::vector<Promotion> &rows) {
    std::vector<PromotionRule> out;
    out.reserve(rows.size());
    for (const Promotion &row : rows) out.push_back(promotionRuleOf(row));
    return out;
}

QString displayNameOf(const Product &row, const QString &language) { return displayName(row, language); }
QString displayNameOf(const ProductGroup &row, const QString &language) { return displayName(row, language); }

}  // namespace kelu

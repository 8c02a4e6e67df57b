/*
 * Checks two conversions of hand-filled rows, with no database involved. A promotion row becomes a
 * pricing rule that carries its values over and leaves unset numbers empty. A group or a product
 * gives its name for a language code, and the main name steps in when that language has none.
 */
#include "data/repositories/domain_rows.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

TEST(DomainRowsTest, PromotionRowBecomesTheEnginesRule) {
    Promotion row;
    row.promId = 12;
    row.promName = QStringLiteral("خصم الصيف");
    row.promType = 9;
    row.prio = 3;
    row.x = 3.0;
    row.y = 10.0;
    row.onlyOnePerInv = true;
    row.promCountPerInv = 2.0;
    const PromotionRule rule = promotionRuleOf(row);
    EXPECT_EQ(rule.promId, 12);
    EXPECT_EQ(rule.promName, "خصم الصيف");
    // The row's bare 9 has to equal the constant the engine branches on.
    EXPECT_EQ(rule.promType, PromotionRule::kBundle);
    EXPECT_EQ(rule.prio, 3);
    EXPECT_EQ(rule.x, 3.0);
    // z was never set on the row, so it stays absent and does not become 0.
    EXPECT_FALSE(rule.z.has_value());
    EXPECT_TRUE(rule.onlyOnePerInv);
    EXPECT_FALSE(rule.cardOnly);
    EXPECT_EQ(rule.promCountPerInv, 2.0);
}

TEST(DomainRowsTest, NamesFallBackToTheMainNameWhenTheTranslationIsBlank) {
    ProductGroup group;
    group.name = QStringLiteral("مشروبات");
    group.nameEn = QStringLiteral("   ");
    group.nameHe = QStringLiteral("משקאות");
    EXPECT_EQ(displayNameOf(group, QStringLiteral("en")), QStringLiteral("مشروبات"));
    EXPECT_EQ(displayNameOf(group, QStringLiteral("he")), QStringLiteral("משקאות"));
    Product product;
    product.name = QStringLiteral("شاي");
    product.nameEn = QStringLiteral("Tea");
    EXPECT_EQ(displayNameOf(product, QStringLiteral("en")), QStringLiteral("Tea"));
    // nameHe was never set here: a missing translation falls back just as a blank one does.
    EXPECT_EQ(displayNameOf(product, QStringLiteral("he")), QStringLiteral("شاي"));
    EXPECT_EQ(displayNameOf(product, QStringLiteral("ar")), QStringLiteral("شاي"));
}

} // namespace

}  // namespace kelu

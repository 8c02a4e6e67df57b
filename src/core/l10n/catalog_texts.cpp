/*
 * Serves the manufacturer list's texts in three languages, with the table's rows and the getters
 * both generated from one row list.
 */
#include "core/l10n/catalog_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew.
#define KELU_CATALOG_TEXTS(X) \
    X(brandsTitle, "الشركات المصنّعة", "Manufacturers", "יצרנים") \
    X(brandName, "الاسم", "Name", "שם") \
    X(brandActive, "فعّال", "Active", "פעיל") \

KELU_TEXT_ROWS(KELU_CATALOG_TEXTS)

}  // namespace

// Built on the first call and shared by the getters afterwards.
const TextTable &CatalogTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString CatalogTexts::name() { return table()[k_##name]; }
KELU_CATALOG_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu

// One product of a catalog download read straight from its element's text, without a tree: the
// fields the products table keeps are taken as the text is read, and the texts of the units and
// of the prices are kept as they arrive when they are already spelled as the JSON writer would
// spell them (no blanks, each key once, plain escapes, numbers in their shortest form). Any
// element outside that form (or of an unusual shape) is read through the tree, by
// CatalogMapping::product, so both ways give the same product. Pure.
#pragma once

#include "data/repositories/catalog_mapping.h"

#include <optional>
#include <string_view>

namespace kelu {

struct CatalogItemReader {
    // The product of one element of the reply's "items" (none when it has no id). Throws
    // StreamedEnvelope::Unreadable when the text is no JSON value, or nests deeper than
    // StreamedEnvelope::kMaxElementDepth.
    static std::optional<CatalogProduct> product(std::string_view text);
    // The same into `into`, which may hold a product read before: its long texts keep their
    // room. False when the element has no id (`into` then holds nothing of use).
    static bool product(std::string_view text, CatalogProduct &into);
};

}  // namespace kelu

/*
 * Supplies the definitions for the Products table declared in the matching header.
 */
#include "data/db/tables/products.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(Products, Product)

}  // namespace kelu

#include "data/db/tables/products.h"

KELU_DB_TABLE_DEFINITIONS(Products, Product)

// "print_templates": the store's print layouts, one per kind of document, paper and language.
#pragma once

#include "data/db/table_declaration.h"

// The Bool kind makes the database itself refuse any is_default other than 0 or 1, through the
// CHECK that columnDefinitionSql adds. Text defaults hold SQL quotes inside the C string, so a row
// inserted without lang stores ar.
#define KELU_PRINT_TEMPLATES_COLUMNS(C)                                            \
    C(id,             "id",              Integer,  NotNull, nullptr,     Plain)    \
    C(name,           "name",            Text,     NotNull, "''",        Plain)    \
    C(docType,        "doc_type",        Text,     NotNull, "'invoice'", Plain)    \
    C(paperSize,      "paper_size",      Text,     NotNull, "'80mm'",    Plain)    \
    C(lang,           "lang",            Text,     NotNull, "'ar'",      Plain)    \
    C(isDefault,      "is_default",      Bool,     NotNull, "0",         Plain)    \
    C(definitionJson, "definition_json", Text,     NotNull, "'{}'",      Plain)    \
    C(html,           "html",            Text,     Null,    nullptr,     Plain)    \
    C(syncedAt,       "synced_at",       DateTime, Null,    nullptr,     Plain)

namespace kelu {

// The key is one INTEGER column, so the change record has no separate rowid field to set.
KELU_DB_TABLE(PrintTemplates, PrintTemplate, "print_templates", KELU_PRINT_TEMPLATES_COLUMNS, "id")

}  // namespace kelu

// The typed layer's check and binding of a change record, for the restaurant's kept writes
// (RstKeptUpdate, RstUtf8TextInsert), which find their statements themselves: the errors of a
// change the typed layer refuses, and its present columns bound in column order from a position.
#pragma once

#include "data/db/db_error.h"
#include "data/db/db_statement.h"
#include "data/db/field_codec.h"
#include "data/db/table_base.h"

#include <string_view>
#include <vector>

namespace kelu {

// Throws the typed layer's InvalidData error when `change` may not be written.
template <typename Table>
void rstCheckChange(const Table &table, const typename Table::Companion &change, bool inserting) {
    const std::vector<db::IntegrityProblem> problems = table.validateIntegrity(change, inserting);
    if (!problems.empty())
        throw DbError(DbError::Kind::InvalidData, db::describeProblems(change.toString(), problems).toStdString());
}

// Binds the present columns of `change` (and its row id) from position `next` on, the column
// `utf8Column` (when not -1) from `utf8` as it is; returns the next free position.
template <typename Table>
int rstBindChange(DbStatement &st, const Table &table, const typename Table::Companion &change, int next,
                  int utf8Column = -1, std::string_view utf8 = {}) {
    const db::TableInfo &info = table.info();
    change.forEachField([&](int i, const auto &value) {
        if (!value) return;
        if (i == utf8Column) st.bindUtf8InPlace(next++, utf8);
        else db::bindField(st, next++, *value, info.columns[std::size_t(i)]);
    });
    if constexpr (Table::Companion::kHasRowid) {
        if (change.rowid) st.bindInt64(next++, *change.rowid);
    }
    return next;
}

}  // namespace kelu

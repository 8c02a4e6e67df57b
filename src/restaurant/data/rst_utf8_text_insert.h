// RstUtf8TextInsert: the typed insert of one table's rows for a table with one text column whose
// value the caller has as UTF-8 already (a stored JSON text, written by compactJsonText): those
// bytes are bound as they are, the file's own encoding, instead of being turned into a QString
// and back into UTF-8 at the binding. The statement, the other columns' values, the checks and
// the errors are the typed insert's (the statement is the typed insert's own, from the
// connection's cache). The change gives the column present with any placeholder text:
//   static const RstUtf8TextInsert insert(eventsT(), eventsT().payloadJson);
//   row.payloadJson = QString();
//   const std::int64_t seq = insert.run(c, row, json);
#pragma once

#include "data/db/db_connection.h"
#include "data/db/db_error.h"
#include "data/db/sql_expr.h"
#include "data/db/table_base.h"
#include "data/db/table_sql.h"
#include "restaurant/data/rst_change_binding.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelu {

template <typename Table>
class RstUtf8TextInsert {
public:
    using Companion = typename Table::Companion;

    RstUtf8TextInsert(const Table &table, const db::ColumnRef &utf8Column)
        : _table(table), _column(table.info().columnIndex(utf8Column.name())) {}

    // Inserts `change` with `utf8` as the column's text; returns the new row's row id.
    std::int64_t run(DbConnection &c, const Companion &change, std::string_view utf8) const {
        const db::TableInfo &info = _table.info();
        rstCheckChange(_table, change, true);
        const std::uint64_t present = change.presence();
        if (_column < 0 || (present & (std::uint64_t(1) << _column)) == 0)
            throw DbError(DbError::Kind::Usage, std::string("the insert of ") + info.entityName +
                                                    " was not given the column of its UTF-8 text");
        auto st = c.statement(DbConnection::StatementKey{&info, db::FormInsert, present},
                              [&] { return db::insertSql(info, present, db::InsertMode::Insert); });
        rstBindChange(*st, _table, change, 1, _column, utf8);
        st->step();
        c.markChanged(info.entityName);
        return c.lastInsertRowid();
    }

private:
    const Table &_table;
    int _column;
};

}  // namespace kelu

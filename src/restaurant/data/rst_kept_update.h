// RstKeptUpdate: an update of one table's rows that the commands run over and over, its condition
// made once, the first time; the text of each set of columns it is given is made by the typed
// update's own rules once and its prepared statement found in the connection's cache by the
// update's own number and those columns (reset and cleared after every run, dropped with the
// connection), without building the condition and the text again, nor hashing the text, each
// time as the typed update does. The rows written, the checks and the errors are the typed
// update's.
//
// The values given at a run stand for the first ones the condition was made with, in the same
// order; the rest keep the values made with. Kept in a function's static, made on first use:
//   static const RstKeptUpdate byUuid(ordersT(), ordersT().uuid.eq(QString()));
//   byUuid.run(c, change, {uuid});
#pragma once

#include "data/db/db_connection.h"
#include "data/db/db_error.h"
#include "data/db/sql_expr.h"
#include "data/db/table_base.h"
#include "data/db/table_sql.h"
#include "restaurant/data/rst_change_binding.h"
#include "restaurant/data/rst_kept_statement.h"

#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelu {

template <typename Table>
class RstKeptUpdate {
public:
    using Companion = typename Table::Companion;

    RstKeptUpdate(const Table &table, const db::Expr &where)
        : _table(table), _where(where.sql), _made(where.args), _form(kFirstForm - int(RstKeptStatement::nextNumber())) {}

    // Writes the present columns of `change` to the rows the condition selects; returns the rows
    // changed (0, with nothing run, when no column is present).
    std::int64_t run(DbConnection &c, const Companion &change, const std::vector<db::SqlValue> &values = {}) const {
        const db::TableInfo &info = _table.info();
        if (values.size() > _made.size())
            throw DbError(DbError::Kind::Usage,
                          "more values than the update of " + std::string(info.entityName) + " has parameters");
        rstCheckChange(_table, change, false);
        const std::uint64_t present = change.presence();
        if (present == 0) return 0;
        auto st = c.statement(DbConnection::StatementKey{&info, _form, present},
                              [&] { return db::updateSql(info, present, _where); });
        const int next = rstBindChange(*st, _table, change, 1);
        for (std::size_t i = 0; i < _made.size(); ++i) st->bindValue(next + int(i), i < values.size() ? values[i] : _made[i]);
        st->step();
        c.markChanged(info.entityName);
        return c.changes();
    }

private:
    // Forms the typed layer's statements never have (theirs count from 0; a kept statement's is -1).
    static constexpr int kFirstForm = -2;

    const Table &_table;
    QString _where;
    std::vector<db::SqlValue> _made;
    int _form;
};

}  // namespace kelu

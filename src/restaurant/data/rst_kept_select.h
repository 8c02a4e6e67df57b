// RstKeptSelect: a select of one table's rows that the commands run over and over, its text made
// once, the first time, by the typed select's own rules from a condition, an order and a limit.
// A run binds only its values and finds its prepared statement in the connection's cache by the
// select's own number (RstKeptStatement; reset and cleared after every run, dropped with the
// connection), without building the condition and the text again, nor hashing the text, each
// time as the typed select does. The rows, the order and the errors are the
// typed select's.
//
// The values given at a run stand for the first ones the condition was made with, in the same
// order; the rest keep the values made with (the constants, such as `active.eq(true)`). Kept in a
// function's static, made on first use:
//   static const RstKeptSelect byUuid(ordersT(), ordersT().uuid.eq(QString()), {}, 2);
//   return byUuid.one(c, {uuid});
#pragma once

#include "data/db/db_connection.h"
#include "data/db/db_error.h"
#include "data/db/sql_expr.h"
#include "data/db/table_base.h"
#include "restaurant/data/rst_kept_statement.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelu {

template <typename Table>
class RstKeptSelect {
public:
    using Row = typename Table::Row;

    RstKeptSelect(const Table &table, const db::Expr &where, const std::vector<db::OrderTerm> &order = {},
                  std::optional<std::int64_t> limit = {})
        : _table(table), _select(db::selectSql(table.fromSql(), where, order, limit)),
          _count(db::selectSql(table.fromSql(), where, {}, {}, "COUNT(*)")), _made(where.args) {}

    std::vector<Row> rows(DbConnection &c, const std::vector<db::SqlValue> &values = {}) const {
        auto st = _select.lease(c);
        bind(*st, values);
        std::vector<Row> out;
        while (st->step()) out.push_back(_table.map(*st));
        return out;
    }

    // The one row, or none; more than one is an error (made with a limit of 2, as the typed
    // selectOne is, to see a second row without reading all of them).
    std::optional<Row> one(DbConnection &c, const std::vector<db::SqlValue> &values = {}) const {
        std::vector<Row> found = rows(c, values);
        if (found.size() > 1)
            throw DbError(DbError::Kind::Engine, std::string("more than one row of ") + _table.entityName() + " matched");
        if (found.empty()) return std::nullopt;
        return std::move(found.front());
    }

    // The number of rows the condition selects (the order and the limit do not count).
    std::int64_t count(DbConnection &c, const std::vector<db::SqlValue> &values = {}) const {
        auto st = _count.lease(c);
        bind(*st, values);
        return st->step() ? st->int64(0) : 0;
    }

private:
    void bind(DbStatement &st, const std::vector<db::SqlValue> &values) const {
        if (values.size() > _made.size())
            throw DbError(DbError::Kind::Usage, "more values than the select of " + std::string(_table.entityName()) +
                                                    " has parameters");
        for (std::size_t i = 0; i < _made.size(); ++i)
            st.bindValue(int(i) + 1, i < values.size() ? values[i] : _made[i]);
    }

    const Table &_table;
    RstKeptStatement _select;
    RstKeptStatement _count;
    std::vector<db::SqlValue> _made;
};

}  // namespace kelu

// RstKeptStatement: one statement of a fixed text that the commands run over and over, found in
// the connection's cache by a number of its own instead of by its text, which would be hashed and
// compared in full at every run. Each one made takes a number no other one has had in the
// process, so a connection never hands one the statement of another. Kept in a function's
// static, made on first use:
//   static const RstKeptStatement bump(QStringLiteral("UPDATE ... WHERE \"key\" = ?"));
//   auto st = bump.lease(c);
#pragma once

#include "data/db/db_connection.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <utility>

namespace kelu {

class RstKeptStatement {
public:
    explicit RstKeptStatement(QString sql) : _sql(std::move(sql)), _number(nextNumber()) {}

    // A number no kept statement nor kept update of this process has had before.
    static std::uint64_t nextNumber() {
        static std::atomic<std::uint64_t> next{0};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    // The statement, reset and cleared when the lease ends (prepared afresh while the kept one is
    // in use by an outer run).
    StatementLease lease(DbConnection &c) const {
        return c.statement(DbConnection::StatementKey{nullptr, kForm, _number}, [this] { return _sql; });
    }
    const QString &sql() const { return _sql; }

private:
    // A form the typed layer's statements never have (theirs count from 0).
    static constexpr int kForm = -1;

    QString _sql;
    std::uint64_t _number;
};

}  // namespace kelu

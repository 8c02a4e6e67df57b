/*
 * Wraps one SQLite prepared statement from compilation to finalization and turns engine failures
 * into DbError. A run binds its parameters, steps until no row is left while reading columns from
 * the current row, then resets so the statement can run again. Column names and table layouts are
 * resolved on first use and survive the reset, so a reused statement doesn't look them up again.
 * StatementLease brackets such a run: it marks a cached statement busy, or owns a private one, and
 * resets it at the end.
 */
#include "data/db/db_statement.h"

#include "data/db/column_info.h"
#include "data/db/db_error.h"

#include <sqlite3.h>

namespace kelu {

DbStatement::DbStatement(sqlite3 *db, const QByteArray &sql) : _db(db), _sql(sql) {
    const int rc = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &_stmt, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = std::string(sqlite3_errmsg(db)) + " (in: " + sql.toStdString() + ")";
        // A throwing constructor never reaches the destructor, so the handle is released here,
        // after the message has been read from the connection.
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
        throw DbError(DbError::Kind::Engine, message, rc);
    }
    // SQLite reports success with a null handle when the text holds only blanks or comments.
    if (!_stmt) throw DbError(DbError::Kind::Engine, "empty statement: " + sql.toStdString());
}

DbStatement::~DbStatement() { sqlite3_finalize(_stmt); }

void DbStatement::check(int rc) const {
    if (rc != SQLITE_OK)
        throw DbError(DbError::Kind::Engine, sqlite3_errmsg(_db), rc);
}

void DbStatement::bindNull(int index) { check(sqlite3_bind_null(_stmt, index)); }
void DbStatement::bindInt64(int index, std::int64_t value) {
    check(sqlite3_bind_int64(_stmt, index, value));
}
void DbStatement::bindDouble(int index, double value) {
    check(sqlite3_bind_double(_stmt, index, value));
}
// The engine keeps only a pointer into the stored bytes. Growth of _texts moves the QByteArray
// objects but not their heap buffers, so earlier bindings stay valid.
void DbStatement::bindText(int index, const QString &value) {
    // The file holds UTF-8: the text is converted here, in one pass, and kept until the reset (the
    // engine's own conversion of a UTF-16 text is slower, and allocates for every value).
    const QByteArray &utf8 = _texts.emplace_back(value.toUtf8());
    check(sqlite3_bind_text(_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_STATIC));
}
void DbStatement::bindTextInPlace(int index, const QString &value) { bindText(index, value); }

// Nothing is copied: the caller's bytes must stay alive and unchanged until the reset or a new
// binding at this index.
void DbStatement::bindUtf8InPlace(int index, std::string_view value) {
    // A null pointer would bind NULL: an empty text is still a text.
    check(sqlite3_bind_text(_stmt, index, value.data() ? value.data() : "", int(value.size()), SQLITE_STATIC));
}

void DbStatement::bindValue(int index, const db::SqlValue &value) {
    if (const auto *i = std::get_if<std::int64_t>(&value)) bindInt64(index, *i);
    else if (const auto *d = std::get_if<double>(&value)) bindDouble(index, *d);
    else if (const auto *s = std::get_if<QString>(&value)) bindText(index, *s);
    else bindNull(index);
}

void DbStatement::bindAll(const std::vector<db::SqlValue> &values) {
    // Shifts from zero-based to SQLite's one-based positions: values[0] goes to parameter 1.
    // Parameters beyond the list keep their binding, which is NULL after a reset.
    for (std::size_t i = 0; i < values.size(); ++i) bindValue(int(i) + 1, values[i]);
}

bool DbStatement::step() {
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Message and extended code are copied before the reset, because later calls on the connection
    // may replace them.
    const std::string message = sqlite3_errmsg(_db);
    const int code = sqlite3_extended_errcode(_db);
    sqlite3_reset(_stmt);
    throw DbError(DbError::Kind::Engine, message, code);
}

void DbStatement::reset() {
    sqlite3_reset(_stmt);
    // Bindings go before _texts, since they may point into its buffers.
    sqlite3_clear_bindings(_stmt);
    _texts.clear();
}

int DbStatement::columnCount() const { return sqlite3_column_count(_stmt); }

void DbStatement::buildNames() const {
    const int n = sqlite3_column_count(_stmt);
    for (int i = 0; i < n; ++i) {
        const char *name = sqlite3_column_name(_stmt, i);
        // The first of several equal names wins: for columns id, name, id the name "id" maps to 0.
        if (name && !_names.contains(QByteArray(name))) _names.insert(QByteArray(name), i);
    }
    _namesBuilt = true;
}

int DbStatement::columnIndex(std::string_view name) const {
    if (!_namesBuilt) buildNames();
    // fromRawData borrows the caller's characters for the lookup only; the stored keys are copies.
    return _names.value(QByteArray::fromRawData(name.data(), qsizetype(name.size())), -1);
}

bool DbStatement::isNull(int column) const { return sqlite3_column_type(_stmt, column) == SQLITE_NULL; }
std::int64_t DbStatement::int64(int column) const { return sqlite3_column_int64(_stmt, column); }
double DbStatement::real(int column) const { return sqlite3_column_double(_stmt, column); }
QString DbStatement::text(int column) const {
    // Read as the file holds it (UTF-8) and converted by Qt, without the engine's own conversion.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(_stmt, column));
    // The length is asked after the text call, so that it counts the bytes of the UTF-8 form.
    const int bytes = sqlite3_column_bytes(_stmt, column);
    return data ? QString::fromUtf8(data, bytes) : QString();
}

db::SqlValue DbStatement::value(int column) const {
    switch (sqlite3_column_type(_stmt, column)) {
    case SQLITE_INTEGER: return int64(column);
    case SQLITE_FLOAT: return real(column);
    case SQLITE_NULL: return std::monostate{};
    default: return text(column);
    }
}

// Layouts are matched by the table's address and the prefix; with prefix "a", column "id" is
// sought as "a.id". A missing column throws before anything is stored. The returned reference
// holds until another layout is added.
const std::vector<int> &DbStatement::layoutFor(const db::TableInfo &table, const QString &prefix) {
    for (const auto &layout : _layouts)
        if (layout.table == &table && layout.prefix == prefix) return layout.columns;
    Layout layout{&table, prefix, {}};
    layout.columns.reserve(table.columns.size());
    for (const auto &column : table.columns) {
        QByteArray name = prefix.isEmpty() ? QByteArray(column.sqlName)
                                           : prefix.toUtf8() + '.' + column.sqlName;
        const int index = columnIndex(std::string_view(name.constData(), std::size_t(name.size())));
        if (index < 0)
            throw DbError(DbError::Kind::Engine, "the result has no column \"" + name.toStdString() +
                                                     "\" of table " + table.entityName);
        layout.columns.push_back(index);
    }
    _layouts.push_back(std::move(layout));
    return _layouts.back().columns;
}

StatementLease::StatementLease(DbStatement *cached, std::unique_ptr<DbStatement> owned)
    : _statement(owned ? owned.get() : cached), _owned(std::move(owned)) {
    if (!_owned) _statement->busy = true;
}

StatementLease::StatementLease(StatementLease &&other) noexcept
    : _statement(other._statement), _owned(std::move(other._owned)) {
    // The emptied source skips its cleanup, leaving the reset and the busy flag to the new lease.
    other._statement = nullptr;
}

StatementLease::~StatementLease() {
    if (!_statement) return;
    // The reset comes before the busy flag falls, so a cached statement is offered again only with
    // its bindings cleared.
    _statement->reset();
    if (!_owned) _statement->busy = false;
}

}  // namespace kelu

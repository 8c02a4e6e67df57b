// What storage code keeps with a connection beside its rows: data derived from a table and
// kept for the connection's life, and the count that tells when that table changed since.
// Only the database worker reaches these, as it does the connection.
#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>

namespace kelu {

class DbConnection;

namespace db {

// A count that moves on whenever the connection writes to `table` (the engine's row changes and
// every markChanged), rolls a transaction or savepoint back, or another connection commits to
// the file: what was read from the table and kept stays good while it stands. The table is
// watched from the first call on.
std::uint64_t tableStamp(DbConnection &c, const char *table);

// The slot of the data of `type` kept with the connection; empty until it is first filled, and
// released when the connection closes.
std::shared_ptr<void> &keptSlot(DbConnection &c, std::type_index type);

// The data of type T kept with the connection, made empty on first use.
template <typename T>
T &kept(DbConnection &c) {
    std::shared_ptr<void> &slot = keptSlot(c, std::type_index(typeid(T)));
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T *>(slot.get());
}

} // namespace db

}  // namespace kelu

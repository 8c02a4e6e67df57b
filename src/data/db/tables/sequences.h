// "sequences": one counter per kind of local document ("sales", "returns", "receipts").
#pragma once

#include "data/db/table_declaration.h"
#include <QString>

#define KELU_SEQUENCES_COLUMNS(C)                                      \
    C(type,       "type",        Text,    Required, nullptr, Plain)    \
    C(prefix,     "prefix",      Text,    NotNull,  "''",    Plain)    \
    C(nextNumber, "next_number", Integer, NotNull,  "1",     Plain)    \
    C(padding,    "padding",     Integer, NotNull,  "4",     Plain)

namespace kelu {

KELU_DB_TABLE(Sequences, Sequence, "sequences", KELU_SEQUENCES_COLUMNS, "type")


// The numbering rule of the local documents (synchronous, over the connection).
namespace db {

// The series of local document numbers.
inline constexpr const char *kSeriesSales = "sales";
inline constexpr const char *kSeriesReturns = "returns";
inline constexpr const char *kSeriesReceipts = "receipts";

// The prefix a series starts with on this device: "S", "R" or "C" (sales, returns, receipts),
// the first four characters of the device id without its hyphens in upper case, and "-"; the
// letter and "-" alone without a device id. Any other series counts as sales for its letter.
QString defaultSequencePrefix(const QString &type, const QString &deviceId);

// Hands out the next number of the series and advances it, in one transaction: the row's
// prefix, then its next number padded on the left with "0" to its padding (a longer number is
// not cut). The first number of a series makes its row with the default prefix, so a later
// change of the device id keeps the prefix. A failure leaves the series unchanged.
QString nextSequenceNumber(DbConnection &c, const QString &type, const QString &deviceId);

} // namespace db

}  // namespace kelu

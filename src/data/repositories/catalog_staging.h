// The staging file of a full catalog download: the products and their prices are written into a
// database file of their own (same schema, on a connection and a worker of its own) while the
// body arrives, and copied into the till's database at the end in one short transaction, so the
// till's connection is never held by the network. The file lies beside the database file (its
// name with "-catalog" appended), or in the temporary folder for a database that is no file.
#pragma once

#include <QString>

#include <memory>

namespace kelu {

class AppDatabase;
class DbConnection;

struct CatalogStaging {
    // Where a download into the database at `databasePath` is staged.
    static QString pathFor(const QString &databasePath);
    // Removes the staging file (and any journal of it); a missing file is no error.
    static void remove(const QString &path);
    // Makes a new, empty staging file in place of any earlier one, with large pages: the staged
    // rows are written once and read in full a few times over, and large pages take far fewer
    // reads and writes of the file for that. Run it before the file is opened for the staging.
    static void create(const QString &path);
    // The staging file made by create, on a connection and a worker of its own, with the product
    // tables alone (as the till's database has them): nothing else of the schema takes part.
    static std::unique_ptr<AppDatabase> open(const QString &path);
    // Readies the staging connection: it is thrown away on any failure, so it keeps no journal
    // and never syncs; its product tables keep only their keys' indexes while the rows arrive.
    // Run outside a transaction.
    static void prepare(DbConnection &staging);
    // Builds the product tables' other indexes over the staged rows, so that the apply copies
    // them as they are. Run once the rows are written.
    static void finish(DbConnection &staging);

    // The staging file attached to the till's connection as "staging" for as long as it lives
    // (made outside a transaction).
    class Attached {
    public:
        Attached(DbConnection &c, const QString &path);
        ~Attached();
        Attached(const Attached &) = delete;
        Attached &operator=(const Attached &) = delete;

    private:
        DbConnection &_c;
    };

    // Inside a transaction of the till's connection with the staging file attached: the catalog's
    // products and prices replaced by the staged ones.
    static void replaceProducts(DbConnection &c);
};

}  // namespace kelu

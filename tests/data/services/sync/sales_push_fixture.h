// The upload tests' fixture: the sync fixture with the sale repository, the push services over
// the stand-in, and a way to store pending invoices.
#pragma once

#include "sync_fixture.h"

#include "data/repositories/sale_repository.h"
#include "data/services/sale_push_service.h"
#include "data/services/sequence_service.h"
#include "data/services/v2_push_service.h"
#include "support/pump_until.h"

#include <QCoreApplication>

namespace kelu {

class SalesPushFixture : public SyncFixture {
protected:
    // The order follows the dependencies: the base provides the database, storage and client, and
    // each service takes the objects built before it. The sale push shares the same push object
    // that tests watch through busy().
    void SetUp() override {
        SyncFixture::SetUp();
        sales = std::make_shared<SaleRepository>(*db);
        // The key is taken by value, so the coroutine and the database job each keep a copy of
        // their own while the read is awaited.
        auto readMeta = [this](QString key) -> QCoro::Task<std::optional<QString>> {
            auto read = [key](DbConnection &c) { return db::syncMetaValue(c, key); };
            std::optional<QString> value = co_await db->run(std::move(read));
            co_return value;
        };
        push = std::make_shared<V2PushService>(v2, sales, readMeta);
        sequences = std::make_shared<SequenceService>(db, storage);
        salePush = std::make_shared<SalePushService>(sales, sequences, push, v2);
    }

    // A pending sale (or return) created `second` seconds after a fixed start.
    SaleInvoicesCompanion invoice(const QString &uuid, int second, double total = 100, double card = 0,
                                  const QString &docType = QStringLiteral("sale")) {
        SaleInvoicesCompanion row;
        row.clientUuid = uuid;
        row.createdAt = QDateTime(QDate(2026, 3, 4), QTime(10, 0)).addSecs(second);
        // The number counts from one, so second 5 gives "S3F2A-0006". Different seconds therefore
        // give different numbers as well as a fixed order of creation.
        row.manualNumber = QStringLiteral("S3F2A-") + QString::number(second + 1).rightJustified(4, QLatin1Char('0'));
        row.docType = docType;
        row.grandTotal = total;
        row.subtotal = total;
        row.paidCard = card;
        row.itemsJson = QStringLiteral(R"([{"product_id": 17, "qty": 2, "price": 5}])");
        return row;
    }

    void save(SaleInvoicesCompanion row) { finish(sales->saveSale(std::move(row), {})); }

    // `n` pending invoices "inv-0001" ... in creation order; every tenth one a return.
    void savePending(int n, int firstSecond = 0) {
        std::vector<SaleInvoicesCompanion> rows;
        for (int i = 0; i < n; ++i) {
            // The offset moves both the uuid and the creation time, so batches can follow each
            // other without clashing: savePending(10, 10) starts at "inv-0011".
            const QString uuid = QStringLiteral("inv-%1").arg(firstSecond + i + 1, 4, 10, QLatin1Char('0'));
            rows.push_back(invoice(uuid, firstSecond + i, 100 + i, 0,
                                   (i + 1) % 10 == 0 ? QStringLiteral("return") : QStringLiteral("sale")));
        }
        // The rows are inserted directly, in one transaction, without going through saveSale. The
        // job takes its own copy of them.
        onDb([rows](DbConnection &c) {
            c.transaction([&] {
                for (const auto &row : rows) AppDatabase::saleInvoices().insert(c, row);
            });
            return 0;
        });
    }

    // Reads the current state from the database. A missing invoice is recorded as a failure and an
    // empty one is returned, because a fatal assertion cannot be used in a function that returns a
    // value.
    SaleInvoice row(const QString &uuid) {
        auto found = valueOf(sales->invoiceByUuid(uuid));
        if (!found) {
            ADD_FAILURE() << "no invoice " << uuid.toStdString();
            return SaleInvoice{};
        }
        return *found;
    }

    std::shared_ptr<SaleRepository> sales;
    std::shared_ptr<V2PushService> push;
    std::shared_ptr<SequenceService> sequences;
    std::shared_ptr<SalePushService> salePush;
};

}  // namespace kelu

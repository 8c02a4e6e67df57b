// A till ready to print: preferences in a temporary folder, a real database file holding a
// product, print templates and sale invoices, the three raw transports, and the printer stand-in.
#pragma once

#include "core/models/cashier.h"
#include "core/models/store_config.h"
#include "core/services/memory_secure_store.h"
#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "data/db/app_database.h"
#include "data/db/database_worker.h"
#include "data/db/db_connection.h"
#include "data/db/tables/print_templates.h"
#include "data/db/tables/products.h"
#include "data/db/tables/sale_invoices.h"
#include "data/repositories/print_template_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sale_repository.h"
#include "data/services/printing/print_service.h"
#include "data/services/printing/rfcomm_printer_client.h"
#include "data/services/printing/usb_lp_client.h"
#include "domain/pos/product_name.h"
#include "support/raw_printer_stand_in.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace kelu::testing {

class PrintServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp and keeps the test body from running, since everything
        // below writes into this folder.
        ASSERT_TRUE(dir.isValid());
        storage = QCoro::waitFor(StorageService::create(
            PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json"))), std::make_unique<MemorySecureStore>()));
        database = std::make_unique<AppDatabase>(DatabaseWorker::forFile(dir.filePath(QStringLiteral("till.sqlite"))));
        // The default for every test. A test that wants another printer calls savePrinter again,
        // which replaces this choice.
        useNetworkPrinter();
        QCoro::waitFor(storage->savePrinterLang(QStringLiteral("en")));
        StoreConfig config;
        config.companyName = "Corner Shop";
        config.currencySymbol = "$";
        config.taxInclusive = true;
        QCoro::waitFor(storage->saveStoreConfig(config));
        Cashier cashier;
        cashier.id = 3;
        cashier.name = "Rami";
        QCoro::waitFor(storage->saveCashier(cashier));
        // Ids 7 and 8 are the product_id values in the sale lines that saveInvoice writes by
        // default.
        addProduct(QStringLiteral("7"), QStringLiteral("شاي"), QStringLiteral("Tea"));
        addProduct(QStringLiteral("8"), QStringLiteral("قهوة"), QStringLiteral("Coffee"));
    }

    void useNetworkPrinter() {
        QCoro::waitFor(storage->savePrinter(printer.address(), QStringLiteral("Stand-in"), QStringLiteral("network")));
    }

    void addProduct(const QString &id, const QString &name, const QString &nameEn) {
        // The closure captures by value, so it does not depend on references to the caller's
        // arguments while the database runs it.
        QCoro::waitFor(database->run([=](DbConnection &c) {
            ProductsCompanion row = ProductsCompanion::insert(id);
            row.name = name;
            row.nameEn = std::optional<QString>(nameEn);
            AppDatabase::products().insert(c, row);
        }));
    }

    // Language and paper are fixed to "en" and "80mm", matching the printer language saved in
    // SetUp. Only docType tells the stored templates apart, so a test can hold an invoice and a
    // return template side by side.
    void addTemplate(const QString &docType, const QString &definitionJson, std::optional<QString> html = std::nullopt) {
        QCoro::waitFor(database->run([=](DbConnection &c) {
            PrintTemplatesCompanion row;
            row.docType = docType;
            row.lang = QStringLiteral("en");
            row.paperSize = QStringLiteral("80mm");
            row.definitionJson = definitionJson;
            row.html = html;
            AppDatabase::printTemplates().insert(c, row);
        }));
    }

    // Saves a sale through the sale repository and reads it back as the callers of the print
    // service do.
    SaleInvoice saveInvoice(const QString &uuid, std::function<void(SaleInvoicesCompanion &)> fill = {}) {
        // The default amounts agree with the lines: 2 x 10 + 1 x 20 = 40. With 50 paid against 40,
        // the change is 10.
        SaleInvoicesCompanion row =
            SaleInvoicesCompanion::insert(uuid, QDateTime(QDate(2026, 3, 4), QTime(9, 5), Qt::LocalTime));
        row.manualNumber = QStringLiteral("SABCD-0042");
        row.subtotal = 40.0;
        row.grandTotal = 40.0;
        row.paidAmount = std::optional<double>(50.0);
        row.itemsJson = QStringLiteral(R"([{"product_id": 7, "qty": 2, "price": 10},
                                           {"product_id": 8, "qty": 1, "price": 20}])");
        row.paymentsJson = QStringLiteral(R"([{"method": "cash", "amount": "40"}])");
        // Runs after the defaults and before the save, so a test can override any column, such as
        // docType or itemsJson.
        if (fill) fill(row);
        SaleRepository sales(*database);
        QCoro::waitFor(sales.saveSale(row, {}));
        // The dereference relies on the save just above having stored this uuid.
        return *QCoro::waitFor(sales.invoiceByUuid(uuid));
    }

    // The invoice as it reads once the server took it.
    SaleInvoice markSent(const QString &uuid, std::int64_t systemId) {
        // The SaleInvoice a test already holds is a value and keeps its old state, so the row is
        // read again to pick up the server id.
        SaleRepository sales(*database);
        QCoro::waitFor(sales.markInvoiceSynced(uuid, systemId, std::nullopt));
        return *QCoro::waitFor(sales.invoiceByUuid(uuid));
    }

    // PrintTemplateRepository.bestFor, counting the lookups.
    PrintService::TemplateLookup templateLookup() {
        auto lookup = PrintService::templatesFrom(std::make_shared<PrintTemplateRepository>(*database));
        // The wrapper owns a copy of the real lookup and adds one to the counter before passing
        // the call on, so a lookup that finds nothing counts too.
        return [this, lookup](QString kind, QString lang, QString paper) {
            ++templateLookups;
            return lookup(std::move(kind), std::move(lang), std::move(paper));
        };
    }

    PrintService::ProductNameLookup productLookup() {
        return PrintService::productNamesFrom(std::make_shared<ProductRepository>(*database));
    }

    PrintService::Collaborators collaborators() {
        PrintService::Collaborators c;
        c.storage = storage;
        c.templates = templateLookup();
        c.productNames = productLookup();
        c.bluetooth = std::make_shared<BluetoothPrinterService>(std::make_shared<RfcommPrinterClient>(bluetoothPlatform()));
        // The USB client looks for devices in two paths inside the temporary folder, not in the
        // machine's own device folders.
        c.usb = std::make_shared<UsbPrinterService>(std::make_shared<UsbLpClient>(dir.filePath("sys"), dir.filePath("dev")));
        NetworkPrinterService::Timeouts timeouts;
        // No test here stalls the printer: a generous limit keeps a loaded machine from failing a job.
        timeouts.stall = std::chrono::seconds(10);
        c.network = std::make_shared<NetworkPrinterService>(timeouts);
        // The job is recorded before the answer is given, so a refused one is in systemJobs as
        // well. The flag is read at each call, which lets a test change it after the service is
        // built.
        c.systemPrint = [this](const QByteArray &pdf, const QString &name) {
            systemJobs.push_back({name, pdf});
            return systemPrinterAccepts;
        };
        return c;
    }

    // Bluetooth whose printer is the far end of a socket pair.
    RfcommPrinterClient::Platform bluetoothPlatform() {
        RfcommPrinterClient::Platform p;
        p.adapterOn = [] { return true; };
        p.paired = [] { return std::vector<BtDevice>{}; };
        // The client gets one end as its connection and the fixture keeps the other, from which a
        // test reads the printed bytes. A failed socketpair returns -1 in place of a descriptor.
        p.open = [this](const QString &address) {
            bluetoothAddresses.push_back(address);
            int pair[2];
            if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
            bluetoothPrinterEnd = pair[1];
            return pair[0];
        };
        return p;
    }

    void TearDown() override {
        // Stays -1 in tests that never open Bluetooth, and then there is nothing to close.
        if (bluetoothPrinterEnd >= 0) ::close(bluetoothPrinterEnd);
    }

    // Declared first so that it is destroyed last: the database and storage below are released
    // before their folder is removed.
    QTemporaryDir dir;
    RawPrinterStandIn printer;
    std::shared_ptr<StorageService> storage;
    std::unique_ptr<AppDatabase> database;
    int templateLookups = 0;
    std::vector<std::pair<QString, QByteArray>> systemJobs;
    bool systemPrinterAccepts = true;
    std::vector<QString> bluetoothAddresses;
    int bluetoothPrinterEnd = -1;
};

}  // namespace kelu::testing

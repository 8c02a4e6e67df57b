// The peak memory of printing a long sale receipt, measured from outside: each print runs in a
// child process of its own (a till with its preferences, a database holding the sale and its
// JSON template, the print service and the network transport), which prints to a raw printer
// that the parent plays by reading and dropping the bytes. The child's resident high-water mark
// comes from wait4 (getrusage of the finished child), so nothing the measuring needs is counted.
// Aim: under 64 MB whatever the length; 40,000 and 100,000 lines are past the tallest printout
// and refused (before their rows are laid out).
#include "core/models/cashier.h"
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
#include "data/services/printing/bluetooth_printer_service.h"
#include "data/services/printing/print_message.h"
#include "data/services/printing/print_service.h"
#include "data/services/printing/rfcomm_printer_client.h"
#include "data/services/printing/usb_lp_client.h"
#include "support/resident_memory.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kelu {

namespace {

const char *kMemoryDefinition = R"({"paper": {"size": "80mm", "print_width_dots": 576}, "blocks": [
    {"type": "store_header", "align": "center", "bold": true, "lines": ["{{store.name}}"]},
    {"type": "doc_title", "text": "{{doc.title}} {{doc.number}}"},
    {"type": "items_table", "columns": [{"key": "name", "header": "Item"},
        {"key": "qty", "header": "Qty", "width": 5}, {"key": "total", "header": "Total", "width": 8}]},
    {"type": "totals", "rows": [{"key": "subtotal"}, {"key": "grand_total"}, {"key": "paid"}]},
    {"type": "qr", "content": "{{doc.number}}|{{grand_total}}"}, {"type": "cut"}]})";

// The child: a till that prints one sale of `lines` lines to 127.0.0.1:`port`. Writes "1" or
// "0", how many kilobytes the print added to what was resident when it began, a space and the
// result's text to `out`.
[[noreturn]] void printInChild(int lines, quint16 port, int out) {
    static int argc = 1;
    static char name[] = "bench_receipt_print_memory";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("share"))));
    std::string report;
    {
        auto storage = QCoro::waitFor(StorageService::create(
            PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json"))), std::make_unique<MemorySecureStore>()));
        QCoro::waitFor(storage->savePrinter(QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("Sink"),
                                            QStringLiteral("network")));
        QCoro::waitFor(storage->savePrinterLang(QStringLiteral("en")));
        Cashier cashier;
        cashier.id = 3;
        cashier.name = "Rami";
        QCoro::waitFor(storage->saveCashier(cashier));
        AppDatabase database(DatabaseWorker::forFile(dir.filePath(QStringLiteral("till.sqlite"))));
        QCoro::waitFor(database.run([](DbConnection &c) {
            ProductsCompanion product = ProductsCompanion::insert(QStringLiteral("7"));
            product.name = QStringLiteral("شاي أخضر بالنعناع");
            product.nameEn = std::optional<QString>(QStringLiteral("Green tea with mint"));
            AppDatabase::products().insert(c, product);
            PrintTemplatesCompanion row;
            row.docType = QStringLiteral("invoice");
            row.lang = QStringLiteral("en");
            row.paperSize = QStringLiteral("80mm");
            row.definitionJson = QString::fromUtf8(kMemoryDefinition);
            AppDatabase::printTemplates().insert(c, row);
        }));
        SaleRepository sales(database);
        {
            // The sale as the till saved it; only the invoice read back is held while it prints.
            QString items = QStringLiteral("[");
            for (int i = 0; i < lines; ++i)
                items += QStringLiteral("%1{\"product_id\": 7, \"qty\": %2, \"price\": 1.5}").arg(i ? "," : "").arg(i % 4 + 1);
            items += QLatin1Char(']');
            SaleInvoicesCompanion sale = SaleInvoicesCompanion::insert(
                QStringLiteral("long-1"), QDateTime(QDate(2026, 3, 4), QTime(9, 5), Qt::LocalTime));
            sale.manualNumber = QStringLiteral("SLONG-0001");
            sale.itemsJson = std::move(items);
            sale.subtotal = double(lines);
            sale.grandTotal = double(lines);
            sale.paidAmount = std::optional<double>(double(lines));
            sale.paymentsJson = QStringLiteral(R"([{"method": "cash", "amount": "1"}])");
            QCoro::waitFor(sales.saveSale(sale, {}));
        }
        const SaleInvoice invoice = *QCoro::waitFor(sales.invoiceByUuid(QStringLiteral("long-1")));

        PrintService::Collaborators c;
        c.storage = storage;
        c.templates = PrintService::templatesFrom(std::make_shared<PrintTemplateRepository>(database));
        c.productNames = PrintService::productNamesFrom(std::make_shared<ProductRepository>(database));
        c.bluetooth = std::make_shared<BluetoothPrinterService>(std::make_shared<RfcommPrinterClient>());
        c.usb = std::make_shared<UsbPrinterService>(std::make_shared<UsbLpClient>());
        NetworkPrinterService::Timeouts timeouts;
        timeouts.stall = std::chrono::seconds(60);
        c.network = std::make_shared<NetworkPrinterService>(timeouts);
        PrintService service(c);
        // What the print itself adds, beyond the invoice and all that the till already holds.
        resetPeakResident();
        const long before = residentKb("VmRSS");
        const PrintResult result = QCoro::waitFor(service.printSaleInvoice(invoice));
        const long added = residentKb("VmHWM") - before;
        report = (result.ok() ? "1" : "0") + std::to_string(added) + " " + printMessage(result).toStdString();
    }
    (void)!::write(out, report.data(), report.size());
    ::close(out);
    ::_exit(0);
}

struct ChildPrint {
    bool ok = false;
    std::string message;
    long peakKb = 0;
    long printAddedKb = 0;  // by the print itself
    long long bytesReceived = 0;
};

// Forks the till, plays the printer (reads everything, closes in order after the end of data)
// and waits for the child.
ChildPrint printThroughChild(int lines) {
    ChildPrint outcome;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener, 4) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        outcome.message = "no listening socket";
        return outcome;
    }
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        outcome.message = "no pipe";
        return outcome;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::close(listener);
        printInChild(lines, ntohs(address.sin_port), pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    int connection = -1;
    bool reportDone = false;
    std::vector<char> buffer(1 << 16);
    while (!reportDone) {
        pollfd fds[3] = {{listener, POLLIN, 0}, {pipeEnds[0], POLLIN, 0}, {connection, POLLIN, 0}};
        if (::poll(fds, connection >= 0 ? 3 : 2, -1) < 0) break;
        if (fds[0].revents & POLLIN) {
            const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) connection = accepted;
            else if (accepted >= 0) ::close(accepted);
        }
        if (connection >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::read(connection, buffer.data(), buffer.size());
            if (n > 0) {
                outcome.bytesReceived += n;
            } else {
                ::close(connection);  // the end of data: close in order, as a printer does
                connection = -2;
            }
        }
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = ::read(pipeEnds[0], buffer.data(), buffer.size());
            if (n > 0) outcome.message.append(buffer.data(), std::size_t(n));
            else reportDone = true;
        }
    }
    if (connection >= 0) ::close(connection);
    ::close(listener);
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    outcome.peakKb = usage.ru_maxrss;
    outcome.ok = !outcome.message.empty() && outcome.message[0] == '1';
    if (!outcome.message.empty()) outcome.message.erase(0, 1);
    const std::size_t space = outcome.message.find(' ');
    if (space != std::string::npos) {
        outcome.printAddedKb = std::atol(outcome.message.c_str());
        outcome.message.erase(0, space + 1);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) outcome.message = "the till ended abnormally";
    return outcome;
}

// range(0): the sale's lines. A length past the tallest printout must be refused.
void BM_LongReceiptPeakMemory(benchmark::State &state) {
    const int lines = int(state.range(0));
    const bool refused = lines > 35000;
    static const long baselineKb = printThroughChild(40).peakKb;
    ChildPrint last;
    for (auto _ : state) {
        last = printThroughChild(lines);
        if (last.ok == refused) {
            state.SkipWithError(("unexpected outcome: " + last.message).c_str());
            break;
        }
    }
    state.counters["peak_MB"] = double(last.peakKb) / 1024.0;
    state.counters["print_added_MB"] = double(last.printAddedKb) / 1024.0;
    state.counters["over_40_lines_MB"] = double(last.peakKb - baselineKb) / 1024.0;
    state.counters["sent_MB"] = double(last.bytesReceived) / (1024.0 * 1024.0);
    state.SetLabel(last.ok ? "printed" : "refused: " + last.message);
}
BENCHMARK(BM_LongReceiptPeakMemory)
    ->Arg(40)
    ->Arg(3000)
    ->Arg(30000)
    ->Arg(40000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kelu

// PendingSyncSheet: the sheet of the till that lists this device's retail documents the server
// has not accepted yet (sale invoices, returns, receipts), each waiting or rejected with the
// server's reason, with one sync-now action that pushes everything pending and reads the list
// again. It reads the local rows when it opens and after each sync started from it; the reloaded
// list is the push's outcome. A failed read shows its error instead of loading for ever.
#pragma once

#include "data/db/tables/sale_invoices.h"
#include "data/db/tables/sale_receipts.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class SaleController;
class SaleRepository;

// One entry of the list.
struct PendingDocEntry {
    enum class Kind { invoice, saleReturn, receipt };
    Kind kind = Kind::invoice;
    QString title;    // the document's word and its local number
    QString time;     // "yyyy/MM/dd HH:mm", local time
    QString amount;   // two decimals
    bool failed = false;
    QString error;    // the server's reason (shown only when failed)
};

// The entries of the pending invoices (in their order) followed by the pending receipts.
std::vector<PendingDocEntry> pendingEntries(const std::vector<SaleInvoice> &invoices, const std::vector<SaleReceipt> &receipts);
QString pendingTime(const QDateTime &createdAt);

class PendingSyncSheet : public QDialog {
    Q_OBJECT
public:
    PendingSyncSheet(QWidget *parent, SaleController &sale, std::shared_ptr<SaleRepository> sales);

    // Opens the sheet and completes when it closes.
    static QCoro::Task<void> open(QWidget *context, SaleController &sale, std::shared_ptr<SaleRepository> sales);

    bool loading() const { return _loading; }
    bool syncing() const { return _syncing; }
    const std::vector<PendingDocEntry> &entries() const { return _entries; }
    QPushButton *syncButton() const { return _syncButton; }
    QLabel *badge() const { return _badge; }
    // The entry cards, in order.
    QList<QWidget *> cards() const;

signals:
    void loaded();

private:
    QCoro::Task<void> _load();
    QCoro::Task<void> _syncNow();
    void _render();

    SaleController &_sale;
    std::shared_ptr<SaleRepository> _sales;
    bool _loading = true;
    bool _syncing = false;
    std::vector<PendingDocEntry> _entries;
    QString _loadError;
    QLabel *_badge;
    QPushButton *_syncButton;
    QVBoxLayout *_body;
};

}  // namespace kelu

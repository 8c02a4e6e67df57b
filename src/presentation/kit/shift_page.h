// The till's ShiftDetailPage: one cash shift of this device as the server records it. A
// reconciliation card (the opening float, cash in, returns out, the cash expected in the drawer,
// card receipts apart, and once closed the counted cash and over/short), three tabs (the
// shift's invoices with the receipts that paid them, its returns, its standalone receipts), the
// summary print and, while the shift is open, its close. Tapping an invoice or a return opens
// the local copy of that document (looked up by its kind and the server's id) in the invoice
// detail sheet, to reprint or cancel it. A page of the kit: it shows the loading, the failure
// with its retry, and the shift; only the newest load is shown.
#pragma once

#include "data/models/pos/shift_detail.h"
#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace kelu {

class PrintService;
struct AppPalette;
class ProductRepository;
class SalePushService;
class SaleRepository;
class ShiftService;
struct SaleInvoice;

struct ShiftScreenServices {
    std::shared_ptr<ShiftService> shifts;
    std::shared_ptr<SaleRepository> sales;
    std::shared_ptr<SalePushService> push;
    std::shared_ptr<ProductRepository> products;
    std::shared_ptr<PrintService> print;
};

// What a document row shows beside its number: the payment method chip (none when the row shows
// none), and whether its linked receipts are listed under it.
struct ShiftDocRowPlan {
    std::optional<QString> method;
    bool listReceipts = false;
};
// One receipt that is no tip and not void and pays the whole total (within 0.005).
bool singleFullPayment(const rest::ShiftDocument &doc, const std::vector<rest::ShiftDocument> &receipts);
ShiftDocRowPlan shiftDocRowPlan(const rest::ShiftDocument &doc, const std::vector<rest::ShiftDocument> &receipts,
                                bool receiptsList);
// The restaurant chip's text ("Takeaway #12", "Delivery #17", "Table 5"), none without one.
std::optional<QString> restaurantChipText(const rest::ShiftDocument &doc);
// The method chip's text and its text colour of `colours` for a payment method.
QString methodChipText(const QString &method);
QColor methodChipColour(const QString &method, const AppPalette &colours);

// One tab's list of documents.
class ShiftDocList : public QWidget {
    Q_OBJECT
public:
    using Open = std::function<void(const rest::ShiftDocument &)>;
    ShiftDocList(std::vector<rest::ShiftDocument> docs, QString symbol, bool receiptsList, Open open,
                 std::map<std::int64_t, std::vector<rest::ShiftDocument>> receiptsByInvoice, QWidget *parent = nullptr);
    // The row widgets, in order.
    QList<QWidget *> rows() const { return _rows; }

private:
    QWidget *_row(const rest::ShiftDocument &doc);

    std::vector<rest::ShiftDocument> _docs;
    QString _symbol;
    bool _receiptsList;
    Open _open;
    std::map<std::int64_t, std::vector<rest::ShiftDocument>> _receipts;
    QList<QWidget *> _rows;
};

class ShiftDetailPage : public Page {
    Q_OBJECT
public:
    static constexpr int kMaxBodyWidth = 720;

    ShiftDetailPage(ShiftScreenServices services, std::int64_t shiftId, QString currencySymbol, bool mayCancel,
                      QWidget *parent = nullptr);

    void reload() { refresh(); }
    QCoro::Task<void> printSummary();
    QCoro::Task<void> closeShift();
    // A row of the invoices ("sale") or returns ("return") tab was tapped.
    QCoro::Task<void> openDocument(rest::ShiftDocument doc, QString docType);

    // The shift last shown.
    const std::optional<rest::ShiftDetail> &detail() const { return _detail; }
    bool printing() const { return _printing; }
    QToolButton *printButton() const { return _printButton; }
    bool showsDetail() const { return state() == State::content; }
    QTabWidget *tabs() const { return showsDetail() ? _tabs : nullptr; }
    QPushButton *closeButton() const { return showsDetail() ? _close : nullptr; }  // null unless an open shift shows
    QWidget *reconciliation() const { return showsDetail() ? _card : nullptr; }
    QPushButton *retryButton() const;  // null unless the load failed

signals:
    void printFinished();
    // The cancel flow ended (cancelled, refused or failed).
    void cancelFinished();

private:
    void _load();
    // Shows a shift read elsewhere (the print's own read) as the page's content, or its failure.
    void _present(std::optional<rest::ShiftDetail> detail, std::exception_ptr failure);
    bool _showDetail(rest::ShiftDetail detail);
    QWidget *_reconciliationCard(const rest::ShiftDetail &detail);
    QCoro::Task<void> _cancelInvoice(SaleInvoice invoice);
    void _snack(const QString &text, bool error);

    ShiftScreenServices _services;
    std::int64_t _id;
    QString _symbol;
    bool _mayCancel;
    std::optional<rest::ShiftDetail> _detail;
    bool _printing = false;
    QStackedWidget *_printFace;
    QToolButton *_printButton;
    QWidget *_card = nullptr;
    QTabWidget *_tabs = nullptr;
    QPushButton *_close = nullptr;
    // The tab shown, kept across reloads.
    int _tabIndex = 0;
};

// Pushes the screen as a page of its own over `context`; completes when it is closed.
QCoro::Task<void> openShiftDetailScreen(QWidget *context, ShiftScreenServices services, std::int64_t shiftId,
                                        QString currencySymbol, bool mayCancel);

}  // namespace kelu

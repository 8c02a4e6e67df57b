// The invoice detail sheet: one sale document this till holds (an invoice or a return): its
// number, its upload state, its lines with quantity and price, and its total, with a reprint in
// the configured print language or in one chosen for this print, and, for a cashier who holds
// the cancel right, the cancel action the caller hands over. The right is asked for every
// document, uploaded or not; a cancelled one offers no cancel at all.
#pragma once

#include "data/db/tables/sale_invoices.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelu {

class PrintService;
class ProductRepository;
struct AppPalette;
class TaskLauncher;

struct StatusBadgeSpec {
    QString label;
    QColor colour;
};

// The label and text colour of `colours` of an upload state ("sent", "error", "cancelled",
// anything else waiting).
StatusBadgeSpec statusOf(const QString &status, const AppPalette &colours);
// Whether the sheet offers the cancel: the document is not cancelled and the cashier may cancel.
bool invoiceCancelAllowed(const SaleInvoice &invoice, bool mayCancel);

struct InvoiceItemLine {
    QString name;
    double price = 0;
    double qty = 0;
};

// The lines of "items_json" named in the language (the product's id when it is not in the
// catalog); none when the text is no JSON array or an element's quantity or price is present and
// no number.
QCoro::Task<std::vector<InvoiceItemLine>> invoiceItemLines(QString itemsJson, QString language,
                                                           std::shared_ptr<ProductRepository> products);
// "2 × 5.50", the quantity as fmtQty writes it.
QString invoiceLineFigures(const InvoiceItemLine &line);

class InvoiceDetailSheet : public QDialog {
    Q_OBJECT
public:
    using CancelAction = std::function<QCoro::Task<void>()>;

    InvoiceDetailSheet(QWidget *parent, bool mayCancel, SaleInvoice invoice, CancelAction cancel,
                       std::shared_ptr<PrintService> print, std::shared_ptr<ProductRepository> products);

    // Prints the document, in `language` when given, else in the configured print language.
    void print(std::optional<QString> language = std::nullopt);

    const SaleInvoice &invoice() const { return _invoice; }
    QLabel *titleLabel() const { return _title; }
    QLabel *badge() const { return _badge; }
    QToolButton *cancelButton() const { return _cancelButton; }  // null without the cancel
    QPushButton *printButton() const { return _printButton; }
    QPushButton *languageButton() const { return _language; }
    QMenu *languageMenu() const { return _menu; }
    QLabel *totalLabel() const { return _total; }
    const std::vector<InvoiceItemLine> &lines() const { return _lines; }
    bool linesLoaded() const { return _linesLoaded; }

    // The menu label of a print language code.
    static QString languageName(const QString &code);

signals:
    void linesReady();
    // A print ended (ok or not).
    void printed(bool ok);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _showLines();
    QCoro::Task<void> _print(std::optional<QString> language);

    SaleInvoice _invoice;
    CancelAction _cancel;
    std::shared_ptr<PrintService> _printService;
    std::shared_ptr<ProductRepository> _products;
    TaskLauncher *_tasks;
    QLabel *_title;
    QLabel *_badge;
    QToolButton *_cancelButton = nullptr;
    QVBoxLayout *_linesBox;
    QLabel *_total;
    QPushButton *_printButton;
    QPushButton *_language;
    QMenu *_menu;
    std::vector<InvoiceItemLine> _lines;
    bool _linesLoaded = false;
};

// Shows the sheet over the window of `context`; completes when it closes.
QCoro::Task<void> showInvoiceDetailSheet(QWidget *context, bool mayCancel, SaleInvoice invoice,
                                         InvoiceDetailSheet::CancelAction cancel, std::shared_ptr<PrintService> print,
                                         std::shared_ptr<ProductRepository> products);

}  // namespace kelu

// A customer in the back office ("/erp/customers/{id}"): the balance against the credit
// limit, the customer's data, the actions the session may take (edit, account statement,
// field receipt, suspend or activate), and, by the session's rights, the open invoices, the
// latest invoices and the latest receipt vouchers, each loaded on its own after the party. The
// whole page loads again after a save in the form and on every return from the field receipt.
#pragma once

#include "data/models/parties/party.h"
#include "data/models/sales/sales_doc.h"
#include "data/models/treasury/open_document.h"
#include "data/models/treasury/voucher.h"
#include "presentation/kit/page.h"

#include <QColor>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kelu {

class PartiesApi;
class SalesApi;
class TreasuryApi;

namespace features::parties {

// The balance's state: its label and colour (none: the neutral colour).
struct BalanceState {
    QString label;
    std::optional<QColor> colour;
};
BalanceState balanceState(double balance);
// Whether the credit line shows, and whether the balance is over the limit.
bool showsCreditLine(double creditLimit);
bool overLimit(double balance, double creditLimit);
QString policyLabel(const std::string &policy);
QString roleLabel(const std::string &role);
QString documentStatusLabel(const std::string &status);
// An invoice's remaining line: only a posted one with something left.
std::optional<double> invoiceRemaining(const rest::SalesDoc &invoice);

struct CustomerDetailApis {
    std::shared_ptr<PartiesApi> parties;
    std::shared_ptr<TreasuryApi> treasury;
    std::shared_ptr<SalesApi> sales;
};

class CustomerDetailPage : public Page {
    Q_OBJECT
public:
    CustomerDetailPage(CustomerDetailApis apis, std::int64_t id, std::optional<AppSession> session,
                       std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    const std::optional<rest::Party> &party() const { return _party; }
    // The page's buttons by object name, for tests: "editButton", "statementButton",
    // "fieldReceiptButton", "toggleButton", and the bar's "editAction".
    QPushButton *button(const QString &name) const;
    QToolButton *editAction() const { return _editAction; }
    bool sectionsLoading() const { return _openLoading || _invoicesLoading || _receiptsLoading || _rebuildPending; }
    // Runs the page's question and request (the toggle button).
    void toggle();

private:
    void _load();
    void _loadSections();
    void _rebuild();
    void _rebuildNow();
    QWidget *_balanceCard() const;
    QWidget *_infoSection() const;
    QWidget *_actions();
    QWidget *_openSection() const;
    QWidget *_invoicesSection();
    QWidget *_receiptsSection() const;

    CustomerDetailApis _apis;
    std::int64_t _id;
    std::function<void(const std::string &)> _push;
    std::optional<rest::Party> _party;
    std::vector<rest::OpenDocument> _open;
    std::vector<rest::SalesDoc> _invoices;
    std::vector<rest::Voucher> _receipts;
    bool _openLoading = false;
    bool _invoicesLoading = false;
    bool _receiptsLoading = false;
    bool _busy = false;
    bool _rebuildPending = false;
    QScrollArea *_scroll = nullptr;
    QToolButton *_editAction = nullptr;
};

}  // namespace features::parties

}  // namespace kelu

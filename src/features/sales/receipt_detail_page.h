// ReceiptDetailPage: one receipt voucher as the server holds it: its data with the status
// chip, its payment lines, its amount (allocated and unallocated once posted), its allocation
// to invoices and its notes, with the PDF. A draft is posted (allocated to the party's open
// invoices, oldest first) or cancelled with a reason by a user with the right; the screen then
// loads the voucher again.
#pragma once

#include "data/models/treasury/voucher.h"
#include "features/sales/sales_doc_form_page.h"
#include "presentation/kit/page.h"

class QHBoxLayout;
class QPushButton;

namespace kelu::features::sales {

// The label of a voucher's purpose ("—" for none or an unknown one) and of a settlement's
// target (an unknown one as it stands).
QString voucherPurposeText(const std::optional<std::string> &purpose);
QString settlementTargetLabel(const QString &type);

class ReceiptDetailPage : public Page {
    Q_OBJECT
public:
    ReceiptDetailPage(SalesApis apis, std::int64_t id, std::optional<AppSession> session, QWidget *parent = nullptr);

    const std::optional<rest::Voucher> &voucher() const { return _voucher; }
    bool busy() const { return _busy; }
    QPushButton *barButton(const char *name) const;  // "cancel", "post"

    void load();
    void post();
    void cancel();

private:
    void _show();
    void _setBusy(bool on);
    QCoro::Task<void> _post();
    QCoro::Task<void> _cancel();
    QCoro::Task<void> _run(QCoro::Task<void> request, QString success);

    SalesApis _apis;
    std::int64_t _id;
    std::optional<rest::Voucher> _voucher;
    bool _busy = false;
    QHBoxLayout *_actions;
    QWidget *_bar;
};

}  // namespace kelu::features::sales

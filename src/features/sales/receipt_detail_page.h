// ReceiptDetailPage: one receipt voucher as the server holds it: its data with the status
// chip, its payment lines, its amount (allocated and unallocated once posted), its allocation
// to invoices and its notes, with the PDF. A draft is posted (allocated to the party's open
// invoices, oldest first) or cancelled with a reason by a user with the right; the screen then
// loads the voucher again.
#pragma once

#include "data/models/treasury/voucher.h"
#include "features/sales/sales_doc_form_page.h"
#include "presentation/kit/detail_page.h"

namespace kelu::features::sales {

// The label of a voucher's purpose ("—" for none or an unknown one) and of a settlement's
// target (an unknown one as it stands).
QString voucherPurposeText(const std::optional<std::string> &purpose);
QString settlementTargetLabel(const QString &type);

class ReceiptDetailPage : public DetailPage {
    Q_OBJECT
public:
    ReceiptDetailPage(SalesApis apis, std::int64_t id, std::optional<AppSession> session, QWidget *parent = nullptr);

    const std::optional<rest::Voucher> &voucher() const { return _voucher; }
    // The bar's buttons (barButton): "cancel" and "post".

    void load();
    void post();
    void cancel();

private:
    void _show();

    SalesApis _apis;
    std::int64_t _id;
    std::optional<rest::Voucher> _voucher;
};

}  // namespace kelu::features::sales

// VoucherDetailPage: one receipt or payment voucher as the server holds it: its status and
// date, its data (amount, base amount for another currency, party, purpose, reference, notes,
// what is unallocated once posted, the cancel reason), its payment lines with their cash
// accounts (inactive ones too) and cheques, and its settlements. A draft is posted (the server
// allocates it to the party's open documents) or cancelled; a posted or closed voucher is
// cancelled; each with its right, one action at a time, after which the voucher loads again.
#pragma once

#include "data/models/treasury/cash_account.h"
#include "data/models/treasury/voucher.h"
#include "presentation/kit/action_key.h"
#include "presentation/kit/page.h"

#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class QScrollArea;

namespace kelu {

class TreasuryApi;

namespace features::vouchers {

class VoucherDetailPage : public Page {
    Q_OBJECT
public:
    VoucherDetailPage(QString kind, std::int64_t id, std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session,
                      QWidget *parent = nullptr);

    const std::optional<rest::Voucher> &voucher() const { return _voucher; }
    bool busy() const { return _busy; }
    // "post", "cancel" (of a posted voucher), "cancelDraft"; null when not offered.
    QPushButton *actionButton(const char *name) const;

    void load();
    void post();
    void cancel();

private:
    struct Loaded {
        rest::Voucher voucher;
        std::optional<std::vector<rest::CashAccount>> accounts;
    };
    void _show();
    void _setBusy(bool on);
    QCoro::Task<void> _post();
    QCoro::Task<void> _cancel();
    // After an action: its failure in a red snackbar, or its success and the voucher again.
    void _finish(std::exception_ptr failure, const QString &success, const QString &fallback);

    QString _kind;
    std::int64_t _id;
    std::shared_ptr<TreasuryApi> _treasury;
    std::optional<rest::Voucher> _voucher;
    std::vector<rest::CashAccount> _accounts;
    bool _busy = false;
    ActionKey _actionKey;
    QScrollArea *_scroll = nullptr;
};

}  // namespace features::vouchers

}  // namespace kelu

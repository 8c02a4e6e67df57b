// TransferDetailPage: one fund transfer as the server holds it: its status, amount, the two cash
// accounts by name, what the target received when its currency differs, the fee when there is
// one, the date and the notes. A draft is posted, and a draft or a posted transfer cancelled
// with a reason, each by a user with its right; one action runs at a time and the transfer is
// loaded again after it. The screen needs the transfers' view right.
#pragma once

#include "data/models/treasury/fund_transfer.h"
#include "presentation/kit/detail_page.h"

#include <map>
#include <memory>

class QPushButton;

namespace kelu {
class TreasuryApi;
}

namespace kelu::features::treasury {

class TransferDetailPage : public DetailPage {
    Q_OBJECT
public:
    TransferDetailPage(std::shared_ptr<TreasuryApi> treasury, std::int64_t id, std::optional<AppSession> session,
                       QWidget *parent = nullptr);

    const std::optional<rest::FundTransfer> &transfer() const { return _transfer; }
    QPushButton *postButton() const;    // null when not offered
    QPushButton *cancelButton() const;  // null when not offered

    void load();
    void post();
    void cancel();

private:
    struct Loaded;
    void _show();

    std::shared_ptr<TreasuryApi> _treasury;
    std::int64_t _id;
    std::optional<rest::FundTransfer> _transfer;
    std::map<std::int64_t, QString> _names;
};

}  // namespace kelu::features::treasury

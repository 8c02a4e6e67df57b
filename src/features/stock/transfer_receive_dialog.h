// The receive dialog of a transfer in transit: one row per line with the base quantity still to
// receive filled in. "استلام" closes it with line id -> the number each field reads as (a field
// that reads as no number is left out; anything else, zero and above the rest included, goes to
// the server as typed); cancel closes it with nothing.
#pragma once

#include "data/models/inventory/stock_transfer_doc.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;

namespace kelu {

class DialogActionButton;

namespace features::stock {

using ReceivedQuantities = std::vector<std::pair<std::int64_t, double>>;

class TransferReceiveDialog : public QDialog {
    Q_OBJECT
public:
    TransferReceiveDialog(QWidget *parent, const rest::StockTransferDoc &doc,
                          std::shared_ptr<std::optional<ReceivedQuantities>> result);

    // The field of a line by its id, or null.
    QLineEdit *fieldOf(std::int64_t lineId) const;
    DialogActionButton *receiveButton() const { return _receive; }
    DialogActionButton *cancelButton() const { return _cancel; }
    // The quantities the fields read as now, in line order.
    ReceivedQuantities read() const;

private:
    std::vector<std::pair<std::int64_t, QLineEdit *>> _fields;
    std::shared_ptr<std::optional<ReceivedQuantities>> _result;
    DialogActionButton *_receive = nullptr;
    DialogActionButton *_cancel = nullptr;
};

QCoro::Task<std::optional<ReceivedQuantities>> askReceivedQuantities(QWidget *context, rest::StockTransferDoc doc);

}  // namespace features::stock
}  // namespace kelu

// StockTransferDetailPage: one internal transfer: its status and in-transit chips, the
// document's data (the warehouses by name, the dates, the reason of a cancellation, the notes)
// and its lines (a line received in part shows how much of it, in amber; a tap opens the item's
// movements), with the actions its state and the user's rights allow: edit the draft (the form
// over this page), post it into transit, receive it (the receive dialog) and cancel it with a
// reason. One action runs at a time; after each the document loads again.
#pragma once

#include "data/models/inventory/stock_transfer_doc.h"
#include "presentation/kit/action_key.h"
#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QPushButton;

namespace kelu {

class CatalogApi;
class InventoryApi;

namespace features::stock {

class StockTransferDetailPage : public Page {
    Q_OBJECT
public:
    StockTransferDetailPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                              std::optional<AppSession> session, std::int64_t id,
                              std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    const std::optional<rest::StockTransferDoc> &doc() const { return _doc; }
    bool busy() const { return _busy; }
    // The action buttons shown now (null when not shown).
    QPushButton *editButton() const { return _editButton; }
    QPushButton *postButton() const { return _postButton; }
    QPushButton *receiveButton() const { return _receiveButton; }
    QPushButton *cancelButton() const { return _cancelButton; }
    // A warehouse's text: "—" without an id, its name and code when known, else "#" and the id.
    QString warehouseText(std::optional<std::int64_t> id) const;

    void post();
    void receive();
    void cancelDocument();
    void edit();

private:
    void _load();
    void _build();
    void _setBusy(bool busy);
    // Runs the request `make` makes with the key of the action begun, then tells its outcome.
    void _run(QString successText, std::function<QCoro::Task<void>(QString key)> make);

    std::shared_ptr<InventoryApi> _inventory;
    std::shared_ptr<CatalogApi> _catalog;
    std::int64_t _id;
    std::function<void(const std::string &)> _push;
    std::optional<rest::StockTransferDoc> _doc;
    std::map<std::int64_t, QString> _warehouseNames;
    bool _busy = false;
    ActionKey _actionKey;
    QPushButton *_editButton = nullptr;
    QPushButton *_postButton = nullptr;
    QPushButton *_receiveButton = nullptr;
    QPushButton *_cancelButton = nullptr;
};

}  // namespace features::stock
}  // namespace kelu

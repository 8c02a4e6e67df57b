// StockTransferFormScreen: the draft form of an internal transfer, new or edited. The header
// holds the source warehouse (active ones the user's scope allows, the default chosen by itself;
// locked once a line exists), the destination, the date and the notes; the lines are items
// picked one at a time (an item only once) with a quantity typed as a plain number. Saving
// (the button or Ctrl+S) checks the warehouses, the lines and every quantity before anything
// is sent, then creates or replaces the draft and closes with true.
#pragma once

#include "data/models/catalog/item.h"
#include "presentation/kit/page.h"

#include <QDateTime>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelu {

class CatalogApi;
class InvDateField;
class InvSubmitButton;
class InventoryApi;
class WarehouseDropdown;

namespace features::stock {

// One line of the form while it is edited: the item, the unit it was loaded with, and the
// quantity as typed.
struct TransferLineDraft {
    rest::Item item;
    std::optional<std::int64_t> itemUnitId;
    QString qtyText;
};

class StockTransferFormScreen : public Page {
    Q_OBJECT
public:
    StockTransferFormScreen(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                            std::optional<AppSession> session, std::optional<std::int64_t> id, QWidget *parent = nullptr);

    bool isEdit() const { return _id.has_value(); }
    bool saving() const { return _saving; }
    const std::vector<TransferLineDraft> &lines() const { return _lines; }
    std::optional<std::int64_t> sourceId() const { return _from; }
    std::optional<std::int64_t> destinationId() const { return _to; }

    WarehouseDropdown *sourceField() const { return _fromField; }
    WarehouseDropdown *destinationField() const { return _toField; }
    InvDateField *dateField() const { return _dateField; }
    QLineEdit *notesField() const { return _notes; }
    QPushButton *addItemButton() const { return _add; }
    InvSubmitButton *saveButton() const { return _save; }
    QLabel *linesHeading() const { return _heading; }
    // The quantity field and the delete button of a line, in line order.
    QLineEdit *qtyField(int line) const;
    QPushButton *removeButton(int line) const;

    // Adds a picked item as a new line (the add button's end); false when it is in already.
    bool addItem(const rest::Item &item);
    void removeLine(int line);
    void submit();

private:
    void _load();
    void _build();
    void _rebuildLines();
    void _pickItem();

    std::shared_ptr<InventoryApi> _inventory;
    std::shared_ptr<CatalogApi> _catalog;
    std::optional<std::int64_t> _id;
    QDateTime _date;
    std::optional<std::int64_t> _from;
    std::optional<std::int64_t> _to;
    QString _notesText;
    std::vector<TransferLineDraft> _lines;
    bool _saving = false;

    WarehouseDropdown *_fromField = nullptr;
    WarehouseDropdown *_toField = nullptr;
    InvDateField *_dateField = nullptr;
    QLineEdit *_notes = nullptr;
    QLabel *_heading = nullptr;
    QPushButton *_add = nullptr;
    QVBoxLayout *_lineColumn = nullptr;
    std::vector<QPointer<QLineEdit>> _qtyFields;
    std::vector<QPointer<QPushButton>> _removeButtons;
    InvSubmitButton *_save = nullptr;
};

}  // namespace features::stock
}  // namespace kelu

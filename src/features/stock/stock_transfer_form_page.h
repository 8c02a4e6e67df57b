// StockTransferFormPage: the draft form of an internal transfer, new or edited, declared on the
// kit's form frame. Its one part holds the header (the source warehouse: active ones the user's
// scope allows, the default chosen by itself, locked once a line exists; the destination, the
// date and the notes) and the lines, items picked one at a time (an item only once) with a
// quantity typed as a plain number; it checks the warehouses, the lines and every quantity
// before anything is sent. The frame loads a draft, saves (the button or Ctrl+S, busy while the
// save runs; never while the draft loads), creates or replaces the draft, closes with true and
// asks before a changed form goes.
#pragma once

#include "data/models/catalog/item.h"
#include "presentation/kit/form_page.h"


#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelu {

class CatalogApi;
class DateField;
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

class TransferDraftPart;

class StockTransferFormPage : public FormPage {
    Q_OBJECT
public:
    StockTransferFormPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                            std::optional<AppSession> session, std::optional<std::int64_t> id, QWidget *parent = nullptr);

    bool isEdit() const { return editing(); }
    bool saving() const { return busy(); }
    const std::vector<TransferLineDraft> &lines() const;
    std::optional<std::int64_t> sourceId() const;
    std::optional<std::int64_t> destinationId() const;

    WarehouseDropdown *sourceField() const;
    WarehouseDropdown *destinationField() const;
    DateField *dateField() const;
    QLineEdit *notesField() const;
    QPushButton *addItemButton() const;
    QLabel *linesHeading() const;
    // The quantity field and the delete button of a line, in line order.
    QLineEdit *qtyField(int line) const;
    QPushButton *removeButton(int line) const;

    // Adds a picked item as a new line (the add button's end); false when it is in already.
    bool addItem(const rest::Item &item);
    void removeLine(int line);

private:
    StockTransferFormPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                            std::optional<AppSession> session, std::optional<std::int64_t> id,
                            std::shared_ptr<TransferDraftPart> part, QWidget *parent);

    std::shared_ptr<TransferDraftPart> _part;
};

}  // namespace features::stock
}  // namespace kelu

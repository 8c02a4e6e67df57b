// The back office's three search sheets: an item, a supplier or a customer from the server.
// Each completes with the row tapped, or none when the sheet is closed without a choice.
#pragma once

#include "data/models/catalog/item.h"
#include "data/models/parties/party_ref.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kelu {

class CatalogApi;
class PartiesApi;
class SearchSheet;

// An item row's subtitle: the SKU, the main barcode and the base unit's name, those present,
// joined by " · ".
QString itemSubtitle(const rest::Item &item);
// A party row's subtitle: its code and mobile, those present, joined by " · ".
QString partySubtitle(const rest::PartyRef &party);

struct ItemPickOptions {
    QString title;  // empty: "اختيار صنف"
    // Reads one code with the camera; none: the scan button is not offered.
    std::function<QCoro::Task<std::optional<QString>>(QWidget *)> scan;
};

struct PartyPickOptions {
    // The supplier sheet: opens the new-supplier form and answers the supplier made there.
    std::function<QCoro::Task<std::optional<rest::PartyRef>>()> newSupplier;
    // The customer sheet: opens the new-customer form; true when one was made.
    std::function<QCoro::Task<bool>()> newCustomer;
};

// The sheets themselves (open, not yet awaited), for the pick functions and tests.
SearchSheet *itemSheet(QWidget *context, CatalogApi &catalog, ItemPickOptions options = {});
SearchSheet *supplierSheet(QWidget *context, PartiesApi &parties, PartyPickOptions options = {});
SearchSheet *customerSheet(QWidget *context, PartiesApi &parties, PartyPickOptions options = {});

QCoro::Task<std::optional<rest::Item>> pickItem(QWidget *context, CatalogApi &catalog, ItemPickOptions options = {});
QCoro::Task<std::optional<rest::PartyRef>> pickSupplier(QWidget *context, PartiesApi &parties,
                                                        PartyPickOptions options = {});
QCoro::Task<std::optional<rest::PartyRef>> pickCustomer(QWidget *context, PartiesApi &parties,
                                                        PartyPickOptions options = {});

}  // namespace kelu

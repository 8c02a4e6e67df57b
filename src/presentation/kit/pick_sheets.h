// The back office's search sheets: an item, a supplier or a customer from the server, and the
// party sheet of the accounting forms. Each completes with the row tapped, or none when the
// sheet is closed without a choice.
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

// A row of the party sheet: the mobile number, else the code, else nothing.
QString partyPickerSubtitle(const rest::PartyRef &party);

// The sheets themselves (open, not yet awaited), for the pick functions and tests.
SearchSheet *itemSheet(QWidget *context, CatalogApi &catalog, ItemPickOptions options = {});
SearchSheet *supplierSheet(QWidget *context, PartiesApi &parties, PartyPickOptions options = {});
SearchSheet *customerSheet(QWidget *context, PartiesApi &parties, PartyPickOptions options = {});

// The party sheet of the accounting forms, over the parties of one role: 70 % of the window's
// height, searching at once on each edit with the text as typed (one character searches
// nothing, Enter searches whatever the length); a failed search keeps the rows it shows.
SearchSheet *partyPickerSheet(QWidget *context, PartiesApi &parties, QString role);

QCoro::Task<std::optional<rest::Item>> pickItem(QWidget *context, CatalogApi &catalog, ItemPickOptions options = {});
QCoro::Task<std::optional<rest::PartyRef>> pickSupplier(QWidget *context, PartiesApi &parties,
                                                        PartyPickOptions options = {});
QCoro::Task<std::optional<rest::PartyRef>> pickCustomer(QWidget *context, PartiesApi &parties,
                                                        PartyPickOptions options = {});
QCoro::Task<std::optional<rest::PartyRef>> pickParty(QWidget *context, PartiesApi &parties, QString role);

}  // namespace kelu

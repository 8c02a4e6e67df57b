/*
 * Builds modal search sheets for items, suppliers, customers and parties of a given role, and
 * wraps each in a coroutine that yields the picked record or none. A sheet function fills a
 * SearchSheetSetup whose search closure calls an API coroutine and turns the results into rows
 * carrying the full record. The pick functions create such a sheet and await answerOf, which runs
 * it modally and casts the answer back to the record type. The scan and new-party buttons run
 * their tasks through a TaskLauncher and feed the outcome back into the open sheet. API objects
 * are held by address, so they must outlive the sheets.
 */
#include "presentation/kit/pick_sheets.h"

#include "core/l10n/kit_texts.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/parties/parties_api.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/search_sheet.h"
#include "presentation/kit/task_launcher.h"

#include <QPointer>
#include <QToolButton>

namespace kelu {

namespace {

constexpr double kItemSheetShare = 0.85;
constexpr double kPartySheetShare = 0.8;
constexpr double kPartyPickerShare = 0.7;

// Drops absent and empty parts alike, so no separator is left dangling: "A1", none and "kg" give
// "A1 · kg", and no usable part gives an empty string.
QString joined(const std::vector<std::optional<std::string>> &parts) {
    QStringList present;
    for (const auto &part : parts) {
        if (part && !part->empty()) present << QString::fromStdString(*part);
    }
    return present.join(QStringLiteral(" · "));
}

using PartySubtitle = QString (*)(const rest::PartyRef &);

// The last field holds the whole party, not an id. Its type has to stay the one answerOf casts to
// for the party sheets.
SheetRow partyRow(const rest::PartyRef &party, KitIcon avatar, PartySubtitle subtitle) {
    return {QString::fromStdString(party.name), subtitle(party), avatar, party};
}

// The query is taken by value because the coroutine's frame must own it across the await; the
// catalog is only referenced and has to live until the task ends.
QCoro::Task<std::vector<SheetRow>> searchItems(CatalogApi &catalog, QString query) {
    const std::vector<rest::Item> items = co_await catalog.searchItems(query);
    std::vector<SheetRow> rows;
    rows.reserve(items.size());
    for (const rest::Item &item : items) rows.push_back({QString::fromStdString(item.name), itemSubtitle(item), std::nullopt, item});
    co_return rows;
}

QCoro::Task<std::vector<SheetRow>> searchParties(PartiesApi &parties, QString role, QString query, KitIcon avatar,
                                                 PartySubtitle subtitle) {
    // An empty text lists without a filter.
    const std::optional<QString> filter = query.isEmpty() ? std::nullopt : std::optional<QString>(query);
    const std::vector<rest::PartyRef> found = co_await parties.lookup(role, filter);
    std::vector<SheetRow> rows;
    rows.reserve(found.size());
    for (const rest::PartyRef &party : found) rows.push_back(partyRow(party, avatar, subtitle));
    co_return rows;
}

// The button has no parent yet; the caller hands it to the sheet with addHeadButton.
QToolButton *headButton(const QString &text, const QString &tooltip, const QString &name) {
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tooltip);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

// The item sheet's scan: the code read is looked up; a known item closes the sheet with it,
// anything else turns into a text search for the code.
QCoro::Task<std::optional<rest::Item>> lookUpScanned(CatalogApi &catalog, QString code) {
    try {
        rest::ItemLookupHit hit = co_await catalog.lookupBarcode(code);
        co_return std::move(hit.item);
    } catch (...) {
        // A failed request and an unknown code end the same way here, so the caller has one
        // fallback, the text search.
        co_return std::nullopt;
    }
}

// T must be exactly the type stored in the sheet's answer, since std::any_cast throws
// std::bad_any_cast on a mismatch. The guard is needed because the sheet may be destroyed, for
// instance with its parent, while the coroutine is suspended.
template <typename T>
QCoro::Task<std::optional<T>> answerOf(SearchSheet *sheet) {
    QPointer<SearchSheet> guard = sheet;
    const int result = co_await runModal(sheet);
    // The guard is tested before it is dereferenced; a sheet that has gone counts as no choice,
    // whatever the result code.
    if (result != QDialog::Accepted || !guard || !guard->answer()) co_return std::nullopt;
    co_return std::any_cast<T>(*guard->answer());
}

}  // namespace

QString itemSubtitle(const rest::Item &item) {
    std::optional<std::string> unit;
    if (item.baseUnit) unit = item.baseUnit->name;
    return joined({item.sku, item.primaryBarcode(), unit});
}

QString partySubtitle(const rest::PartyRef &party) { return joined({party.code, party.mobile}); }

// Unlike partySubtitle this shows a single value. An empty mobile counts as missing, so the code
// takes its place.
QString partyPickerSubtitle(const rest::PartyRef &party) {
    if (party.mobile && !party.mobile->empty()) return QString::fromStdString(*party.mobile);
    if (party.code && !party.code->empty()) return QString::fromStdString(*party.code);
    return {};
}

SearchSheet *itemSheet(QWidget *context, CatalogApi &catalog, ItemPickOptions options) {
    SearchSheetSetup setup;
    setup.title = options.title.isEmpty() ? KitTexts::pickItemTitle() : options.title;
    setup.hint = KitTexts::itemSearchHint();
    setup.fallbackError = KitTexts::itemsLoadFailed();
    setup.emptyText = KitTexts::noMatchingItems();
    setup.heightShare = kItemSheetShare;
    setup.searchOnEnter = true;
    CatalogApi *api = &catalog;
    // The closure is not itself a coroutine: it passes its values on to searchItems, whose frame
    // then holds them, so a running search does not read the closure's captures.
    setup.search = [api](QString query) { return searchItems(*api, std::move(query)); };
    auto *sheet = new SearchSheet(context, std::move(setup));
    // An empty scan function tests false, and then neither the button nor its launcher is created.
    if (options.scan) {
        QToolButton *scan = headButton(QStringLiteral("▥"), KitTexts::scanBarcodeTooltip(), QStringLiteral("sheetScan"));
        sheet->addHeadButton(scan);
        auto *launcher = new TaskLauncher(sheet, QStringLiteral("item scan"));
        auto scanner = options.scan;
        // With the sheet as the connection's context, the click handler is disconnected when the
        // sheet is destroyed, so its raw pointers are not used after that.
        QObject::connect(scan, &QToolButton::clicked, sheet, [sheet, launcher, scanner, api] {
            launcher->start(scanner(sheet), [sheet, launcher, api](std::optional<QString> code) {
                // A cancelled or empty scan returns before the loading state is set, leaving the
                // sheet as it was.
                if (!code || code->isEmpty()) return;
                sheet->setLoading(true);
                // Copied out because `code` is gone once this callback returns, while the lookup's
                // callback still needs the text.
                const QString scanned = *code;
                launcher->start(lookUpScanned(*api, scanned), [sheet, scanned](std::optional<rest::Item> item) {
                    if (item) {
                        sheet->choose(std::move(*item));
                        return;
                    }
                    // The field is given the code as well, so the text on show matches the rows
                    // that the search brings.
                    sheet->setSearchText(scanned);
                    sheet->searchNow(scanned);
                });
            });
        });
    }
    return sheet;
}

namespace {

// What sets the supplier and the customer sheet apart.
struct PartySheetKind {
    QString role;
    QString title;
    QString fallbackError;
    QString emptyText;
    KitIcon avatar;
    QString newLabel;
};

// A party sheet; `onNew` (when given) is what the head's new-party button does.
SearchSheet *partySheet(QWidget *context, PartiesApi &parties, const PartySheetKind &kind,
                        const std::function<void(SearchSheet *, TaskLauncher *)> &onNew) {
    SearchSheetSetup setup;
    setup.title = kind.title;
    setup.hint = KitTexts::partySearchHint();
    setup.fallbackError = kind.fallbackError;
    setup.emptyText = kind.emptyText;
    setup.heightShare = kPartySheetShare;
    PartiesApi *api = &parties;
    // Copied out of `kind`, which is a local of the calling function and no longer exists when the
    // search closure runs.
    const QString role = kind.role;
    const KitIcon avatar = kind.avatar;
    setup.search = [api, role, avatar](QString query) {
        return searchParties(*api, role, std::move(query), avatar, &partySubtitle);
    };
    auto *sheet = new SearchSheet(context, std::move(setup));
    if (onNew) {
        QToolButton *add = headButton(QStringLiteral("+ ") + kind.newLabel, kind.newLabel, QStringLiteral("sheetNew"));
        sheet->addHeadButton(add);
        auto *launcher = new TaskLauncher(sheet, QStringLiteral("new party"));
        QObject::connect(add, &QToolButton::clicked, sheet, [sheet, launcher, onNew] { onNew(sheet, launcher); });
    }
    return sheet;
}

}  // namespace

// Uses just `newSupplier` from the options; a `newCustomer` set there has no effect on this sheet.
SearchSheet *supplierSheet(QWidget *context, PartiesApi &parties, PartyPickOptions options) {
    const PartySheetKind kind{QStringLiteral("supplier"), KitTexts::pickSupplierTitle(), KitTexts::suppliersLoadFailed(),
                              KitTexts::noSuppliers(), KitIcon::truck, KitTexts::newSupplier()};
    std::function<void(SearchSheet *, TaskLauncher *)> onNew;
    // `open` is a copy of the option, so the button still works after `options` has gone out of
    // scope.
    if (auto open = options.newSupplier) {
        // The supplier made there is the answer.
        onNew = [open](SearchSheet *sheet, TaskLauncher *launcher) {
            launcher->start(open(), [sheet](std::optional<rest::PartyRef> made) {
                // A form closed without a supplier leaves the sheet open and its rows untouched.
                if (made) sheet->choose(std::move(*made));
            });
        };
    }
    return partySheet(context, parties, kind, onNew);
}

// Mirrors supplierSheet but reads `newCustomer`, which reports a bool and not a party, so there is
// no record to choose from the form's result.
SearchSheet *customerSheet(QWidget *context, PartiesApi &parties, PartyPickOptions options) {
    const PartySheetKind kind{QStringLiteral("customer"), KitTexts::pickCustomerTitle(), KitTexts::customersLoadFailed(),
                              KitTexts::kitNoCustomers(), KitIcon::person, KitTexts::kitNewCustomer()};
    std::function<void(SearchSheet *, TaskLauncher *)> onNew;
    if (auto open = options.newCustomer) {
        // A customer made there is not picked: the list is searched again with the current text.
        onNew = [open](SearchSheet *sheet, TaskLauncher *launcher) {
            launcher->start(open(), [sheet](bool made) {
                // The query is read when the form ends, not when the button was clicked, so text
                // changed in between is respected.
                if (made) sheet->searchNow(sheet->query());
            });
        };
    }
    return partySheet(context, parties, kind, onNew);
}

// Sets neither a title nor a fallback error, unlike the other sheets, and turns on quietFailure.
// The role comes from the caller and is passed to the lookup unchanged.
SearchSheet *partyPickerSheet(QWidget *context, PartiesApi &parties, QString role) {
    SearchSheetSetup setup;
    setup.hint = KitTexts::partyPickerHint();
    setup.emptyText = KitTexts::noResults();
    setup.heightShare = kPartyPickerShare;
    setup.searchOnEnter = true;
    setup.searchEachEdit = true;
    setup.quietFailure = true;
    PartiesApi *api = &parties;
    setup.search = [api, role](QString query) {
        return searchParties(*api, role, std::move(query), KitIcon::person, &partyPickerSubtitle);
    };
    return new SearchSheet(context, std::move(setup));
}

// Options are taken by value and moved into the sheet before the first suspension. The catalog
// stays a reference that the sheet uses for as long as it is open.
QCoro::Task<std::optional<rest::Item>> pickItem(QWidget *context, CatalogApi &catalog, ItemPickOptions options) {
    SearchSheet *sheet = itemSheet(context, catalog, std::move(options));
    co_return co_await answerOf<rest::Item>(sheet);
}

QCoro::Task<std::optional<rest::PartyRef>> pickSupplier(QWidget *context, PartiesApi &parties, PartyPickOptions options) {
    SearchSheet *sheet = supplierSheet(context, parties, std::move(options));
    co_return co_await answerOf<rest::PartyRef>(sheet);
}

QCoro::Task<std::optional<rest::PartyRef>> pickCustomer(QWidget *context, PartiesApi &parties, PartyPickOptions options) {
    SearchSheet *sheet = customerSheet(context, parties, std::move(options));
    co_return co_await answerOf<rest::PartyRef>(sheet);
}

// Works for whatever role is given, with the narrower picker sheet that has no new-party button.
QCoro::Task<std::optional<rest::PartyRef>> pickParty(QWidget *context, PartiesApi &parties, QString role) {
    SearchSheet *sheet = partyPickerSheet(context, parties, std::move(role));
    co_return co_await answerOf<rest::PartyRef>(sheet);
}

}  // namespace kelu

/*
 * Describes the salesmen to the shared lookup screen, with an add and an edit that take different
 * ways. An add creates the salesman from name and mobile, and may follow with a second request to
 * switch him off. An edit changes only the active state: it reads the salesmen again and sends the
 * matching record back through setSalesmanActive.
 */
#include "features/parties/salesmen_page.h"

#include "features/parties/party_lookup_texts.h"
#include "data/api/parties/parties_api.h"
#include "data/network/api_exception.h"

#include <QStringList>

namespace kelu::features::parties {

namespace {

// Sends the record's party, user and commission back along with the new state, so that only the
// state changes. The salesman is taken by reference and must outlive the call; both callers hold
// it in their own frame while they wait.
QCoro::Task<void> setSalesmanActive(std::shared_ptr<PartiesApi> api, const rest::Salesman &salesman, bool active) {
    std::optional<QString> type;
    if (salesman.commissionType) type = QString::fromStdString(*salesman.commissionType);
    co_await api->saveSalesman(salesman.id, salesman.partyId, active, salesman.userId, type, salesman.commissionRate);
}

// The key goes with the new salesman only: the switch that may follow is a request of its own.
QCoro::Task<void> saveSalesmanValues(std::shared_ptr<PartiesApi> api, std::optional<std::int64_t> id, Json values, QString key) {
    // A missing switch value counts as active.
    const bool active = asBool(jsonField(values, "is_active"), true);
    if (!id) {
        QString name = QString::fromStdString(asString(jsonField(values, "name"))).trimmed();
        QString mobile = QString::fromStdString(asString(jsonField(values, "mobile"))).trimmed();
        const Json made = co_await api->createSalesmanByName(std::move(name), std::move(mobile), std::move(key));
        if (active) co_return;
        // The server makes a salesman active; the switch of the add form stops him at once.
        const rest::Salesman salesman = rest::Salesman::fromJson(made);
        // Without a positive id in the reply there is no salesman to address, so the second
        // request isn't sent.
        if (salesman.id > 0) co_await setSalesmanActive(api, salesman, false);
        co_return;
    }
    // Read afresh because the save writes the commission and user too; values from an older list
    // could undo a change made elsewhere.
    const std::vector<rest::Salesman> salesmen = co_await api->salesmen();
    for (const rest::Salesman &salesman : salesmen) {
        if (salesman.id != *id) continue;
        co_await setSalesmanActive(api, salesman, active);
        co_return;
    }
    // Reached only when no salesman has the id, and so before any write was sent.
    throw ApiException(PartyLookupTexts::salesmanGone());
}

QCoro::Task<void> deleteSalesmanRow(std::shared_ptr<PartiesApi> api, std::int64_t id) { co_await api->deleteSalesman(id); }

}  // namespace

// Code "S1" with a rate of 2.5 gives "S1 • Commission 2.5%" in English. A missing or empty code is
// left out, a rate of 0 is still shown, and with neither part the subtitle is empty.
QString salesmanSubtitle(const rest::Salesman &salesman) {
    QStringList parts;
    if (salesman.code && !salesman.code->empty()) parts << QString::fromStdString(*salesman.code);
    if (salesman.commissionRate) {
        parts << PartyLookupTexts::commission() + QString::fromStdString(shortestDoubleText(*salesman.commissionRate)) + QLatin1Char('%');
    }
    return parts.join(QStringLiteral(" • "));
}

LookupRow salesmanRow(const rest::Salesman &salesman) {
    LookupRow row;
    row.id = salesman.id;
    row.title = QString::fromStdString(salesman.name);
    row.subtitle = salesmanSubtitle(salesman);
    row.active = salesman.isActive;
    // Only the state is given to the edit form, matching saveSalesmanValues, which reads name and
    // mobile for an add alone.
    row.values = Json{{"is_active", salesman.isActive}};
    return row;
}

LookupScreenDecl salesmenScreen(std::shared_ptr<PartiesApi> api) {
    LookupScreenDecl decl;
    decl.title = PartyLookupTexts::salesmenTitle();
    decl.objectName = QStringLiteral("salesmenScreen");
    decl.viewPermission = "parties.parties.view";
    decl.updatePermission = "parties.parties.update";
    decl.note = PartyLookupTexts::salesmenNote();
    // The keys must equal those read in saveSalesmanValues and written in salesmanRow.
    decl.fields = {
        LookupField{"name", PartyLookupTexts::salesmanName(), LookupFieldType::text, true, {}, true, {}},
        LookupField{"mobile", PartyLookupTexts::salesmanMobile(), LookupFieldType::text, false, {}, true, {}},
        LookupField{"is_active", PartyLookupTexts::salesmanActive(), LookupFieldType::toggle, false, {}, false, {}},
    };
    lookupCallsOver(decl, api, &PartiesApi::salesmen, salesmanRow, saveSalesmanValues, deleteSalesmanRow);
    return decl;
}

}  // namespace kelu::features::parties

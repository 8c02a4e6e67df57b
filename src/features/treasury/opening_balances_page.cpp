/*
 * Describes a paged list of journal entries by filling one ListPageDecl, which ListPage then runs;
 * the page class adds no behaviour of its own. Entries come from the reports API page by page,
 * openingEntryRow turns each into a value per role, and AccDocRowDelegate is the delegate that
 * draws them.
 */
#include "features/treasury/opening_balances_page.h"

#include "features/treasury/treasury_texts.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/api/reports/reports_api.h"
#include "features/treasury/acc_doc_row_delegate.h"
#include "features/treasury/journal_kind_label.h"
#include "features/treasury/treasury_rights.h"

namespace kelu::features::treasury {

namespace {

ListPageDecl openingListDecl(std::shared_ptr<ReportsApi> reports) {
    ListPageDecl decl;
    decl.page.title = TreasuryTexts::obTitle();
    decl.page.objectName = QStringLiteral("openingBalancesScreen");
    decl.page.viewPermission = kJournalView;
    decl.page.lockText = TreasuryTexts::obLocked();
    decl.page.emptyText = TreasuryTexts::obNone();
    decl.pageSize = ReportsApi::kJournalEntriesPerPage;
    // The callback holds its own shared_ptr, so the API object lives as long as the declaration
    // can still load a page.
    decl.load = ListRows::pages<rest::JournalEntry>([reports](int page, ListQuery) { return reports->journalEntries(page); });
    decl.rows = ListRows::roles<rest::JournalEntry>([](const rest::JournalEntry &row, int role) { return openingEntryRow(row, role); });
    decl.delegate = [](QObject *owner) -> QAbstractItemDelegate * { return new AccDocRowDelegate(owner); };
    // The route ends in the entry's id: entry 42 opens "/erp/accounting/opening-balances/42".
    decl.open = ListRows::opens<rest::JournalEntry>(
        [](const rest::JournalEntry &row) { return "/erp/accounting/opening-balances/" + std::to_string(row.id); });
    decl.rowReload = ListReload::always;
    decl.create = ListCreate{TreasuryTexts::obNew(), kOpeningPost,
                             [](ListPage &page) { page.openOver("/erp/accounting/opening-balances/new"); }};
    return decl;
}

}  // namespace

QVariant openingEntryRow(const rest::JournalEntry &entry, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case AccDocRole::number: return qText(entry.number);
    case AccDocRole::status: return qText(entry.status);
    case AccDocRole::firstLine:
        // An empty description counts as a missing one, so the first line falls back to the kind
        // instead of standing blank.
        return entry.description && !entry.description->empty() ? qText(*entry.description) : journalKindLabel(entry.kind);
    case AccDocRole::secondLine: {
        // The server's count wins when present, even if it is 0; the lines carried by the entry
        // are counted only without it.
        const std::int64_t count = entry.linesCount.value_or(static_cast<std::int64_t>(entry.lines.size()));
        return Fmt::date(entry.entryDate) + QStringLiteral(" · ") + TreasuryTexts::obLineCount().replace(QStringLiteral("{n}"), QString::number(count));
    }
    case AccDocRole::amount: return entry.totalBase;
    case AccDocRole::extraChip: return entry.reversalOfId ? TreasuryTexts::obReversalChip() : QString();
    default: return {};
    }
}

OpeningBalancesPage::OpeningBalancesPage(std::shared_ptr<ReportsApi> reports, std::optional<AppSession> session,
                                         std::function<void(const std::string &)> push, QWidget *parent)
    : ListPage(openingListDecl(std::move(reports)), std::move(session), std::move(push), parent) {}

}  // namespace kelu::features::treasury

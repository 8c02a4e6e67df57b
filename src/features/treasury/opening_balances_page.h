// OpeningBalancesPage: the journal entries of the kind "opening", 50 a page. Each row shows the
// entry's number and status, its description (else its kind), its date with its number of
// lines, its base total, and the amber "قيد عكسي" chip on an entry that reverses another. A row
// opens the entry's detail and the list loads again when it closes; with the right to post
// opening balances a button (and Ctrl+N) opens the form, after whose save the list loads again.
#pragma once

#include "data/models/reports/journal_entry.h"
#include "presentation/kit/list_page.h"

#include <functional>
#include <memory>

namespace kelu {
class ReportsApi;
}

namespace kelu::features::treasury {

// What a row of the list shows by role.
QVariant openingEntryRow(const rest::JournalEntry &entry, int role);

class OpeningBalancesPage : public ListPage {
    Q_OBJECT
public:
    OpeningBalancesPage(std::shared_ptr<ReportsApi> reports, std::optional<AppSession> session,
                        std::function<void(const std::string &)> push, QWidget *parent = nullptr);
};

}  // namespace kelu::features::treasury

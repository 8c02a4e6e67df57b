// OpeningBalanceDetailPage: one journal entry with its chips (status, kind, and "معكوس" once it
// was reversed), its data (date, base total, description, posting time, the entry it reverses or
// the one that reversed it) and its lines. A user with the reverse right reverses an entry that
// is neither reversed nor itself a reversal, giving a reason; the entry is loaded again after
// it. The screen needs the journal's view right, as the list does.
#pragma once

#include "data/models/reports/journal_entry.h"
#include "presentation/kit/page.h"

#include <memory>

class QPushButton;

namespace kelu {
class ReportsApi;
}

namespace kelu::features::treasury {

class OpeningBalanceDetailPage : public Page {
    Q_OBJECT
public:
    OpeningBalanceDetailPage(std::shared_ptr<ReportsApi> reports, std::int64_t id, std::optional<AppSession> session,
                             QWidget *parent = nullptr);

    const std::optional<rest::JournalEntry> &entry() const { return _entry; }
    bool busy() const { return _busy; }
    QPushButton *reverseButton() const;  // null when not offered
    QStringList chips() const;

    void load();
    void reverse();

private:
    void _show();
    QCoro::Task<void> _reverse();

    std::shared_ptr<ReportsApi> _reports;
    std::int64_t _id;
    std::optional<rest::JournalEntry> _entry;
    bool _busy = false;
    QWidget *_bar;
};

}  // namespace kelu::features::treasury

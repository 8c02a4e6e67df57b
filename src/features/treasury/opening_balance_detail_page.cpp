/*
 * Loads one journal entry through the reports API and rebuilds the whole page from it. The
 * constructor registers load() as the loader and starts the first refresh; load() stores the
 * answer in _entry and _show() draws from there. Reversing asks for a reason, sends it and, on
 * success, goes through load() again, so the chips, the rows and the action bar come from the
 * server's entry and not from a local guess.
 */
#include "features/treasury/opening_balance_detail_page.h"

#include "core/theme/app_tokens.h"
#include "features/treasury/treasury_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/api/reports/reports_api.h"
#include "features/treasury/journal_kind_label.h"
#include "features/treasury/journal_line_tile.h"
#include "features/treasury/treasury_form_parts.h"
#include "features/treasury/treasury_rights.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/doc_row_card.h"
#include "presentation/kit/layout_emptying.h"
#include "presentation/kit/prompt_text.h"
#include "presentation/kit/snackbar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu::features::treasury {

namespace {

PageDecl openingDetailDecl() {
    PageDecl page;
    page.title = TreasuryTexts::obFormTitle();
    page.objectName = QStringLiteral("openingBalanceDetail");
    page.viewPermission = kJournalView;
    page.lockText = TreasuryTexts::obLocked();
    page.loadFailedText = TreasuryTexts::obLoadFailed();
    return page;
}

QFrame *lineDivider() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setProperty("role", QStringLiteral("rule"));
    return line;
}

}  // namespace

OpeningBalanceDetailPage::OpeningBalanceDetailPage(std::shared_ptr<ReportsApi> reports, std::int64_t id,
                                                   std::optional<AppSession> session, QWidget *parent)
    : Page(openingDetailDecl(), std::move(session), parent), _reports(std::move(reports)), _id(id), _bar(new QWidget) {
    // A locked page stops here: it registers no loader and asks for no entry.
    if (locked()) return;
    _bar->setObjectName(QStringLiteral("entryActions"));
    auto *bar = new QHBoxLayout(_bar);
    bar->setContentsMargins(AppSpace::l, 0, AppSpace::l, AppSpace::m);
    // Hidden until _show() knows whether the entry offers an action, so no empty bar appears while
    // loading.
    _bar->hide();
    bottom()->addWidget(_bar);
    setLoader([this] { load(); });
    refresh();
}

// Looked up by object name at each call because _show() rebuilds the button; a stored pointer
// could outlive the button it named.
QPushButton *OpeningBalanceDetailPage::reverseButton() const { return _bar->findChild<QPushButton *>(QStringLiteral("reverse")); }

// Reads the labels back from the chips on the page, so the list is empty until there is content.
QStringList OpeningBalanceDetailPage::chips() const {
    QStringList out;
    if (!content()) return out;
    for (StatusChip *chip : content()->findChildren<StatusChip *>()) out << chip->label();
    return out;
}

void OpeningBalanceDetailPage::load() {
    // The coroutine takes the API and the id as parameters, which are kept in its own frame.
    // Captures would belong to the lambda object, which is gone once load() returns while the
    // request may still be waiting.
    auto fetch = [](std::shared_ptr<ReportsApi> api, std::int64_t id) -> QCoro::Task<rest::JournalEntry> {
        rest::JournalEntry entry = co_await api->journalEntry(id);
        co_return entry;
    };
    QPointer<OpeningBalanceDetailPage> self = this;
    run(fetch(_reports, _id), [self](rest::JournalEntry entry) {
        // The page may have been closed during the request; nothing of it is touched then.
        if (!self) return false;
        self->_entry = std::move(entry);
        self->_show();
        return true;
    });
}

// Draws everything from _entry, and can run again after each load. The title, the action bar and
// the content are all replaced, so no part keeps data of an earlier entry.
void OpeningBalanceDetailPage::_show() {
    if (!_entry) return;
    const rest::JournalEntry &entry = *_entry;
    titleLabel()->setText(qText(entry.number));
    // A number in Latin letters stands at the start of the line as an Arabic title would.
    titleLabel()->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    // Emptied first, or a second load would put another button beside the old one.
    emptyLayout(_bar->layout());
    // Both links must be unset: an entry with reversalId 12 has been reversed already, and one
    // with reversalOfId 12 is itself the reversal of 12.
    if (can(kJournalReverse) && !entry.reversalId && !entry.reversalOfId) {
        auto *reverse = new QPushButton(TreasuryTexts::obReverse());
        reverse->setObjectName(QStringLiteral("reverse"));
        reverse->setMinimumHeight(40);
        reverse->setProperty("role", "outlineDanger");
        reverse->setEnabled(!_busy);
        connect(reverse, &QPushButton::clicked, this, &OpeningBalanceDetailPage::reverse);
        _bar->layout()->addWidget(reverse);
    }
    _bar->setVisible(reverseButton() != nullptr);

    // Passed by reference: scrollingColumn() sets it to the column that the cards below are added
    // to.
    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = scrollingColumn(column);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(AppSpace::s);
    const AccStatusLook look = accStatusLook(qText(entry.status));
    chips->addWidget(new StatusChip(look.label, look.colour));
    chips->addWidget(new StatusChip(journalKindLabel(entry.kind), AppColor::info));
    if (entry.reversalId) chips->addWidget(new StatusChip(TreasuryTexts::obReversedChip(), AppColor::amber));
    chips->addStretch(1);
    column->addLayout(chips);

    auto *rows = new QWidget;
    auto *data = new QVBoxLayout(rows);
    data->setContentsMargins(0, 0, 0, 0);
    data->addWidget(new DetailRow(TreasuryTexts::obRowDate(), Fmt::date(entry.entryDate)));
    data->addWidget(new DetailRow(TreasuryTexts::obRowTotal(), moneyText(entry.totalBase)));
    if (entry.description && !entry.description->empty()) data->addWidget(new DetailRow(TreasuryTexts::obRowDescription(), qText(*entry.description)));
    if (entry.postedAt) data->addWidget(new DetailRow(TreasuryTexts::obRowPostedAt(), Fmt::dateTime(entry.postedAt)));
    if (entry.reversalOfId) data->addWidget(new DetailRow(TreasuryTexts::obRowReversalOf(), QStringLiteral("#") + QString::number(*entry.reversalOfId)));
    if (entry.reversalId) data->addWidget(new DetailRow(TreasuryTexts::obRowReversedBy(), QStringLiteral("#") + QString::number(*entry.reversalId)));
    column->addWidget(new SectionCard(TreasuryTexts::obEntryData(), nullptr, rows));

    auto *lines = new QWidget;
    auto *lineColumn = new QVBoxLayout(lines);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    if (entry.lines.empty()) lineColumn->addWidget(new QLabel(TreasuryTexts::obNoLines()));
    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
        // Dividers stand between lines only: three lines get two.
        if (i) lineColumn->addWidget(lineDivider());
        lineColumn->addWidget(new JournalLineTile(entry.lines[i]));
    }
    column->addWidget(new SectionCard(TreasuryTexts::obRows(), new QLabel(QString::number(entry.lines.size())), lines));
    column->addStretch(1);
    setContent(scroll);
}

// The error callback is empty because _reverse() catches a failed request and reports it itself.
void OpeningBalanceDetailPage::reverse() {
    if (!_busy) tasks()->start(_reverse(), [] {}, [](std::exception_ptr) {}, QStringLiteral("reverse"));
}

// Prompts, sends the reversal and reports the outcome. The page can be closed during either wait,
// so self is tested after each one before any member is used.
QCoro::Task<void> OpeningBalanceDetailPage::_reverse() {
    QPointer<OpeningBalanceDetailPage> self = this;
    PromptOptions options;
    options.confirmLabel = TreasuryTexts::obReverseConfirm();
    const QString hint = TreasuryTexts::obReverseHint();
    const QString title = TreasuryTexts::obReverse();
    const std::optional<QString> answer = co_await promptText(this, hint, kReasonLength, title, options);
    if (!answer || !self) co_return;
    // Set only after the reason is confirmed, so a cancelled prompt leaves no state to undo.
    _busy = true;
    if (QPushButton *button = reverseButton()) button->setEnabled(false);
    std::shared_ptr<ReportsApi> api = _reports;
    const QString reason = answer->trimmed();
    std::exception_ptr failure;
    try {
        co_await api->reverseJournalEntry(_id, reason);
    } catch (...) {
        // The failure is kept and handled after the block, so that success and failure share the
        // same check of the page and the same release of _busy.
        failure = std::current_exception();
    }
    if (!self) co_return;
    _busy = false;
    // Looked up afresh, as a load during the request may have replaced the button.
    if (QPushButton *button = reverseButton()) button->setEnabled(true);
    if (failure) {
        showError(this, TaskLauncher::messageOf(failure, TreasuryTexts::obReverseFailed()));
    } else {
        showSuccess(this, TreasuryTexts::obReversed());
        load();
    }
}

}  // namespace kelu::features::treasury

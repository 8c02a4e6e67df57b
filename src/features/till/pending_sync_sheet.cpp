/*
 * Reads the pending invoices and receipts, flattens them into display entries and rebuilds a list
 * of cards from them. The constructor builds the frame, draws the loading state and starts the
 * first read; a click on the button pushes the documents and then reads again. Both coroutines
 * only change the flags, the entries and the error text, and leave the drawing to _render, which
 * derives the whole view from that state. The dialog can be destroyed while a coroutine is
 * suspended, so each one checks a guarded pointer before it touches a member again.
 */
#include "features/till/pending_sync_sheet.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/sync_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "data/repositories/sale_repository.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/sheet_placement.h"
#include "presentation/kit/task_launcher.h"
#include "features/till/sale_controller.h"
#include "presentation/navigation/busy_spinner.h"
#include "core/i18n/bidi_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu {

namespace {


// Without a number the word stands alone, with no trailing space.
QString titleOf(const QString &word, const QString &number) {
    return number.isEmpty() ? word : word + QLatin1Char(' ') + number;
}

}  // namespace

QString pendingTime(const QDateTime &createdAt) {
    // The pattern is fixed and uses the 24-hour clock, so the text has the same shape in every
    // language.
    return createdAt.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

std::vector<PendingDocEntry> pendingEntries(const std::vector<SaleInvoice> &invoices, const std::vector<SaleReceipt> &receipts) {
    std::vector<PendingDocEntry> out;
    for (const SaleInvoice &invoice : invoices) {
        PendingDocEntry entry;
        // A document type other than "return" is listed as an invoice.
        const bool isReturn = invoice.docType == QStringLiteral("return");
        entry.kind = isReturn ? PendingDocEntry::Kind::saleReturn : PendingDocEntry::Kind::invoice;
        entry.title = titleOf(isReturn ? SyncTexts::docReturn() : SyncTexts::docInvoice(), invoice.manualNumber);
        entry.time = pendingTime(invoice.createdAt);
        // Fixed notation with two decimals and a point, whatever the locale: 12.5 becomes "12.50".
        entry.amount = QString::number(invoice.grandTotal, 'f', 2);
        entry.failed = invoice.status == QStringLiteral("error");
        // A row without a stored error gives an empty text, which _render takes as no reason to
        // show. The text is copied even when the status is not "error"; the failed flag decides
        // whether it appears.
        entry.error = invoice.lastError.value_or(QString());
        out.push_back(std::move(entry));
    }
    for (const SaleReceipt &receipt : receipts) {
        PendingDocEntry entry;
        entry.kind = PendingDocEntry::Kind::receipt;
        entry.title = titleOf(SyncTexts::docReceipt(), receipt.manualNumber);
        entry.time = pendingTime(receipt.createdAt);
        entry.amount = QString::number(receipt.amount, 'f', 2);
        entry.failed = receipt.status == QStringLiteral("error");
        entry.error = receipt.lastError.value_or(QString());
        out.push_back(std::move(entry));
    }
    return out;
}

// The sheet keeps a reference to the controller, which must therefore outlive it, but shares
// ownership of the repository. The badge, button and body layout start without a parent and get
// one when the layouts are installed.
PendingSyncSheet::PendingSyncSheet(QWidget *parent, SaleController &sale, std::shared_ptr<SaleRepository> sales)
    : QDialog(parent), _sale(sale), _sales(std::move(sales)), _badge(new QLabel), _syncButton(new QPushButton(SyncTexts::syncNow())),
      _body(new QVBoxLayout) {
    setObjectName(QStringLiteral("pendingSyncSheet"));
    setWindowTitle(SyncTexts::unsyncedDocsTitle());
    setModal(true);
    setMinimumSize(460, 360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::l, AppSpace::sm, AppSpace::l, AppSpace::l);
    layout->setSpacing(AppSpace::sm);
    addSheetHandle(layout);
    auto *head = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_ArrowUp).pixmap(22, 22));
    head->addWidget(icon);
    auto *title = new QLabel(SyncTexts::unsyncedDocsTitle());
    AppStyle::setLook(title, {.size = TextSize::lead, .weight = TextWeight::bold});
    head->addWidget(title);
    _badge->setObjectName(QStringLiteral("pendingBadge"));
    _badge->hide();
    head->addWidget(_badge);
    head->addStretch(1);
    _syncButton->setObjectName(QStringLiteral("pendingSyncNow"));
    _syncButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    _syncButton->setEnabled(false);
    head->addWidget(_syncButton);
    layout->addLayout(head);
    auto *hint = new QLabel(SyncTexts::unsyncedHint());
    hint->setWordWrap(true);
    AppStyle::setSize(hint, TextSize::fine);
    layout->addWidget(hint);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    // Makes _body the layout of the scrolled widget, so widgets that _render adds later become
    // children of that widget.
    content->setLayout(_body);
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(AppSpace::s);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    connect(_syncButton, &QPushButton::clicked, this, [this] {
        if (_syncing) return;
        // A QCoro task starts at once and runs on after its handle is dropped, so the handle needs
        // no keeping.
        auto task = _syncNow();
        Q_UNUSED(task);
    });
    // _loading is still true here, so this first pass shows the spinner and leaves the sync button
    // disabled.
    _render();
    shapeSheet(this, opensWideSheet(parent));
    // Started last, because _load ends in _render, which needs the widgets and layouts built
    // above.
    auto task = _load();
    Q_UNUSED(task);
}

QCoro::Task<void> PendingSyncSheet::open(QWidget *context, SaleController &sale, std::shared_ptr<SaleRepository> sales) {
    auto *sheet = new PendingSyncSheet(context, sale, std::move(sales));
    co_await runModal(sheet);
}

// Goes by object name, so the spinner, the error label and the empty-list label are left out.
// Cards replaced by a later _render are no longer in the layout and are not returned, even if
// their deletion is still due.
QList<QWidget *> PendingSyncSheet::cards() const {
    QList<QWidget *> out;
    for (int i = 0; i < _body->count(); ++i) {
        // The closing stretch is a layout item without a widget, so this can be null.
        QWidget *w = _body->itemAt(i)->widget();
        if (w && w->objectName() == QStringLiteral("pendingDoc")) out << w;
    }
    return out;
}

QCoro::Task<void> PendingSyncSheet::_load() {
    QPointer<PendingSyncSheet> self = this;
    // A copy in the coroutine's own frame keeps the repository alive between the two reads even if
    // the sheet is destroyed meanwhile.
    std::shared_ptr<SaleRepository> sales = _sales;
    std::vector<SaleInvoice> invoices;
    std::vector<SaleReceipt> receipts;
    QString error;
    // Both reads share one try block: if the receipts fail after the invoices succeeded, neither
    // result is used and the sheet shows the error.
    try {
        invoices = co_await sales->pendingInvoices();
        receipts = co_await sales->pendingReceipts();
    } catch (...) {
        error = TaskLauncher::messageOf(std::current_exception(), ConnectionTexts::genericError());
    }
    // Must come before any member is touched, since the sheet may be gone after the awaits.
    if (!self) co_return;
    _loading = false;
    _loadError = error;
    // After a failed read the former entries stay. The badge and the button still follow them
    // while the body shows the error, so a sync can be started again; after a failed first read
    // there are none and the button stays disabled.
    if (error.isEmpty()) _entries = pendingEntries(invoices, receipts);
    _render();
    // Emitted after a failed read as well, so it means that the read has ended, not that it
    // succeeded.
    emit loaded();
}

QCoro::Task<void> PendingSyncSheet::_syncNow() {
    QPointer<PendingSyncSheet> self = this;
    SaleController *sale = &_sale;
    // Set before the first suspension, so a further click returns early while the push runs.
    _syncing = true;
    _render();
    try {
        co_await sale->syncPending();
    } catch (...) {
        // The push reports its outcome through the rows; a failure of its own changes nothing here.
    }
    if (!self) co_return;
    // Reached after a failed push too, because the exception is caught above; otherwise the button
    // would stay disabled. _loading is not set again, so the old cards remain visible until the
    // new read is drawn.
    _syncing = false;
    co_await _load();
}

// Redraws everything from the current state. The order of the cases matters: loading comes before
// an error, and an error before the empty list, or a failed first read would claim that nothing is
// pending.
void PendingSyncSheet::_render() {
    const int count = static_cast<int>(_entries.size());
    _badge->setText(leftToRightEmbedded(QString::number(count)));
    _badge->setVisible(count > 0);
    _syncButton->setEnabled(!_syncing && count > 0);
    _syncButton->setIcon(_syncing ? QIcon() : style()->standardIcon(QStyle::SP_BrowserReload));
    // takeAt hands over the layout item but not its widget, so each is disposed of separately. The
    // widget goes through deleteLater, which waits for the event loop in case one of its events is
    // still being handled.
    while (QLayoutItem *item = _body->takeAt(0)) {
        if (QWidget *w = item->widget()) w->deleteLater();
        delete item;
    }
    if (_loading) {
        _body->addWidget(new BusySpinner(32), 0, Qt::AlignCenter);
        return;
    }
    if (!_loadError.isEmpty()) {
        auto *error = new QLabel(_loadError);
        error->setObjectName(QStringLiteral("error"));
        AppStyle::setTone(error, TextTone::error);
        error->setWordWrap(true);
        _body->addWidget(error);
        _body->addStretch(1);
        return;
    }
    if (_entries.empty()) {
        auto *done = new QLabel(SyncTexts::unsyncedNone());
        done->setObjectName(QStringLiteral("pendingNone"));
        done->setAlignment(Qt::AlignCenter);
        _body->addWidget(done);
        _body->addStretch(1);
        return;
    }
    for (const PendingDocEntry &entry : _entries) {
        auto *card = new QWidget;
        card->setObjectName(QStringLiteral("pendingDoc"));
        // A plain QWidget paints a style sheet background only with this attribute. The "failed"
        // property below lets a style sheet tell rejected cards apart.
        card->setAttribute(Qt::WA_StyledBackground);
        card->setProperty("failed", entry.failed);
        auto *column = new QVBoxLayout(card);
        auto *line = new QHBoxLayout;
        auto *icon = new QLabel;
        const QStyle::StandardPixmap pixmap = entry.kind == PendingDocEntry::Kind::saleReturn ? QStyle::SP_ArrowBack
                                              : entry.kind == PendingDocEntry::Kind::receipt   ? QStyle::SP_DialogYesButton
                                                                                               : QStyle::SP_FileIcon;
        icon->setPixmap(style()->standardIcon(pixmap).pixmap(20, 20));
        line->addWidget(icon);
        auto *texts = new QVBoxLayout;
        auto *title = new QLabel(entry.title);
        AppStyle::setWeight(title, TextWeight::bold);
        texts->addWidget(title);
        auto *time = new QLabel(leftToRightEmbedded(entry.time));
        AppStyle::setSize(time, TextSize::fine);
        texts->addWidget(time);
        line->addLayout(texts, 1);
        auto *right = new QVBoxLayout;
        auto *amount = new QLabel(leftToRightEmbedded(entry.amount));
        amount->setAlignment(Qt::AlignTrailing);
        right->addWidget(amount);
        auto *status = new QLabel(QStringLiteral("● ") + (entry.failed ? SyncTexts::unsyncedFailed() : SyncTexts::unsyncedWaiting()));
        status->setObjectName(QStringLiteral("pendingStatus"));
        AppStyle::setTone(status, entry.failed ? TextTone::error : TextTone::warning);
        right->addWidget(status);
        line->addLayout(right);
        column->addLayout(line);
        // A rejected document without a stored reason shows only its status.
        if (entry.failed && !entry.error.isEmpty()) {
            auto *reason = new QLabel(entry.error);
            reason->setObjectName(QStringLiteral("pendingError"));
            reason->setWordWrap(true);
            column->addWidget(reason);
        }
        _body->addWidget(card);
    }
    // Takes up the spare height so that a short list stays at the top.
    _body->addStretch(1);
}

}  // namespace kelu

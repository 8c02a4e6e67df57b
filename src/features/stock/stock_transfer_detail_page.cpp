/*
 * Shows one stock transfer and carries out the actions on it. A load fetches the document, and the
 * warehouse names while none are known, then _build() makes the whole content anew from _doc, with
 * buttons chosen by the document's state and the user's rights. Posting, receiving and cancelling
 * share one path: begin a key, ask the person, then let _run() send the request, report the
 * outcome and, on success, load again. Editing goes through the form page instead and reloads only
 * after a save. _busy bars a second action while a request is under way, and callbacks check a
 * QPointer because the page may be closed before an answer comes.
 */
#include "features/stock/stock_transfer_detail_page.h"

#include "core/l10n/kit_texts.h"
#include "core/theme/app_tokens.h"
#include "features/stock/stock_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "features/stock/stock_transfer_form_page.h"
#include "features/stock/stock_view_parts.h"
#include "features/stock/transfer_receive_dialog.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/doc_labels.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/prompt_text.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/tap_frame.h"
#include "presentation/kit/warehouse_dropdown.h"
#include "presentation/navigation/page_stack.h"
#include "presentation/navigation/routes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu::features::stock {

namespace {

// What one load brings back, handed to _load() as a whole so that the page is built once, with
// document and names together.
struct TransferDetailLoad {
    rest::StockTransferDoc doc;
    // Empty both when the names were not asked for and when asking failed; _load() then leaves the
    // names it has as they are.
    std::optional<std::vector<rest::Warehouse>> warehouses;
};

// The transfer, then the warehouses' names while none are known (their failure is ignored).
QCoro::Task<TransferDetailLoad> loadTransferDetail(std::shared_ptr<InventoryApi> inventory, std::int64_t id, bool needNames) {
    TransferDetailLoad out;
    // A failure here is not caught, so it fails the whole load: without the document there is
    // nothing to show.
    out.doc = co_await inventory->transfer(id);
    if (needNames) {
        try {
            out.warehouses = co_await inventory->warehouses();
        } catch (...) {
            // The document still gets shown, with "#" and the id in place of a name. As the page's
            // name map stays empty, the next load asks for the names again.
            out.warehouses.reset();
        }
    }
    co_return out;
}

// A plain coroutine function, not a coroutine lambda: its parameters are copied into its own
// frame, so they stay valid while the request is suspended, even after the lambda that called it
// is gone. The two functions below follow the same pattern.
QCoro::Task<void> postTransferNow(std::shared_ptr<InventoryApi> inventory, std::int64_t id, QString key) {
    co_await inventory->postTransfer(id, std::move(key));
}

// Takes the quantities by value, so they can be moved into the request while the caller's lambda
// keeps its own copy.
QCoro::Task<void> receiveTransferNow(std::shared_ptr<InventoryApi> inventory, std::int64_t id, ReceivedQuantities received,
                                     QString key) {
    co_await inventory->receiveTransfer(id, std::move(received), std::move(key));
}

// Expects a reason already trimmed and not blank; cancelDocument() sees to that before it starts
// the request.
QCoro::Task<void> cancelTransferNow(std::shared_ptr<InventoryApi> inventory, std::int64_t id, QString reason, QString key) {
    co_await inventory->cancelDoc(id, std::move(reason), std::move(key));
}

// Makes a button without a parent; adding it to the page's column gives it one. With a null role
// the property is left unset and the button keeps the default look. The minimum height of 44 keeps
// the action buttons easy to hit.
QPushButton *actionButton(const QString &text, const char *name, const char *role) {
    auto *button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    if (role) button->setProperty("role", QString::fromLatin1(role));
    button->setMinimumHeight(44);
    return button;
}

}  // namespace

StockTransferDetailPage::StockTransferDetailPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                                                     std::optional<AppSession> session, std::int64_t id,
                                                     std::function<void(const std::string &)> push, QWidget *parent)
    : Page(
          [] {
              PageDecl decl;
              decl.title = StockTexts::transferTitle();
              decl.objectName = QStringLiteral("stockTransferDetail");
              // The detail is reached from the list: it asks for the list's right too.
              decl.viewPermission = "inventory.transfers.view";
              decl.lockText = StockTexts::transfersNoRight();
              decl.loadFailedText = StockTexts::stockLoadFailed();
              return decl;
          }(),
          std::move(session), parent),
      _inventory(std::move(inventory)),
      _catalog(std::move(catalog)),
      _id(id),
      _push(std::move(push)) {
    // The loader is set before the refresh, which needs it for the first load.
    setLoader([this] { _load(); });
    refresh();
}

void StockTransferDetailPage::_load() {
    // The names are asked for only while the map is empty, so a later refresh, such as the one
    // after posting, fetches the document alone. A warehouse renamed meanwhile keeps its old name
    // on this page until the page is opened anew.
    run<TransferDetailLoad>(loadTransferDetail(_inventory, _id, _warehouseNames.empty()), [this](TransferDetailLoad loaded) {
        // Stored before _build(), which reads the document through _doc without checking that it
        // is there.
        _doc = std::move(loaded.doc);
        if (loaded.warehouses) {
            for (const rest::Warehouse &warehouse : *loaded.warehouses) _warehouseNames[warehouse.id] = warehouseEntryText(warehouse);
        }
        _build();
        return true;
    });
}

// With 7 known as a warehouse the stored text comes back; with 7 unknown the result is "#7".
// find() is used because operator[] would add an empty entry to the map.
QString StockTransferDetailPage::warehouseText(std::optional<std::int64_t> id) const {
    if (!id) return KitTexts::dash();
    if (const auto found = _warehouseNames.find(*id); found != _warehouseNames.end()) return found->second;
    return QStringLiteral("#") + QString::number(*id);
}

// Makes the complete content from _doc and puts it in place of the old one, so nothing shown has
// to be updated piece by piece. It must run only once _doc is set.
void StockTransferDetailPage::_build() {
    const rest::StockTransferDoc &doc = *_doc;
    titleLabel()->setText(titleOr(doc.number, StockTexts::stockDraftHash(), doc.id));
    alignToReading(titleLabel());
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(AppSpace::m);

    auto *chips = new QHBoxLayout;
    chips->addWidget(docStatusChip(QString::fromStdString(doc.status)));
    // The transit chip follows its own flag and not the status text; the receive button below
    // depends on the same flag.
    if (doc.inTransit) chips->addWidget(new StatusChip(StockTexts::stockInTransit(), AppColor::amber));
    chips->addStretch(1);
    column->addLayout(chips);

    auto *data = new QWidget;
    auto *rows = new QVBoxLayout(data);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(new DetailRow(StockTexts::fromWarehouse(), warehouseText(doc.fromWarehouseId)));
    rows->addWidget(new DetailRow(StockTexts::toWarehouse(), warehouseText(doc.toWarehouseId)));
    rows->addWidget(new DetailRow(StockTexts::dateLabel(), Fmt::date(doc.documentDate)));
    // The rows from here on appear only when the document has the value, so a fresh draft shows
    // just the warehouses and the date, plus its notes if there are some.
    if (doc.postedAt) rows->addWidget(new DetailRow(StockTexts::postedAt(), Fmt::dateTime(doc.postedAt)));
    if (doc.receivedAt) rows->addWidget(new DetailRow(StockTexts::receivedAt(), Fmt::dateTime(doc.receivedAt)));
    if (doc.cancelReason) rows->addWidget(new DetailRow(StockTexts::stockCancelReason(), QString::fromStdString(*doc.cancelReason)));
    if (doc.notes && !doc.notes->empty()) rows->addWidget(new DetailRow(StockTexts::notesLabel(), QString::fromStdString(*doc.notes)));
    column->addWidget(new SectionCard(StockTexts::stockDocData(), nullptr, data));

    auto *linesBox = new QWidget;
    auto *lines = new QVBoxLayout(linesBox);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(AppSpace::hair);
    for (const rest::StockDocLine &line : doc.lines) {
        // A copy for the tap handler, which runs long after this loop and after a reload may have
        // replaced _doc.
        const std::int64_t itemId = line.itemId;
        std::function<void()> open;
        // Without a push function the frame gets an empty handler, and the line leads nowhere.
        if (_push) open = [this, itemId] { _push(Routes::movementsFor(itemId)); };
        auto *row = new TapFrame(std::move(open));
        row->setObjectName(QStringLiteral("transferDetailLine"));
        auto *shape = new QHBoxLayout(row);
        shape->setContentsMargins(AppSpace::s, AppSpace::xs, AppSpace::s, AppSpace::xs);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(StockTexts::stockItemHash() + QString::number(itemId)));
        // Only a part receipt counts here: 10 received of 24 gives the amber text with {a} as 10
        // and {b} as 24, while 0 or 24 received falls through to the line's notes. A line received
        // in part therefore shows the amount and not its notes. Both numbers compared are the base
        // quantities; the bold figure on the right is line.qty, which may differ from qtyBase.
        if (line.receivedQtyBase > 0 && line.receivedQtyBase < line.qtyBase) {
            texts->addWidget(meaningLabel(StockTexts::receivedOf()
                                              .replace(QStringLiteral("{a}"), qtyText(line.receivedQtyBase))
                                              .replace(QStringLiteral("{b}"), qtyText(line.qtyBase)),
                                          AppColor::amber, "lineReceived"));
        } else if (line.notes && !line.notes->empty()) {
            texts->addWidget(plainLabel(QString::fromStdString(*line.notes), "lineNotes"));
        }
        shape->addLayout(texts, 1);
        shape->addWidget(boldLabel(qtyText(line.qty)));
        lines->addWidget(row);
    }
    column->addWidget(new SectionCard(StockTexts::linesHeading().replace(QStringLiteral("{n}"), QString::number(doc.lines.size())),
                                      nullptr, linesBox));

    // The old buttons belong to the content about to be replaced. Clearing the four pointers first
    // means that a button not made this time reads as null, where _setBusy() and the getters would
    // otherwise meet a stale pointer.
    _editButton = nullptr;
    _postButton = nullptr;
    _receiveButton = nullptr;
    _cancelButton = nullptr;
    const bool draft = doc.status == "draft";
    if (draft && can("inventory.transfers.update")) {
        _editButton = actionButton(StockTexts::editDraft(), "transferEdit", "outlined");
        connect(_editButton, &QPushButton::clicked, this, [this] { edit(); });
        column->addWidget(_editButton);
    }
    // Editing and posting are separate rights, so a user may see either button without the other.
    if (draft && can("inventory.transfers.post")) {
        _postButton = actionButton(StockTexts::postAction(), "transferPost", nullptr);
        connect(_postButton, &QPushButton::clicked, this, [this] { post(); });
        column->addWidget(_postButton);
    }
    // Receiving has no right of its own here: whoever may post transfers may also receive them.
    if (doc.inTransit && can("inventory.transfers.post")) {
        _receiveButton = actionButton(StockTexts::receiveAction(), "transferReceive", nullptr);
        connect(_receiveButton, &QPushButton::clicked, this, [this] { receive(); });
        column->addWidget(_receiveButton);
    }
    // Offered in each state except "cancelled", so for a draft as well as for a transfer in
    // transit.
    if (doc.status != "cancelled" && can("inventory.transfers.cancel")) {
        _cancelButton = actionButton(StockTexts::cancelDoc(), "transferCancel", nullptr);
                connect(_cancelButton, &QPushButton::clicked, this, [this] { cancelDocument(); });
        column->addWidget(_cancelButton);
    }
    column->addStretch(1);
    // New buttons start enabled. Applying the current state again keeps them disabled if the page
    // is rebuilt while an action is still running.
    _setBusy(_busy);

    QWidget *scroll = scrolled(inner);
    setContent(scroll);
}

// Sets the flag that the action methods test and greys out the buttons shown now; those not shown
// are null and are skipped.
void StockTransferDetailPage::_setBusy(bool busy) {
    _busy = busy;
    for (QPushButton *button : {_editButton, _postButton, _receiveButton, _cancelButton}) {
        if (button) button->setEnabled(!busy);
    }
}

// The shared second half of post(), receive() and cancelDocument(). The caller must have called
// _actionKey.begin() for its action, because the key handed to make comes from there.
void StockTransferDetailPage::_run(QString successText, std::function<QCoro::Task<void>(QString key)> make) {
    // Set before the request starts, so another click meanwhile stops at the _busy test.
    _setBusy(true);
    // Turns null when the page is destroyed, which can happen before either callback runs.
    QPointer<StockTransferDetailPage> self = this;
    tasks()->start(
        make(_actionKey.forTry()),
        [self, successText] {
            if (!self) return;
            // Tells the key that this action is finished, so that the next one does not go out
            // under it.
            self->_actionKey.ended();
            showSuccess(self, successText);
            // Cleared before the refresh, so that the _setBusy(_busy) at the end of _build()
            // leaves the new buttons enabled.
            self->_setBusy(false);
            self->refresh();
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            // The key is given the error as well, since whether a further try belongs to the same
            // submission depends on how this one failed.
            self->_actionKey.ended(error);
            showError(self, failureText(error, StockTexts::stockActionFailed()));
            // No reload after a failure: the document stays as shown and the buttons work again
            // for another try.
            self->_setBusy(false);
        });
}

// Opens the form for this draft. No action key is begun and _busy stays unset, because the form
// sends its own save under its own key.
void StockTransferDetailPage::edit() {
    if (_busy || !_doc) return;
    PageStack *stack = PageStack::around(this);
    // Outside a page stack there is nowhere to put the form, so the call does nothing.
    if (!stack) return;
    QPointer<StockTransferDetailPage> self = this;
    // The route text is ignored: the form is made directly, which lets it share this page's API
    // objects and session.
    auto open = [self, stack](const std::string &) {
        if (!self) return;
        stack->push(new StockTransferFormPage(self->_inventory, self->_catalog, self->session(), self->_id));
    };
    pushForResult(this, open, "edit", [self](bool saved) {
        // Closing the form without saving leaves the document as it was, so no request is spent on
        // it.
        if (self && saved) self->refresh();
    });
}

// Does nothing while an action runs or before the first load. _busy is set only in _run(), after
// the person agrees, so a refusal leaves nothing to undo.
void StockTransferDetailPage::post() {
    if (_busy || !_doc) return;
    _actionKey.begin(QStringLiteral("post"));
    QPointer<StockTransferDetailPage> self = this;
    ConfirmOptions options;
    options.confirmLabel = StockTexts::postAction();
    options.destructive = false;
    tasks()->start(confirmAction(this, StockTexts::postTransferMessage(), StockTexts::postTransferTitle(), options),
                   [self](bool yes) {
                       if (!self || !yes) return;
                       // The lambda holds copies of the API pointer and the id, not the page, so
                       // the request does not depend on the page staying open.
                       self->_run(StockTexts::transferPosted(), [inventory = self->_inventory, id = self->_id](QString key) {
                           return postTransferNow(inventory, id, std::move(key));
                       });
                   });
}

// Unlike post(), the dialog's answer is part of the request: it yields the quantities received, or
// nothing when the person backs out, and then no request is sent.
void StockTransferDetailPage::receive() {
    if (_busy || !_doc) return;
    _actionKey.begin(QStringLiteral("receive"));
    QPointer<StockTransferDetailPage> self = this;
    tasks()->start(askReceivedQuantities(this, *_doc), [self](std::optional<ReceivedQuantities> received) {
        if (!self || !received) return;
        self->_run(StockTexts::transferReceived(), [inventory = self->_inventory, id = self->_id, lines = *received](QString key) {
            return receiveTransferNow(inventory, id, lines, std::move(key));
        });
    });
}

// A reason is required. Backing out and entering only spaces end the same way, with no request; "
// damaged " is sent as "damaged".
void StockTransferDetailPage::cancelDocument() {
    if (_busy || !_doc) return;
    _actionKey.begin(QStringLiteral("cancel"));
    QPointer<StockTransferDetailPage> self = this;
    PromptOptions options;
    options.confirmLabel = StockTexts::cancelDoc();
    tasks()->start(promptText(this, StockTexts::stockCancelReason(), 200, StockTexts::cancelDoc(), options),
                   [self](std::optional<QString> reason) {
                       if (self && reason && !reason->trimmed().isEmpty()) {
                           self->_run(StockTexts::stockDocCancelled(),
                                      [inventory = self->_inventory, id = self->_id, why = reason->trimmed()](QString key) {
                                          return cancelTransferNow(inventory, id, why, std::move(key));
                                      });
                       }
                   });
}

}  // namespace kelu::features::stock

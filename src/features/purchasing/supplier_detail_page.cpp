/*
 * Shows one supplier from two requests, the party and then its open documents. _load() stores the
 * party, draws the page and calls _loadOpen(), which draws it again when the documents arrive, so
 * the supplier's data never waits for them. _show() builds the whole column from _supplier and
 * _open and adds an action only where the session has the right for it. The edit and purchase
 * actions go through _openRoute(), which can reload the supplier when the user comes back.
 */
#include "features/purchasing/supplier_detail_page.h"

#include "base/money/money_format.h"
#include "core/l10n/trade_doc_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/api/parties/parties_api.h"
#include "data/api/treasury/treasury_api.h"
#include "features/purchasing/purchasing_paths.h"
#include "features/purchasing/purchasing_texts.h"
#include "features/purchasing/purchasing_view_parts.h"
#include "presentation/kit/chip_flow.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/page_return.h"
#include "presentation/navigation/routes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace kelu::features::purchasing {

namespace {

PageDecl supplierDetailDecl() {
    PageDecl page;
    page.title = PurchasingTexts::supplierWord();
    page.objectName = QStringLiteral("supplierDetail");
    page.viewPermission = "parties.parties.view";
    page.lockText = PurchasingTexts::purNoPartiesViewRight();
    return page;
}

// A missing text and an empty one look the same: a dash.
QString orDash(const std::optional<std::string> &text) {
    return text && !text->empty() ? QString::fromStdString(*text) : QStringLiteral("—");
}

// The name becomes the object name by which action() finds the button. A filled button keeps the
// default style; the others get the "outlined" role.
QPushButton *detailAction(const char *name, const QString &label, const QIcon &icon, bool filled) {
    auto *button = new QPushButton(icon, label);
    button->setObjectName(QString::fromLatin1(name));
    if (!filled) button->setProperty("role", QStringLiteral("outlined"));
    return button;
}

}  // namespace

// The zero test comes first, so the sign is read only for a balance that MoneyFormat does not
// count as zero. A balance of -120.5 gives the amount text of 120.5, the label for a debt of the
// supplier and the success colour. The widget is needed for its palette, from which the colours
// are taken.
BalanceLook balanceLook(double balance, const QWidget *on) {
    const AppPalette &palette = AppColors::paletteOf(on);
    BalanceLook look;
    look.amount = moneyText(std::fabs(balance));
    if (MoneyFormat::isZero(balance)) {
        look.label = PurchasingTexts::supBalanced();
        look.colour = palette.textSecondary;
    } else if (balance > 0) {
        look.label = PurchasingTexts::purOwedToSupplier();
        look.colour = palette.error;
    } else {
        look.label = PurchasingTexts::purOwedBySupplier();
        look.colour = palette.success;
    }
    return look;
}

SupplierDetailPage::SupplierDetailPage(PurchasingApis apis, std::int64_t id, std::optional<AppSession> session,
                                       std::function<void(const std::string &)> push, QWidget *parent)
    : DetailPage(supplierDetailDecl(), std::move(session), parent), _apis(std::move(apis)), _id(id), _push(std::move(push)) {
    startLoading([this] { _load(); });
}

void SupplierDetailPage::_load() {
    // The answer may come after the page was closed; the guarded pointer is then null and the
    // callback gives false without touching the page.
    QPointer<SupplierDetailPage> self = this;
    run(_apis.parties->party(_id), [self](rest::Party party) {
        if (!self) return false;
        self->_supplier = std::move(party);
        // Drawn before the open documents are asked for, so the supplier is readable even if that
        // request is slow or fails.
        self->_show();
        self->_loadOpen();
        return true;
    });
}

void SupplierDetailPage::_reloadKeeping() {
    // The first argument tells whether a supplier is already on screen and can stay there during
    // the request. The new party then takes the same path as in _load(): store, draw, ask for the
    // open documents.
    reloadKeeping<rest::Party>(
        _supplier.has_value(), [this] { return _apis.parties->party(_id); },
        [this](rest::Party party) {
            _supplier = std::move(party);
            _show();
            _loadOpen();
        });
}

void SupplierDetailPage::_loadOpen() {
    // Without the voucher view right no request is made and _open stays empty, so the page has no
    // invoice card. The supplier has to be loaded first, as its id goes into the request.
    if (!can("treasury.vouchers.view") || !_supplier) return;
    QPointer<SupplierDetailPage> self = this;
    const QString kind = QStringLiteral("payments");
    const QString role = QStringLiteral("supplier");
    // The failure handler is empty on purpose of the page's rule: the list is extra, so an error
    // neither replaces the supplier's data nor clears the documents already shown.
    tasks()->start(
        _apis.treasury->openDocuments(kind, _supplier->id, role),
        [self](std::vector<rest::OpenDocument> open) {
            if (!self) return;
            // _open is replaced only here, so during a reload the earlier documents stay on the
            // page until the new ones arrive.
            self->_open = std::move(open);
            self->_show();
        },
        [](std::exception_ptr) {}, QStringLiteral("open"));
}

// With reloadOnSaveOnly, coming back without a save changes nothing, as for the edit form. Without
// it the supplier is reloaded on every return, saved or not, as for a new purchase invoice.
void SupplierDetailPage::_openRoute(const std::string &route, bool reloadOnSaveOnly) {
    QPointer<SupplierDetailPage> self = this;
    pushForResult(this, _push, route, [self, reloadOnSaveOnly](bool saved) {
        if (self && (saved || !reloadOnSaveOnly)) self->_reloadKeeping();
    });
}

// Null before the page has content, and also when the button was left out because a right or the
// payable account is missing.
QPushButton *SupplierDetailPage::action(const char *name) const {
    return content() ? content()->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
}

// Runs once for the party and again when the open documents arrive, making the widgets anew each
// time. A button taken from action() before such a run may therefore no longer be the one on
// screen.
void SupplierDetailPage::_show() {
    if (!_supplier) return;
    const rest::Party &party = *_supplier;
    titleLabel()->setText(QString::fromStdString(party.name));
    QVBoxLayout *column = openColumn(QMargins(16, 12, 16, 16));

    // The balance.
    const BalanceLook look = balanceLook(party.supplierBalance(), this);
    auto *balanceBody = new QWidget;
    auto *balanceRow = new QHBoxLayout(balanceBody);
    balanceRow->setContentsMargins(0, 0, 0, 0);
    auto *balanceTitle = new QLabel(PurchasingTexts::supplierBalance());
    // Used again below for the document numbers and the remaining amounts.
    QFont bold = balanceTitle->font();
    bold.setBold(true);
    balanceTitle->setFont(bold);
    balanceRow->addWidget(balanceTitle, 1);
    auto *amounts = new QVBoxLayout;
    auto *amount = new QLabel(look.amount);
    amount->setObjectName(QStringLiteral("balanceAmount"));
    QFont large = bold;
    // Relative to the label's own font: 10 points become 14.
    large.setPointSizeF(large.pointSizeF() * 1.4);
    amount->setFont(large);
    AppStyle::setTextColour(amount, look.colour, AppColors::paletteOf(amount));
    // Trailing follows the layout direction, so the amount sits at the far end of the row in
    // Arabic and Hebrew as well as in English.
    amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    auto *label = new QLabel(look.label);
    label->setObjectName(QStringLiteral("balanceLabel"));
    AppStyle::setTextColour(label, look.colour, AppColors::paletteOf(label));
    label->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    amounts->addWidget(amount);
    amounts->addWidget(label);
    balanceRow->addLayout(amounts);
    column->addWidget(new SectionCard(QString(), nullptr, balanceBody));

    // The data.
    QVBoxLayout *data = nullptr;
    // sectionColumn() sets the layout pointer passed to it, so it has to run before the first row
    // is added.
    QWidget *dataBody = sectionColumn(data);
    data->addWidget(new DetailRow(PurchasingTexts::purNameRow(), QString::fromStdString(party.name)));
    data->addWidget(new DetailRow(PurchasingTexts::purCodeRow(), orDash(party.code)));
    data->addWidget(new DetailRow(PurchasingTexts::purMobileRow(), orDash(party.mobile)));
    data->addWidget(new DetailRow(PurchasingTexts::purPhoneRow(), orDash(party.phone)));
    data->addWidget(new DetailRow(PurchasingTexts::purTaxNumberRow(), orDash(party.taxNumber)));
    data->addWidget(new DetailRow(PurchasingTexts::purCurrencyRow(), QString::fromStdString(party.currency)));
    data->addWidget(new DetailRow(PurchasingTexts::purPaymentTermsRow(),
                                  PurchasingTexts::purDaysValue().replace(QStringLiteral("{n}"), QString::number(party.paymentTermsDays))));
    data->addWidget(new DetailRow(PurchasingTexts::purStateRow(), party.isActive ? PurchasingTexts::purActiveValue() : PurchasingTexts::purStoppedChip()));
    if (party.isCustomer()) data->addWidget(new DetailRow(PurchasingTexts::purNoteRow(), PurchasingTexts::purBothRolesNote()));
    if (party.notes && !party.notes->empty()) data->addWidget(new DetailRow(TradeDocTexts::purNotes(), QString::fromStdString(*party.notes)));
    column->addWidget(new SectionCard(PurchasingTexts::supplierData(), nullptr, dataBody));

    // The open invoices.
    if (!_open.empty()) {
        QVBoxLayout *open = nullptr;
        QWidget *openBody = sectionColumn(open);
        for (const rest::OpenDocument &doc : _open) {
            auto *row = new QWidget;
            // The rows share this name, so a search by it finds one row per document.
            row->setObjectName(QStringLiteral("openDocument"));
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto *texts = new QVBoxLayout;
            auto *number = new QLabel(QString::fromStdString(doc.number));
            number->setFont(bold);
            // The small line gives the full total and the trailing label what is left: a document
            // of 500 with 300 paid shows 500 here and 200 at the end.
            QString sub = PurchasingTexts::purOpenTotalPart().replace(QStringLiteral("{a}"), moneyText(doc.grandTotal));
            // A document without a due date shows the total part alone.
            if (doc.dueDate) sub += PurchasingTexts::purOpenDuePart().replace(QStringLiteral("{d}"), Fmt::date(doc.dueDate));
            texts->addWidget(number);
            texts->addWidget(new QLabel(sub));
            line->addLayout(texts, 1);
            auto *remaining = new QLabel(moneyText(doc.remaining));
            remaining->setObjectName(QStringLiteral("openRemaining"));
            remaining->setFont(bold);
            AppStyle::setTone(remaining, TextTone::error);
            line->addWidget(remaining);
            open->addWidget(row);
        }
        column->addWidget(new SectionCard(PurchasingTexts::supOpenInvoices().replace(QStringLiteral("{n}"), QString::number(_open.size())),
                                          nullptr, openBody));
    }

    // The actions.
    std::vector<QWidget *> actions;
    // Copied, because the click handlers run long after this call and a reload may have replaced
    // the party by then.
    const std::int64_t id = party.id;
    if (can("parties.parties.update")) {
        QPushButton *edit = detailAction("edit", PurchasingTexts::purEditAction(), style()->standardIcon(QStyle::SP_FileDialogDetailedView), true);
        connect(edit, &QPushButton::clicked, this, [this, id] { _openRoute(Paths::supplierEdit(id), true); });
        actions.push_back(edit);
    }
    if (can("purchasing.documents.create")) {
        QPushButton *purchase = detailAction("purchase", PurchasingTexts::purchaseInvoice(), style()->standardIcon(QStyle::SP_FileIcon), false);
        // The id travels in the query, so supplier 42 gives "?supplier=42". Passing false reloads
        // the supplier on every return from that page.
        connect(purchase, &QPushButton::clicked, this, [this, id] { _openRoute("/erp/inventory/purchases/new?supplier=" + std::to_string(id), false); });
        actions.push_back(purchase);
    }
    // The statement belongs to a ledger account, not to the party, so a supplier without a payable
    // account gets no button even when the right is there.
    if (party.payableAccountId && can("accounting.ledger_statements.view")) {
        const std::int64_t account = *party.payableAccountId;
        QPushButton *statement = detailAction("statement", PurchasingTexts::supStatementAction(), style()->standardIcon(QStyle::SP_FileDialogListView), false);
        connect(statement, &QPushButton::clicked, this, [this, account] {
            // An empty std::function throws when called, hence the test. This is a plain push with
            // no result, so coming back does not reload the supplier from here.
            if (_push) _push(Routes::statementFor(account));
        });
        actions.push_back(statement);
    }
    if (can("treasury.vouchers.create")) {
        QPushButton *payment = detailAction("payment", PurchasingTexts::purPaymentVoucherAction(), style()->standardIcon(QStyle::SP_ArrowForward), false);
        connect(payment, &QPushButton::clicked, this, [this] {
            if (_push) _push("/erp/accounting/payments/new");
        });
        actions.push_back(payment);
    }
    // The actions wrap onto more lines on a narrow window.
    auto *flow = new ChipFlow(std::move(actions));
    flow->setObjectName(QStringLiteral("actions"));
    column->addWidget(flow);
    // Comes last, when the column begun with openColumn() has its cards and actions.
    showColumn();
}

}  // namespace kelu::features::purchasing

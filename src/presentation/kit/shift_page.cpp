/*
 * Turns one shift read from the service into widgets and runs printing, closing and cancelling as
 * coroutines. A read reaches the screen through run(), started by _load for a normal load or by
 * _present for the print's own read, and ends in _showDetail, which stores _detail and builds
 * fresh content. Row taps travel back through the callback given to ShiftDocList into
 * openDocument, whose sheet may call _cancelInvoice. The page can be destroyed while a coroutine
 * waits, so the coroutines hold a QPointer to it and test that before touching members again.
 */
#include "presentation/kit/shift_page.h"

#include "core/l10n/connection_texts.h"
#include "core/l10n/home_texts.h"
#include "core/l10n/payment_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/l10n/shift_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/accent_on_tint.h"
#include "core/theme/app_tokens.h"
#include "data/repositories/sale_repository.h"
#include "data/services/printing/print_message.h"
#include "data/services/printing/print_service.h"
#include "data/services/sale_push_service.h"
#include "data/services/shift_service.h"
#include "domain/pos/cash_reckoning.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/reading_side.h"
#include "presentation/kit/server_message.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/page_back_button.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/tap_frame.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/kit/close_shift_dialog.h"
#include "presentation/kit/currency_amount.h"
#include "presentation/kit/invoice_detail_sheet.h"
#include "presentation/navigation/busy_spinner.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelu {

namespace {

constexpr int kShiftSnackMs = 2000;
// The status value of a void document. It strikes a row out, keeps a receipt from counting as a
// full payment and leaves it out of the number on the receipts tab.
constexpr std::int64_t kVoid = 2;
// The exact colour is kept as a hex name in the "colour" property, while the drawn text takes the
// palette tone that matches it. A colour with no matching tone falls back to the secondary text
// tone. The label has no parent until the caller puts it in a layout.
QLabel *chip(const QString &text, const QColor &colour, const QString &objectName) {
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setProperty("colour", colour.name());
    label->setProperty("role", QStringLiteral("shiftChip"));
    // The chip's colours are a text colour of the palette on a tint of it.
    AppStyle::setTone(label, AppStyle::toneIn(colour).value_or(TextTone::secondary));
    return label;
}

QFrame *divider() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setObjectName(QStringLiteral("divider"));
    return line;
}

// A void document's words stay readable: struck out, its amount in the secondary text colour.
void strikeOut(QLabel *label) {
    QFont font = label->font();
    font.setStrikeOut(true);
    label->setFont(font);
}

// Without a number the word stands alone, so a takeaway order gives "Takeaway #12" or just
// "Takeaway".
QString numbered(const QString &word, const std::optional<QString> &number) {
    return number ? word + QStringLiteral(" #") + *number : word;
}

}  // namespace

// ---- row rules --------------------------------------------------------------------------------

bool singleFullPayment(const rest::ShiftDocument &doc, const std::vector<rest::ShiftDocument> &receipts) {
    // With none or several receipts the answer is no, even if several add up to the total. The
    // size test also has to come first because front() on an empty vector is undefined.
    if (receipts.size() != 1) return false;
    const rest::ShiftDocument &only = receipts.front();
    // The totals are compared within a tolerance because floating-point sums that should be equal
    // may differ in their last digits.
    return !only.isTip && only.status != kVoid && std::abs(only.total - doc.total) < kOverShortTolerance;
}

// Decides between a chip and a list, so that a payment is not shown twice. An invoice of 100 with
// one cash receipt of 100 gets the cash chip and no list. With receipts of 60 and 40, or a single
// one of 40, it gets no chip and its receipts are listed. With no receipts it gets neither.
ShiftDocRowPlan shiftDocRowPlan(const rest::ShiftDocument &doc, const std::vector<rest::ShiftDocument> &receipts,
                                bool receiptsList) {
    ShiftDocRowPlan plan;
    const bool single = singleFullPayment(doc, receipts);
    // In the receipts tab the document is itself the payment, so its own method is shown and
    // linked receipts play no part in the chip.
    if (receiptsList) {
        plan.method = doc.paymentMethod;
    } else if (single) {
        plan.method = receipts.front().paymentMethod;
    }
    plan.listReceipts = !single && !receipts.empty();
    return plan;
}

// The order type is tested before the table, so a takeaway order that also carries a table shows
// only as takeaway. The table chip is for the remaining types.
std::optional<QString> restaurantChipText(const rest::ShiftDocument &doc) {
    if (doc.orderType == QLatin1String("TAKEAWAY")) return numbered(ShiftTexts::takeawayWord(), doc.orderNumber);
    if (doc.orderType == QLatin1String("DELIVERY")) return numbered(ShiftTexts::deliveryWord(), doc.orderNumber);
    if (doc.table) return ShiftTexts::tableWord() + QLatin1Char(' ') + *doc.table;
    return std::nullopt;
}

// Methods are matched exactly, including case: "card" gives the card text, while "Card" or an
// unknown method falls through to the text for other payments. methodChipColour branches on the
// same strings, so a new method has to be added to both.
QString methodChipText(const QString &method) {
    if (method == QLatin1String("cash")) return PaymentTexts::payCash();
    if (method == QLatin1String("card")) return PaymentTexts::payCard();
    if (method == QLatin1String("wallet")) return PaymentTexts::payWallet();
    return PaymentTexts::payOther();
}

QColor methodChipColour(const QString &method, const AppPalette &colours) {
    if (method == QLatin1String("cash")) return colours.success;
    if (method == QLatin1String("card")) return accentOnTint(colours);
    if (method == QLatin1String("wallet")) return colours.warning;
    return colours.textSecondary;
}

// ---- the document list ------------------------------------------------------------------------

ShiftDocList::ShiftDocList(std::vector<rest::ShiftDocument> docs, QString symbol, bool receiptsList, Open open,
                           std::map<std::int64_t, std::vector<rest::ShiftDocument>> receiptsByInvoice, QWidget *parent)
    : QWidget(parent), _docs(std::move(docs)), _symbol(std::move(symbol)), _receiptsList(receiptsList), _open(std::move(open)),
      _receipts(std::move(receiptsByInvoice)) {
    // The arguments are already moved into the members here, so the body and _row read _docs,
    // _symbol, _open and _receipts and no longer the parameters, which may be empty after the
    // move.
    setObjectName(QStringLiteral("shiftDocList"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // An empty list shows a centred dash and returns early, so rows() stays empty and no scroll
    // area is made.
    if (_docs.empty()) {
        auto *none = new QLabel(QStringLiteral("—"));
        none->setObjectName(QStringLiteral("emptyList"));
        none->setAlignment(Qt::AlignCenter);
        AppStyle::setTone(none, TextTone::secondary);
        outer->addWidget(none, 1);
        return;
    }
    auto *host = new QWidget;
    auto *list = new QVBoxLayout(host);
    list->setContentsMargins(AppSpace::xxs, AppSpace::xxs, AppSpace::xxs, AppSpace::xxs);
    list->setSpacing(0);
    for (std::size_t i = 0; i < _docs.size(); ++i) {
        // Dividers go between rows only: three documents give two lines. They are not added to
        // _rows, so an index in rows() equals the index in _docs.
        if (i > 0) list->addWidget(divider());
        QWidget *row = _row(_docs[i]);
        _rows.append(row);
        list->addWidget(row);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading its rows
    // over the viewport.
    list->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(host);
    outer->addWidget(scroll);
}

QWidget *ShiftDocList::_row(const rest::ShiftDocument &doc) {
    const AppPalette &palette = AppColors::paletteOf(this);
    // An empty list that outlives the call lets the reference below bind to either case without
    // copying the receipts of the invoice.
    static const std::vector<rest::ShiftDocument> kNone;
    const auto linked = _receipts.find(doc.id);
    const std::vector<rest::ShiftDocument> &receipts = linked == _receipts.end() ? kNone : linked->second;
    const ShiftDocRowPlan plan = shiftDocRowPlan(doc, receipts, _receiptsList);

    std::function<void()> tap;
    // Without an open callback the tap function stays empty, as in the receipts tab. Otherwise the
    // closure owns copies of the callback and the document, so a tap does not depend on the
    // reference passed to this method.
    if (_open) {
        Open open = _open;
        rest::ShiftDocument copy = doc;
        tap = [open, copy] { open(copy); };
    }
    auto *row = new TapFrame(std::move(tap));
    row->setObjectName(QStringLiteral("shiftDocRow"));
    row->setProperty("docId", QVariant::fromValue<qlonglong>(doc.id));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(AppSpace::s, AppSpace::s, AppSpace::s, AppSpace::s);
    column->setSpacing(AppSpace::hairPlus);

    auto *first = new QHBoxLayout;
    auto *number = new QLabel(doc.docNumber);
    number->setObjectName(QStringLiteral("docNumber"));
    number->setTextFormat(Qt::PlainText);
    // Numbers and amounts keep left-to-right order even when the interface reads from right to
    // left.
    number->setLayoutDirection(Qt::LeftToRight);
    QFont bold = number->font();
    bold.setBold(true);
    bold.setStrikeOut(doc.status == kVoid);
    number->setFont(bold);
    first->addWidget(number);
    if (const std::optional<QString> table = restaurantChipText(doc)) {
        first->addWidget(chip(*table, accentOnTint(palette), QStringLiteral("restaurantChip")));
    }
    if (plan.method) {
        first->addWidget(chip(methodChipText(*plan.method), methodChipColour(*plan.method, palette), QStringLiteral("methodChip")));
    }
    first->addStretch(1);
    auto *total = new QLabel(money(_symbol, doc.total));
    total->setObjectName(QStringLiteral("docTotal"));
    total->setLayoutDirection(Qt::LeftToRight);
    AppStyle::setLook(total, {.weight = TextWeight::bold, .tone = doc.status == kVoid ? TextTone::secondary : TextTone::accent});
    if (doc.status == kVoid) strikeOut(total);
    first->addWidget(total);
    column->addLayout(first);

    // Collects only the details that exist and joins them afterwards, so a missing customer or
    // time leaves no stray separator. A receipt with no customer, made at 14:05 for invoice 31,
    // shows the time, one dot and the invoice number.
    QStringList parts;
    if (doc.customerName && !doc.customerName->isEmpty()) parts << *doc.customerName;
    if (doc.createdAt) parts << doc.createdAt->toString(QStringLiteral("HH:mm"));
    if (_receiptsList && doc.invoiceNumber) parts << ShiftTexts::invoiceWord() + QStringLiteral(" #") + *doc.invoiceNumber;
    if (!parts.isEmpty()) {
        auto *second = new QLabel(parts.join(QStringLiteral(" · ")));
        second->setObjectName(QStringLiteral("docDetails"));
        second->setTextFormat(Qt::PlainText);
        second->setAlignment(readingSide());
        AppStyle::setLook(second, {.size = TextSize::fine, .tone = TextTone::secondary});
        column->addWidget(second);
    }
    // Goes over the linked receipts without filtering, tips and void ones included. A void receipt
    // is still listed, but its number and amount are struck out, which explains why the invoice
    // did not qualify for the single chip.
    if (plan.listReceipts) {
        for (const rest::ShiftDocument &receipt : receipts) {
            auto *line = new QWidget;
            line->setObjectName(QStringLiteral("linkedReceipt"));
            auto *layout = new QHBoxLayout(line);
            // The left margin indents the receipt under the invoice it belongs to.
            layout->setContentsMargins(AppSpace::lPlus, 0, 0, 0);
            auto *icon = new QLabel;
            icon->setPixmap(style()->standardIcon(receipt.isTip ? QStyle::SP_DialogYesButton : QStyle::SP_ArrowBack).pixmap(12, 12));
            layout->addWidget(icon);
            auto *word = new QLabel((receipt.isTip ? ShiftTexts::tipWord() : ShiftTexts::receiptWord()) + QStringLiteral(" #") +
                                    receipt.docNumber);
            word->setObjectName(QStringLiteral("receiptWord"));
            word->setTextFormat(Qt::PlainText);
            QFont small = word->font();
            small.setStrikeOut(receipt.status == kVoid);
            word->setFont(small);
            AppStyle::setLook(word, {.size = TextSize::fine, .tone = TextTone::secondary});
            layout->addWidget(word);
            if (receipt.paymentMethod) {
                layout->addWidget(chip(methodChipText(*receipt.paymentMethod), methodChipColour(*receipt.paymentMethod, palette),
                                       QStringLiteral("methodChip")));
            }
            layout->addStretch(1);
            auto *amount = new QLabel(money(_symbol, receipt.total));
            amount->setLayoutDirection(Qt::LeftToRight);
            if (receipt.status == kVoid) {
                AppStyle::setTone(amount, TextTone::secondary);
                strikeOut(amount);
            }
            layout->addWidget(amount);
            column->addWidget(line);
        }
    }
    // Exposes the void state on the row itself, next to docId, so it can be read without looking
    // at fonts.
    row->setProperty("void", doc.status == kVoid);
    return row;
}

// ---- the screen -------------------------------------------------------------------------------

namespace {

PageDecl shiftPageDecl() {
    PageDecl decl;
    decl.title = ShiftTexts::shiftDetails();
    decl.objectName = QStringLiteral("tillShiftDetail");
    decl.loadFailedText = ConnectionTexts::networkErrorSetup();
    return decl;
}

// A read that already ended, as the page's load: its shift, or its failure.
QCoro::Task<rest::ShiftDetail> readAlready(std::optional<rest::ShiftDetail> detail, std::exception_ptr failure) {
    if (failure) std::rethrow_exception(failure);
    rest::ShiftDetail out = std::move(detail.value());
    co_return out;
}

}  // namespace

// Builds the parts that stay for the page's whole life, the title bar with its back and print
// buttons, and then starts the first load. The card, tabs and close button are not made here but
// in _showDetail, which is why their pointers start as null.
ShiftDetailPage::ShiftDetailPage(ShiftScreenServices services, std::int64_t shiftId, QString currencySymbol,
                                     bool mayCancel, QWidget *parent)
    : Page(shiftPageDecl(), std::nullopt, parent), _services(std::move(services)), _id(shiftId),
      _symbol(std::move(currencySymbol)), _mayCancel(mayCancel), _printFace(new QStackedWidget),
      _printButton(new QToolButton) {
    // The till's own bar stands in for the page's title, edge to edge.
    titleLabel()->hide();
    layout()->setContentsMargins(0, 0, 0, 0);
    layout()->setSpacing(0);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("shiftTitleBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(56);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(AppSpace::s, 0, AppSpace::m, 0);
    barRow->addWidget(pageBackButton());
    barRow->addWidget(new QLabel(ShiftTexts::shiftDetails()));
    barRow->addStretch(1);
    _printButton->setObjectName(QStringLiteral("printShiftSummary"));
    _printButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    _printButton->setToolTip(ShiftTexts::printShiftSummary());
    // The print runs as a task of the page, and its completion callback is empty because
    // printSummary reports its own outcome.
    connect(_printButton, &QToolButton::clicked, this, [this] { tasks()->start(printSummary(), [] {}); });
    // The order of these two widgets matters: printSummary selects index 0 for the button and
    // index 1 for the spinner. The fixed size keeps the bar from shifting when they swap.
    _printFace->addWidget(_printButton);
    _printFace->addWidget(new BusySpinner(22, nullptr, AppColor::white));
    _printFace->setFixedSize(36, 36);
    barRow->addWidget(_printFace);
    top()->addWidget(bar);
    // The loader has to be in place before refresh() asks for the first load. reload() goes
    // through the same refresh().
    setLoader([this] { _load(); });
    refresh();
}

// The error view is only consulted in the error state; in the other states the result is null.
QPushButton *ShiftDetailPage::retryButton() const {
    return state() == State::error ? errorView()->retryButton() : nullptr;
}

void ShiftDetailPage::_load() {
    std::shared_ptr<ShiftService> shifts = _services.shifts;
    run(shifts->byId(_id), [this](rest::ShiftDetail detail) { return _showDetail(std::move(detail)); });
}

// Sends the print's read through run() just as _load does, so a failed read turns the page into
// its error view and a good one replaces the content. This also makes it count as the newest load.
void ShiftDetailPage::_present(std::optional<rest::ShiftDetail> detail, std::exception_ptr failure) {
    run(readAlready(std::move(detail), failure), [this](rest::ShiftDetail shown) { return _showDetail(std::move(shown)); });
}

// Lays out the figures exactly as the summary holds them. Expected cash is not added up here from
// the rows above it, so a change in how it is reckoned belongs where the summary is made.
QWidget *ShiftDetailPage::_reconciliationCard(const rest::ShiftDetail &detail) {
    const AppPalette &palette = AppColors::paletteOf(this);
    const rest::CashShift &shift = detail.shift;
    const rest::ShiftSummary &summary = detail.summary;
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("reconciliationCard"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(AppSpace::l, AppSpace::ml, AppSpace::l, AppSpace::ml);
    layout->setSpacing(AppSpace::s);

    auto *header = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(20, 20));
    header->addWidget(icon);
    auto *title = new QLabel(ShiftTexts::reconciliationTitle());
    AppStyle::setWeight(title, TextWeight::bold);
    header->addWidget(title);
    header->addStretch(1);
    const QColor stateColour = shift.isOpen ? palette.success : palette.textSecondary;
    auto *state = new QLabel(shift.isOpen ? ShiftTexts::shiftOpenStatus() : ShiftTexts::shiftClosedStatus());
    state->setObjectName(QStringLiteral("shiftStateChip"));
    state->setProperty("colour", stateColour.name());
    AppStyle::setTone(state, shift.isOpen ? TextTone::success : TextTone::secondary);
    header->addWidget(state);
    layout->addLayout(header);

    // Adds one caption and amount line to the card and names the amount label so it can be found
    // later. It captures the local layout by reference and must not be kept beyond this method.
    auto addRow = [&](const QString &label, double amount, const QString &name, bool emphasised = false) {
        auto *row = new QHBoxLayout;
        auto *caption = new QLabel(label);
        auto *value = new QLabel(money(_symbol, amount));
        value->setObjectName(name);
        value->setLayoutDirection(Qt::LeftToRight);
        if (emphasised) {
            AppStyle::setLook(caption, {.size = TextSize::subtitle, .weight = TextWeight::bold});
            AppStyle::setLook(value, {.size = TextSize::title, .weight = TextWeight::bold, .tone = TextTone::accent});
        }
        row->addWidget(caption, 1);
        row->addWidget(value);
        layout->addLayout(row);
    };
    addRow(ShiftTexts::openingFloatLabel(), summary.openingFloat, QStringLiteral("openingFloat"));
    addRow(QStringLiteral("+ ") + ShiftTexts::cashReceiptsLabel(), summary.cashReceipts, QStringLiteral("cashReceipts"));
    addRow(QString(QChar(0x2212)) + QLatin1Char(' ') + ShiftTexts::returnsTotalLabel(), -summary.returnsTotal,
           QStringLiteral("returnsTotal"));
    layout->addWidget(divider());
    addRow(ShiftTexts::expectedCashLabel(), summary.expectedCash, QStringLiteral("expectedCash"), true);

    // Card takings stand below the expected cash in fine print, because they are not in the drawer
    // and must not read as part of that sum.
    auto *card2 = new QHBoxLayout;
    auto *cardCaption = new QLabel(ShiftTexts::cardReceiptsLabel() + QStringLiteral(" · ") + ShiftTexts::cardNotInDrawer());
    AppStyle::setLook(cardCaption, {.size = TextSize::fine, .tone = TextTone::secondary});
    auto *cardAmount = new QLabel(money(_symbol, summary.cardReceipts));
    cardAmount->setObjectName(QStringLiteral("cardReceipts"));
    cardAmount->setLayoutDirection(Qt::LeftToRight);
    AppStyle::setLook(cardAmount, {.size = TextSize::fine, .weight = TextWeight::bold});
    card2->addWidget(cardCaption, 1);
    card2->addWidget(cardAmount);
    layout->addLayout(card2);

    // An open shift never shows a count, and a closed one only if a count was recorded. A missing
    // over/short is then shown as 0.
    if (!shift.isOpen && shift.countedCash) {
        layout->addWidget(divider());
        addRow(ShiftTexts::countedCashLabel(), *shift.countedCash, QStringLiteral("countedCash"));
        layout->addWidget(overShortRow(shift.overShort.value_or(0.0), _symbol, this));
    }
    return card;
}

// Rebuilds the whole content from the new read and hands it to setContent at the end. _card, _tabs
// and _close are pointed at the new widgets on the way, and their public accessors answer null
// unless content is showing.
bool ShiftDetailPage::_showDetail(rest::ShiftDetail detail) {
    // Stored first because closeShift later takes the shift and summary from _detail, so they
    // match what the user sees.
    _detail = std::move(detail);
    const rest::ShiftDetail &d = *_detail;

    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(AppSpace::m, AppSpace::m, AppSpace::m, AppSpace::m);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("shiftBody"));
    // The body takes the full width up to its maximum of 720. In a wider window the two spacers
    // share what is left, which centres it.
    body->setMaximumWidth(kMaxBodyWidth);
    centre->addStretch(0);
    centre->addWidget(body, 1);
    centre->addStretch(0);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);
    _card = _reconciliationCard(d);
    column->addWidget(_card);

    _tabs = new QTabWidget;
    _tabs->setObjectName(QStringLiteral("shiftTabs"));
    _tabs->setDocumentMode(true);
    _tabs->tabBar()->setExpanding(true);
    QPointer<ShiftDetailPage> self = this;
    // Makes a tap callback bound to one document kind, "sale" or "return", which openDocument
    // needs for its lookup. The QPointer turns a tap into nothing if the page is already gone.
    auto opener = [self](QString kind) {
        return [self, kind](const rest::ShiftDocument &doc) {
            if (self) self->tasks()->start(self->openDocument(doc, kind), [] {});
        };
    };
    const std::vector<rest::ShiftDocument> standalone = d.standaloneReceipts();
    // Void receipts are listed but not counted: with three standalone receipts of which one is
    // void, the tab shows three rows and the number 2. The other two tabs take their numbers from
    // the detail.
    const auto live = std::count_if(standalone.begin(), standalone.end(), [](const rest::ShiftDocument &r) { return r.status != kVoid; });
    _tabs->addTab(new ShiftDocList(d.invoices, _symbol, false, opener(QStringLiteral("sale")), d.receiptsByInvoice()),
                  SaleTexts::tabOrder() + QStringLiteral("  ") + QString::number(d.invoiceCount));
    _tabs->addTab(new ShiftDocList(d.returns, _symbol, false, opener(QStringLiteral("return")), {}),
                  SaleTexts::returnsTitle() + QStringLiteral("  ") + QString::number(d.returnCount));
    // These rows get no open callback, so tapping them opens nothing. The true flag makes each one
    // show its own method and its invoice number.
    _tabs->addTab(new ShiftDocList(standalone, _symbol, true, {}, {}),
                  ShiftTexts::tabReceipts() + QStringLiteral("  ") + QString::number(live));
    // The saved tab is restored before the signal is connected. Adding the first tab already makes
    // index 0 current, so an earlier connection would overwrite a saved index of 2 with 0 on each
    // reload.
    _tabs->setCurrentIndex(_tabIndex);
    connect(_tabs, &QTabWidget::currentChanged, this, [this](int index) { _tabIndex = index; });
    column->addWidget(_tabs, 1);

    // Cleared first because the previous button belongs to the content being replaced. For a
    // closed shift it stays null, and closeButton() then returns null.
    _close = nullptr;
    if (d.shift.isOpen) {
        _close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), ShiftTexts::closeShiftAction());
        _close->setObjectName(QStringLiteral("closeShift"));
        _close->setMinimumHeight(48);
        connect(_close, &QPushButton::clicked, this, [this] { tasks()->start(closeShift(), [] {}); });
        column->addWidget(_close);
    }
    setContent(page);
    return true;
}

void ShiftDetailPage::_snack(const QString &text, bool error) {
    showSnack(this, error ? SnackKind::error : SnackKind::success, text, kShiftSnackMs);
}

// Reads the shift again, shows that read, prints it and reports one message. A failed read skips
// the printing. While the page lives, a run that got past the guard ends by restoring the button
// and emitting printFinished.
QCoro::Task<void> ShiftDetailPage::printSummary() {
    QPointer<ShiftDetailPage> self = this;
    // A second request during a running print is dropped silently and emits no printFinished.
    if (_printing) co_return;
    _printing = true;
    _printFace->setCurrentIndex(1);
    // The print reads the shift afresh, and the page shows that same read.
    std::shared_ptr<ShiftService> shifts = _services.shifts;
    std::shared_ptr<PrintService> printer = _services.print;
    std::optional<rest::ShiftDetail> detail;
    std::exception_ptr failure;
    std::optional<PrintResult> result;
    try {
        detail = co_await shifts->byId(_id);
    } catch (...) {
        // The exception is kept instead of handled here, so that both outcomes pass the same test
        // for a living page before _present uses it.
        failure = std::current_exception();
    }
    if (!self) co_return;
    // Passes a copy, since detail is still needed for the printing below.
    _present(detail, failure);
    if (detail) {
        // An exception from the printer is swallowed on purpose: result stays empty and the
        // generic error below speaks for it.
        try {
            rest::ShiftDetail printed = *detail;
            result = co_await printer->printShiftSummary(std::move(printed));
        } catch (...) {
        }
        if (!self) co_return;
    }
    // Empty both when the read failed and when printing threw. A result that is present but not ok
    // may carry its own message, and the generic text steps in when that is blank.
    if (!result) {
        _snack(ConnectionTexts::genericError(), true);
    } else if (result->ok()) {
        _snack(ShiftTexts::shiftSummaryPrinted(), false);
    } else {
        const QString message = printMessage(*result);
        _snack(message.isEmpty() ? ConnectionTexts::genericError() : message, true);
    }
    // The flag and the button are reset before the signal, so a listener of printFinished can
    // start another print at once.
    _printing = false;
    _printFace->setCurrentIndex(0);
    emit printFinished();
}

// Runs the closing dialog, then offers to print the summary. The page reloads as soon as the shift
// is closed, before the question, so the closed state appears even if the user declines to print.
QCoro::Task<void> ShiftDetailPage::closeShift() {
    QPointer<ShiftDetailPage> self = this;
    // Does nothing before the first successful load or once the shown shift is closed.
    if (!_detail || !_detail->shift.isOpen) co_return;
    // Copies are taken because a reload may replace _detail while the dialog is open.
    rest::CashShift shift = _detail->shift;
    rest::ShiftSummary summary = _detail->summary;
    QString symbol = _symbol;
    std::shared_ptr<ShiftService> shifts = _services.shifts;
    const bool closed = co_await showCloseShiftDialog(this, std::move(shifts), std::move(shift), summary, std::move(symbol));
    // Ends here when the dialog reports that the shift was not closed, and also when the page was
    // destroyed meanwhile.
    if (!self || !closed) co_return;
    _snack(ShiftTexts::shiftClosedMsg(), false);
    reload();
    ConfirmOptions options;
    options.confirmLabel = ShiftTexts::printShiftSummary();
    options.destructive = false;
    QString message = ShiftTexts::printShiftSummaryAsk();
    const bool print = co_await confirmAction(this, std::move(message), QString(), std::move(options));
    if (!self || !print) co_return;
    // Awaited so that this task lasts until the print is over. printSummary reads the shift
    // afresh, so the paper shows the closed shift and not the copy taken above.
    co_await printSummary();
}

// Looks the document up by kind and id in the sale repository and opens the detail sheet on what
// it finds. Both parameters are values because the tap that started this has returned by the time
// the lookup completes.
QCoro::Task<void> ShiftDetailPage::openDocument(rest::ShiftDocument doc, QString docType) {
    QPointer<ShiftDetailPage> self = this;
    std::shared_ptr<SaleRepository> sales = _services.sales;
    QString kind = docType;
    const std::optional<SaleInvoice> local = co_await sales->documentBySystemId(std::move(kind), doc.id);
    if (!self) co_return;
    // A document that the repository does not hold cannot be shown: the user gets an error message
    // and no sheet opens.
    if (!local) {
        _snack(ShiftTexts::invoiceNotLocal(), true);
        co_return;
    }
    SaleInvoice row = *local;
    // The sheet calls this when the user cancels the invoice. It is an ordinary lambda that
    // returns a task, so its captures are read during the call itself, and _cancelInvoice receives
    // its own copy of the row. With the page gone it returns a task that does nothing.
    InvoiceDetailSheet::CancelAction cancel = [self, row]() -> QCoro::Task<void> {
        if (!self) return []() -> QCoro::Task<void> { co_return; }();
        return self->_cancelInvoice(row);
    };
    std::shared_ptr<PrintService> print = _services.print;
    std::shared_ptr<ProductRepository> products = _services.products;
    SaleInvoice shown = *local;
    co_await showInvoiceDetailSheet(this, _mayCancel, std::move(shown), std::move(cancel), std::move(print), std::move(products));
}

// Asks first, then requests the cancellation, which can end in three ways: an exception, a refusal
// with a text, or success. Each of these emits cancelFinished while the page lives. Answering no
// to the question ends quietly without the signal.
QCoro::Task<void> ShiftDetailPage::_cancelInvoice(SaleInvoice invoice) {
    QPointer<ShiftDetailPage> self = this;
    ConfirmOptions options;
    options.confirmLabel = HomeTexts::confirm();
    options.destructive = true;
    QString message = ShiftTexts::cancelInvoiceConfirm();
    const bool yes = co_await confirmAction(this, std::move(message), QString(), std::move(options));
    if (!self || !yes) co_return;
    std::shared_ptr<SalePushService> push = _services.push;
    std::optional<QString> refusal;
    std::exception_ptr failure;
    try {
        refusal = co_await push->cancelInvoice(std::move(invoice));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        // The request or the local write failed: the sheet stays open and nothing changed.
        _snack(serverMessageOr(failure, ConnectionTexts::genericError()), true);
        emit cancelFinished();
        co_return;
    }
    // Reached after a refusal as well as a success, so the sheet closes in both cases. It is
    // searched for among the page's descendants.
    if (InvoiceDetailSheet *sheet = findChild<InvoiceDetailSheet *>()) sheet->reject();
    // A refusal is shown in its own words and leaves the page as it is. Only a success reloads,
    // because only then have the shift's figures changed.
    if (refusal) {
        _snack(*refusal, true);
    } else {
        _snack(ShiftTexts::invoiceCancelled(), false);
        reload();
    }
    emit cancelFinished();
}

QCoro::Task<void> openShiftDetailScreen(QWidget *context, ShiftScreenServices services, std::int64_t shiftId,
                                        QString currencySymbol, bool mayCancel) {
    // The Qt::Window flag makes this dialog an ordinary window in type. The snackbar's search for
    // a host climbs past windows of type dialog, so the page's messages appear on this window and
    // not on the one beneath it.
    auto *page = new QDialog(context, Qt::Window);
    page->setObjectName(QStringLiteral("shiftPage"));
    page->setWindowTitle(ShiftTexts::shiftDetails());
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; adding it to the layout makes the dialog its parent and owner.
    layout->addWidget(new ShiftDetailPage(std::move(services), shiftId, std::move(currencySymbol), mayCancel));
    // Opens at the size of the window it came from. Without a context the dialog keeps its default
    // size.
    if (context) page->resize(context->window()->size());
    co_await runModal(page);
}

}  // namespace kelu

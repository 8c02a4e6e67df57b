/*
 * Builds and runs the payment dialog, which holds an input form and a success page in one stack.
 * Taps, keys and the controller's change signal feed the payment entry, and _refresh then redraws
 * the form from the entry and the sale. Confirming runs a coroutine that asks the credit
 * questions, saves through the sale controller, stores the result and switches the page. While the
 * save runs, a busy flag locks the form's buttons and keeps the window open. The sheet holds a
 * reference to the sale, which must outlive it; showPaymentSheet opens the sheet and hands back
 * the answer.
 */
#include "features/till/payment_sheet.h"

#include "core/l10n/account_texts.h"
#include "core/l10n/customer_texts.h"
#include "core/theme/app_tokens.h"
#include "features/till/payment_sheet_strings.h"
#include "core/l10n/payment_texts.h"
#include "core/l10n/print_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/l10n/text_table.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/accent_on_tint.h"
#include "data/repositories/sale_repository.h"
#include "data/services/printing/print_message.h"
#include "data/services/printing/print_service.h"
#include "domain/pos/fmt_qty.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/print_dialogs.h"
#include "presentation/kit/sheet_placement.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/kit/customer_picker.h"
#include "features/till/sale_controller.h"
#include "presentation/kit/currency_amount.h"
#include "features/till/widgets/payment_method_sheet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kelu {

namespace {

// One string serves as the key's text in the keypad list, as part of its object name and as the
// value tapKey compares with, so the keypad and the keyboard reach the same branch.
constexpr char kBackspace[] = "\u232B";
// An invisible left-to-right mark, set before the change figure when more than kZero is missing.
const QString kLrm = QStringLiteral("\u200E");

// Amounts read left to right in every language: a left-to-right embedding keeps the sign and
// the symbol where they belong in a right-to-left window.
QString lrm(const QString &text) { return QChar(0x202A) + text + QChar(0x202C); }

// A small label above a large bold amount, tinted with its colour; tappable when asked.
class AmountTile : public QFrame {
public:
    // A tile that shows a figure without taking taps is given an empty onTap; the tappable flag
    // changes just the cursor, while the callback decides whether a release does anything.
    AmountTile(const QString &label, bool tappable, std::function<void()> onTap)
        : _label(new QLabel(label)), _value(new QLabel), _onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("amountTile"));
        setAttribute(Qt::WA_StyledBackground);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(AppSpace::m, AppSpace::s, AppSpace::m, AppSpace::s);
        layout->setSpacing(AppSpace::hair);
        AppStyle::setSize(_label, TextSize::caption);
        _value->setObjectName(QStringLiteral("tileValue"));
        _value->setLayoutDirection(Qt::LeftToRight);
        _value->setAlignment(Qt::AlignCenter);
        _label->setAlignment(Qt::AlignCenter);
        layout->addWidget(_label);
        layout->addWidget(_value);
        if (tappable) setCursor(Qt::PointingHandCursor);
        setTone(TextTone::primary);
    }
    QLabel *value() const { return _value; }
    // The tile in a text colour of the palette, on a tint of it.
    void setTone(TextTone tone) { AppStyle::mark(this, "tileTone", AppStyle::toneName(tone)); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        QFrame::mouseReleaseEvent(event);
        // The release counts when it lies inside the tile, so sliding off before letting go
        // cancels the tap. A tile with an empty callback ignores it.
        if (_onTap && rect().contains(event->position().toPoint())) _onTap();
    }

private:
    QLabel *_label;
    QLabel *_value;
    std::function<void()> _onTap;
};

// The keypad's backspace: a key cap pointing to the start with a cross.
QIcon backspaceIcon(const QColor &colour) {
    QPixmap pixmap(44, 44);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Five corners on a 44 pixel square: the tip at the left middle, then the body from 14 to 40.
    // The icon is drawn at twice the 22 pixels it is shown at, which leaves detail for
    // high-density screens.
    const QPointF shape[] = {{4, 22}, {14, 10}, {40, 10}, {40, 34}, {14, 34}};
    p.drawPolygon(shape, 5);
    p.drawLine(QPointF(21, 16), QPointF(32, 28));
    p.drawLine(QPointF(32, 16), QPointF(21, 28));
    return QIcon(pixmap);
}

QIcon personIcon(const QColor &colour) {
    QPixmap pixmap(44, 44);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(22, 14), 8, 8);
    // Angles count in sixteenths of a degree, so 180 * 16 is half a turn. That gives the upper
    // half of an ellipse 30 high starting at y 25: shoulders from 25 down to 40, below the head,
    // which ends at 22.
    p.drawChord(QRectF(8, 25, 28, 30), 0, 180 * 16);
    return QIcon(pixmap);
}

QFrame *card() {
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("sheetCard"));
    frame->setAttribute(Qt::WA_StyledBackground);
    return frame;
}

QFrame *divider(bool vertical = false) {
    auto *line = new QFrame;
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setProperty("role", QStringLiteral("rule"));
    return line;
}

QLabel *ltrLabel(const QString &text = {}) {
    auto *label = new QLabel(text);
    label->setLayoutDirection(Qt::LeftToRight);
    // Plain text keeps markup characters in a cheque number or a reference from being read as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QCheckBox *switchRow(const QString &text) {
    auto *box = new QCheckBox(text);
    // Without focus the switch cannot take the digits and Enter that the sheet reads in
    // keyPressEvent; the text buttons, the chips and the keypad keys do the same.
    box->setFocusPolicy(Qt::NoFocus);
    box->setProperty("role", QStringLiteral("switch"));
    box->setProperty("emphasis", true);
    return box;
}

// A flat button of accent text (the theme's "text" role).
QPushButton *textButton(const QString &text) {
    auto *button = new QPushButton(text);
    button->setProperty("role", QStringLiteral("text"));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QString confirmText(ConfirmLabel label) {
    switch (label) {
    case ConfirmLabel::confirmPayment: return PaymentTexts::confirmPayment();
    case ConfirmLabel::saveCredit: return PaymentTexts::posSaveCredit();
    case ConfirmLabel::savePartial: return PaymentTexts::posSavePartial();
    case ConfirmLabel::savePaid: return PaymentTexts::posSavePaid();
    }
    return PaymentTexts::confirmPayment();
}

// Prints the saved invoice over `host`; the host's window reports a failure. Nothing of it
// depends on the payment sheet still being open.
QCoro::Task<bool> printSavedSale(QPointer<QWidget> host, std::shared_ptr<SaleRepository> sales, std::shared_ptr<PrintService> print,
                                 QString clientUuid) {
    // The arguments are taken by value because the coroutine goes on after its caller has
    // returned, and the shared pointers keep the repository and the print service alive until the
    // end. Without one of them nothing is printed.
    if (!sales || !print) co_return false;
    std::optional<SaleInvoice> invoice;
    try {
        invoice = co_await sales->invoiceByUuid(std::move(clientUuid));
    } catch (...) {
        invoice.reset();
    }
    // A lookup that throws or finds nothing ends here with false, as does a host window that
    // closed during the lookup.
    if (!invoice || !host) co_return false;
    PrintResult outcome;
    bool thrown = false;
    try {
        SaleInvoice row = *invoice;
        // The job holds its own copies of the service pointer and the invoice, so it can run
        // inside the printing dialog whatever becomes of these locals.
        std::function<QCoro::Task<PrintResult>()> job = [print, row] { return print->printSaleInvoice(row); };
        outcome = co_await withPrintingDialog<PrintResult>(host, std::move(job));
    } catch (...) {
        thrown = true;
    }
    if (thrown || !outcome.ok()) {
        const QString text = thrown ? PrintTexts::printFailed() : printMessage(outcome);
        // The host is tested again because it can close while the dialog awaits the printer, and
        // an outcome without a message of its own falls back to the general failure text.
        if (host) showError(host, text.isEmpty() ? PrintTexts::printFailed() : text);
        co_return false;
    }
    co_return true;
}

}  // namespace

// The entry gets a callback that writes a typed discount back to the sale. When the controller
// then reports a change, the handler connected further down brings the new totals into the entry.
// Both the callback and _sale hold a reference, so the controller has to live longer than the
// sheet.
PaymentSheet::PaymentSheet(QWidget *parent, SaleController &sale, bool autoPrint, std::optional<double> discountLimit,
                           std::shared_ptr<PrintService> print, bool wide)
    : QDialog(parent), _sale(sale), _printService(std::move(print)), _wide(wide), _discountLimit(discountLimit),
      _entry(discountLimit, sale.totals().currency.decimals,
             [&sale](double percent, double value) { sale.setDiscount(percent, value); }),
      _tasks(new TaskLauncher(this, QStringLiteral("payment sheet"))), _print(autoPrint),
      _symbol(sale.currencySymbol()), _language(TextTable::current().code()) {
    setObjectName(wide ? QStringLiteral("paymentSheetWide") : QStringLiteral("paymentSheetNarrow"));
    setWindowTitle(PaymentTexts::confirmPayment());
    setModal(true);

    PaymentSale figures;
    figures.grand = _sale.grandTotal();
    figures.gross = _sale.subtotal();
    figures.discountPercent = _sale.discountEffectivePercent();
    figures.hasCustomer = _sale.customer().has_value();
    figures.canSellCredit = _sale.canSellCredit();
    // The entry must know the sale before the buttons are made: the confirm button further down
    // takes its first text from _entry.confirmLabel().
    _entry.setSale(figures);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget;
    outer->addWidget(_pages);

    // ---- the form ----
    _form = new QWidget;
    auto *form = new QVBoxLayout(_form);
    form->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::m);
    form->setSpacing(AppSpace::sm);
    addSheetHandle(form);
    auto *titleRow = new QHBoxLayout;
    auto *till = new QLabel;
    till->setPixmap(payMethodIcon(QStringLiteral("cash"), AppColors::paletteOf(this).accent).pixmap(24, 24));
    titleRow->addWidget(till);
    auto *title = new QLabel(PaymentTexts::confirmPayment());
    title->setObjectName(QStringLiteral("sheetTitle"));
    AppStyle::setLook(title, {.size = TextSize::title, .weight = TextWeight::bold});
    titleRow->addWidget(title, 1);
    form->addLayout(titleRow);

    QWidget *summary = _buildSummary();
    QWidget *party = _buildParty();
    _tenderPart = new QWidget;
    auto *tender = new QVBoxLayout(_tenderPart);
    tender->setContentsMargins(0, 0, 0, 0);
    tender->setSpacing(AppSpace::sm);
    tender->addWidget(_buildCardRow());
    tender->addWidget(_buildPaidRow());
    tender->addWidget(_buildQuickRow());
    tender->addWidget(_buildKeypad());
    _extrasPart = _buildExtras();
    // A missing limit counts as 0, and neither builds a discount section. _refresh tests
    // _discountSection before it touches the section's widgets.
    QWidget *discount = _discountLimit.value_or(0) > 0 ? _buildDiscount() : nullptr;
    QWidget *printSwitch = _buildPrintSwitch();
    QWidget *fields = _buildCustomerFields();

    // The content is stretched to the width of the area and the horizontal bar is off, so a column
    // scrolls up and down but not sideways.
    auto scrolling = [](QWidget *content) {
        auto *area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidget(content);
        return area;
    };
    // Both layouts place the same widgets built above and differ in grouping: side by side,
    // customer and tenders are on one side and summary, further payments, discount, printing and
    // fields on the other.
    if (_wide) {
        auto *columns = new QHBoxLayout;
        columns->setSpacing(AppSpace::m);
        auto *first = new QWidget;
        auto *firstLayout = new QVBoxLayout(first);
        firstLayout->setContentsMargins(0, 0, AppSpace::xs, 0);
        firstLayout->setSpacing(AppSpace::sm);
        firstLayout->addWidget(party);
        firstLayout->addWidget(_tenderPart);
        firstLayout->addStretch(1);
        auto *second = new QWidget;
        auto *secondLayout = new QVBoxLayout(second);
        secondLayout->setContentsMargins(AppSpace::xs, 0, 0, 0);
        secondLayout->setSpacing(AppSpace::sm);
        secondLayout->addWidget(summary);
        secondLayout->addWidget(_extrasPart);
        if (discount) secondLayout->addWidget(discount);
        secondLayout->addWidget(printSwitch);
        secondLayout->addWidget(fields);
        secondLayout->addStretch(1);
        columns->addWidget(scrolling(first), 1);
        columns->addWidget(divider(true));
        columns->addWidget(scrolling(second), 1);
        form->addLayout(columns, 1);
    } else {
        auto *column = new QWidget;
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(AppSpace::sm);
        columnLayout->addWidget(summary);
        columnLayout->addWidget(party);
        // The further tenders belong with the other tenders in one column.
        tender->addWidget(_extrasPart);
        columnLayout->addWidget(_tenderPart);
        if (discount) columnLayout->addWidget(discount);
        columnLayout->addWidget(printSwitch);
        columnLayout->addWidget(fields);
        columnLayout->addStretch(1);
        form->addWidget(scrolling(column), 1);
    }

    auto *actions = new QHBoxLayout;
    actions->setSpacing(AppSpace::sm);
    auto *back = DialogActionButton::cancel(AccountTexts::back(), [this] {
        // QDialog::reject is called directly, past the override below; the form is replaced on
        // success, so the busy test is all this button needs.
        if (!_busy) QDialog::reject();
    });
    _back = back;
    _confirm = new DialogActionButton(confirmText(_entry.confirmLabel()), [this] { _tasks->start(_confirmFlow(), [] {}); },
                                      DialogActionKind::success, style()->standardIcon(QStyle::SP_DialogApplyButton));
    actions->addWidget(back, 2);
    actions->addWidget(_confirm, 3);
    form->addLayout(actions);
    _pages->addWidget(_form);

    _success = _buildSuccess();
    _pages->addWidget(_success);

    connect(&_sale, &ObservableSignals::changed, this, [this] {
        // With a result stored the sale has been saved, and later changes to the controller must
        // not redraw the finished form.
        if (_result) return;
        PaymentSale now;
        now.grand = _sale.grandTotal();
        now.gross = _sale.subtotal();
        now.discountPercent = _sale.discountEffectivePercent();
        now.hasCustomer = _sale.customer().has_value();
        now.canSellCredit = _sale.canSellCredit();
        _entry.setSale(now);
        _refresh();
    });
    // Enter in a text field presses nothing: no key or action of the sheet is a default button.
    for (QPushButton *button : findChildren<QPushButton *>()) button->setAutoDefault(false);
    // _refresh writes to widgets from many sections, the confirm button among them, so the first
    // call has to wait until they exist. The loop above also depends on this position, since it
    // reaches just the buttons already created.
    _refresh();
    // The form is always longer than the window: a bottom sheet takes its whole share and scrolls.
    shapeSheet(this, _wide, {.wideSize = QSize(900, 680), .heightShare = 0.92});
}

PaymentSheet::~PaymentSheet() = default;

// ---- sections ----------------------------------------------------------------------------

QWidget *PaymentSheet::_buildSummary() {
    QFrame *box = card();
    box->setObjectName(QStringLiteral("sheetCard"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::ml, AppSpace::sm);
    layout->setSpacing(AppSpace::xs);
    auto *head = new QHBoxLayout;
    _itemsLine = new QLabel;
    _piecesLine = new QLabel;
    head->addWidget(_itemsLine);
    head->addStretch(1);
    head->addWidget(_piecesLine);
    layout->addLayout(head);
    layout->addWidget(divider());
    // Left empty here; _rebuildSummaryRows fills it on each _refresh with the figures that apply
    // to the sale.
    _summaryRows = new QVBoxLayout;
    _summaryRows->setSpacing(AppSpace::xxs);
    layout->addLayout(_summaryRows);
    auto *due = new QHBoxLayout;
    auto *dueLabel = new QLabel(PaymentTexts::amountDue());
    AppStyle::setLook(dueLabel, {.size = TextSize::lead, .weight = TextWeight::bold});
    due->addWidget(dueLabel);
    due->addStretch(1);
    _amountDue = ltrLabel();
    _amountDue->setObjectName(QStringLiteral("amountDue"));
    AppStyle::setLook(_amountDue, {.size = TextSize::figureLarge, .weight = TextWeight::bold, .tone = TextTone::accent});
    due->addWidget(_amountDue);
    layout->addLayout(due);
    return box;
}

// The name and balance labels start without text: _refresh puts in those of the attached customer,
// or the cash customer text with balance and switch hidden.
QWidget *PaymentSheet::_buildParty() {
    QFrame *box = card();
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(AppSpace::ml, AppSpace::s, AppSpace::ml, AppSpace::s);
    layout->setSpacing(AppSpace::xxs);
    auto *row = new QHBoxLayout;
    auto *person = new QLabel;
    person->setPixmap(personIcon(AppColors::paletteOf(this).accent).pixmap(22, 22));
    row->addWidget(person);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    _partyName = new QLabel;
    _partyName->setObjectName(QStringLiteral("partyName"));
    AppStyle::setWeight(_partyName, TextWeight::bold);
    names->addWidget(_partyName);
    _partyBalance = new QLabel;
    _partyBalance->setObjectName(QStringLiteral("partyBalance"));
    AppStyle::setLook(_partyBalance, {.size = TextSize::caption, .tone = TextTone::secondary});
    names->addWidget(_partyBalance);
    row->addLayout(names, 1);
    auto *pick = textButton(CustomerTexts::posPickCustomer());
    pick->setObjectName(QStringLiteral("pickCustomer"));
    connect(pick, &QPushButton::clicked, this, [this] { _tasks->start(_pickCustomerFlow(), [] {}); });
    _pickCustomer = pick;
    row->addWidget(pick);
    layout->addLayout(row);
    _collectedRow = new QWidget;
    auto *collected = new QVBoxLayout(_collectedRow);
    collected->setContentsMargins(0, AppSpace::xxs, 0, 0);
    collected->setSpacing(0);
    _collectedSwitch = switchRow(PaymentTexts::posCollected());
    _collectedSwitch->setObjectName(QStringLiteral("collectedSwitch"));
    connect(_collectedSwitch, &QCheckBox::toggled, this, [this](bool on) {
        // A toggle that already matches the entry is not a new choice and needs no redraw.
        if (on == _entry.collected()) return;
        _entry.setCollected(on);
        _refresh();
    });
    collected->addWidget(_collectedSwitch);
    _collectedHint = new QLabel;
    _collectedHint->setWordWrap(true);
    AppStyle::setLook(_collectedHint, {.size = TextSize::caption, .tone = TextTone::secondary});
    collected->addWidget(_collectedHint);
    layout->addWidget(_collectedRow);
    return box;
}

QWidget *PaymentSheet::_buildCardRow() {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::sm);
    auto *cardTile = new AmountTile(PaymentTexts::cardAmountLabel(), true, [this] {
        // Moving the focus to the sheet takes it from a text field, so that the digits typed next
        // reach keyPressEvent and the tile just chosen.
        setFocus();
        _entry.selectCard();
        _refresh();
    });
    cardTile->setObjectName(QStringLiteral("amountTile"));
    cardTile->setProperty("tile", QStringLiteral("card"));
    _cardTile = cardTile;
    _cardValue = cardTile->value();
    auto *dueTile = new AmountTile(PaymentTexts::cashDueLabel(), false, {});
    dueTile->setProperty("tile", QStringLiteral("cashDue"));
    _cashDueValue = dueTile->value();
    layout->addWidget(cardTile, 1);
    layout->addWidget(dueTile, 1);
    return row;
}

QWidget *PaymentSheet::_buildPaidRow() {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::sm);
    auto *paidTile = new AmountTile(PaymentTexts::amountPaid(), true, [this] {
        setFocus();
        _entry.selectCash();
        _refresh();
    });
    paidTile->setProperty("tile", QStringLiteral("paid"));
    _paidTile = paidTile;
    _paidValue = paidTile->value();
    // The change tile takes no taps; its figure and its colour come from _entry.difference() in
    // _refresh.
    auto *changeTile = new AmountTile(PaymentTexts::changeLabel(), false, {});
    changeTile->setProperty("tile", QStringLiteral("change"));
    _changeTile = changeTile;
    _changeValue = changeTile->value();
    layout->addWidget(paidTile, 1);
    layout->addWidget(changeTile, 1);
    return row;
}

QWidget *PaymentSheet::_buildQuickRow() {
    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::s);
    auto chip = [](const QString &text, bool filled) {
        auto *button = new QPushButton(text);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedHeight(40);
        button->setMinimumWidth(64);
        button->setLayoutDirection(Qt::LeftToRight);
        AppStyle::mark(button, "role", filled ? QStringLiteral("exactChip") : QStringLiteral("amountChip"));
        return button;
    };
    // The text is left out because it depends on the sale; _refresh sets it from
    // _entry.exactLabel().
    auto *exact = chip(QString(), true);
    exact->setObjectName(QStringLiteral("exactChip"));
    connect(exact, &QPushButton::clicked, this, [this] {
        _entry.setExact();
        _refresh();
    });
    _exactChip = exact;
    layout->addWidget(exact);
    for (double amount : PaymentEntry::kQuick) {
        auto *button = chip(QString::number(amount), false);
        // quickChip finds the button by this name. A whole amount of type double is written
        // without decimals, so 50.0 gives quickChip_50, the name quickChip(50) looks for.
        button->setObjectName(QStringLiteral("quickChip_") + QString::number(amount));
        connect(button, &QPushButton::clicked, this, [this, amount] {
            _entry.addQuick(amount);
            _refresh();
        });
        _quickChips.push_back(button);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // The height is 12 more than that of a chip, which leaves room for a scroll bar when the chips
    // are wider than the sheet.
    area->setFixedHeight(52);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(content);
    return area;
}

QWidget *PaymentSheet::_buildKeypad() {
    auto *pad = new QWidget;
    pad->setObjectName(QStringLiteral("numpad"));
    // Fixed left to right, so that 1 2 3 keeps its order in a right-to-left window.
    pad->setLayoutDirection(Qt::LeftToRight);
    auto *grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(AppSpace::s);
    const AppPalette &colours = AppColors::paletteOf(this);
    const QString keys[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", QString::fromUtf8(kBackspace)};
    for (int i = 0; i < 12; ++i) {
        const QString text = keys[i];
        auto *key = new QPushButton;
        key->setObjectName(QStringLiteral("numKey_") + text);
        key->setFocusPolicy(Qt::NoFocus);
        key->setMinimumHeight(44);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (text == QLatin1String("C")) {
            key->setText(text);
            AppStyle::mark(key, "role", QStringLiteral("clearKey"));
        } else if (i == 11) {
            key->setIcon(backspaceIcon(colours.text));
            key->setIconSize(QSize(22, 22));
            AppStyle::mark(key, "role", QStringLiteral("backKey"));
        } else {
            key->setText(text);
            AppStyle::mark(key, "role", QStringLiteral("numKey"));
        }
        // The text is captured by value, since the loop's variable is gone when the key is
        // pressed. The keyboard path calls tapKey with the same strings.
        connect(key, &QPushButton::clicked, this, [this, text] { tapKey(text); });
        _keys.push_back(key);
        // Three keys to a row: index 4, the key 5, goes to row 1 and column 1, and index 11, the
        // backspace, to row 3 and column 2.
        grid->addWidget(key, i / 3, i % 3);
    }
    return pad;
}

QWidget *PaymentSheet::_buildExtras() {
    const PaymentSheetStrings s = PaymentSheetStrings::current();
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::xs);
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(s.otherPayments());
    AppStyle::setWeight(title, TextWeight::bold);
    head->addWidget(title);
    head->addStretch(1);
    auto *add = textButton(QStringLiteral("+ ") + s.addPayment());
    add->setObjectName(QStringLiteral("addPayment"));
    connect(add, &QPushButton::clicked, this, [this] { _tasks->start(_addPaymentFlow(), [] {}); });
    _addPayment = add;
    head->addWidget(add);
    layout->addLayout(head);
    _extraRows = new QVBoxLayout;
    _extraRows->setSpacing(AppSpace::xs);
    layout->addLayout(_extraRows);
    // The text is fixed; _refresh shows the label when _entry.tendersExceed() says so.
    _tendersError = new QLabel(s.tendersExceedTotal());
    _tendersError->setObjectName(QStringLiteral("tendersError"));
    _tendersError->setWordWrap(true);
    AppStyle::setLook(_tendersError, {.weight = TextWeight::bold, .tone = TextTone::error});
    _tendersError->hide();
    layout->addWidget(_tendersError);
    return box;
}

QWidget *PaymentSheet::_buildDiscount() {
    QFrame *box = card();
    _discountSection = box;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(AppSpace::ml, AppSpace::s, AppSpace::ml, AppSpace::s);
    layout->setSpacing(AppSpace::xs);
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(SaleTexts::discountLabel());
    AppStyle::setWeight(title, TextWeight::bold);
    head->addWidget(title);
    head->addStretch(1);
    auto toggle = [](const QString &text) {
        auto *button = new QPushButton(text);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty("role", QStringLiteral("chip"));
        return button;
    };
    auto *percent = toggle(SaleTexts::discountPercentMode());
    percent->setObjectName(QStringLiteral("discountPercent"));
    auto *value = toggle(SaleTexts::discountValueMode());
    value->setObjectName(QStringLiteral("discountValue"));
    // A checkable button flips itself on a click, so pressing the active mode again would switch
    // it off. setPercentMode ends in _refresh, which sets both buttons from the entry and so keeps
    // exactly one checked.
    connect(percent, &QPushButton::clicked, this, [this] { setPercentMode(true); });
    connect(value, &QPushButton::clicked, this, [this] { setPercentMode(false); });
    _percentButton = percent;
    _valueButton = value;
    head->addWidget(percent);
    head->addWidget(value);
    layout->addLayout(head);
    _discountField = new QLineEdit;
    _discountField->setObjectName(QStringLiteral("discountField"));
    // The field displays the entry's text and is not typed into: digits arrive through tapKey
    // while the discount is the target. The event filter turns a tap on it into that choice,
    // because QLineEdit has no clicked signal to connect to.
    _discountField->setReadOnly(true);
    _discountField->setFocusPolicy(Qt::NoFocus);
    _discountField->setLayoutDirection(Qt::LeftToRight);
    _discountField->installEventFilter(this);
    layout->addWidget(_discountField);
    _discountError = new QLabel(PaymentTexts::discountExceedsLimit());
    _discountError->setObjectName(QStringLiteral("discountError"));
    AppStyle::setLook(_discountError, {.size = TextSize::caption, .tone = TextTone::error});
    _discountError->hide();
    layout->addWidget(_discountError);
    return box;
}

QWidget *PaymentSheet::_buildPrintSwitch() {
    QFrame *box = card();
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(AppSpace::ml, AppSpace::s, AppSpace::ml, AppSpace::s);
    _printSwitch = switchRow(PaymentTexts::printReceipt());
    _printSwitch->setObjectName(QStringLiteral("printSwitch"));
    _printSwitch->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Set before the connection, so the starting state does not run the handler. _print is read
    // once the sale is saved.
    _printSwitch->setChecked(_print);
    connect(_printSwitch, &QCheckBox::toggled, this, [this](bool on) { _print = on; });
    layout->addWidget(_printSwitch);
    return box;
}

QWidget *PaymentSheet::_buildCustomerFields() {
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::s);
    // Name and mobile share a widget of their own so that _refresh can hide them when a customer
    // is attached while the note stays.
    _walkInFields = new QWidget;
    auto *walkIn = new QVBoxLayout(_walkInFields);
    walkIn->setContentsMargins(0, 0, 0, 0);
    walkIn->setSpacing(AppSpace::s);
    _name = new QLineEdit;
    _name->setObjectName(QStringLiteral("customerName"));
    _name->setPlaceholderText(PaymentTexts::customerNameOptional());
    _mobile = new QLineEdit;
    _mobile->setObjectName(QStringLiteral("customerMobile"));
    _mobile->setPlaceholderText(PaymentTexts::customerMobileOptional());
    _mobile->setLayoutDirection(Qt::LeftToRight);
    _mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    connect(_name, &QLineEdit::returnPressed, _mobile, [this] { _mobile->setFocus(); });
    walkIn->addWidget(_name);
    walkIn->addWidget(_mobile);
    layout->addWidget(_walkInFields);
    _notes = new QLineEdit;
    _notes->setObjectName(QStringLiteral("invoiceNote"));
    _notes->setPlaceholderText(PaymentTexts::notesOptional());
    layout->addWidget(_notes);
    return box;
}

QWidget *PaymentSheet::_buildSuccess() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("paymentSuccess"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::m, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    addSheetHandle(layout);
    layout->addStretch(1);
    auto *badge = new QLabel(QStringLiteral("\u2713"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(72, 72);
    badge->setObjectName(QStringLiteral("successMark"));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    _successTitle = new QLabel;
    _successTitle->setObjectName(QStringLiteral("successTitle"));
    _successTitle->setAlignment(Qt::AlignCenter);
    AppStyle::setLook(_successTitle, {.size = TextSize::title, .weight = TextWeight::bold});
    layout->addWidget(_successTitle);
    auto *sync = new QLabel(QStringLiteral("\u2601 ") + PaymentTexts::awaitingSync());
    sync->setAlignment(Qt::AlignCenter);
    AppStyle::setLook(sync, {.size = TextSize::caption, .tone = TextTone::warning});
    layout->addWidget(sync);
    auto *changeBox = new QFrame;
    changeBox->setObjectName(QStringLiteral("changeBox"));
    changeBox->setAttribute(Qt::WA_StyledBackground);
    auto *changeLayout = new QVBoxLayout(changeBox);
    auto *changeLabel = new QLabel(PaymentTexts::changeLabel());
    changeLabel->setAlignment(Qt::AlignCenter);
    changeLayout->addWidget(changeLabel);
    _successChange = ltrLabel();
    _successChange->setObjectName(QStringLiteral("successChange"));
    _successChange->setAlignment(Qt::AlignCenter);
    AppStyle::setLook(_successChange, {.size = TextSize::display, .weight = TextWeight::bold, .tone = TextTone::success});
    changeLayout->addWidget(_successChange);
    layout->addWidget(changeBox);
    _successTenders = new QLabel;
    _successTenders->setObjectName(QStringLiteral("successTenders"));
    _successTenders->setAlignment(Qt::AlignCenter);
    _successTenders->setWordWrap(true);
    _successTenders->hide();
    layout->addWidget(_successTenders);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    auto *reprint = new DialogActionButton(PaymentTexts::reprint(), [this] {
        // The printing uses the stored result, not the form, so it can be repeated as long as the
        // success page is open.
        if (_result) _printReceipt(*_result);
    }, DialogActionKind::neutral, style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    _reprint = reprint;
    // accept ends the dialog, and the finished handler in showPaymentSheet picks up the answer.
    auto *newSale = new DialogActionButton(PaymentTexts::newSale(), [this] { accept(); }, DialogActionKind::primary);
    _newSale = newSale;
    buttons->addWidget(reprint, 1);
    buttons->addWidget(newSale, 1);
    layout->addLayout(buttons);
    return page;
}

// ---- drawing -----------------------------------------------------------------------------

std::vector<std::pair<QString, QString>> PaymentSheet::summaryRows() const {
    std::vector<std::pair<QString, QString>> rows;
    for (int i = 0; i < _summaryRows->count(); ++i) {
        QLayout *row = _summaryRows->itemAt(i)->layout();
        // A row built by _rebuildSummaryRows has three items: label, stretch, value. That is why
        // the value is at 2 and shorter rows are skipped. Amounts are returned with their
        // embedding marks.
        if (!row || row->count() < 3) continue;
        auto *label = qobject_cast<QLabel *>(row->itemAt(0)->widget());
        auto *value = qobject_cast<QLabel *>(row->itemAt(2)->widget());
        if (label && value) rows.emplace_back(label->text(), value->text());
    }
    return rows;
}

int PaymentSheet::extraRowCount() const { return _extraRows->count(); }

void PaymentSheet::_rebuildSummaryRows() {
    // Each entry is a layout of its own, and deleting a layout leaves its widgets alive, so the
    // labels are deleted before the layout that held them.
    while (QLayoutItem *item = _summaryRows->takeAt(0)) {
        if (QLayout *row = item->layout()) {
            while (QLayoutItem *part = row->takeAt(0)) {
                delete part->widget();
                delete part;
            }
        }
        delete item;
    }
    const AppPalette &colours = AppColors::paletteOf(this);
    auto add = [this, &colours](const QString &label, const QString &amount, bool red) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(label));
        row->addStretch(1);
        QLabel *value = ltrLabel(lrm(amount));
        if (red) AppStyle::setTone(value, TextTone::error);
        row->addWidget(value);
        _summaryRows->addLayout(row);
    };
    add(SaleTexts::subtotalLabel(), money(_symbol, _sale.subtotal()), false);
    const double promo = _sale.promoDiscount();
    if (promo > 0) add(SaleTexts::promoDiscountLabel(), money(_symbol, -promo), true);
    // The cashier's discounts, on lines and on the invoice, as the cart shows them.
    const double discount = _sale.lineDiscounts() + _sale.discountAmount();
    // Double sums can leave a tiny residue instead of 0; the threshold keeps that from showing as
    // a row.
    if (discount > 0.0000005) add(SaleTexts::discountLabel(), money(_symbol, -discount), true);
    const double tax = _sale.taxAmount();
    if (tax > 0) add(SaleTexts::taxLabel(), money(_symbol, tax), false);
    const double rounding = _sale.roundingAmount();
    // Rounding can go either way, so its size is tested: -0.03 gets a row, 0.004 is below half a
    // hundredth and gets none.
    if (std::fabs(rounding) >= 0.005) add(PaymentSheetStrings::current().rounding(), money(_symbol, rounding), false);
}

void PaymentSheet::_rebuildExtraRows() {
    // _refresh runs on every key, so rows whose payments did not change are kept and just their
    // remove buttons follow the busy flag. With no payments, now or before, this branch is taken
    // too and nothing is built.
    if (_shownExtras == _entry.extras() && _extraRows->count() == static_cast<int>(_shownExtras.size())) {
        for (int i = 0; i < _extraRows->count(); ++i) {
            if (auto *remove = _extraRows->itemAt(i)->widget()->findChild<QToolButton *>()) remove->setEnabled(!_busy);
        }
        return;
    }
    _shownExtras = _entry.extras();
    while (QLayoutItem *item = _extraRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const PaymentSheetStrings s = PaymentSheetStrings::current();
    const AppPalette &colours = AppColors::paletteOf(this);
    for (int i = 0; i < static_cast<int>(_shownExtras.size()); ++i) {
        const PosPayment &p = _shownExtras[static_cast<std::size_t>(i)];
        const QString code = QString::fromStdString(p.method);
        QFrame *row = card();
        row->setObjectName(QStringLiteral("sheetCard"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(AppSpace::sm, AppSpace::xs, AppSpace::xs, AppSpace::xs);
        auto *icon = new QLabel;
        icon->setPixmap(payMethodIcon(code, colours.accent).pixmap(22, 22));
        layout->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(new QLabel(payMethodLabel(code, _language)));
        QString second;
        // A cheque is described by number and due date, and takes precedence over a reference; a
        // payment with neither gets no second line.
        if (p.cheque) {
            second = QString::fromStdString(p.cheque->number) + QStringLiteral(" · ") + QString::fromStdString(p.cheque->dueDate);
        } else if (p.reference) {
            second = QString::fromStdString(*p.reference);
        }
        if (!second.isEmpty()) {
            QLabel *line = ltrLabel(second);
            AppStyle::setLook(line, {.size = TextSize::caption, .tone = TextTone::secondary});
            texts->addWidget(line);
        }
        layout->addLayout(texts, 1);
        layout->addWidget(ltrLabel(lrm(money(_symbol, entryNumber(p.amount)))));
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("removePayment"));
        remove->setText(QStringLiteral("\u2715"));
        remove->setToolTip(s.remove());
        remove->setFocusPolicy(Qt::NoFocus);
        remove->setAutoRaise(true);
        remove->setEnabled(!_busy);
        // The captured index stays valid because a changed list rebuilds all rows: when row 0 of
        // three is removed, the other two are created again as 0 and 1.
        connect(remove, &QToolButton::clicked, this, [this, i] { removeExtra(i); });
        layout->addWidget(remove);
        _extraRows->addWidget(row);
    }
}

// Redraws the form from what the entry and the sale report, which is why the methods that alter
// the entry end with it. It needs the widgets of the sections to exist.
void PaymentSheet::_refresh() {
    const std::optional<PosCustomer> &customer = _sale.customer();
    _itemsLine->setText(SaleTexts::tabItems() + QStringLiteral(": ") + QString::number(_sale.lines().size()));
    _piecesLine->setText(PaymentTexts::piecesLabel() + QStringLiteral(": ") + QString::fromStdString(fmtQty(_sale.totalQty())));
    _rebuildSummaryRows();
    _amountDue->setText(lrm(money(_symbol, _entry.sale().grand)));

    const auto amountText = [this](double v) {
        QString text = QString::fromStdString(_entry.fmt(v));
        return _symbol.isEmpty() ? text : text + QLatin1Char(' ') + _symbol;
    };
    if (customer) {
        _partyName->setText(QString::fromStdString(customer->customerName));
        QString line = CustomerTexts::posBalance() + QStringLiteral(": ") + amountText(customer->balance);
        if (customer->creditLimit) {
            line += QStringLiteral("  \u2022  ") + CustomerTexts::posCreditLimit() + QStringLiteral(": ") + amountText(*customer->creditLimit);
        }
        _partyBalance->setText(line);
        _partyBalance->show();
        _collectedRow->show();
        const bool credit = _sale.canSellCredit();
        _collectedHint->setText(credit ? PaymentTexts::posCollectedHint() : PaymentTexts::posCreditNotAllowed());
        // setChecked would emit toggled; the blocker stops this update from arriving at the
        // handler as if the cashier had switched.
        const QSignalBlocker quiet(_collectedSwitch);
        _collectedSwitch->setChecked(_entry.collected());
        // When credit cannot be sold, the switch still shows the entry's state but cannot be
        // changed.
        _collectedSwitch->setEnabled(credit && !_busy);
    } else {
        _partyName->setText(CustomerTexts::posCashCustomer());
        _partyBalance->hide();
        _collectedRow->hide();
    }
    _pickCustomer->setEnabled(!_busy);

    const bool onCredit = _entry.onCredit();
    _tenderPart->setVisible(!onCredit);
    // In the wide layout the further payments stand in the other column, outside _tenderPart, so
    // hiding that part alone would leave them visible.
    _extrasPart->setVisible(!onCredit);
    const TextTone accent = TextTone::accentOnTint;
    const TextTone normal = TextTone::primary;
    // The tile that receives the digits is tinted with the accent; with the discount as target
    // both tiles are normal and the discount field carries the mark instead.
    static_cast<AmountTile *>(_cardTile)->setTone(_entry.target() == PayTarget::card ? accent : normal);
    static_cast<AmountTile *>(_paidTile)->setTone(_entry.target() == PayTarget::cash ? accent : normal);
    _cardValue->setText(lrm(money(_symbol, _entry.cardValue())));
    _cashDueValue->setText(lrm(money(_symbol, _entry.cashDue())));
    _paidValue->setText(lrm(money(_symbol, _entry.paidValue())));
    const double difference = _entry.difference();
    // An exact payment gives 0 and counts as change, in the success colour; a shortfall turns the
    // tile to the error colour.
    static_cast<AmountTile *>(_changeTile)->setTone(difference >= 0 ? TextTone::success : TextTone::error);
    _changeValue->setText((difference < -PaymentEntry::kZero ? kLrm : QString()) + lrm(money(_symbol, difference)));
    _exactChip->setText(QString::fromStdString(_entry.exactLabel()));

    _addPayment->setEnabled(!_busy);
    _rebuildExtraRows();
    _tendersError->setVisible(_entry.tendersExceed());

    if (_discountSection) {
        _percentButton->setChecked(_entry.percentMode());
        _valueButton->setChecked(!_entry.percentMode());
        _discountField->setText(QString::fromStdString(_entry.discountText()));
        _discountField->setPlaceholderText(_entry.percentMode() ? QStringLiteral("%") : _symbol);
        const bool targeted = _entry.target() == PayTarget::discount;
        AppStyle::mark(_discountField, "targeted", targeted);
        _discountError->setVisible(_entry.overDiscountLimit());
    }
    // Hiding does not clear the fields, so typed text returns when the customer is removed.
    _walkInFields->setVisible(!customer);

    _back->setEnabled(!_busy);
    _confirm->setText(confirmText(_entry.confirmLabel()));
    _confirm->setEnabled(_entry.confirmEnabled(_busy));
    _confirm->setBusy(_busy);
}

void PaymentSheet::_setBusy(bool busy) {
    // The flag is set before the redraw, because _refresh derives the enabled state of the buttons
    // from it.
    _busy = busy;
    _refresh();
}

// ---- actions -----------------------------------------------------------------------------

QAbstractButton *PaymentSheet::key(const QString &text) const {
    // Finds a keypad key by the object name given in _buildKeypad; a text without a key gives
    // null.
    return findChild<QAbstractButton *>(QStringLiteral("numKey_") + text);
}

QAbstractButton *PaymentSheet::quickChip(int amount) const {
    return findChild<QAbstractButton *>(QStringLiteral("quickChip_") + QString::number(amount));
}

void PaymentSheet::tapKey(const QString &key) {
    // What a digit changes depends on the target chosen in the entry: card, cash or discount. The
    // keyboard path passes digits and the backspace string, so the clear branch is reached from
    // the keypad.
    if (key == QLatin1String("C")) {
        _entry.clear();
    } else if (key == QString::fromUtf8(kBackspace)) {
        _entry.backspace();
    } else {
        _entry.tapKey(key.toStdString());
    }
    _refresh();
}

void PaymentSheet::addExtra(PosPayment payment) {
    _entry.addExtra(std::move(payment));
    _refresh();
}

void PaymentSheet::removeExtra(int index) {
    // The payments were already copied into the request when the save began, so the form must keep
    // showing the same list.
    if (_busy) return;
    _entry.removeExtra(index);
    _refresh();
}

void PaymentSheet::setPercentMode(bool percent) {
    _entry.setPercentMode(percent);
    _refresh();
}

bool PaymentSheet::eventFilter(QObject *watched, QEvent *event) {
    // A tap on the discount field targets the discount.
    if (watched == _discountField && event->type() == QEvent::MouseButtonRelease) {
        setFocus();
        _entry.selectDiscount();
        _refresh();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PaymentSheet::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The sheet itself takes the keys: digits type the amount, Enter confirms. A button that a
    // dialog would focus first must not take the Enter meant for the payment.
    QTimer::singleShot(0, this, [this] {
        // The zero timer runs after the dialog has placed its own first focus. A text field that
        // already has the focus keeps it, and so does the success page, where the new sale button
        // has it.
        if (_pages->currentWidget() != _success && !qobject_cast<QLineEdit *>(focusWidget())) setFocus(Qt::OtherFocusReason);
    });
}

void PaymentSheet::keyPressEvent(QKeyEvent *event) {
    // The keyboard's digits work as the keypad's, unless a text field takes them.
    const QString text = event->text();
    // isDigit also accepts digits of other scripts, such as the Arabic-Indic ones; the test below
    // 128 lets through 0 to 9 alone, the characters the keypad uses.
    if (text.size() == 1 && text[0].isDigit() && text[0].unicode() < 128) {
        tapKey(text);
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        tapKey(QString::fromUtf8(kBackspace));
        return;
    }
    // Enter confirms the payment, and on the success view starts the new sale; a text field
    // that has the focus keeps its own Enter.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier) && !qobject_cast<QLineEdit *>(focusWidget())) {
        // Enter from the number pad carries KeypadModifier and is accepted, while Enter with Ctrl,
        // Alt or Shift falls through to QDialog. The focus test is needed because a QLineEdit
        // passes Enter on to its parent after reporting it, which would confirm the payment from a
        // name field.
        QAbstractButton *target = _pages->currentWidget() == _success ? _newSale : static_cast<QAbstractButton *>(_confirm);
        if (target && target->isEnabled()) target->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PaymentSheet::reject() {
    if (_busy && !_result) return;  // the sale is being written: it must reach the screen
    // After a save, Escape or closing means the same as the new sale button, so the sheet ends
    // accepted. _busy stays set after a successful save, which is why the test above and the one
    // in closeEvent look at _result too.
    if (_result) {
        accept();
        return;
    }
    QDialog::reject();
}

void PaymentSheet::closeEvent(QCloseEvent *event) {
    if (_busy && !_result) {
        event->ignore();
        return;
    }
    // QDialog's handler calls reject, so closing the window on the success page ends in accept as
    // well.
    QDialog::closeEvent(event);
}

QCoro::Task<void> PaymentSheet::_pickCustomerFlow() {
    // The sheet can be destroyed while a coroutine waits. self is therefore tested first after
    // each wait, and isVisible, a member call, comes after it.
    QPointer<PaymentSheet> self = this;
    if (_busy) co_return;
    PosCustomerDirectory directory = _sale.customers();
    const bool attached = _sale.customer().has_value();
    std::optional<CustomerPick> pick = co_await showCustomerPicker(this, std::move(directory), attached);
    if (!self || !isVisible() || !pick) co_return;
    // A cancelled picker gives no pick at all; a pick whose customer is empty is a choice too and
    // is passed on to setCustomer.
    std::optional<PosCustomer> chosen = pick->customer;
    co_await _sale.setCustomer(std::move(chosen));
    if (!self || !isVisible()) co_return;
    _entry.chooseCollected();
    _refresh();
}

QCoro::Task<void> PaymentSheet::_addPaymentFlow() {
    QPointer<PaymentSheet> self = this;
    if (_busy) co_return;
    PosConfig config = _sale.config();
    QString symbol = _symbol;
    // The figures are read before the further sheet opens and handed over as values, the cash
    // still due and the cap for a further payment among them.
    const double due = _entry.cashDue();
    const double cap = _entry.extraCap();
    const int decimals = _entry.decimals();
    std::optional<PosPayment> payment = co_await showAddPaymentSheet(this, std::move(config), std::move(symbol), due, cap, decimals);
    if (!self || !isVisible() || !payment) co_return;
    addExtra(std::move(*payment));
}

QCoro::Task<bool> PaymentSheet::_askWarning(QString message, std::vector<std::pair<QString, QString>> rows, QString confirmLabel,
                                            QString title) {
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("paymentWarning"));
    dialog->setModal(true);
    dialog->setMinimumWidth(360);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(AppSpace::xlPlus, AppSpace::lPlus, AppSpace::xlPlus, AppSpace::l);
    layout->setSpacing(AppSpace::sm);
    auto *icon = new QLabel(QStringLiteral("\u26A0"));
    icon->setAlignment(Qt::AlignCenter);
    AppStyle::setLook(icon, {.size = TextSize::glyph, .tone = TextTone::warning});
    layout->addWidget(icon);
    if (!title.isEmpty()) {
        auto *head = new QLabel(title);
        head->setAlignment(Qt::AlignCenter);
        AppStyle::setLook(head, {.size = TextSize::subtitle, .weight = TextWeight::bold});
        layout->addWidget(head);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // With several rows the last is the one that matters: it gets a rule above it and a bold
        // error-coloured figure. For total, paid and remaining that is the remaining amount; a
        // single row is left plain.
        if (i + 1 == rows.size() && rows.size() > 1) layout->addWidget(divider());
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(rows[i].first));
        row->addStretch(1);
        QLabel *value = ltrLabel(lrm(rows[i].second));
        if (i + 1 == rows.size() && rows.size() > 1) AppStyle::setLook(value, {.weight = TextWeight::bold, .tone = TextTone::error});
        row->addWidget(value);
        layout->addLayout(row);
    }
    auto *text = new QLabel(message);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *cancel = DialogActionButton::cancel(AccountTexts::back());
    auto *yes = new DialogActionButton(confirmLabel, [dialog] { dialog->accept(); }, DialogActionKind::warning);
    layout->addWidget(new DialogActionsRow({cancel, yes}));
    const int answer = co_await runModal(dialog);
    // An answer other than Accepted counts as no, so leaving the question stops the payment.
    co_return answer == QDialog::Accepted;
}

QCoro::Task<void> PaymentSheet::_confirmFlow() {
    QPointer<PaymentSheet> self = this;
    // Enter and a click can both arrive here, so the flow does its own check. false is passed
    // because _busy has just been tested.
    if (_busy || !_entry.confirmEnabled(false)) co_return;
    if (_sale.customer()) {
        // The credit questions need an account, so a sale without a customer goes straight to the
        // save.
        const AccountSplit split = _entry.accountSplit();
        const CreditVerdict verdict = co_await _sale.creditVerdict(split.onAccount);
        if (!self || !isVisible()) co_return;
        // block ends the payment before anything is saved, and the form stays as it was for
        // another try; warn leaves the decision to the cashier.
        if (verdict == CreditVerdict::block) {
            showError(this, PaymentTexts::posCreditBlock());
            co_return;
        }
        if (verdict == CreditVerdict::warn) {
            QString message = PaymentTexts::posCreditWarn();
            QString label = PaymentTexts::confirmPayment();
            const bool yes = co_await _askWarning(std::move(message), {}, std::move(label), QString());
            if (!self || !isVisible() || !yes) co_return;
        }
        // Part of the total is left on the account although the sale is not a plain credit sale.
        // With a total of 100 and 30 on the account the rows read 100, 70 and 30, and the cashier
        // has to agree. A remainder up to kZero is ignored.
        if (!_entry.onCredit() && split.onAccount > PaymentEntry::kZero) {
            const double grand = _entry.sale().grand;
            std::vector<std::pair<QString, QString>> rows;
            rows.emplace_back(PaymentTexts::posPartialTotal(), money(_symbol, grand));
            rows.emplace_back(PaymentTexts::posPartialPaid(), money(_symbol, grand - split.onAccount));
            rows.emplace_back(PaymentTexts::posPartialRemaining(), money(_symbol, split.onAccount));
            QString hint = PaymentTexts::posPartialHint();
            // The customer is looked up again, since the sale could have lost it while the warning
            // was open; the name is then empty.
            hint.replace(QStringLiteral("{n}"), QString::fromStdString(_sale.customer() ? _sale.customer()->customerName : std::string()));
            QString label = PaymentTexts::posPartialConfirm();
            QString title = PaymentTexts::posPartialTitle();
            const bool yes = co_await _askWarning(std::move(hint), std::move(rows), std::move(label), std::move(title));
            if (!self || !isVisible() || !yes) co_return;
        }
    }
    // Checked again: the sale may have changed while a dialog asked.
    if (_busy || !_entry.confirmEnabled(false)) co_return;
    // Set before the save is awaited and with no wait after the check above, so a second Enter or
    // click finds _busy and stops at the top.
    _setBusy(true);
    PayRequest request;
    request.collected = _entry.collected();
    request.amountPaid = _entry.amountPaid();
    request.cardAmount = _entry.cardValue();
    request.extraPayments = _entry.extras();
    request.customerName = _name->text();
    request.customerMobile = _mobile->text();
    request.notes = _notes->text();
    std::optional<PaymentResult> outcome = co_await _sale.payAndSave(std::move(request));
    // isVisible is not tested here: the sale may already be saved, and its result has to be stored
    // even when the sheet is hidden.
    if (!self) co_return;
    if (!outcome) {
        // A failed save unlocks the form with the input in place, so the cashier can try again.
        _setBusy(false);
        showError(this, PaymentTexts::saleSaveFailed());
        co_return;
    }
    // The result is stored first because printing and the success page read it. From here the
    // change handler leaves the form alone, and closing the sheet counts as accepted.
    _result = std::move(outcome);
    // Printing is started but not awaited, so the success page appears without waiting for the
    // printer.
    if (_print) _printReceipt(*_result);
    _showSuccess();
    emit saved();
}

void PaymentSheet::_printReceipt(PaymentResult result) {
    // The window under the sheet hosts the printing and its message.
    QWidget *host = parentWidget() ? parentWidget()->window() : window();
    QPointer<PaymentSheet> self = this;
    QCoro::Task<bool> printing = printSavedSale(host, _sale.salesRepository(), _printService, result.clientUuid);
    _tasks->start(std::move(printing), [self](bool ok) {
        // By the time printing ends the sheet may be closed, and then the signal has no sender.
        if (self) emit self->printEnded(ok);
    });
}

void PaymentSheet::_showSuccess() {
    const PaymentResult &r = *_result;
    _successTitle->setText(SaleTexts::invoiceSavedNumber(r.number));
    _successChange->setText(lrm(money(_symbol, r.change)));
    // The list of tenders appears from two on; a sale paid in one way shows the change alone.
    if (r.payments.size() >= 2) {
        QStringList parts;
        for (const PosPayment &p : r.payments) {
            parts << payMethodLabel(QString::fromStdString(p.method), _language) + QStringLiteral(": ") +
                         lrm(money(_symbol, entryNumber(p.amount)));
        }
        _successTenders->setText(parts.join(QStringLiteral("  \u00B7  ")));
        _successTenders->show();
    } else {
        _successTenders->hide();
    }
    // keyPressEvent tells the two states apart by the current page, so this switch is what turns
    // Enter from confirming to starting the new sale.
    _pages->setCurrentWidget(_success);
    // Enter (or Space) now starts the new sale.
    _newSale->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<std::optional<PaymentResult>> showPaymentSheet(QWidget *context, bool autoPrint, SaleController &sale,
                                                           std::optional<double> discountLimit, std::shared_ptr<PrintService> print) {
    // Cleared before the sheet is built, because the constructor reads the discount and the totals
    // from the sale. An earlier invoice discount is thus not carried into a new attempt.
    sale.clearDiscount();
    const bool wide = opensWideSheet(context);
    auto *sheet = new PaymentSheet(context, sale, autoPrint, discountLimit, std::move(print), wide);
    std::optional<PaymentResult> answer;
    // The answer is copied when the dialog finishes, so it does not matter whether the sheet still
    // exists after runModal. The reference to the local holds because this coroutine waits until
    // then. Without a finished signal the answer stays empty.
    QObject::connect(sheet, &QDialog::finished, sheet, [sheet, &answer] { answer = sheet->answer(); });
    co_await runModal(sheet);
    co_return answer;
}

}  // namespace kelu

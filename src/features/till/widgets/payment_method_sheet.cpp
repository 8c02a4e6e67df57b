/*
 * Draws the method pictures and runs the sheet that collects one tender. chooseMethod and
 * setDueDate change stored state and then call _refresh, which brings the chips, the account row,
 * the cheque box and the date button in line with it, while the text fields are read only on
 * submit. submit packs them for buildExtraTender: a good result is stored and closes the dialog,
 * an error keeps it open with a message. showAddPaymentSheet awaits the dialog and returns the
 * stored payment, or nothing.
 */
#include "features/till/widgets/payment_method_sheet.h"

#include "core/theme/app_tokens.h"
#include "features/till/payment_sheet_strings.h"
#include "core/l10n/text_table.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/modal_result.h"
#include "features/till/amount_field.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

std::string utf8(const QString &text) { return text.toStdString(); }

}  // namespace

QString payMethodLabel(const QString &code, const QString &languageCode) {
    return PaymentSheetStrings(languageCode).methodLabel(code);
}

// The shapes are outlines on a 48 by 48 canvas, inset so that the 3.5 px pen is not cut off: the
// card runs from x 5 to 43, and with half the pen on each side from 3.25 to 44.75.
QIcon payMethodIcon(const QString &code, const QColor &colour) {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 3.5);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (code == QLatin1String("cash")) {
        p.drawRoundedRect(QRectF(5, 13, 38, 22), 3, 3);
        p.drawEllipse(QPointF(24, 24), 5, 5);
    } else if (code == QLatin1String("card")) {
        p.drawRoundedRect(QRectF(5, 11, 38, 26), 4, 4);
        p.drawLine(QPointF(6, 19), QPointF(42, 19));
        p.drawLine(QPointF(11, 30), QPointF(20, 30));
    } else if (code == QLatin1String("cheque")) {
        p.drawRect(QRectF(11, 5, 26, 38));
        for (int y : {14, 22, 30}) p.drawLine(QPointF(16, y), QPointF(32, y));
    } else if (code == QLatin1String("transfer")) {
        QPainterPath roof;
        roof.moveTo(6, 18);
        roof.lineTo(24, 7);
        roof.lineTo(42, 18);
        roof.closeSubpath();
        p.drawPath(roof);
        for (int x : {12, 24, 36}) p.drawLine(QPointF(x, 22), QPointF(x, 36));
        p.drawLine(QPointF(6, 41), QPointF(42, 41));
    } else if (code == QLatin1String("wallet")) {
        p.drawRoundedRect(QRectF(5, 12, 38, 28), 5, 5);
        p.drawRoundedRect(QRectF(28, 21, 15, 10), 3, 3);
    } else {
        // A code without a picture of its own gets the sign, so a chip never lacks an icon.
        QFont font = p.font();
        font.setPixelSize(AppTokens::px(TextSize::glyph));
        font.setBold(true);
        p.setFont(font);
        p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("$"));
    }
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    p.end();
    return QIcon(pixmap);
}

// extraMethods must give at least one code, since front() on an empty vector is undefined. _method
// also relies on _methods being declared before it in the class, because members are initialised
// in that order.
AddPaymentSheet::AddPaymentSheet(QWidget *parent, const PosConfig &config, const QString &currencySymbol, double suggested,
                                 double cap, int decimals)
    : QDialog(parent), _config(config), _decimals(decimals), _cap(cap), _symbol(currencySymbol),
      _methods(PayMethod::extraMethods(config)), _method(_methods.front()),
      _accounts(config.accountsFor(config.currency())), _chips(new QButtonGroup(this)), _amount(new QLineEdit),
      _reference(new QLineEdit), _fee(new QLineEdit), _chequeNumber(new QLineEdit), _bankName(new QLineEdit),
      _dueButton(new QPushButton), _chequeBox(new QWidget), _error(new QLabel) {
    const PaymentSheetStrings s = PaymentSheetStrings::current();
    setObjectName(QStringLiteral("addPaymentSheet"));
    setWindowTitle(s.title());
    setModal(true);
    setMinimumWidth(380);
    setMaximumWidth(520);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xl, AppSpace::l, AppSpace::xl, AppSpace::l);
    layout->setSpacing(AppSpace::sm);

    auto *titleRow = new QHBoxLayout;
    auto *titleIcon = new QLabel;
    titleIcon->setPixmap(payMethodIcon(QStringLiteral("card"), AppColors::paletteOf(this).accent).pixmap(22, 22));
    titleRow->addWidget(titleIcon);
    auto *title = new QLabel(s.title());
    AppStyle::setLook(title, {.size = TextSize::subtitle, .weight = TextWeight::bold});
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(AppSpace::s);
    const QString language = TextTable::current().code();
    for (const std::string &code : _methods) {
        const QString qcode = QString::fromStdString(code);
        auto *chip = new QPushButton(payMethodIcon(qcode, AppColors::paletteOf(this).accent), payMethodLabel(qcode, language));
        chip->setObjectName(QStringLiteral("methodChip_") + qcode);
        chip->setCheckable(true);
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setProperty("role", QStringLiteral("chip"));
        // A button group is exclusive by default, so a click on the chip already chosen does not
        // uncheck it.
        _chips->addButton(chip);
        connect(chip, &QPushButton::clicked, this, [this, qcode] { chooseMethod(qcode); });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    layout->addLayout(chips);

    auto *amountRow = new QHBoxLayout;
    _amount->setObjectName(QStringLiteral("tenderAmount"));
    _amount->setPlaceholderText(s.amount());
    restrictToAmount(_amount);
    // A rest of 0.004 counts as nothing due and leaves the placeholder showing; 12.5 is filled in
    // with the currency's decimals.
    if (suggested > 0.005) _amount->setText(QString::fromStdString(tenderAmountText(suggested, _decimals)));
    amountRow->addWidget(_amount, 1);
    if (!_symbol.isEmpty()) amountRow->addWidget(new QLabel(_symbol));
    auto *amountBox = new QWidget;
    // Keeps the currency symbol to the right of the number in a right-to-left language too.
    amountBox->setLayoutDirection(Qt::LeftToRight);
    amountBox->setLayout(amountRow);
    amountRow->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(s.amount()));
    layout->addWidget(amountBox);

    // Without accounts for the currency the row and its box stay null, which _refresh and submit
    // check for.
    if (!_accounts.empty()) {
        _accountRow = new QWidget;
        auto *accountLayout = new QVBoxLayout(_accountRow);
        accountLayout->setContentsMargins(0, 0, 0, 0);
        accountLayout->addWidget(new QLabel(s.account()));
        _accountBox = new QComboBox;
        _accountBox->setObjectName(QStringLiteral("tenderAccount"));
        for (const CashAccountRef &account : _accounts) {
            // The label falls back from name to code to id: an account with id 7 and neither of
            // the others reads "#7".
            QString label = QString::fromStdString(!account.name.empty() ? account.name : account.code);
            if (label.isEmpty()) label = QStringLiteral("#") + QString::number(account.id);
            _accountBox->addItem(label, QVariant::fromValue<qlonglong>(account.id));
        }
        if (const auto chosen = _config.defaultAccountFor(_config.currency())) {
            // The id is looked up as the same qlonglong that was stored with the item. If the
            // default is not in the list, findData gives -1, the box shows no choice and submit
            // sends no account. With no default at all, the first item stays selected.
            _accountBox->setCurrentIndex(_accountBox->findData(QVariant::fromValue<qlonglong>(chosen->id)));
        }
        accountLayout->addWidget(_accountBox);
        layout->addWidget(_accountRow);
    }

    // The cheque fields are built for every method and merely hidden, so what was typed survives a
    // change of method and back.
    auto *cheque = new QVBoxLayout(_chequeBox);
    cheque->setContentsMargins(0, 0, 0, 0);
    _chequeNumber->setObjectName(QStringLiteral("chequeNumber"));
    _chequeNumber->setPlaceholderText(s.chequeNumber());
    _chequeNumber->setLayoutDirection(Qt::LeftToRight);
    cheque->addWidget(_chequeNumber);
    _bankName->setObjectName(QStringLiteral("bankName"));
    _bankName->setPlaceholderText(s.bankName());
    cheque->addWidget(_bankName);
    cheque->addWidget(new QLabel(s.dueDate()));
    _dueButton->setObjectName(QStringLiteral("dueDate"));
    _dueButton->setFocusPolicy(Qt::NoFocus);
    // The returned task is dropped; a QCoro coroutine starts at once and runs on without it.
    connect(_dueButton, &QPushButton::clicked, this, [this] { _pickDate(); });
    cheque->addWidget(_dueButton);
    layout->addWidget(_chequeBox);

    _reference->setObjectName(QStringLiteral("tenderReference"));
    _reference->setPlaceholderText(s.reference());
    layout->addWidget(_reference);
    _fee->setObjectName(QStringLiteral("tenderFee"));
    _fee->setPlaceholderText(s.fee());
    restrictToAmount(_fee);
    layout->addWidget(_fee);

    _error->setObjectName(QStringLiteral("tenderError"));
    _error->setWordWrap(true);
    AppStyle::setLook(_error, {.weight = TextWeight::bold, .tone = TextTone::error});
    _error->hide();
    layout->addWidget(_error);

    auto *buttons = new QHBoxLayout;
    _cancel = new DialogActionButton(s.cancel(), [this] { reject(); }, DialogActionKind::cancel);
    // The cancel of this sheet reads in the palette's red.
    _cancel->setProperty("danger", true);
    _add = new DialogActionButton(s.add(), [this] { submit(); }, DialogActionKind::primary,
                                  style()->standardIcon(QStyle::SP_DialogApplyButton));
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_add, 1);
    layout->addLayout(buttons);
    // Enter in a field adds the tender, never a chip's method.
    for (QPushButton *button : findChildren<QPushButton *>()) button->setAutoDefault(false);
    _add->setDefault(true);
    // The first call checks the chip of the starting method and hides the parts that method does
    // not use.
    _refresh();
}

QPushButton *AddPaymentSheet::chip(const QString &code) const {
    // The name prefix has to match the one given in the constructor and the one compared in
    // _refresh.
    return findChild<QPushButton *>(QStringLiteral("methodChip_") + code);
}

void AddPaymentSheet::chooseMethod(const QString &code) {
    const std::string method = utf8(code);
    // A code that is not offered is ignored, so _method stays one of _methods.
    if (std::find(_methods.begin(), _methods.end(), method) == _methods.end()) return;
    _method = method;
    // A message about the earlier method, such as missing cheque details, may no longer apply.
    _error->clear();
    _error->hide();
    _refresh();
}

void AddPaymentSheet::setDueDate(std::optional<QDate> date) {
    _due = date;
    _refresh();
}

void AddPaymentSheet::_refresh() {
    const PaymentSheetStrings s = PaymentSheetStrings::current();
    const QString code = method();
    for (QAbstractButton *button : _chips->buttons()) {
        // An exclusive group refuses to uncheck its current chip directly; checking the chosen one
        // releases it. The loop therefore ends the same whichever order the buttons come in.
        button->setChecked(button->objectName() == QStringLiteral("methodChip_") + code);
    }
    if (_accountRow) _accountRow->setVisible(PayMethod::takesCashAccount(_method));
    _chequeBox->setVisible(PayMethod::needsCheque(_method));
    _dueButton->setText(_due ? _due->toString(QStringLiteral("yyyy-MM-dd")) : s.pickDate());
    // Rows have just appeared or gone, so the dialog is fitted to what is left.
    adjustSize();
}

QCoro::Task<void> AddPaymentSheet::_pickDate() {
    // The sheet may be destroyed while the picker is open; after the await it is used only if this
    // pointer still holds.
    QPointer<AddPaymentSheet> self = this;
    auto *picker = new QDialog(this);
    picker->setObjectName(QStringLiteral("dueDatePicker"));
    auto *layout = new QVBoxLayout(picker);
    auto *calendar = new QCalendarWidget;
    const QDate today = QDate::currentDate();
    // On any day of 2030 the calendar runs from 2029-01-01 to 2035-01-01.
    calendar->setMinimumDate(QDate(today.year() - 1, 1, 1));
    calendar->setMaximumDate(QDate(today.year() + 5, 1, 1));
    calendar->setSelectedDate(_due.value_or(today));
    layout->addWidget(calendar);
    connect(calendar, &QCalendarWidget::activated, picker, &QDialog::accept);
    // A single click is enough to choose a date and close the picker; activated covers the
    // keyboard.
    connect(calendar, &QCalendarWidget::clicked, picker, &QDialog::accept);
    QPointer<QCalendarWidget> cal = calendar;
    std::optional<QDate> picked;
    // The date is read while the picker is being accepted, so the result does not depend on the
    // calendar outliving runModal. The reference to picked holds because the coroutine's frame
    // lives across the await.
    connect(picker, &QDialog::accepted, picker, [cal, &picked] {
        if (cal) picked = cal->selectedDate();
    });
    const int answer = co_await runModal(picker);
    // Closing the picker without a choice leaves the earlier due date as it was.
    if (!self || answer != QDialog::Accepted || !picked) co_return;
    setDueDate(picked);
}

void AddPaymentSheet::submit() {
    const PaymentSheetStrings s = PaymentSheetStrings::current();
    ExtraTenderFields fields;
    // Field texts go in as typed, those of hidden rows included: a cheque number entered before
    // switching to another method is still passed along.
    fields.method = _method;
    fields.amount = utf8(_amount->text());
    fields.reference = utf8(_reference->text());
    fields.fee = utf8(_fee->text());
    fields.chequeNumber = utf8(_chequeNumber->text());
    fields.bankName = utf8(_bankName->text());
    if (_due) fields.dueDate = utf8(_due->toString(QStringLiteral("yyyy-MM-dd")));
    // An index of -1 means that no account is chosen, and cashAccountId then keeps its default.
    if (_accountBox && _accountBox->currentIndex() >= 0) fields.cashAccountId = _accountBox->currentData().toLongLong();
    const ExtraTenderBuild built = buildExtraTender(fields, _config, _decimals, _cap);
    QString error;
    switch (built.error) {
    case ExtraTenderError::none:
        // Must be stored before accept, which emits accepted: the handler in showAddPaymentSheet
        // reads payment() at that moment.
        _payment = built.payment;
        accept();
        return;
    case ExtraTenderError::amountRequired: error = s.amountRequired(); break;
    case ExtraTenderError::tooManyDecimals: error = s.tooManyDecimals(_decimals); break;
    case ExtraTenderError::amountAboveDue:
        // A negative cap is shown as zero: with -3 the message names 0 as the most that can be
        // taken.
        error = s.amountAboveDue(QString::fromStdString(tenderAmountText(std::max(_cap, 0.0), _decimals)));
        break;
    case ExtraTenderError::chequeRequired: error = s.chequeRequired(); break;
    }
    // Reached only after an error; the dialog stays open with its entries, so they can be
    // corrected and submitted again.
    _error->setText(error);
    _error->show();
}

// The configuration and symbol are taken by value because a coroutine can outlive its caller's
// arguments; copies in its frame stay valid across the await.
QCoro::Task<std::optional<PosPayment>> showAddPaymentSheet(QWidget *context, PosConfig config, QString currencySymbol, double suggested,
                                                           double cap, int decimals) {
    auto *sheet = new AddPaymentSheet(context, config, currencySymbol, suggested, cap, decimals);
    std::optional<PosPayment> answer;
    // The payment is copied out during accepted, so the sheet is not touched after runModal
    // returns. Cancelling emits rejected instead, and answer stays empty.
    QObject::connect(sheet, &QDialog::accepted, sheet, [sheet, &answer] { answer = sheet->payment(); });
    co_await runModal(sheet);
    co_return answer;
}

}  // namespace kelu

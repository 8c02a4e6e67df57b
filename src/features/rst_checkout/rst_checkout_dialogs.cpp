/*
 * Builds the dialog shown once a bill is posted. Everything happens in the constructor: the
 * widgets are laid out from the values given, and nothing is read from the bill later. Printing
 * goes through the caller's callback, while OK accepts the dialog and so lets the waiting checkout
 * go on to leave.
 */
#include "features/rst_checkout/rst_checkout_dialogs.h"

#include "core/theme/app_tokens.h"
#include "rst_kit/rst_choice_sheet.h"
#include "rst_kit/rst_icons.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_style.h"
#include "core/theme/rst_colors.h"
#include "restaurant/domain/rst_checkout_entries.h"
#include "restaurant/domain/rst_format.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelu {

// The change is taken as a plain amount with its currency symbol and formatted here; the callback
// is moved into the print button, which keeps it for as long as the dialog lives.
RstCheckoutDoneDialog::RstCheckoutDoneDialog(QWidget *parent, const QString &invoiceNumber, double change,
                                             const QString &currency, std::function<void()> onPrint,
                                             const RstStrings &strings)
    : QDialog(parent) {
    setObjectName(QStringLiteral("rstCheckoutDone"));
    setWindowTitle(strings[QStringLiteral("done")]);
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    auto *icon = new QLabel;
    icon->setPixmap(rstIconPixmap(RstIcon::checkCircle, RstColor::green, 64));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    layout->addWidget(rstDialogTitle(strings[QStringLiteral("done")]));
    _invoice = new QLabel(strings[QStringLiteral("invoice_no")] + QLatin1Char(' ') + invoiceNumber);
    _invoice->setObjectName(QStringLiteral("rstDoneInvoice"));
    _invoice->setAlignment(Qt::AlignCenter);
    AppStyle::setSize(_invoice, TextSize::subtitle);
    AppStyle::setWeight(_invoice, TextWeight::bold);
    layout->addWidget(_invoice);
    // Without change, as in a card payment or a close on account, the box is not made and _change
    // stays null.
    if (change > kRstMoneyTolerance) {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("rstDoneChangeBox"));
        // A plain QWidget does not paint a style sheet background without this attribute.
        box->setAttribute(Qt::WA_StyledBackground);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(AppSpace::l, AppSpace::sm, AppSpace::l, AppSpace::sm);
        auto *title = new QLabel(strings[QStringLiteral("change")]);
        title->setAlignment(Qt::AlignCenter);
        AppStyle::setSize(title, TextSize::body);
        AppStyle::setTone(title, TextTone::secondary);
        column->addWidget(title);
        _change = new QLabel(QString::fromStdString(rstMoney(change, currency.toStdString())));
        _change->setObjectName(QStringLiteral("rstDoneChange"));
        _change->setAlignment(Qt::AlignCenter);
        // Keeps sign, figures and symbol in order in a right-to-left language.
        _change->setLayoutDirection(Qt::LeftToRight);
        AppStyle::setSize(_change, TextSize::display);
        AppStyle::setWeight(_change, TextWeight::bold);
        AppStyle::setTone(_change, TextTone::success);
        column->addWidget(_change);
        layout->addWidget(box);
    }
    // This button runs the callback and does not close the dialog, so a receipt can be printed
    // repeatedly.
    _print = new DialogActionButton(strings[QStringLiteral("print_receipt")], std::move(onPrint), DialogActionKind::neutral,
                                    rstIcon(RstIcon::print, AppColors::paletteOf(parent).accent, 18));
    _print->setObjectName(QStringLiteral("rstDonePrint"));
    _ok = new DialogActionButton(strings[QStringLiteral("ok")], [this] { accept(); });
    _ok->setObjectName(QStringLiteral("rstDoneOk"));
    layout->addWidget(new DialogActionsRow({_print, _ok}));
}

}  // namespace kelu

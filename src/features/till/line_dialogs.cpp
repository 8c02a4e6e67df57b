/*
 * Asks for one number of a cart line, its price, quantity or discount, in a small modal dialog.
 * LineNumberDialog supplies the form, a check function judges the text, and wireSubmit joins the
 * two: a refusal goes to the error line, while a good value is put in a shared slot before the
 * dialog is accepted. runLineDialog then awaits the dialog and returns the slot's value, or none
 * when the dialog was not accepted. The check functions touch no widget and can be called on their
 * own.
 */
#include "features/till/line_dialogs.h"

#include "core/l10n/home_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/currency_amount.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>

namespace kelu {

namespace {

// A finite number, or none ("", "." and "1.2.3" are none).
std::optional<double> numberOf(const QString &text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The shared form: title, optional widget above the field, field label, field and error line.
class LineNumberDialog : public QDialog {
public:
    // Builds the form without its buttons. The caller still has to set submit, through wireSubmit,
    // and call addActions before the dialog is shown.
    LineNumberDialog(QWidget *parent, const QString &title, const QString &label, const QString &text)
        : QDialog(parent), field(new QLineEdit(text)), fieldLabel(new QLabel(label)), error(new QLabel) {
        setObjectName(QStringLiteral("lineDialog"));
        setWindowTitle(title);
        setModal(true);
        layout = new QVBoxLayout(this);
        layout->setContentsMargins(AppSpace::xl, AppSpace::xl, AppSpace::xl, AppSpace::l);
        layout->setSpacing(AppSpace::sm);
        auto *heading = new QLabel(title);
        heading->setObjectName(QStringLiteral("dialogTitle"));
        layout->addWidget(heading);
        layout->addWidget(fieldLabel);
        field->setObjectName(QStringLiteral("lineDialogField"));
        field->setLayoutDirection(Qt::LeftToRight);
        field->setAlignment(Qt::AlignLeft);
        // Limits the characters, not the form: "." and "1.2.3" can still be typed and are refused
        // on confirm.
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), field));
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // The present value is selected, so the first key typed replaces it.
        field->selectAll();
        layout->addWidget(field);
        error->setObjectName(QStringLiteral("error"));
        AppStyle::setTone(error, TextTone::error);
        error->hide();
        layout->addWidget(error);
        // Goes through a lambda because submit is still empty here and is looked up only when
        // Enter is pressed.
        connect(field, &QLineEdit::returnPressed, this, [this] { submit(); });
        setMinimumWidth(320);
    }

    // Puts cancel first, then the extra buttons, then confirm. The row is appended to the layout,
    // so it lands below the error line.
    void addActions(std::vector<QWidget *> extra) {
        std::vector<QWidget *> actions{DialogActionButton::cancel()};
        for (QWidget *w : extra) actions.push_back(w);
        confirm = new DialogActionButton(HomeTexts::confirm(), [this] { submit(); }, DialogActionKind::primary);
        confirm->setObjectName(QStringLiteral("lineDialogConfirm"));
        actions.push_back(confirm);
        layout->addWidget(new DialogActionsRow(actions));
    }

    void showError(const QString &text) {
        error->setText(text);
        error->setVisible(!text.isEmpty());
    }

    // Run by Enter and by the confirm button; an empty std::function would throw when called.
    std::function<void()> submit;
    QVBoxLayout *layout = nullptr;
    QLineEdit *field;
    QLabel *fieldLabel;
    QLabel *error;
    // Null until addActions has run.
    DialogActionButton *confirm = nullptr;
};

}  // namespace

// Whole quantities lose their decimals: 3.0 gives "3", while 2.5 gives "2.50".
QString qtyFieldText(double qty) {
    if (qty == std::floor(qty)) return QString::number(static_cast<qint64>(qty));
    return QString::number(qty, 'f', 2);
}

// Zero is refused, and the minimum itself is allowed: with a minimum of 10, "9.99" fails and "10"
// passes.
LineCheck<double> checkPrice(const QString &text, std::optional<double> minPrice) {
    const std::optional<double> value = numberOf(text);
    if (!value || *value <= 0) return SaleTexts::amountRequired();
    if (minPrice && *value < *minPrice) return SaleTexts::priceBelowMin();
    return *value;
}

// Fractions pass, so "0.5" is a valid quantity; zero is not.
LineCheck<double> checkQty(const QString &text) {
    const std::optional<double> value = numberOf(text);
    if (!value || *value <= 0) return SaleTexts::qtyRequired();
    return *value;
}

// An empty text is a valid answer and means no discount. Otherwise the result carries the number
// only in the member of the chosen mode, so an amount stays an amount and is turned into a
// percentage just for the limit check.
LineCheck<LineDiscountResult> checkLineDiscount(const QString &text, bool valueMode, const LineDiscountInput &input) {
    if (text.trimmed().isEmpty()) return LineDiscountResult{};
    const std::optional<double> number = numberOf(text);
    if (!number || *number < 0) return SaleTexts::amountRequired();
    if (valueMode && *number > input.gross) return SaleTexts::lineDiscountOverLimit();
    // An amount of 20 on a gross of 80 is 25 percent. With a gross of 0 only the amount 0 gets
    // this far, and the test avoids dividing by zero.
    const double percent = valueMode ? (input.gross > 0 ? *number / input.gross * 100.0 : 0.0) : *number;
    // The small margin absorbs rounding in the division, so a discount exactly at the limit is not
    // refused.
    if (percent > input.limit + 0.001) return SaleTexts::lineDiscountOverLimit();
    LineDiscountResult result;
    if (valueMode) {
        result.value = *number;
    } else {
        result.percent = *number;
    }
    return result;
}

namespace {

// Runs the dialog; `accepted` holds the answer once confirm succeeded.
template <typename T>
QCoro::Task<std::optional<T>> runLineDialog(LineNumberDialog *dialog, std::shared_ptr<std::optional<T>> accepted) {
    // The slot is shared with the dialog's handlers, and this coroutine's own pointer keeps it
    // alive until the value is read below.
    const int result = co_await runModal(dialog);
    if (result != QDialog::Accepted) co_return std::nullopt;
    co_return std::move(*accepted);
}

// The handler is stored in the dialog it points to, so the raw pointer cannot outlast its target.
// The slot is filled before accept(), because runLineDialog reads it once the dialog reports
// Accepted.
template <typename T>
void wireSubmit(LineNumberDialog *dialog, std::shared_ptr<std::optional<T>> accepted,
                std::function<LineCheck<T>(const QString &)> check) {
    dialog->submit = [dialog, accepted, check] {
        LineCheck<T> answer = check(dialog->field->text());
        if (const QString *message = std::get_if<QString>(&answer)) {
            dialog->showError(*message);
            return;
        }
        *accepted = std::get<T>(answer);
        dialog->accept();
    };
}

}  // namespace

QCoro::Task<std::optional<double>> showEditPriceDialog(QWidget *context, std::optional<double> minPrice, double price) {
    auto *dialog = new LineNumberDialog(context, SaleTexts::editPrice(), SaleTexts::amountLabel(), QString::number(price, 'f', 2));
    auto accepted = std::make_shared<std::optional<double>>();
    wireSubmit<double>(dialog, accepted, [minPrice](const QString &text) { return checkPrice(text, minPrice); });
    dialog->addActions({});
    return runLineDialog<double>(dialog, accepted);
}

QCoro::Task<std::optional<double>> showEditQtyDialog(QWidget *context, double qty) {
    auto *dialog = new LineNumberDialog(context, SaleTexts::editQty(), SaleTexts::qtyLabel(), qtyFieldText(qty));
    auto accepted = std::make_shared<std::optional<double>>();
    wireSubmit<double>(dialog, accepted, [](const QString &text) { return checkQty(text); });
    dialog->addActions({});
    return runLineDialog<double>(dialog, accepted);
}

QCoro::Task<std::optional<LineDiscountResult>> showLineDiscountDialog(QWidget *context, LineDiscountInput input) {
    // A percentage wins when both are set: percent 5 with value 3 opens in percent mode showing
    // the 5. The flag is shared because the mode buttons change it after this function has
    // returned, and the check must see the change.
    auto valueMode = std::make_shared<bool>(input.value > 0 && !(input.percent > 0));
    const QString start = input.percent > 0 ? trimNum(input.percent) : input.value > 0 ? trimNum(input.value) : QString();
    auto *dialog = new LineNumberDialog(context, SaleTexts::lineDiscount(), *valueMode ? input.symbol : QStringLiteral("%"), start);
    dialog->setObjectName(QStringLiteral("lineDiscountDialog"));

    auto *modes = new QWidget;
    auto *row = new QHBoxLayout(modes);
    row->setContentsMargins(0, 0, 0, 0);
    auto *percent = new QPushButton(SaleTexts::discountPercentMode());
    auto *value = new QPushButton(SaleTexts::discountValueMode());
    percent->setObjectName(QStringLiteral("percentMode"));
    value->setObjectName(QStringLiteral("valueMode"));
    auto *group = new QButtonGroup(modes);
    for (QPushButton *button : {percent, value}) {
        button->setCheckable(true);
        // Push buttons in a QDialog are auto-default; left so, Enter in the field could press a
        // mode button, which clears the input.
        button->setAutoDefault(false);
        // Only the chosen mode is filled; the other is outlined.
        button->setProperty("role", QStringLiteral("modeToggle"));
        group->addButton(button);
        row->addWidget(button);
    }
    (*valueMode ? value : percent)->setChecked(true);
    // Index 1 lies between the heading and the field label.
    dialog->layout->insertWidget(1, modes);
    const QString symbol = input.symbol;
    auto setMode = [dialog, valueMode, symbol](bool toValue) {
        *valueMode = toValue;
        dialog->fieldLabel->setText(toValue ? symbol : QStringLiteral("%"));
        // The typed number is dropped because it changes meaning with the mode: 10 percent is not
        // an amount of 10.
        dialog->field->clear();
        dialog->showError(QString());
    };
    QObject::connect(percent, &QPushButton::clicked, dialog, [setMode] { setMode(false); });
    QObject::connect(value, &QPushButton::clicked, dialog, [setMode] { setMode(true); });
    // textEdited fires for the user's typing but not for clear(), which is why setMode hides the
    // error itself.
    QObject::connect(dialog->field, &QLineEdit::textEdited, dialog, [dialog] { dialog->showError(QString()); });

    auto accepted = std::make_shared<std::optional<LineDiscountResult>>();
    // input is captured by copy, since the parameter is gone while the dialog is still open.
    wireSubmit<LineDiscountResult>(dialog, accepted, [valueMode, input](const QString &text) {
        return checkLineDiscount(text, *valueMode, input);
    });
    // Answers with an empty discount, which the caller can tell from the none of a cancelled
    // dialog. It skips the check, so it works whatever the field holds.
    auto *none = new DialogActionButton(
        SaleTexts::clearDiscount(),
        [dialog, accepted] {
            *accepted = LineDiscountResult{};
            dialog->accept();
        },
        DialogActionKind::neutral);
    none->setObjectName(QStringLiteral("clearDiscount"));
    dialog->addActions({none});
    return runLineDialog<LineDiscountResult>(dialog, accepted);
}

}  // namespace kelu

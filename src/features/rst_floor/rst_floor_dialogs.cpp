/*
 * Builds two modal dialogs for the restaurant floor and hands their answers to coroutine callers.
 * A dialog keeps its answer in an optional member that starts empty. The confirming buttons fill
 * that member and then call accept(), while cancel calls reject() and leaves it empty. The ask
 * functions pass a new dialog and its answer getter to rstAnswerOf, so the getter must already
 * hold the final answer when the dialog closes. Typed discounts go through rstDiscountValue before
 * they become an answer.
 */
#include "features/rst_floor/rst_floor_dialogs.h"
#include "core/theme/app_tokens.h"

#include "features/rst_floor/rst_floor_map.h"
#include "rst_kit/rst_choice_sheet.h"
#include "rst_kit/rst_big_button.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/table_status.h"

#include "base/text/user_number.h"
#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/sheet_placement.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelu {

RstReservedDialog::RstReservedDialog(QWidget *parent, const RstFloorTable &table, bool maySeat,
                                     const RstStrings &strings)
    : QDialog(parent) {
    setObjectName(QStringLiteral("rstReservedDialog"));
    setWindowTitle(strings[QStringLiteral("rsv_table_title")]);
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    auto *icon = new QLabel;
    icon->setPixmap(rstIconPixmap(RstIcon::eventAvailable, tableStatusColor(RstTableStatus::reserved), 36));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    layout->addWidget(rstDialogTitle(strings[QStringLiteral("rsv_table_title")] + QLatin1Char(' ') + table.number));
    // Nothing is put between the name and the time here, so any gap between them has to come from
    // rstReservedTimeText. The rest reads " · 4 " and the word for guests for a party of four.
    _body = new QLabel(table.reservationName + rstReservedTimeText(table.reservedAt) + QStringLiteral(" · ") +
                       QString::number(table.reservationGuests) + QLatin1Char(' ') + strings[QStringLiteral("guests")]);
    _body->setObjectName(QStringLiteral("rstReservedBody"));
    QFont f = _body->font();
    f.setPixelSize(AppTokens::px(TextSize::heading));
    _body->setFont(f);
    _body->setAlignment(Qt::AlignCenter);
    _body->setWordWrap(true);
    layout->addWidget(_body);
    _cancel = DialogActionButton::cancel(strings[QStringLiteral("cancel")], [this] { reject(); });
    _walkIn = new DialogActionButton(strings[QStringLiteral("rsv_open_without")], [this] {
        // The choice is stored before accept(), because it is read through choice() once the
        // dialog has finished.
        _choice = RstReservedChoice::walkIn;
        accept();
    }, DialogActionKind::neutral);
    std::vector<QWidget *> actions{_cancel, _walkIn};
    // Without the right, _seat stays null and the row holds two buttons, so users of seatButton()
    // must check for null.
    if (maySeat) {
        _seat = new DialogActionButton(strings[QStringLiteral("rsv_confirm_arrival")], [this] {
            _choice = RstReservedChoice::seat;
            accept();
        }, DialogActionKind::success, rstIcon(RstIcon::people, AppColor::white, 18));
        actions.push_back(_seat);
    }
    layout->addWidget(new DialogActionsRow(actions));
}

// An empty answer means that neither the walk-in nor the seat button was used, as after cancel.
QCoro::Task<std::optional<RstReservedChoice>> askReservedTable(QWidget *parent, const RstFloorTable &table, bool maySeat,
                                                               const RstStrings &strings) {
    return rstAnswerOf(new RstReservedDialog(parent, table, maySeat, strings), &RstReservedDialog::choice);
}

// Gives three kinds of answer: blank text, spaces included, is 0.0, readable text is its number,
// and anything else is an empty optional. Callers must test the optional itself and not the
// number, since 0 is a valid result.
std::optional<double> rstDiscountValue(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return 0.0;
    // The string needs a name of its own: a string_view owns no characters, so the bytes must
    // outlive the parse.
    const std::string utf8 = trimmed.toStdString();
    return parseUserNumber(std::string_view(utf8));
}

RstDiscountDialog::RstDiscountDialog(QWidget *parent, const RstStrings &strings) : QDialog(parent) {
    setObjectName(QStringLiteral("rstDiscountDialog"));
    setWindowTitle(strings[QStringLiteral("discount")]);
    setMinimumWidth(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    layout->addWidget(rstDialogTitle(strings[QStringLiteral("discount")]));
    auto *kinds = new QHBoxLayout;
    _percent = new QRadioButton(strings[QStringLiteral("percent")]);
    _percent->setObjectName(QStringLiteral("rstDiscountPercent"));
    _fixed = new QRadioButton(strings[QStringLiteral("fixed")]);
    _fixed->setObjectName(QStringLiteral("rstDiscountFixed"));
    auto *group = new QButtonGroup(this);
    group->addButton(_percent);
    group->addButton(_fixed);
    // The button group is exclusive by default, so with one button checked from the start there is
    // always exactly one kind chosen. The confirm step relies on this when it takes "not percent"
    // as fixed.
    _percent->setChecked(true);
    kinds->addWidget(_percent);
    kinds->addWidget(_fixed);
    layout->addLayout(kinds);
    _amount = new QLineEdit;
    _amount->setObjectName(QStringLiteral("rstDiscountAmount"));
    _amount->setPlaceholderText(strings[QStringLiteral("amount")]);
    _amount->setAccessibleName(strings[QStringLiteral("amount")]);
    // This is a hint for on-screen keyboards and does not restrict what can be typed or pasted, so
    // the text still has to be parsed on confirm.
    _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _amount->setMinimumHeight(44);
    layout->addWidget(_amount);
    _error = new QLabel;
    _error->setObjectName(QStringLiteral("rstDiscountError"));
    QPalette errorPalette = _error->palette();
    // WindowText is the palette role a QLabel draws its text with. The colour comes from the
    // parent's palette.
    errorPalette.setColor(QPalette::WindowText, AppColors::paletteOf(parent).error);
    _error->setPalette(errorPalette);
    _error->setVisible(false);
    layout->addWidget(_error);
    auto *cancel = DialogActionButton::cancel(strings[QStringLiteral("cancel")], [this] { reject(); });
    // The strings are captured by reference and read on a later click, so they must outlive the
    // dialog.
    _confirm = new DialogActionButton(strings[QStringLiteral("confirm")], [this, &strings] {
        const std::optional<double> value = rstDiscountValue(_amount->text());
        // Refused text leaves _discount empty and returns before accept(), so the dialog stays
        // open with the focus back in the field.
        if (!value) {
            _error->setText(strings[QStringLiteral("err.VALIDATION_FAILED")]);
            _error->setVisible(true);
            _amount->setFocus();
            return;
        }
        // With percent checked, "10" gives {"PERCENT", 10}, and a blank field gives {"PERCENT",
        // 0}.
        _discount = RstDiscount{_percent->isChecked() ? QStringLiteral("PERCENT") : QStringLiteral("FIXED"), *value};
        accept();
    }, DialogActionKind::primary);
    layout->addWidget(new DialogActionsRow({cancel, _confirm}));
    // Enter in the field goes through the button's click, so it passes the same check as a press
    // on the button.
    connect(_amount, &QLineEdit::returnPressed, _confirm, &QPushButton::click);
    _amount->setFocus();
}

// No answer and a discount of 0 differ: cancel gives an empty optional, while confirming a blank
// field gives a discount whose value is 0.
QCoro::Task<std::optional<RstDiscount>> askDiscount(QWidget *parent, const RstStrings &strings) {
    return rstAnswerOf(new RstDiscountDialog(parent, strings), &RstDiscountDialog::discount);
}

}  // namespace kelu
